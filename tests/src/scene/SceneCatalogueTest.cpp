// The scene catalogue over the real boot: the scene files' keys in their fixed registration order (read
// from the catalogue's own tables), every key's scene and flags, the key table of the quest result,
// fatal-error, tutorial, main and debug keys (scene class, flags, what a host keeps, a request's action
// and next key), the debug dialog layer, and the host scene shape: checked init data, a controller that
// fails, forwards, refusal of a missing parameter, and no reuse of a scene between entries.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "app/CTutorial.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuAskNumber.h"
#include "menu/quest/CMenuQuestReward.h"
#include "menu/quest/CQuestListStandIn.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/CDebugDialogScene.h"
#include "scene/CDebugScene.h"
#include "scene/CFatalErrorScene.h"
#include "scene/CMainScene.h"
#include "scene/CQuestRewardScene.h"
#include "scene/CSceneCatalogue.h"
#include "scene/CTutorialScene.h"
#include "scene/THostScene.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"

namespace {

using testing_support::TestApp;

// Keys that the fixture registers for its own scenes. c1_under is the bottom of the stack in the
// fixture's tests and also the scene pushed on top when a test needs to cover another one.
constexpr char kUnder[] = "c1_under";
constexpr char kAreaKey[] = "c1_area";
constexpr char kAreaNeedingKey[] = "c1_area_needing";
constexpr char kFailingKey[] = "c1_failing";

// The registration order, file by file: the 14 scene files and their 190 keys.
struct FileKeys {
    // Matched against the catalogue's mName for the same position, so it is part of the
    // expectation as well as the label in failure traces.
    const char* file;
    std::vector<std::string> keys;
};
// Written out by hand so that the catalogue is compared with something other than itself. The keys
// are compared character for character and in sequence, so unusual spellings such as "constract"
// or "menuetcpersent_t" must stay as they are, and a key added to the catalogue has to be added
// here at the same position, with kKeyCount raised.
const std::vector<FileKeys> kRegistrationOrder = {
    {"startup", {"startup"}},
    {"facebook", {"facebook"}},
    {"construction", {"constract", "constractsave_t", "constract_deckselect", "constractmainsave_t"}},
    {"title",
     {"boot", "reboot", "maintenance_t", "maintenance", "titlelogo", "startup_t", "titledownload",
      "titledevicechangecodeinput", "titledevicechangeconfirm_t", "titledevicechangeconfirm",
      "titledevicechangecodeinput_t", "titledevicechangecodeinputcomplete", "titlemenu"}},
    {"battle", {"battlestart_t", "battle", "doublescratch_t", "RaivalBattleLose_t", "PvpBattleLose_t"}},
    {"tutorial", {"Tutorial"}},
    {"main", {"main"}},
    {"debug dialog", {"debugdialog"}},
    {"quest reward", {"QuestReward", "QuestReward_t"}},
    {"twitter", {"twitter"}},
    {"duel",
     {"menudueltop", "menudueltop_t", "menuduelcondition", "menuduel_rivallist_t", "menuduel_rivallist",
      "menuduel_refresh", "menuduel_refresh_t", "menuduel_deckselect", "duelstart_t", "menuduel_bprecovery",
      "menuduel_bprecovery_t", "menuduel_scoutconfirm", "menuduel_scout_t", "menuduel_scoutresult",
      "menuduel_defenselist_t", "menuduel_defenselist", "menuduel_reachlist", "menuduel_medaltrade_t",
      "menuduel_medaltrade"}},
    {"menu",
     {// home, quest and common
      "menubg", "menu", "menuhome", "menumovie", "menuloginbonus", "menurelogin_t", "menumap",
      "menumapusekeyconfirm", "menumapusekeyconfirm_t", "menuarea", "menurank", "menuhelper", "menuhelper_t",
      "menuvsarea", "menuvsuser_t", "menuvsuser", "menuquestconfirm", "menuquestnewopen",
      "menuquest_aprecovery", "menuquest_aprecovery_t", "menuexcesscharacard", "menugemshortagedialog",
      "menuwebview", "menucommonannounce", "menubattlecontinue", "menubattlecontinueconsume_t",
      "menufirstpolicy", "menufirstcharaselect", "menufirstcharaselect_confirm", "menufirstnameinpput",
      "menuuserbuild_t", "titlenotice_t", "menutolobiscene", "menutoapplipromotionscene",
      // share
      "menusnstweets", "twitterprepare_t", "twittertweet_t", "facebookprepare_t", "facebook_t",
      // fatal error
      "fatalerrorscene", "fatalerroraskid_t", "asknumberdialogscene",
      // card
      "menuchara", "menucharadecklist", "menucharaupdatedeck_t", "menucharaupdatedeckselect_t",
      "menucharacardpowerup", "menucharacardpowerupconfirm", "menucharacardpowerupeffect_t",
      "menucharacardpowerupeffect", "menucharacardevolve", "menucharacardevolveconfirm",
      "menucharacardevolveeffect_t", "menucharacardevolveeffect", "menucharacardevolvecomplete",
      "menucharacardsale", "menucharacardsaleconfirm", "menucharacardsalecomplete_t",
      "menucharacardsalecomplete", "menucharacardpartinggift", "characarddetail",
      // ship
      "menuship", "menushippartsreceivelist", "menushippartsreceiveconfirm", "menushippartsreceivenetwork_t",
      "menushippartsshortoftime", "menushippartsshortoftimecomplete_t", "menushippartsshortoftimecomplete",
      "menushippowerupcondition", "menushippowerupbuy", "menushippowerupbuy_t", "menushippowerupnewopen",
      "menushipcondition",
      // gacha
      "menugacha", "menugachascratchstart_t", "menugachascratchgemaddone_t", "menugachascratchgem",
      "menugachascratchfree", "menugachascratchfirst", "menugachascratchgem_normal",
      // shop
      "menushop", "menushopgemlist", "menushopgemlistdialog", "menushopgembuy_prototype_t",
      "menushoppreageverification_t", "menushopageverification", "menushopageverification_t",
      "menushopgembuypalvex", "menushopgembuyerror", "menushopgembuyupdate_t", "menushopmaplist",
      "menushopmapbuy_t", "menushoppartslist", "menushopshippartsbuy_t", "menushopcardslotlist",
      "menushopcardslotbuy_t",
      // etc and friends
      "menuetc", "menuetcfriendscene", "menuetcfriendlistscene", "menuetcfriendagreelistscene",
      "menuetcfrienddetailscene", "menuetcfrienddetailbutton2scene", "menuetcfrienddeletescene",
      "menuetcfrienddeletenetworkscene", "menuetcfrienddialogscene", "menuetcfriendpermissionscene",
      "menuetcfriendapprovenetworkscene", "menuetcfriendrefusalnetworkscene", "menuetcfriendsearchscene",
      "menuetcfriendsearchnetworkscene", "menuetcfriendrequestscene", "menuetcfriendrequestnetworkscene",
      "menuetcnoticescene", "menuetcitemscene", "menuetcpresentscene", "menuetcpersent_t",
      "menuetcacceptpresentscene", "menuetclibcharascene", "menuetclibpartsscene", "menuetcoptionscene",
      "menuetcofficialscene", "menuetcusernamescene", "menuetcusernamescene_t", "menuetcserialcodescene",
      "menuetcserialcodescene_t", "menuetcdevicecodescene_t", "menuetcdevicecodescene", "menuetctermscene",
      "browserofficial", "menuetcoption_t"}},
    {"debug requests",
     {"debug", "debug_startup_t", "debug_reset_user_t", "debug_destroy_user_t", "debug_test_allow_t",
      "debug_test_giveup_t", "debug_test_totitle_t", "debug_user_custom_t"}},
    {"download", {"download", "init", "updateend_t"}},
};
// The sum of the lists above: the menu file alone brings 130, duel 19, title 13, the debug
// requests 8, and the other ten files 20 together.
constexpr size_t kKeyCount = 190;

// A scene with no content or behaviour of its own. Registered for the boot key and for c1_under,
// it lets a test boot and cover scenes without adding any recorded calls.
class CPlain : public CSceneBase {};

// A list stand-in made from data of its own, to host.
class CAreaStandIn : public CQuestListStandIn {
public:
    // Derives from eng::Ref so that it can travel as a scene parameter, and is a class of its own
    // so that a host can tell it from any other Ref, such as a plain eng::Node.
    class CInitializeData : public eng::Ref {
    public:
        // The result is autoreleased: the caller owns nothing, and unless someone retains the
        // object it is gone after the next frame. Create it right before the _State call that
        // takes it.
        static CInitializeData* create(const std::string& mapId) {
            auto* data = eng::MakeAutoreleased<CInitializeData>();
            data->mMapId = mapId;
            return data;
        }
        std::string mMapId;
    };
    // The name is the lookup key for the recorder: GetOperations("CAreaStandIn") finds the calls
    // of these objects by it.
    CAreaStandIn() : CQuestListStandIn("CAreaStandIn") {}
    // Leaves a "create" entry in the recorded calls with the data as its object, or null when the
    // host passed none. The tests read from that entry what the host really handed over.
    static CAreaStandIn* create(const CInitializeData* data) { return CreateStandIn<CAreaStandIn>(data); }
    // Adds nothing to the base version. CAreaHost names it as its re-entry forward, so it has to
    // accept the eng::Ref that _PopStable hands to the uncovered scene.
    bool ReInitialize(eng::Ref* param) override { return CQuestListStandIn::ReInitialize(param); }
    // The cast is unchecked. It holds because create accepts nothing but CInitializeData, so the
    // kept object is either of that class or null.
    const CInitializeData* GetInitData() const { return static_cast<const CInitializeData*>(GetKeptData()); }
};

// Host scenes of the shape over a stand-in, with every form of forward.
using CAreaHost = THostScene<CAreaStandIn, tControllerWithData<CAreaStandIn, CAreaStandIn::CInitializeData>,
                             eKeep::kKept, &CAreaStandIn::ReInitialize, &CQuestListStandIn::KeyBackClicked>;
using CAreaNeedingHost =
    THostScene<CAreaStandIn, tControllerNeedingData<CAreaStandIn, CAreaStandIn::CInitializeData>>;
// A plain controller that can be told to fail, with a re-entry to forward.
class CPlainStandIn : public CStandInScreen {
public:
    // SetFailing and GetOperations are called with this same string, so a rename here has to be
    // repeated in the tests and in TearDown.
    CPlainStandIn() : CStandInScreen("CPlainStandIn") {}
    bool init() override { return InitStandIn(); }
    // Takes no parameter, unlike the one of CAreaStandIn, so the two hosts cover both forms of
    // re-entry forward. It records the call so that a forward that must not happen would show up.
    void ReInitialize() { Record("ReInitialize"); }
};
using CRewardHost =
    THostScene<CPlainStandIn, tPlainController<CPlainStandIn>, eKeep::kKept, &CPlainStandIn::ReInitialize>;

class SceneCatalogueTest : public ::testing::Test {
protected:
    // The order matters: the scene keys exist before the app is booted, the app exists before the
    // search paths are set, and the call record is cleared last so that nothing from the boot is
    // counted in a test.
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kAreaKey, &ISceneFactoryMethod<CAreaHost>);
        TestApp::EnsureScene(kAreaNeedingKey, &ISceneFactoryMethod<CAreaNeedingHost>);
        TestApp::EnsureScene(kFailingKey, &ISceneFactoryMethod<CRewardHost>);
        mApp = std::make_unique<TestApp>();
        // Set before Boot, so that files the boot opens are already looked up in the built
        // content.
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        // A fatal failure here makes the test framework skip the test body, so no test runs on an
        // app that never reached its first scene. TearDown still runs.
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // With false as the last argument the scene replaces the boot scene instead of covering
        // it. That is why the expected stacks below begin with c1_under and do not mention the
        // boot key.
        Scenes()->_State(kUnder, nullptr, false);
        CStandInScreen::ClearCalls();
    }
    // Touch state, the failing switch and the call record belong to the process and not to the
    // app, so they would otherwise carry over into the next test.
    void TearDown() override {
        eng::TouchDispatcher::instance().reset();
        // Needed even though the test switches it off itself: a fatal assertion between its two
        // SetFailing calls would leave the switch on.
        CStandInScreen::SetFailing("CPlainStandIn", false);
        CStandInScreen::ClearCalls();
        mApp.reset();
    }
    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CSceneBase* Top() { return Scenes()->GetStack().empty() ? nullptr : Scenes()->GetStack().back(); }
    // Names from the bottom of the stack to the top, so the last entry is the scene on screen.
    std::vector<std::string> Stack() const {
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }

    std::unique_ptr<TestApp> mApp;
};

