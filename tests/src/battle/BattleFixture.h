// Shared set-up of the battle program's tests: the player data, a master-data holder whose tables are
// built from JSON rows in the test, a scratch writable directory and the pinned clock.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"

namespace battle_test {

class BattleDataTest : public ::testing::Test {
protected:
    BattleDataTest() {
        eng::Clock::setTime(testing_support::TestApp::kDefaultNow);
        eng::FileUtils::purgeInstance();
        eng::FileUtils::instance()->setWritablePath(mDir.GetPath().string());
        mUser = std::make_unique<CUserData>();
        mMaster = std::make_unique<CResourceData>();
    }
    ~BattleDataTest() override {
        eng::AutoreleasePool::current().drain();
        mMaster.reset();
        mUser.reset();
        eng::FileUtils::purgeInstance();
        eng::Clock::clearOverride();
    }

    // Replaces a table by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows, bool sorted = true) {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(table),
            std::string("{\"sorted\": ") + (sorted ? "true" : "false") + ", \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(mMaster->LoadTable(table, std::move(bytes), image.size()));
    }

    CUserData& User() { return *mUser; }

    testing_support::TempDir mDir;
    std::unique_ptr<CUserData> mUser;
    std::unique_ptr<CResourceData> mMaster;
};

}  // namespace battle_test
