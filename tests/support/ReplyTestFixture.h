// Shared set-up of the reply parser tests: a fresh player-data container, save and system data in a
// scratch writable directory, a small master data set (parts, ship bases, constants), captured log
// lines, and the reply fixtures under tests/src/network/data/.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "masterdata/MasterTableBuilder.h"
#include "network/CNetworkAnalyzer.h"
#include "support/MasterTestFixture.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace reply_test {

// A reply fixture's text.
inline std::string Fixture(const std::string& name) {
    std::ifstream in(testing_support::SourceDir() / "tests/src/network/data" / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReplyTest : public ::testing::Test {
protected:
    ReplyTest() {
        CAppSettings::Instance().ResetToDefaults();
        mSystem = std::make_unique<CSystemData>();
        mUser = std::make_unique<CUserData>();
        LoadTable(eMasterTable::kParts,
                  R"([{"id":"pt0001","element":1,"hp":100,"hardness":5},
                      {"id":"pt0002","element":1,"hp":200,"hardness":12},
                      {"id":"pt0003","element":2,"hp":50,"hardness":1},
                      {"id":"pt0032","element":3,"hp":10,"hardness":2}])");
        LoadTable(eMasterTable::kShipbase,
                  R"([{"id":"bd0000","elementThreshold":99},{"id":"bd0002","elementThreshold":2}])");
        LoadTable(eMasterTable::kConst,
                  R"([{"name":"duelListRefresh","value":3600},{"name":"loginHour","value":5}])");
    }
    ~ReplyTest() override { eng::AutoreleasePool::current().drain(); }

    void LoadTable(eMasterTable table, const std::string& rows) {
        master_test::LoadRows(mMaster, table, rows, true);
    }

    CUserData& User() { return *mUser; }
    tResponseData& Response() { return mUser->mResponse; }

    testing_support::ScratchWritableFolder mDir;
    testing_support::LogCapture mLog;
    CResourceData mMaster;
    CSaveData mSave;
    std::unique_ptr<CSystemData> mSystem;
    std::unique_ptr<CUserData> mUser;
};

}  // namespace reply_test