// Checks the expectation table itself and needs no app. A key entered twice raises the summed
// count but not the size of the set: one repeated key added to the table would give 191 against
// 190.
TEST(SceneCatalogueOrderTest, TheFourteenFilesHold190DistinctKeysWithStartupFirst) {
    size_t count = 0;
    std::set<std::string> distinct;
    for (const FileKeys& file : kRegistrationOrder) {
        count += file.keys.size();
        distinct.insert(file.keys.begin(), file.keys.end());
    }
    EXPECT_EQ(kRegistrationOrder.size(), 14u);
    EXPECT_EQ(count, kKeyCount);
    EXPECT_EQ(distinct.size(), kKeyCount) << "189 tabled keys and \"startup\", no two equal";
    EXPECT_EQ(kRegistrationOrder.front().keys, (std::vector<std::string>{"startup"}));
    // Strictly less, so at least one slot is left once the whole catalogue is registered; test
    // programs put keys of their own into the same factory.
    EXPECT_LT(kKeyCount, CSceneFactory::kCapacity);
}

// The catalogue's own tables, not the process-wide registry (which test programs add keys to, and
// which a test may sort): the files and their keys in the fixed order.
TEST(SceneCatalogueOrderTest, TheCatalogueTablesHoldTheFilesAndKeysInTheFixedOrder) {
    const std::vector<FileKeys>& expected = kRegistrationOrder;
    std::span<const CSceneCatalogue::tSceneFile> files = CSceneCatalogue::GetFiles();
    // Fatal because the loop uses the catalogue's index on the expected list; with more files than
    // expected it would read past its end.
    ASSERT_EQ(files.size(), expected.size());
    size_t count = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        SCOPED_TRACE(expected[i].file);
        EXPECT_STREQ(files[i].mName, expected[i].file);
        std::vector<std::string> keys;
        // A file may be made of several tables. Their keys are joined in table order, so moving a
        // key to a neighbouring table without changing the overall order passes, while moving it
        // to another file fails.
        for (CSceneCatalogue::TableFunction table : files[i].mTables) {
            for (const CSceneFactoryMethod& record : table()) {
                keys.push_back(record.mKey);
                EXPECT_NE(record.mFactory, nullptr);
            }
        }
        // Comparing whole lists catches a missing, an extra and a swapped key alike. It is not
        // fatal, so one wrong file does not hide the results of the following ones.
        EXPECT_EQ(keys, expected[i].keys);
        count += keys.size();
    }
    EXPECT_EQ(count, kKeyCount);
}

