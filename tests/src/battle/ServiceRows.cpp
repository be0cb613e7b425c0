#include "src/battle/ServiceRows.h"

#include <algorithm>
#include <filesystem>

#include "app/CAppSpeed.h"
#include "app/CStartup.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "masterdata/MasterTableBuilder.h"

namespace services_test {

namespace {

std::filesystem::path ContentDir() {
    std::filesystem::path build = testing_support::BuildDir();
    for (const std::filesystem::path& dir : {build, build.parent_path()}) {
        if (std::filesystem::exists(dir / "content" / "txp")) return dir / "content";
    }
    return build / "content";
}

class CBootStandIn : public CSceneBase {};

}  // namespace

std::vector<std::string> CRowScene::gLog;

bool CRowScene::Initialize(eng::Ref* param) {
    mCalls.push_back("initialize");
    gLog.push_back(std::string("initialize ") + mName);
    return true;
}

void CRowScene::ReInitialize(eng::Ref* param) {
    mCalls.push_back("reinitialize");
    gLog.push_back(std::string("reinitialize ") + mName);
}

void CRowScene::Terminate() {
    gLog.push_back(std::string("terminate ") + mName);
}

void ServiceRowTest::SetUp() {
    using testing_support::TestApp;
    TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CBootStandIn>);
    TestApp::EnsureScene(kSceneA, &CSceneFactory::Make<CRowScene>);
    TestApp::EnsureScene(kSceneB, &CSceneFactory::Make<CRowScene>);
    TestApp::EnsureScene(kResidentScene, &CSceneFactory::Make<CRowScene, CSceneBase::kFlagResident>);
    CRowScene::gLog.clear();
    mApp = std::make_unique<TestApp>();
    eng::FileUtils::GetInstance()->SetSearchPaths({ContentDir().string()});
    mApp->Boot();
    mApp->StepFrames(2);
    ASSERT_TRUE(CStartup::IsCoreMade());
    ASSERT_NE(CSceneManager::mpInstance, nullptr);
}

void ServiceRowTest::TearDown() {
    eng::AutoreleasePool::Current().Drain();
    mApp.reset();
    // Process-wide switches a row may leave behind when the rows run in one process.
    CAppSpeed::SystemPause(false);
    CAppSpeed::IsPauseMode(false);
    CAppSpeed::Speed(1.0f);
}

void PrintTo(const tServiceRow& row, std::ostream* out) {
    *out << row.mLine;
}

CUserData& ServiceRowTest::User() {
    return *TSingleton<CUserData>::mpInstance;
}

CResourceData& ServiceRowTest::Master() {
    return *CResourceData::Instance();
}

CSceneManager& ServiceRowTest::Scenes() {
    return *CSceneManager::mpInstance;
}

void ServiceRowTest::Load(eMasterTable table, const std::string& rows, bool sorted) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table),
        std::string("{\"sorted\": ") + (sorted ? "true" : "false") + ", \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(Master().LoadTable(table, std::move(bytes), image.size()));
}

std::string RowName(const ::testing::TestParamInfo<tServiceRow>& info) {
    std::string name;
    for (const char* c = info.param.mLine; *c; ++c) {
        const unsigned char ch = static_cast<unsigned char>(*c);
        if (std::isalnum(ch)) {
            name += static_cast<char>(ch);
        } else if (!name.empty() && name.back() != '_') {
            name += '_';
        }
    }
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name + "_" + std::to_string(info.index);
}

}  // namespace services_test
