// The built-in master data as the content build writes it, loaded through the game's file-access layer
// as at start-up, for the tests that read the shipped tables.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "data/CCFileUtilsBrivel.h"
#include "data/CResourceData.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace built_master {

// The built content: below the build tree, which is the working directory's parent when CTest runs a
// test from <build>/tests without passing the tree on.
inline std::filesystem::path ContentDir() {
    std::filesystem::path build = testing_support::BuildDir();
    for (const std::filesystem::path& dir : {build, build.parent_path()}) {
        if (std::filesystem::exists(dir / "content" / "txp")) return dir / "content";
    }
    return build / "content";
}

class BuiltMasterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::setInstance(std::make_unique<CCFileUtilsBrivel>()));
        CCFileUtilsBrivel* files = CCFileUtilsBrivel::mpInstance;
        files->setSearchPaths({ContentDir().string()});
        files->SetFirstEncryptMode(true);
        ASSERT_TRUE(mData.Initialize()) << "the content build writes build/<preset>/content/txp";
        files->SetFirstEncryptMode(false);
    }
    void TearDown() override { eng::FileUtils::purgeInstance(); }

    CResourceData mData;
};

}  // namespace built_master