// What a key makes: the scene class, its flags and, by its shape, the hosted controller (its class,
// and whether the scene keeps it) or the request's action and next key.
struct KeyCase {
    const char* key;
    // Compared with the exact dynamic type, so a scene of a base or derived class does not pass.
    std::type_index scene;
    uint32_t flags;
    const char* hosted;  // the controller's class name; null for a request or empty scene
    // Has to agree with the map of keeper functions in the test: a key is in that map exactly when
    // this is true.
    bool kept;
    // The request's action, or kActionNone for a scene that is no request. The test checks the
    // second case too.
    CNetworkManager::nAction action;
    // Null on a request row means that the request must have no next key. On other rows it is not
    // looked at.
    const char* next;
};

// Gives each host class a function of the same signature, so that one map can hold them all. Null
// means either that the scene is not of class Host or that the host keeps no controller.
template <class Host>
eng::Node* KeptController(CSceneBase* scene) {
    auto* host = dynamic_cast<Host*>(scene);
    return host ? host->GetController() : nullptr;
}

const char* HostedClass(CSceneBase* scene) {
    if (scene->getChildrenCount() != 1) return nullptr;
    eng::Node* child = scene->getChildren().at(0);
    if (auto* standIn = dynamic_cast<CStandInScreen*>(child)) return standIn->GetClassName();
    if (dynamic_cast<CFatalErrorScene*>(child)) return "CFatalErrorScene";
    if (dynamic_cast<CMenuQuestReward*>(child)) return "CMenuQuestReward";
    if (dynamic_cast<CTutorial*>(child)) return "CTutorial";
    if (dynamic_cast<CDebugDialogLayer*>(child)) return "CDebugDialogLayer";
    if (dynamic_cast<CMenuAskNumber*>(child)) return "CMenuAskNumber";
    return "(other)";
}

