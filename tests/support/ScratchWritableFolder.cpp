/*
 * Replaces the shared file utilities with a fresh instance writing to a scratch folder, and purges
 * them before that folder is deleted.
 */
#include "support/ScratchWritableFolder.h"

#include "engine/io/FileUtils.h"

namespace testing_support {

ScratchWritableFolder::ScratchWritableFolder() {
    eng::FileUtils::purgeInstance();
    eng::FileUtils::instance()->setWritablePath(mDir.GetPath().string());
}

ScratchWritableFolder::~ScratchWritableFolder() {
    eng::FileUtils::purgeInstance();
}

}  // namespace testing_support
