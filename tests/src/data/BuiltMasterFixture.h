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

class BuiltMasterFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(eng::FileUtils::setInstance(std::make_unique<CCFileUtilsBrivel>()));
        CCFileUtilsBrivel* files = CCFileUtilsBrivel::mpInstance;
        files->setSearchPaths({testing_support::BuiltContentDir().string()});
        files->SetFirstEncryptMode(true);
        ASSERT_TRUE(mData.Initialize()) << "the content build writes build/<preset>/content/txp";
        files->SetFirstEncryptMode(false);
    }
    void TearDown() override { eng::FileUtils::purgeInstance(); }

    CResourceData mData;
};

}  // namespace built_master