// Every key of the catalogue makes its scene, named by the key, with flags 0 or 2: none is resident and
// none stays under a replacing scene.
TEST_F(SceneCatalogueTest, EveryKeyMakesASceneNamedByItWithFlagsZeroOrTwo) {
    // Calls the factory function of each record directly with a null parameter. The scenes are
    // made but never entered, which keeps the test independent of what they do on the stack.
    for (const CSceneCatalogue::tSceneFile& file : CSceneCatalogue::GetFiles()) {
        for (CSceneCatalogue::TableFunction table : file.mTables) {
            for (const CSceneFactoryMethod& record : table()) {
                SCOPED_TRACE(record.mKey);
                CSceneBase* scene = record.mFactory(record.mKey, nullptr);
                ASSERT_NE(scene, nullptr);
                EXPECT_EQ(scene->mName, record.mKey);
                EXPECT_TRUE(scene->mFlags == 0 || scene->mFlags == CSceneBase::kFlagShowUnderPush)
                    << scene->mFlags;
            }
        }
    }
}

// Each key goes through up to two stages. The scene is first made through the factory to check
// class, flags and name; if it is not a request, a second one is then pushed to see what it hosts.
TEST_F(SceneCatalogueTest, TheKeysOfTheResultFatalErrorTutorialMainAndDebugScenes) {
    constexpr auto kNone = CNetworkManager::kActionNone;
    const std::vector<KeyCase> cases = {
        {"Tutorial", typeid(CTutorialScene), 0, "CTutorial", false, kNone, nullptr},
        {"main", typeid(CMainScene), 0, nullptr, false, kNone, nullptr},
        {"QuestReward", typeid(CQuestRewardScene), 0, "CMenuQuestReward", true, kNone, nullptr},
        {"QuestReward_t", typeid(CQuestRewardNetworkScene), 0, nullptr, false, CNetworkManager::kQuestEnd,
         "QuestReward"},
        {"fatalerrorscene", typeid(CFatalErrorDoAsk), 2, "CFatalErrorScene", true, kNone, nullptr},
        {"fatalerroraskid_t", typeid(CFatalErrorAskIdNetworkScene), 0, nullptr, false,
         CNetworkManager::kStartUpAsk, "asknumberdialogscene"},
        {"asknumberdialogscene", typeid(CAskNumberDialogScene), 0, "CMenuAskNumber", true, kNone, nullptr},
        {"debugdialog", typeid(CDebugDialogScene), 0, "CDebugDialogLayer", true, kNone, nullptr},
        {"debug", typeid(CDebugScene), 0, nullptr, false, kNone, nullptr},
        {"debug_startup_t", typeid(CDebugStartUpNetworkScene), 0, nullptr, false, CNetworkManager::kStartUp,
         nullptr},
        {"debug_reset_user_t", typeid(CDebugResetUserNetworkScene), 0, nullptr, false,
         CNetworkManager::kDebugResetUser, "boot"},
        {"debug_destroy_user_t", typeid(CDebugDestroyUserNetworkScene), 0, nullptr, false,
         CNetworkManager::kDebugDelUser, "boot"},
        {"debug_test_allow_t", typeid(CDebugTestAllowErrorNetworkScene), 0, nullptr, false,
         CNetworkManager::kUserSetName, nullptr},
        {"debug_test_giveup_t", typeid(CDebugTestGiveUpErrorNetworkScene), 0, nullptr, false,
         CNetworkManager::kUserSetName, nullptr},
        {"debug_test_totitle_t", typeid(CDebugTestErrorToTitleNetworkScene), 0, nullptr, false,
         CNetworkManager::kUserSetName, nullptr},
        {"debug_user_custom_t", typeid(CDebugUserCustomNetworkScene), 0, nullptr, false,
         CNetworkManager::kDebugCustom, nullptr},
    };
    // Hosts that keep their controller, each with the function that reads it back. "Tutorial" is
    // absent on purpose of its row: it has a hosted child but is marked as not kept.
    const std::map<std::string, eng::Node* (*)(CSceneBase*)> kept = {
        {"QuestReward", &KeptController<CQuestRewardScene>},
        {"fatalerrorscene", &KeptController<CFatalErrorDoAsk>},
        {"asknumberdialogscene", &KeptController<CAskNumberDialogScene>},
        {"debugdialog", &KeptController<CDebugDialogScene>},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        CSceneBase* made = CSceneFactory::Create(c.key, nullptr);
        ASSERT_NE(made, nullptr);
        // The pointer is dereferenced so that typeid gives the class of the object and not
        // CSceneBase.
        EXPECT_EQ(std::type_index(typeid(*made)), c.scene);
        EXPECT_EQ(made->mFlags, c.flags);
        EXPECT_STREQ(made->mName, c.key);
        if (auto* request = dynamic_cast<CNetworkSceneBase*>(made)) {
            EXPECT_EQ(request->GetAction(), c.action);
            if (c.next) {
                EXPECT_STREQ(request->GetNextKey(), c.next);
            } else {
                EXPECT_EQ(request->GetNextKey(), nullptr);
            }
            // Requests end here and are not pushed, so no request is entered by this test.
            continue;
        }
        // Catches a request row whose scene turned out not to be a request. Had "QuestReward_t"
        // made a plain scene, the branch above would be skipped and kQuestEnd would fail here.
        EXPECT_EQ(c.action, kNone);
        // Entered as the game enters it; the tutorial with its parameter.
        eng::Ref* param =
            std::string(c.key) == "Tutorial" ? CTutorial::CTutorialParam::create(1, false) : nullptr;
        CSceneBase* scene = Scenes()->_State(c.key, param, true);
        ASSERT_NE(scene, nullptr);
        if (c.hosted) {
            // Comparing by name also covers the null result of HostedClass, which counts as a
            // mismatch.
            EXPECT_STREQ(HostedClass(scene), c.hosted);
        } else {
            EXPECT_EQ(scene->getChildrenCount(), 0u);
        }
        auto keeper = kept.find(c.key);
        EXPECT_EQ(keeper != kept.end(), c.kept);
        if (keeper != kept.end()) {
            // The controller that the host keeps must be the very node that was added to the
            // scene, not a second instance.
            EXPECT_EQ(keeper->second(scene), scene->getChildren().at(0));
        }
        // Goes back down to c1_under so that the next key is pushed onto the same stack as this
        // one.
        Scenes()->_PopRepeatStable(kUnder, nullptr);
    }
}

