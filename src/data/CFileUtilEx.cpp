/*
 * Installs the game's file layer over the engine's and passes mode switches and existence checks
 * to it. Create carries the old settings over, prepares the resident archive and ends in first
 * mode; First(false) later ends that phase. Before the layer exists, the mode switches do nothing
 * and IsFileExist asks the engine directly.
 */
#include "data/CFileUtilEx.h"

#include <memory>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "data/CCFileUtilsBrivel.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "CFileUtilEx";

}  // namespace

bool CFileUtilEx::Create() {
    eng::FileUtils* previous = eng::FileUtils::instance();
    // Taken as copies before the swap, so nothing is read from the previous object afterwards.
    const std::vector<std::string> searchPaths = previous->getSearchPaths();
    const std::string writablePath = previous->getWritablePath();

    auto created = std::make_unique<CCFileUtilsBrivel>();
    // Ownership moves away in setInstance, so this plain pointer is what the rest of the setup
    // uses.
    CCFileUtilsBrivel* layer = created.get();
    if (!eng::FileUtils::setInstance(std::move(created))) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the file-access layer could not be installed");
        return false;
    }
    layer->setSearchPaths(searchPaths);
    layer->setWritablePath(writablePath);
    // Must follow setWritablePath, or the cache would keep the path from before it.
    layer->CacheWritablePath();

    // Starts with no archive, so a missing or uncopied one leaves reads to the other sources.
    layer->SetResidentArchive({});
    if (CAppTool::IsFileExist(CCFileUtilsBrivel::kResidentArchiveName)) {
        // Copied on every start, so the archive always matches the installed package.
        if (CAppTool::MoveStrage(CCFileUtilsBrivel::kResidentArchiveName)) {
            layer->SetResidentArchive(layer->getWritablePath() + CCFileUtilsBrivel::kResidentArchiveName);
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "\"%s\" could not be copied; not used",
                           CCFileUtilsBrivel::kResidentArchiveName);
        }
    }
    layer->SetFirstMode(true);
    return true;
}

void CFileUtilEx::First(bool on) {
    CCFileUtilsBrivel* layer = CCFileUtilsBrivel::mpInstance;
    if (!layer) return;
    layer->SetFirstMode(on);
    if (!on) layer->SetFirstEncryptMode(false);
}

void CFileUtilEx::FirstEncryptMode(bool on) {
    if (CCFileUtilsBrivel* layer = CCFileUtilsBrivel::mpInstance) layer->SetFirstEncryptMode(on);
}

bool CFileUtilEx::IsFileExist(const char* name) {
    if (!name) return false;
    eng::FileUtils* utils = eng::FileUtils::instance();
    const CCFileUtilsBrivel* layer = CCFileUtilsBrivel::mpInstance;
    if (!layer) return utils->isFileExist(name);
    const CCFileUtilsBrivel::tResolved resolved = layer->ResolveFileName(name);
    // A name in the downloaded list whose copy is gone counts as absent, even if the package has
    // it.
    return utils->isFileExist(resolved.mPath);
}

void CFileUtilEx::WriteResident() {}