TEST_F(SceneCatalogueTest, TheDebugDialogLayerHidesItsDialogSwingsItsSpritesAndTakesTheDialogAlong) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    ASSERT_NE(dialogs, nullptr);
    // Taken before the scene is entered, so the later checks count only the layer's own dialog,
    // whatever else the manager already holds.
    const unsigned before = dialogs->Size();
    auto* scene =
        dynamic_cast<CDebugDialogScene*>(Scenes()->_State(CDebugDialogScene::kSceneKey, nullptr, true));
    ASSERT_NE(scene, nullptr);
    auto* layer = scene->GetController();
    ASSERT_NE(layer, nullptr);
    CAppModalUI2* dialog = layer->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLayoutType(), CDebugDialogLayer::kDialogType);
    EXPECT_EQ(dialog->getZOrder(), CAppModalUI2::kZorderNormal);
    EXPECT_FALSE(dialog->IsShow()) << "made hidden at once";
    // The dialog is registered with the manager and is not a child of the layer, whose only child
    // is the turning node checked below. Removing the layer's children alone would therefore not
    // remove it.
    EXPECT_EQ(dialogs->Size(), before + 1);

    ASSERT_EQ(layer->getChildrenCount(), 1u);
    eng::Node* turning = layer->getChildren().at(0);
    EXPECT_EQ(turning->getPosition(), eng::Point(500.0f, 320.0f));
    ASSERT_EQ(turning->getChildrenCount(), 1u);
    // The inner node sits 200 units away from the turning node's origin, so rotating the outer
    // node moves it along an arc instead of spinning it in place.
    EXPECT_EQ(turning->getChildren().at(0)->getPosition(), eng::Point(0.0f, -200.0f));
    // 135 degrees in the first second, then to -135 and back to 135 every four seconds (the first frame
    // starts the action).
    struct Mark {
        // Frames since the previous mark, not since the start: the four marks fall on frames 61,
        // 181, 301 and 421.
        int frames;
        float degrees;
    };
    // At 60 frames a second, 61 is the starting frame plus one second, and each 120 is two
    // seconds, half of the four-second swing, so the checks land on the turning points.
    for (Mark mark : {Mark{61, 135.0f}, Mark{120, -135.0f}, Mark{120, 135.0f}, Mark{120, -135.0f}}) {
        mApp->StepFrames(mark.frames);
        EXPECT_NEAR(turning->getRotation(), mark.degrees, 0.5f);
    }

    // The close button is bound to a handler that does nothing: shown and tapped, the dialog stays.
    dialogs->show(dialog, true, true);
    eng::ui::Button* close = dialog->GetButtonInstance(CAppModalUI2::kButtonClose);
    ASSERT_NE(close, nullptr);
    // A node's position is given in its parent's space, so the parent does the conversion to world
    // space; converting through the button itself would add its offset twice.
    eng::Point at = close->getParent()->convertToWorldSpace(close->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    // Gives a close that was only scheduled by the tap time to happen before the checks.
    mApp->StepFrames(2);
    EXPECT_EQ(dialogs->Size(), before + 1);
    EXPECT_TRUE(dialog->IsShow());

    Scenes()->_PopStable(nullptr);
    // The count is read one frame after the pop, so that the removal of the scene and its layer
    // has been carried out.
    mApp->StepFrames(1);
    EXPECT_EQ(dialogs->Size(), before) << "the layer destroys its dialog when it goes";
}

TEST_F(SceneCatalogueTest, AHostPassesInitDataOfItsClassAndNullForAnyOtherObject) {
    // No frame runs between this line and the comparison below, so the autoreleased object is
    // still there when the pointers are compared.
    CAreaStandIn::CInitializeData* data = CAreaStandIn::CInitializeData::create("mp0001");
    auto* host = dynamic_cast<CAreaHost*>(Scenes()->_State(kAreaKey, data, true));
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->GetController(), nullptr);
    EXPECT_EQ(host->GetController()->GetInitData(), data);
    Scenes()->_PopStable(nullptr);

    CStandInScreen::ClearCalls();
    // A node is a valid Ref but not CInitializeData. This host turns it into null and still
    // creates its controller, unlike the host built with tControllerNeedingData, which refuses.
    host = dynamic_cast<CAreaHost*>(Scenes()->_State(kAreaKey, eng::Node::create(), true));
    ASSERT_NE(host, nullptr);
    ASSERT_EQ(CStandInScreen::GetCalls().size(), 1u);
    EXPECT_EQ(CStandInScreen::GetCalls()[0].mOperation, "create");
    EXPECT_EQ(CStandInScreen::GetCalls()[0].mObject, nullptr);
    ASSERT_NE(host->GetController(), nullptr);
    EXPECT_FALSE(host->IsRefused());
}

// Covers the host with another scene and uncovers it with a node as the parameter. The recorded
// calls must then be create, ReInitialize with that same node, and the back key, in this order.
TEST_F(SceneCatalogueTest, HostsForwardReEntryWithTheParameterAndTheBackKey) {
    auto* host = dynamic_cast<CAreaHost*>(Scenes()->_State(kAreaKey, nullptr, true));
    ASSERT_NE(host, nullptr);
    eng::Node* back = eng::Node::create();
    Scenes()->_State(kUnder, nullptr, true);
    Scenes()->_PopStable(back);
    mApp->PressBack();
    const std::vector<CStandInScreen::tCall>& calls = CStandInScreen::GetCalls();
    // Fatal because the checks below index the list directly.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[1].mOperation, "ReInitialize");
    EXPECT_EQ(calls[1].mObject, back);
    EXPECT_EQ(calls[2].mOperation, "KeyBackClicked");
    // A scene that forwards nothing ignores both.
    Scenes()->_State(CAskNumberDialogScene::kSceneKey, nullptr, true);
    // Cleared after the last check of the recorded calls, and only once the second scene has been
    // entered.
    CStandInScreen::ClearCalls();
    Scenes()->_State(kUnder, nullptr, true);
    Scenes()->_PopStable(back);
    mApp->PressBack();
    // The inquiry would leave on re-entry; unreached, it stays on screen.
    EXPECT_EQ(mApp->CurrentScene(), CAskNumberDialogScene::kSceneKey);
}

// The host scene itself is still entered when its controller cannot be made. It stays on the stack
// empty, and must not call into the missing controller.
TEST_F(SceneCatalogueTest, AHostWhoseControllerFailsKeepsNoneAddsNoChildAndIgnoresReEntryAndBack) {
    CStandInScreen::SetFailing("CPlainStandIn", true);
    auto* host = dynamic_cast<CRewardHost*>(Scenes()->_State(kFailingKey, nullptr, true));
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetController(), nullptr);
    EXPECT_EQ(host->getChildrenCount(), 0u);
    EXPECT_FALSE(host->IsHosting());
    // Switched back before the re-entry, so a host that tried to make its controller again would
    // now succeed and leave a second "init" in the record.
    CStandInScreen::SetFailing("CPlainStandIn", false);
    Scenes()->_State(kUnder, nullptr, true);
    Scenes()->_PopStable(nullptr);
    mApp->PressBack();
    // One "init" and nothing else shows three things at once: a single attempt, no forwarded
    // ReInitialize and no forwarded back key.
    EXPECT_EQ(CStandInScreen::GetOperations("CPlainStandIn"), (std::vector<std::string>{"init"}));
    // An empty host stays until it is left.
    mApp->StepFrames(3);
    EXPECT_EQ(mApp->CurrentScene(), kFailingKey);
}

TEST_F(SceneCatalogueTest, AKeyEnteredTwiceMakesTwoScenes) {
    CSceneBase* first = Scenes()->_State(kAreaKey, nullptr, true);
    CSceneBase* second = Scenes()->_State(kAreaKey, nullptr, true);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Both scenes are on the stack at this point, so differing addresses really mean two objects
    // and not memory used again.
    EXPECT_NE(first, second);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder, kAreaKey, kAreaKey}));
    EXPECT_EQ(CStandInScreen::GetOperations("CAreaStandIn"), (std::vector<std::string>{"create", "create"}));
}

// Null and an object of the wrong class are refused alike. The scene is entered first and removed
// by a later frame, so right after _State it is still the current one.
TEST_F(SceneCatalogueTest, ARefusedParameterPopsTheSceneOnTheNextFrame) {
    for (bool withObject : {false, true}) {
        // Made here: the frame below drains the autoreleased objects.
        eng::Ref* param = withObject ? eng::Node::create() : nullptr;
        // Made before the scene is entered and new in each round, so the message found must come
        // from this refusal.
        testing_support::LogCapture log;
        auto* host = dynamic_cast<CAreaNeedingHost*>(Scenes()->_State(kAreaNeedingKey, param, true));
        ASSERT_NE(host, nullptr);
        EXPECT_TRUE(host->IsRefused());
        EXPECT_EQ(host->getChildrenCount(), 0u);
        EXPECT_TRUE(log.Contains("c1_area_needing")) << "the refusal names the scene";
        EXPECT_EQ(mApp->CurrentScene(), kAreaNeedingKey);
        mApp->StepFrames(1);
        EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
    }
    // Checked after both rounds: the record has not been cleared since SetUp, so an empty list
    // covers the null and the wrong object.
    EXPECT_TRUE(CStandInScreen::GetOperations("CAreaStandIn").empty()) << "no screen made without its data";

    // Covered by another scene before its frame, it waits and goes once it is on top again.
    Scenes()->_State(kAreaNeedingKey, nullptr, true);
    Scenes()->_State(kUnder, nullptr, true);
    // Two frames would be enough to remove a refused scene on top, so the full stack below shows
    // that the pop waits while it is covered.
    mApp->StepFrames(2);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder, kAreaNeedingKey, kUnder}));
    Scenes()->_PopStable(nullptr);
    mApp->StepFrames(1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
}

// Runs the same two refusals on the real tutorial scene, then the accepted parameter as the
// counterpart.
TEST_F(SceneCatalogueTest, TheTutorialWithoutAParameterPassesNullToItsPopupAndGoes) {
    for (bool withObject : {false, true}) {
        eng::Ref* param = withObject ? eng::Node::create() : nullptr;
        testing_support::LogCapture log;
        CSceneBase* scene = Scenes()->_State(CTutorialScene::kSceneKey, param, true);
        ASSERT_NE(scene, nullptr);
        // The pop-up was asked with null: it names no tutorial.
        EXPECT_TRUE(log.Contains("CTutorial: no tutorial -1"));
        EXPECT_EQ(scene->getChildrenCount(), 0u);
        // The busy state is asked of the class, not of a scene, so a refused tutorial that left it
        // set would be seen outside its own scene as well.
        EXPECT_FALSE(CTutorial::IsBusy());
        mApp->StepFrames(1);
        EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
    }
    // With its parameter the pop-up opens and the scene stays until it is closed.
    CSceneBase* scene =
        Scenes()->_State(CTutorialScene::kSceneKey, CTutorial::CTutorialParam::create(1, false), true);
    ASSERT_NE(scene, nullptr);
    EXPECT_TRUE(CTutorial::IsBusy());
    // A refused tutorial is gone after one frame, as shown above, so still being current after
    // three means the scene was accepted.
    mApp->StepFrames(3);
    EXPECT_EQ(mApp->CurrentScene(), CTutorialScene::kSceneKey);
}

}  // namespace
