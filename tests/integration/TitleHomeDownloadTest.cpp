// The title and boot, home, quest and common, notice list and download keys over the real boot against
// the in-process dev server serving the built-in resource set: what each key makes (scene class, kind,
// flags, hosted screen, kept or not, action and path, next key) and what re-entry and the back key
// reach; parameters handed on by the plain requests; the consume hooks' analytics; the title notices;
// the road from the title through the start-up request and the download to home; the download with
// the version already there; the restart; the menu frame's drawing order, re-entry and background;
// and the shared ways to the title, the title logo and home.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppSettings.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/CRec.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/CTextureCacheManager.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "data/tDuelRivalListData.h"
#include "devserver/DevServer.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuMainBgLayer.h"
#include "menu/common/CMenuMainUILayer.h"
#include "menu/home/CMenuHome.h"
#include "menu/home/CMenuLoginBonus.h"
#include "menu/quest/CMenuVsUserList.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "respack/ResourcePack.h"
#include "scene/CDownloadScene.h"
#include "scene/CMenuEtcNoticeScene.h"
#include "scene/CMenuHomeScene.h"
#include "scene/CTitleScene.h"
#include "scene/THostScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "title/CTitleBoot.h"
#include "title/CTitleDownloadUpdate.h"
#include "title/CTitleLogo.h"
#include "ui/CStandInScreen.h"
#include "ui/common/CUIGlobalMenu.h"

namespace {

using testing_support::TestApp;
using Names = std::vector<std::string>;

using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
constexpr const char* kNewDevice = "c2-new-device";
// One limit for each wait, in real time rather than frames, because the server answers on its own
// time. A wait that succeeds ends as soon as its condition holds, so raising this slows only
// failing tests.
constexpr auto kReplyLimit = std::chrono::seconds(20);
// The key of an empty scene that tests put at the bottom of the stack or on top of the scene under
// test: popping back to it clears away what a case pushed, and popping it off gives the scene
// below its re-entry.
constexpr char kUnder[] = "c2_under";
constexpr char kDownloadProbe[] = "c2_download_probe";
// The read time-out a test sets before the download, to see it put back.
constexpr int kReadTimeoutBefore = 45;

// Returns the newest version found in the source content, or whatever the reader left in the
// zero-initialised variable when it fails. The check is an EXPECT because a gtest ASSERT can only
// be used in a function returning void, so a failed read is reported and the run goes on.
unsigned NewestResourceVersion() {
    unsigned version = 0;
    std::string error;
    EXPECT_TRUE(
        respack::ReadNewestVersion(testing_support::SourceDir() / "content" / "resources", &version, &error))
        << error;
    return version;
}

class CPlain : public CSceneBase {};

// The download scene whose Initialize result is kept.
class CDownloadProbe : public CDownloadScene {
public:
    // The scene manager creates and initialises the scene itself, and its caller gets back just
    // the scene pointer. Overriding here is how a test learns what Initialize returned, while the
    // base class still does all the work.
    bool Initialize(eng::Ref* param) override {
        gResult = CDownloadScene::Initialize(param);
        return gResult;
    }
    // Static, so it can be read without an instance and after the scene has gone. It starts as
    // true, and the test sets it to true again before each entry, so a false can only come from
    // that entry.
    static bool gResult;
};
bool CDownloadProbe::gResult = true;

// Builds the text that the analytics bridge records for an event with two parameters, for
// comparison with its call list. For example, Event("a", "b", "c", "d") gives
// trackEvent("a","b","c","d"). Quotes inside the arguments are not escaped.
std::string Event(const char* category, const char* name, const std::string& first,
                  const std::string& second) {
    return std::string("trackEvent(\"") + category + "\",\"" + name + "\",\"" + first + "\",\"" + second +
           "\")";
}

// A plain function per kind, so that its address can stand in a table column. The cast also
// accepts derived classes and gives false for null; with CSceneBase as the kind it holds for every
// scene.
template <class Kind>
bool IsA(CSceneBase* scene) {
    return dynamic_cast<Kind*>(scene) != nullptr;
}

// Boots the whole app against an in-process server for each test and shuts both down afterwards.
// The helpers read the singletons afresh on each call instead of keeping pointers, because several
// tests replace scenes or restart the game.
class TitleHomeDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kDownloadProbe,
                             &ISceneFactoryMethod<CDownloadProbe, CSceneBase::kFlagShowUnderPush>);
        // The same number is announced by the server and compared by the tests with the version
        // saved on the device, so a new resource version in the content needs no change here.
        mNewest = NewestResourceVersion();
        devserver::DevServerOptions options;
        options.resourceDir = testing_support::BuiltContentDir() / "resources";
        options.announcedResourceVersion = static_cast<int>(mNewest);
        mRecorder.setAnswer("getDeviceID", std::string(kSeedDevice));
        // A fatal failure inside a called function ends only that function. The wrapper makes
        // SetUp stop too, instead of going on with an app that did not boot.
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds, options));
        fiverocks::FiveRocksBridge::Reset();
        CStandInScreen::ClearCalls();
    }
    // The app and server are shut down first, then the records are cleared. Those records are
    // static and would otherwise carry this test's calls into the next one.
    void TearDown() override {
        testing_support::ShutDownSeedBoot(mApp, mServer.get());
        fiverocks::FiveRocksBridge::Reset();
        CStandInScreen::ClearCalls();
    }

    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    // Null for an empty stack. A dynamic_cast of null is null again, so the tests can cast the
    // result directly and let the following ASSERT_NE catch both an empty stack and a wrong class.
    static CSceneBase* Top() { return Scenes()->GetStack().empty() ? nullptr : Scenes()->GetStack().back(); }
    static CFadeST* Wipe() { return CFadeST::mpInstance; }
    static int ReadTimeout() { return eng::HttpClient::instance()->getTimeoutForRead(); }
    // Lists the scene keys from the bottom of the stack to its top, so the last name is the
    // current scene. Comparing the whole list also shows which scenes were dropped on the way.
    static Names Stack() {
        Names names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    // The seed player, known to the server, instead of the device's own new one.
    static void SignInAsTheSeedPlayer() {
        // Both the network ID and the user ID are set, one in the system data and one in the user
        // data. The tests that call this go straight to a request or to the download, without the
        // start-up request that a new device would make first.
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
        User().mStatus.mId = kSeedUserId;
    }
    // Frames with a little real time between them (server replies, the download's worker) until `done`.
    // Checked before the first frame too: a wait may already be over.
    bool WaitFor(const std::function<bool()>& done) {
        // Returns false when the limit passes first, so callers wrap it in an ASSERT. The
        // condition is called again and again between frames and may have effects of its own, as
        // the download test uses it to sample the progress.
        return done() || mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(1));
    }
    bool WaitForScene(const std::string& key) {
        return WaitFor([&] { return mApp->CurrentScene() == key; });
    }
    // A finger down and up in the middle of the screen.
    static void TapScreen() {
        // Half of a 1136 by 640 screen: 1136 / 2 = 568 and 640 / 2 = 320.
        const eng::Point middle(568.0f, 320.0f);
        // Both calls carry the same touch number, which joins them into one tap. No frame runs
        // between or after them, so what a test checks straight after the tap is what the touch
        // handlers did at once.
        eng::TouchDispatcher::instance().touchBegan(1, middle);
        eng::TouchDispatcher::instance().touchEnded(1, middle);
    }
    // Runs frames until the wipe rests uncovered.
    bool WaitUncovered() {
        return WaitFor([] { return !Wipe()->IsFadeOut(); });
    }

    unsigned mNewest = 0;
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mRecorder;
    std::unique_ptr<devserver::DevServer> mServer;
    // Members are destroyed in reverse order of declaration, so the app goes before the server,
    // the Java recorder and the sound directory above it. Keep it last.
    std::unique_ptr<TestApp> mApp;
};

// What a key makes. Host scenes are entered as the game enters them (no parameter) to see the screen
// they host; flow scenes change scene at once, so only their class and flags are read.
struct KeyCase {
    const char* key;
    // Compared with the exact class of the made object, so a derived or base class fails here,
    // unlike in the kind check below.
    std::type_index scene;
    bool (*isKind)(CSceneBase*);
    // Compared for equality, so a flag too many fails as well as a missing one.
    uint32_t flags;
    // Also null for host scenes that cannot be entered without their data, such as "menuarea" or
    // "menuwebview". The test then stops after checking the made object and does not enter the
    // scene.
    const char* hosted;  // the screen's class; null for a request or flow scene
    // Whether the host holds on to its screen after entry. It is compared only in rows that name a
    // hosted screen, since the scene has to be entered first.
    bool kept;
    CNetworkManager::nAction action;
    const char* path;  // the action's path
    // Null means that the request must report no next key at all.
    const char* next;
};

// One row per key, with the values in the order of KeyCase's fields. A row may use null for the
// screen, path or next key, and each null is itself an expectation or a reason to skip a step, as
// the fields explain.
std::vector<KeyCase> KeyCases() {
    constexpr auto kNone = CNetworkManager::kActionNone;
    using N = CNetworkManager;
    // The kinds overlap, because the casts accept derived classes. A flow row asks only for
    // CSceneBase, which any scene meets, so there the exact class in the second column carries the
    // check.
    const auto host = &IsA<CHostSceneBase>;
    const auto flow = &IsA<CSceneBase>;
    const auto base = &IsA<CNetworkSceneBase>;
    const auto allow = &IsA<CNetworkSceneAllowTheError>;
    const auto toTitle = &IsA<CNetworkSceneErrorToTitle>;
    const auto fade = &IsA<CNetworkSceneFade>;
    return {
        // title and boot
        {"boot", typeid(CBootScene), host, 0, "CTitleBoot", false, kNone, nullptr, nullptr},
        {"reboot", typeid(CReBootScene), flow, 0, nullptr, false, kNone, nullptr, nullptr},
        {"maintenance_t", typeid(CMaintenanceNetworkScene), base, 0, nullptr, false, N::kStartUp, "startup",
         "maintenance"},
        {"maintenance", typeid(CMaintenanceScene), host, 0, "CTitleMaintenance", false, kNone, nullptr,
         nullptr},
        {"titlelogo", typeid(CTitleLogoScene), host, 2, "CTitleLogo", true, kNone, nullptr, nullptr},
        {"startup_t", typeid(CStartUpetworkScene), fade, 0, nullptr, false, N::kStartUp, "startup", nullptr},
        {"titledownload", typeid(CTitleDownloadScene), host, 0, "CTitleDownloadUpdate", false, kNone, nullptr,
         nullptr},
        {"titledevicechangecodeinput", typeid(CTitleDeviceChangeCodeInputScene), host, 2,
         "CTitleDeviceCodeInput", true, kNone, nullptr, nullptr},
        {"titledevicechangeconfirm_t", typeid(CTitleDeviceChangeConfirmNetworkScene), allow, 0, nullptr,
         false, N::kPreEntryCode, "startup/preentrycode", nullptr},
        {"titledevicechangeconfirm", typeid(CTitleDeviceChangeConfirmScene), host, 2,
         "CTitleDeviceCodeConfirm", true, kNone, nullptr, nullptr},
        {"titledevicechangecodeinput_t", typeid(CTitleDeviceChangeCodeInputNetworkScene), toTitle, 0, nullptr,
         false, N::kEntryTransferCode, "startup/entrytcode", "titledevicechangecodeinputcomplete"},
        {"titledevicechangecodeinputcomplete", typeid(CTitleDeviceChangeCodeInputCompleteScene), host, 2,
         "CTitleDeviceCodeComplete", true, kNone, nullptr, nullptr},
        {"titlemenu", typeid(CTitleMenuScene), host, 0, "CTitleMenu", true, kNone, nullptr, nullptr},
        // home, quest and common
        {"menubg", typeid(CMenuBgScene), host, 2, "(other)", false, kNone, nullptr, nullptr},
        {"menu", typeid(CMenuMainScene), host, 2, "(other)", true, kNone, nullptr, nullptr},
        {"menuhome", typeid(CMenuHomeScene), host, 2, "CMenuHome", true, kNone, nullptr, nullptr},
        {"menumovie", typeid(CMenuMovieScene), host, 0, "CMenuMovie", true, kNone, nullptr, nullptr},
        {"menuloginbonus", typeid(CMenuLonginBonusScene), host, 0, "CMenuLoginBonus", false, kNone, nullptr,
         nullptr},
        {"menurelogin_t", typeid(CMenuReLoginNetworkScene), toTitle, 0, nullptr, false, N::kUserLogin,
         "user/login", nullptr},
        {"menumap", typeid(CMenuQuestScene), host, 0, "CMenuMapList", true, kNone, nullptr, nullptr},
        // Not made without its map.
        {"menumapusekeyconfirm", typeid(CMenuMapUseKeyScene), host, 0, nullptr, true, kNone, nullptr,
         nullptr},
        {"menumapusekeyconfirm_t", typeid(CMenuMapUseKeyNetworkScene), allow, 0, nullptr, false, N::kQuestKey,
         "quest/key", nullptr},
        // The area and rank lists are not made without their data (their own tests enter them).
        {"menuarea", typeid(CMenuAreaListScene), host, 0, nullptr, true, kNone, nullptr, nullptr},
        {"menurank", typeid(CMenuRankListScene), host, 0, nullptr, true, kNone, nullptr, nullptr},
        {"menuhelper", typeid(CMenuHelperListScene), host, 2, "CMenuHelperList", true, kNone, nullptr,
         nullptr},
        {"menuhelper_t", typeid(CMenuHelperListNetworkScene), base, 0, nullptr, false, N::kQuestHelper,
         "quest/helper", "menuhelper"},
        // Not made without its map or quest.
        {"menuvsarea", typeid(CMenuVsAreaListScene), host, 0, nullptr, true, kNone, nullptr, nullptr},
        {"menuvsuser_t", typeid(CMenuVsUserListNetworkScene), base, 0, nullptr, false, N::kQuestRival,
         "quest/rival", "menuvsuser"},
        {"menuvsuser", typeid(CMenuVsUserListScene), host, 2, nullptr, true, kNone, nullptr, nullptr},
        {"menuquestconfirm", typeid(CMenuQuestConfirmScene), host, 0, "CMenuQuestConfirm", true, kNone,
         nullptr, nullptr},
        {"menuquestnewopen", typeid(CMenuQuestNewOpenScene), host, 0, "CMenuQusetNewOpen", true, kNone,
         nullptr, nullptr},
        {"menuquest_aprecovery", typeid(CMenuApRecoveryScene), host, 0, "CMenuApRecovery", true, kNone,
         nullptr, nullptr},
        {"menuquest_aprecovery_t", typeid(CMenuApRecoveryNetworkScene), allow, 0, nullptr, false, N::kUseItem,
         "useitem/action", nullptr},
        {"menuexcesscharacard", typeid(CMenuExcessCharaCardScene), host, 0, "CMenuExcessCharaCard", true,
         kNone, nullptr, nullptr},
        {"menugemshortagedialog", typeid(CMenuGemShortageDialogScene), host, 0, "CMenuGemShortageDialog",
         true, kNone, nullptr, nullptr},
        // The web view and the community hand-off refuse to run without their parameter.
        {"menuwebview", typeid(CMenuWebViewScene), host, 2, nullptr, true, kNone, nullptr, nullptr},
        {"menucommonannounce", typeid(CMenuCommonAnnounceScene), host, 0, "CMenuCommonAnnounce", true, kNone,
         nullptr, nullptr},
        {"menubattlecontinue", typeid(CMenuBattleContinueScene), host, 0, "CMenuBattleContinue", true, kNone,
         nullptr, nullptr},
        {"menubattlecontinueconsume_t", typeid(CMenuBattleContinueConsumeNetworkScene), base, 0, nullptr,
         false, N::kUseItem, "useitem/action", nullptr},
        {"menufirstpolicy", typeid(CMenuFirstPolicyScene), host, 2, "CMenuFirstPolicy", true, kNone, nullptr,
         nullptr},
        {"menufirstcharaselect", typeid(CMenuFirstCharaSelectScene), host, 2, "CMenuFirstCharaSelect", true,
         kNone, nullptr, nullptr},
        {"menufirstcharaselect_confirm", typeid(CMenuFirstCharaSelectConfirmScene), host, 0,
         "CMenuFirstCharaSelectConfirm", true, kNone, nullptr, nullptr},
        {"menufirstnameinpput", typeid(CMenuFirstNameInputScene), host, 2, "CMenuFirstNameInput", true, kNone,
         nullptr, nullptr},
        {"menuuserbuild_t", typeid(CMenuFirstUserBuildNetworkScene), allow, 0, nullptr, false,
         N::kStartUpBuild, "startup/build", nullptr},
        {"titlenotice_t", typeid(CTitleNoticeNetworkScene), allow, 0, nullptr, false, N::kTitleInfo,
         "title/info", nullptr},
        {"menutolobiscene", typeid(CMenuToLobiScene), host, 2, nullptr, true, kNone, nullptr, nullptr},
        {"menutoapplipromotionscene", typeid(CMenuToAppliPromotionScene), host, 2, "CMenuToAppliPromotion",
         true, kNone, nullptr, nullptr},
        // the notice list, of the etc group
        {"menuetcnoticescene", typeid(CMenuEtcNoticeScene), host, 0, "CMenuEtcNotice", false, kNone, nullptr,
         nullptr},
        // download, init and update end
        {"download", typeid(CDownloadScene), flow, 2, nullptr, false, kNone, nullptr, nullptr},
        {"init", typeid(CInitScene), flow, 0, nullptr, false, kNone, nullptr, nullptr},
        {"updateend_t", typeid(CUpdateEndNetworkScene), base, 0, nullptr, false, N::kUpdateEnd,
         "user/updateend", nullptr},
    };
}

// Names the screen a host scene shows, by trying the known screen classes on its one child. Null
// means there is not exactly one child; "(other)" means a child of a class not tried here. A row
// that names a new screen class needs a cast here as well, or the test sees "(other)".
const char* HostedClass(CSceneBase* scene) {
    if (scene->getChildrenCount() != 1) return nullptr;
    eng::Node* child = scene->getChildren().at(0);
    if (auto* standIn = dynamic_cast<CStandInScreen*>(child)) return standIn->GetClassName();
    if (auto* home = dynamic_cast<CMenuHome*>(child)) return home->GetClassName();
    // A cast to the shared base, so that one line serves each list derived from it; the list
    // itself supplies the name.
    if (auto* list = dynamic_cast<CMenuQuestListBase*>(child)) return list->GetClassName();
    if (auto* screen = dynamic_cast<CTitleBoot*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleLogo*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleDownloadUpdate*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuFirstPolicy*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuFirstCharaSelect*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuFirstCharaSelectConfirm*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuFirstNameInput*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleMenu*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleMaintenance*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleDeviceCodeInput*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleDeviceCodeConfirm*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CTitleDeviceCodeComplete*>(child)) return screen->GetClassName();
    if (auto* bonus = dynamic_cast<CMenuLoginBonus*>(child)) return bonus->GetClassName();
    if (auto* screen = dynamic_cast<CMenuMovie*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuApRecovery*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuQusetNewOpen*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuQuestConfirm*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuExcessCharaCard*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuGemShortageDialog*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuCommonAnnounce*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuBattleContinue*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuToAppliPromotion*>(child)) return screen->GetClassName();
    if (auto* screen = dynamic_cast<CMenuEtcNotice*>(child)) return screen->GetClassName();
    return "(other)";
}

TEST_F(TitleHomeDownloadTest, EachKeyMakesItsSceneKindFlagsAndScreenOrItsActionAndNextKey) {
    const std::vector<KeyCase> cases = KeyCases();
    // The four groups of the table in order: 13 title and boot keys, 34 home, quest and common, 1
    // notice list, 3 download, init and update end, 51 in all. A row lost or added without
    // changing this sum fails before any scene is made.
    ASSERT_EQ(cases.size(), 13u + 34u + 1u + 3u);
    // With false as the last argument the new scene takes the place of the current one, so this
    // becomes the bottom of the stack; with true a scene is put on top. The stacks compared in the
    // later tests show both.
    Scenes()->_State(kUnder, nullptr, false);
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.key);
        // Made by the factory but not put on the stack. Class, flags, name and the request's
        // action can be read from the object alone, without starting a request or a change of
        // scene.
        CSceneBase* made = CSceneFactory::Create(c.key, nullptr);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(std::type_index(typeid(*made)), c.scene);
        EXPECT_TRUE(c.isKind(made));
        EXPECT_EQ(made->mFlags, c.flags);
        EXPECT_STREQ(made->mName, c.key);
        if (auto* request = dynamic_cast<CNetworkSceneBase*>(made)) {
            EXPECT_EQ(request->GetAction(), c.action);
            // Guards the next line, which uses the action as an index into the name table. It is
            // an ASSERT so that a request without an action ends the test before the table is
            // read.
            ASSERT_GE(request->GetAction(), 0);
            EXPECT_STREQ(CNetworkManager::gActionName[request->GetAction()], c.path);
            if (c.next) {
                EXPECT_STREQ(request->GetNextKey(), c.next);
            } else {
                EXPECT_EQ(request->GetNextKey(), nullptr);
            }
            // Requests are checked as objects only. Entering one would start it and leave this
            // table walk waiting for replies.
            continue;
        }
        // A scene that is no request must have a row without an action, so a request class that
        // lost its base would be noticed here.
        EXPECT_EQ(c.action, CNetworkManager::kActionNone);
        // Flow scenes, and hosts that need data, end here. The rest are entered to see their
        // screen.
        if (!c.hosted) continue;
        CSceneBase* scene = Scenes()->_State(c.key, nullptr, true);
        ASSERT_NE(scene, nullptr);
        EXPECT_STREQ(HostedClass(scene), c.hosted);
        auto* host = dynamic_cast<CHostSceneBase*>(scene);
        ASSERT_NE(host, nullptr);
        // Compares two truth values, so a host that keeps its screen without the row saying so
        // fails too.
        EXPECT_EQ(host->GetKeptController() != nullptr, c.kept);
        if (c.kept) {
            // The kept pointer must be the very child on display, not a second instance of the
            // same screen.
            EXPECT_EQ(host->GetKeptController(), scene->getChildren().at(0));
        }
        // Back to the bare bottom scene, so that each row starts from the same stack and no screen
        // of an earlier row is left above it.
        Scenes()->_PopRepeatStable(kUnder, nullptr);
    }
    // The first-run name entry is the text entry of kind 1; the helper list is made without data.
    Scenes()->_State(CMenuFirstNameInputScene::kSceneKey, nullptr, true);
    auto* names = dynamic_cast<CMenuFirstNameInputScene*>(Top());
    ASSERT_NE(names, nullptr);
    ASSERT_NE(names->GetController(), nullptr);
    EXPECT_EQ(names->GetController()->GetType(), CMenuInputBase::kJsonFirstName);
}

// Where re-entry (a pop onto the key, with a parameter) and the back key go.
struct ForwardCase {
    const char* key;
    const char* reEntry;  // the screen's operation re-entry reaches; null for none
    bool withParam;       // the operation gets the pop's parameter
    const char* back;     // the screen's operation the back key reaches; null for none
};

// Each row enters the scene, covers it with another, pops back onto it with a parameter and then
// presses back. The expected list is built in that same order, re-entry first.
TEST_F(TitleHomeDownloadTest, ReEntryAndTheBackKeyReachTheScreensThatTakeThem) {
    const std::vector<ForwardCase> cases = {
        {"boot", nullptr, false, nullptr},
        {"maintenance", nullptr, false, nullptr},
        // The title's re-entry (terms, labels) has tests of its own.
        {"titlelogo", nullptr, false, nullptr},
        {"titledownload", nullptr, false, nullptr},
        // The transfer entry's re-entry (the caution) has tests of its own.
        {"titledevicechangecodeinput", nullptr, false, nullptr},
        {"titledevicechangeconfirm", nullptr, false, nullptr},
        {"titledevicechangecodeinputcomplete", nullptr, false, nullptr},
        {"titlemenu", nullptr, false, nullptr},
        {"menubg", nullptr, false, nullptr},
        // The home screen's re-entry (the purchase kit's start, the refresh) has tests of its own.
        {"menuhome", nullptr, false, nullptr},
        {"menuloginbonus", nullptr, false, nullptr},
        // The quest lists' and the quest confirmation's re-entry and back key have tests of their own.
        {"menufirstpolicy", nullptr, false, nullptr},
        // The first-run screens' re-entry and back key have tests of their own (FirstRunScreensTest).
        {"menuetcnoticescene", nullptr, false, nullptr},
    };
    Scenes()->_State(kUnder, nullptr, false);
    eng::Node* back = eng::Node::create();
    // The test holds its own reference, so the node stays alive through the pops of all rows, and
    // its address can be compared with the recorded one. It is released after the last row.
    back->retain();
    for (const ForwardCase& c : cases) {
        SCOPED_TRACE(c.key);
        CSceneBase* scene = Scenes()->_State(c.key, nullptr, true);
        ASSERT_NE(scene, nullptr);
        const char* hosted = HostedClass(scene);
        ASSERT_NE(hosted, nullptr);
        // Cleared after the entry, so that whatever the screen did while being made is not taken
        // for a re-entry or a back key.
        CStandInScreen::ClearCalls();
        // Re-entry needs a scene above to pop. This one goes on top and is taken off at once,
        // handing the parameter down to the scene under test.
        Scenes()->_State(kUnder, nullptr, true);
        Scenes()->_PopStable(back);
        mApp->PressBack();
        Names expected;
        if (c.reEntry) expected.push_back(c.reEntry);
        if (c.back) expected.push_back(c.back);
        EXPECT_EQ(CStandInScreen::GetOperations(hosted), expected);
        if (c.reEntry) {
            const CStandInScreen::tCall& call = CStandInScreen::GetCalls().front();
            // Compares addresses: the screen must get the very node given to the pop, or null if
            // its operation takes no parameter.
            EXPECT_EQ(call.mObject, c.withParam ? back : nullptr);
        }
        Scenes()->_PopRepeatStable(kUnder, nullptr);
    }
    back->release();
}

TEST_F(TitleHomeDownloadTest, TheMenuFrameDrawsAboveLaterScenesAndItsReEntryTellsWhetherAParameterCame) {
    Scenes()->_State(kUnder, nullptr, false);
    // Entered with a parameter, which keeps the background from making its update, as the next
    // test checks. Only the frame's own behaviour is left to watch.
    Scenes()->_State("menubg", eng::Node::create(), true);
    CSceneBase* menu = Scenes()->_State("menu", nullptr, true);
    CSceneBase* home = Scenes()->_State("menuhome", nullptr, true);
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(menu->getZOrder(), CMenuMainScene::kZOrder);
    EXPECT_EQ(home->getZOrder(), 0);
    // The stable node draws its children in z order: the frame after every scene of z 0.
    const auto& drawn = menu->getParent()->getChildren();
    // The place of a node in the parent's child list, which is also its place in the drawing
    // order. A larger number is drawn later and so lies on top.
    const auto at = [&](eng::Node* node) {
        return std::find(drawn.begin(), drawn.end(), node) - drawn.begin();
    };
    // The frame was pushed before home, so by order of pushing alone it would come first. The
    // larger index shows that the z order decided.
    EXPECT_GT(at(menu), at(home));

    struct Case {
        bool withParam;
        const char* argument;
    };
    for (Case c : {Case{false, "true"}, Case{true, "false"}}) {
        SCOPED_TRACE(c.argument);
        // Drops whatever lies above the frame, home included in the first round. This pop carries
        // a parameter, so it does not itself send the frame home before the case begins.
        Scenes()->_PopRepeatStable("menu", eng::Node::create());
        Scenes()->_State(kUnder, nullptr, true);
        mApp->StepFrames(2);  // the frame's start (two states) is over
        auto* layer = dynamic_cast<CMenuMainUILayer*>(menu->getChildren().at(0));
        ASSERT_NE(layer, nullptr);
        // The pop under test. The two rounds differ only in this parameter: with null the frame
        // starts a switch and its target is "menuhome", with a node it stays and its target is
        // empty.
        Scenes()->_PopStable(c.withParam ? eng::Node::create() : nullptr);
        // Without a parameter and without home on the stack, the frame heads home.
        EXPECT_EQ(layer->IsSwitching(), !c.withParam);
        EXPECT_EQ(layer->GetTarget(), c.withParam ? "" : "menuhome");
        layer->callbackLoginNetworkCritical();  // ends the switch here
    }
}

TEST_F(TitleHomeDownloadTest, TheMenuBackgroundUpdatesOnlyWithoutAParameterAndOwnsTheMenuFrame) {
    Scenes()->_State(kUnder, nullptr, false);
    for (bool withParam : {false, true}) {
        SCOPED_TRACE(withParam ? "with a parameter" : "without");
        // Each round must start without a menu frame, otherwise the instance compared further down
        // could be one left from before.
        ASSERT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr);
        CSceneBase* scene = Scenes()->_State("menubg", withParam ? eng::Node::create() : nullptr, true);
        ASSERT_NE(scene, nullptr);
        ASSERT_EQ(scene->getChildrenCount(), 1u);
        auto* layer = dynamic_cast<CMenuMainBgLayer*>(scene->getChildren().at(0));
        ASSERT_NE(layer, nullptr);
        // The update is tied to the missing parameter: present in the first round, absent in the
        // second.
        EXPECT_EQ(layer->HasUpdate(), !withParam);
        // The global instance must be the one this layer holds, which is what makes it disappear
        // together with the layer.
        EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, layer->GetMenuCommon());
        Scenes()->_PopStable(nullptr);
        // The instance is checked after one frame has run, not straight after the pop.
        mApp->StepFrames(1);
        EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr) << "the frame goes with its background";
    }
}

TEST_F(TitleHomeDownloadTest, ThePlainRequestsHandTheirObjectOnToTheirNextScene) {
    SignInAsTheSeedPlayer();
    Scenes()->_State(kUnder, nullptr, false);
    User().mQuestGame.mQuestId = "qu00036";
    CMenuVsUserList::CInitializeData* data = CMenuVsUserList::CInitializeData::create("qu00036");
    // Keeps the object alive for the address comparison below. Without this reference it could be
    // freed on the way, and a new object at the same address would pass the check.
    data->retain();
    Scenes()->_State("menuvsuser_t", data, true);
    ASSERT_TRUE(WaitForScene("menuvsuser"));
    auto* rivals = dynamic_cast<CMenuVsUserListScene*>(Top());
    ASSERT_NE(rivals, nullptr);
    ASSERT_NE(rivals->GetController(), nullptr);
    // The same object, not a copy with equal content, must arrive at the screen after travelling
    // through the request scene.
    EXPECT_EQ(rivals->GetController()->GetInitData(), data);
    // The request scene itself is gone: its next scene took its place instead of lying on top of
    // it, so going back would not send the request again.
    EXPECT_EQ(Stack(), (Names{kUnder, "menuvsuser"}));
    // Searching backwards from position 0 can match only at the start, so this reads as "begins
    // with". The query that may follow the path is left out of the comparison.
    EXPECT_EQ(mServer->GetRequestLog().back().path.rfind("/v10000/quest/rival", 0), 0u);
    data->release();

    Scenes()->_PopRepeatStable(kUnder, nullptr);
    // The same road without an object: a null parameter must not keep the request from going on to
    // its next scene.
    Scenes()->_State("menuhelper_t", nullptr, true);
    ASSERT_TRUE(WaitForScene("menuhelper"));
    EXPECT_EQ(Stack(), (Names{kUnder, "menuhelper"}));
}

TEST_F(TitleHomeDownloadTest, TheConsumeHooksReportTheQuestWithItsDifficultyLabel) {
    // Indexed by the quest's rank, 0 to 5, so the order of the names is part of the check. Rank 2,
    // for example, must report 超ハード.
    const char* const labels[] = {"ノーマル", "ハード", "超ハード", "超絶ハード", "ヘル", "超ヘル"};
    User().mQuestGame.mQuestId = "qu00012";
    for (int32_t difficulty = 0; difficulty < 6; ++difficulty) {
        SCOPED_TRACE(difficulty);
        User().mQuestGame.mRank = difficulty;
        // Made, not entered: success with no scene to move on from reports and changes nothing.
        auto* recovery = static_cast<CNetworkSceneBase*>(
            CSceneFactory::Create(CMenuApRecoveryNetworkScene::kSceneKey, nullptr));
        auto* continued = static_cast<CNetworkSceneBase*>(
            CSceneFactory::Create(CMenuBattleContinueConsumeNetworkScene::kSceneKey, nullptr));
        ASSERT_NE(recovery, nullptr);
        ASSERT_NE(continued, nullptr);
        // Reset after both requests were made, so that the three calls counted below come from the
        // two success hooks alone.
        fiverocks::FiveRocksBridge::Reset();
        recovery->NetworkSuccess();
        continued->NetworkSuccess();
        const Names calls = fiverocks::FiveRocksBridge::GetCalls();
        // The calls are kept in order, which ties each to its hook: the recovery reports one
        // event, then the continue reports its event and the cohort variable.
        ASSERT_EQ(calls.size(), 3u);
        EXPECT_EQ(calls[0], Event("消費詳細", "スタミナ回復", "qu00012", labels[difficulty]));
        EXPECT_EQ(calls[1], Event("消費詳細", "コンティニュー", "qu00012", labels[difficulty]));
        // Only the variable's number is compared; its value is not part of this test.
        EXPECT_EQ(calls[2].rfind("setUserCohortVariable(2,", 0), 0u) << calls[2];
    }
}

TEST_F(TitleHomeDownloadTest, TheTitleNoticesGoBackThenOpenTheNoticeList) {
    Scenes()->_State(kUnder, nullptr, false);
    // With its message the list waits for the message's OK.
    for (const char* message : {"", "お知らせを読み込みました"}) {
        SCOPED_TRACE(message);
        Scenes()->_State(
            CTitleNoticeNetworkScene::kSceneKey,
            CNetworkSceneAllowTheError::CParam::create(nullptr, nullptr, nullptr, nullptr, message), true);
        // Two ways to finish: the request has left the top of the stack, or it shows its message.
        // The null test comes first, because after the request has gone there is no object to ask
        // for a dialog.
        ASSERT_TRUE(WaitFor([] {
            auto* request = dynamic_cast<CNetworkSceneBase*>(Top());
            return !request || request->GetMessageDialog();
        }));
        if (*message) {
            auto* request = dynamic_cast<CNetworkSceneBase*>(Top());
            ASSERT_NE(request, nullptr);
            // While the message is open the request stays on the stack, and the list is not there
            // yet.
            EXPECT_EQ(Stack(), (Names{kUnder, CTitleNoticeNetworkScene::kSceneKey}));
            mApp->StepFrames(30);  // the notice's open animation
            eng::ui::Button* ok = request->GetMessageDialog()->GetButtonInstance(CAppModalUI2::kButton1);
            ASSERT_NE(ok, nullptr);
            // The button's position is relative to its parent, so the parent converts it. The
            // touch dispatcher has to be given the point in world coordinates.
            const eng::Point at = ok->getParent()->convertToWorldSpace(ok->getPosition());
            eng::TouchDispatcher::instance().touchBegan(1, at);
            eng::TouchDispatcher::instance().touchEnded(1, at);
        }
        // The request is no longer between the two scenes, so it was popped before the list was
        // pushed. This is checked straight after the tap, with no frame in between.
        EXPECT_EQ(Stack(), (Names{kUnder, CTitleNoticeNetworkScene::kNoticeScene}));
        Scenes()->_PopRepeatStable(kUnder, nullptr);
    }
}

// The road of a new device, as the title's tap starts it.
TEST_F(TitleHomeDownloadTest, FromTheTitleTheStartUpAndTheDownloadLeadHomeAndUncover) {
    // Agreed beforehand, so that the tap on the title leads straight to the start-up request, as
    // checked below.
    tSaveData::Instance()->SetAgreeToPolicy();
    // A recognisable value for the download to save and put back. It must be set before the
    // download scene is entered, because that is when the time-out is changed.
    eng::HttpClient::instance()->setTimeoutForRead(kReadTimeoutBefore);
    ASSERT_TRUE(mApp->StepUntilScene("titlelogo", 400)) << mApp->CurrentScene();
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));

    TapScreen();
    ASSERT_EQ(mApp->CurrentScene(), "startup_t");
    auto* startUp = dynamic_cast<CStartUpetworkScene*>(Top());
    ASSERT_NE(startUp, nullptr);
    // The title has to hand the start-up a parameter of the fading kind, not just any object or
    // null.
    EXPECT_NE(dynamic_cast<CNetworkSceneFade::CParam*>(startUp->GetParam()), nullptr);
    // A second tap while the request runs starts nothing more.
    TapScreen();
    EXPECT_EQ(Stack(), (Names{"titlelogo", "startup_t"}));

    ASSERT_TRUE(WaitForScene("download"));
    auto* download = dynamic_cast<CDownloadScene*>(Top());
    ASSERT_NE(download, nullptr);
    // The title and the request have both left the stack, so the back key has no title to return
    // to from here.
    EXPECT_EQ(Stack(), (Names{"download"}));
    ASSERT_NE(download->GetWindow(), nullptr);
    EXPECT_EQ(ReadTimeout(), CDownloadScene::kDownloadReadTimeoutSeconds);
    // The scene leaves the stack during the wait below, while the test still compares its address.
    // The extra reference keeps the pointer valid until the release after the wait.
    download->retain();
    float shown = 0.0f;
    ASSERT_TRUE(WaitFor([&] {
        // Tested first, so that the window and the saved time-out are read only while the download
        // is still the current scene.
        if (Top() != download) return true;
        shown = std::max(shown, download->GetWindow()->GetProgressRate());
        // Put back once: a later change of the time-out stays.
        if (!download->HasSavedReadTimeout() && ReadTimeout() == kReadTimeoutBefore) {
            // Once the scene has restored 45, the test changes it to 46. If the scene restored a
            // second time, the value at the end would be 45 again and the later check for 46 would
            // fail. The same check fails if 45 was never seen restored.
            eng::HttpClient::instance()->setTimeoutForRead(kReadTimeoutBefore + 1);
        }
        return false;
    }));
    download->release();
    // The highest progress seen in the samples, so at least one of them must have shown a download
    // under way.
    EXPECT_GT(shown, 0.0f);

    ASSERT_TRUE(WaitFor([] {
        const std::string top = CSceneManager::mpInstance->CurrentSceneName();
        return top == "menuetcnoticescene" || top == "menuloginbonus";
    }));
    // The top scene may be either of the two accepted above, so the size and the three scenes
    // below it are checked separately.
    const Names stack = Stack();
    ASSERT_EQ(stack.size(), 4u);
    EXPECT_EQ(Names(stack.begin(), stack.begin() + 3), (Names{"menubg", "menu", "menuhome"}));
    EXPECT_EQ(ReadTimeout(), kReadTimeoutBefore + 1);
    ASSERT_TRUE(WaitUncovered());
    EXPECT_EQ(Wipe()->GetState(), CFade::kStateUncovered);

    // The resources came, the master data was reloaded from them, and the end was reported.
    EXPECT_EQ(tSaveData::Instance()->GetResourceVersion(), static_cast<int32_t>(mNewest));
    const tTipsParam* tip = CResourceData::Instance()->pTips("ti0001");
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->Tip(), "スキルは溜まったターンで何度でも使える。");
    Names actions;
    for (const devserver::RequestRecord& record : mServer->GetRequestLog()) {
        // Keeps the requests that belong to an action and leaves out the others, such as resource
        // files, whose number depends on the content. The path is cut at the question mark;
        // without one, find gives npos and substr keeps the whole path.
        if (record.action >= 0) actions.push_back(record.path.substr(0, record.path.find('?')));
    }
    // Exactly these two, in this order. A second start-up or a repeated report of the end would
    // show up as an extra entry.
    EXPECT_EQ(actions, (Names{"/v10000/startup", "/v10000/user/updateend"}));
}

// A failed download step opens the window's error dialog; its retry lets the download go on.
TEST_F(TitleHomeDownloadTest, ADownloadErrorShowsTheWindowsDialogWhoseRetryGoesOn) {
    SignInAsTheSeedPlayer();
    // This test enters the download without a start-up request, so the version the server offers
    // is set by hand.
    User().mStatus.mServerResourceVersion = static_cast<int32_t>(mNewest);
    devserver::Fault fault = devserver::Fault::HttpStatus(503);
    // One failing answer only, so that the retry gets a normal one and the download can finish.
    fault.times = 1;
    mServer->InjectFault(devserver::kResourceRequests, fault);
    Scenes()->_State(kUnder, nullptr, false);
    CGameTool::Scene::SceneChangeToDownload();
    auto* download = dynamic_cast<CDownloadScene*>(Top());
    ASSERT_NE(download, nullptr);
    CTitleDownloadUpdate* window = download->GetWindow();
    ASSERT_NE(window, nullptr);
    // The fault is placed on the resource requests, so the dialog belongs to the download window
    // and not to a request scene.
    ASSERT_TRUE(WaitFor([&] { return window->GetErrorDialog() != nullptr; }));
    CAppModalUI2* dialog = window->GetErrorDialog();
    EXPECT_EQ(dialog->GetLayoutType(), CAppModalUI2::kUINotify);
    eng::ui::LabelBMFont* text = dialog->GetLabelInstance(CAppModalUI2::kLabel1);
    ASSERT_NE(text, nullptr);
    // The number shown is the injected HTTP status, 503. The comparison stops at the opening
    // bracket of the next field, whose content is not fixed here.
    EXPECT_EQ(text->getStringValue().rfind("ダウンロードに失敗しました。\nエラー番号:<503>\n<", 0), 0u)
        << text->getStringValue();
    mApp->StepFrames(30);  // the dialog's open animation
    eng::ui::Button* retry = dialog->GetButtonInstance(CAppModalUI2::kButton1);
    ASSERT_NE(retry, nullptr);
    const eng::Point at = retry->getParent()->convertToWorldSpace(retry->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    // The dialog is already gone when the touch ends, before another frame runs. The window lives
    // on, since the download scene stays current.
    EXPECT_EQ(window->GetErrorDialog(), nullptr);
    ASSERT_TRUE(WaitForScene("menuetcnoticescene"));
    EXPECT_EQ(tSaveData::Instance()->GetResourceVersion(), static_cast<int32_t>(mNewest));
}

// A start-up given up on the title lets the next tap start again.
TEST_F(TitleHomeDownloadTest, AStartUpGivenUpLetsTheNextTapOnTheTitleStartAgain) {
    tSaveData::Instance()->SetAgreeToPolicy();
    ASSERT_TRUE(mApp->StepUntilScene("titlelogo", 400));
    devserver::Fault fault = devserver::Fault::ServerError(1000);
    fault.times = 1;
    // Bound to the start-up action and used up after one answer, so the second start-up at the end
    // of the test succeeds and reaches the download.
    mServer->InjectFault(CNetworkManager::kStartUp, fault);
    TapScreen();
    auto* startUp = dynamic_cast<CNetworkSceneBase*>(Top());
    ASSERT_NE(startUp, nullptr);
    ASSERT_TRUE(WaitFor([&] { return startUp->GetMessageDialog() != nullptr; }));
    mApp->StepFrames(30);
    eng::ui::Button* ok = startUp->GetMessageDialog()->GetButtonInstance(CAppModalUI2::kButton1);
    ASSERT_NE(ok, nullptr);
    const eng::Point at = ok->getParent()->convertToWorldSpace(ok->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    // Closing the message removes the request and uncovers the same title that was left below it,
    // not a new one.
    EXPECT_EQ(Stack(), (Names{"titlelogo"}));
    auto* title = dynamic_cast<CTitleLogo*>(Top()->getChildren().at(0));
    ASSERT_NE(title, nullptr);
    // The title's own mark must be down again before the second tap; the stack check after that
    // tap shows the request being pushed anew.
    EXPECT_FALSE(title->IsStarted());
    TapScreen();
    EXPECT_EQ(Stack(), (Names{"titlelogo", "startup_t"}));
    ASSERT_TRUE(WaitForScene("download"));
}

// A download whose end comes while a wipe still moves goes on only on the first frame after it.
TEST_F(TitleHomeDownloadTest, ADownloadEndingDuringAWipeFinishesOnTheFirstFrameAfterIt) {
    SignInAsTheSeedPlayer();
    User().mStatus.mServerResourceVersion = static_cast<int32_t>(mNewest);
    eng::HttpClient::instance()->setTimeoutForRead(kReadTimeoutBefore);
    Scenes()->_State(kUnder, nullptr, false);
    // A very slow cover of another screen: the download's own uncover cannot start while it moves.
    constexpr float kSlowCoverSeconds = 1000.0f;
    Wipe()->Fade(CFade::kColorBlack, CFade::kFadeCover, kSlowCoverSeconds, nullptr);
    CGameTool::Scene::SceneChangeToDownload();
    auto* download = dynamic_cast<CDownloadScene*>(Top());
    ASSERT_NE(download, nullptr);
    download->retain();
    // The state this test is about: the download is over, but its next step is held back because
    // the wipe is busy.
    ASSERT_TRUE(WaitFor([&] { return download->HasPendingStep(); }));
    EXPECT_EQ(ReadTimeout(), CDownloadScene::kDownloadReadTimeoutSeconds) << "not restored while waiting";
    // Long frames bring the wipe to rest; the frame on which it comes to rest ran the scene's update
    // while it still moved.
    for (int frame = 0; frame < 20 && Wipe()->IsBusy(); ++frame) eng::Director::instance().mainLoop(100.0f);
    // The cover lasts 1000 seconds and each long frame advances 100, so about ten frames bring it
    // to rest; the limit of twenty leaves room and still ends the loop if the wipe hangs.
    ASSERT_FALSE(Wipe()->IsBusy());
    // The scene's update in that last frame still found the wipe moving, so the step has to wait
    // for one more frame.
    EXPECT_TRUE(download->HasPendingStep());
    EXPECT_EQ(mApp->CurrentScene(), "download");
    // A single ordinary frame must do it all: the step runs, the scene starts its own cover and
    // the read time-out is put back.
    mApp->StepFrames(1);
    EXPECT_FALSE(download->HasPendingStep());
    EXPECT_EQ(Wipe()->GetState(), CFade::kStateCovering);
    EXPECT_EQ(ReadTimeout(), kReadTimeoutBefore);
    download->release();
    ASSERT_TRUE(WaitForScene("menuetcnoticescene"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menuetcnoticescene"}));
    ASSERT_TRUE(WaitUncovered());
}

// With the announced version already on the device there is nothing to fetch: no window, the read
// time-out untouched, and still the way on through "init" (at once, or after the entry's own uncover).
TEST_F(TitleHomeDownloadTest, WithTheVersionAlreadyThereTheDownloadMakesNoWindowAndStillGoesOn) {
    SignInAsTheSeedPlayer();
    // The device's saved version and the version offered by the server are made equal, and this
    // equality is what leaves nothing to fetch.
    tSaveData::Instance()->SetResourceVersion(static_cast<int32_t>(mNewest));
    User().mStatus.mServerResourceVersion = static_cast<int32_t>(mNewest);
    eng::HttpClient::instance()->setTimeoutForRead(kReadTimeoutBefore);
    for (bool covered : {false, true}) {
        SCOPED_TRACE(covered ? "entered covered" : "entered uncovered");
        // The previous round ends with a wipe of its own. Waiting for it here gives both rounds a
        // known starting state.
        ASSERT_TRUE(WaitUncovered());
        Scenes()->_PopRepeatStable("", nullptr);
        Scenes()->_State(kUnder, nullptr, false);
        // A cover of zero seconds, so the wipe is already down when the scene is entered.
        if (covered) Wipe()->Fade(CFade::kColorBlack, CFade::kFadeCover, 0.0f, nullptr);
        CStandInScreen::ClearCalls();
        // Emptied in each round, because the count at the end expects exactly one request per
        // round.
        mServer->ClearRequestLog();
        User().mStatus.mIsNoticePending = true;
        CDownloadProbe::gResult = true;
        auto* download = dynamic_cast<CDownloadScene*>(Scenes()->_State(kDownloadProbe, nullptr, true));
        ASSERT_NE(download, nullptr);
        // "init" rebuilds the menu frame only where it exists: not on this road.
        EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr);
        // False here does not mean that the entry failed: the manager still returned the scene,
        // and the road goes on from it.
        EXPECT_FALSE(CDownloadProbe::gResult);
        EXPECT_EQ(download->GetWindow(), nullptr);
        EXPECT_TRUE(CStandInScreen::GetOperations("CTitleDownloadUpdate").empty());
        EXPECT_EQ(ReadTimeout(), kReadTimeoutBefore);
        // Uncovered, it covers at once; covered, it first uncovers and covers once that is over.
        EXPECT_EQ(Wipe()->GetState(), covered ? CFade::kStateUncovering : CFade::kStateCovering);
        // Covered, the uncover has to finish before the next step, so the step is kept pending.
        // Uncovered, there is nothing to wait for and the step has already run.
        EXPECT_EQ(download->HasPendingStep(), covered);
        ASSERT_TRUE(WaitForScene("menuetcnoticescene"));
        EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menuetcnoticescene"}));
        EXPECT_EQ(ReadTimeout(), kReadTimeoutBefore);
        ASSERT_EQ(mServer->GetRequestLog().size(), 1u) << "only the update end, no resource file";
        EXPECT_EQ(mServer->GetRequestLog()[0].action, CNetworkManager::kUpdateEnd);
    }
}

TEST_F(TitleHomeDownloadTest, InitRebuildsAnExistingMenuFrameAndGoesOnToTheUpdateEnd) {
    SignInAsTheSeedPlayer();
    Scenes()->_State(kUnder, nullptr, false);
    Scenes()->_State("menubg", eng::Node::create(), true);
    Scenes()->_State("menu", nullptr, true);
    // The frame exists because "menubg" was entered; "init" has to find it and rebuild it in
    // place, so the same pointer is used again after the change.
    CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
    ASSERT_NE(frame, nullptr);
    eng::ui::Widget* background = frame->GetBackWidget();
    ASSERT_NE(background, nullptr);
    // With no notice pending, home stays the top scene, which the final stack relies on.
    User().mStatus.mIsNoticePending = false;
    Scenes()->_State("init", nullptr, true);
    // Rebuilt: a new background widget, and the next scene's picture is set whatever it is.
    EXPECT_NE(frame->GetBackWidget(), background);
    EXPECT_EQ(frame->GetBgIndex(), CMenuCommon::kNoBackground);
    // "init" is already gone and the update end has its place, straight after the call and before
    // any frame. The frame's two scenes stay below.
    EXPECT_EQ(Stack(), (Names{kUnder, "menubg", "menu", "updateend_t"}));
    ASSERT_TRUE(WaitForScene("menuhome"));
    EXPECT_EQ(Stack(), (Names{kUnder, "menubg", "menu", "menuhome"}));
}

TEST_F(TitleHomeDownloadTest, TheRestartEmptiesEveryCacheAndBootsAgain) {
    // Pictures of screens the restart leaves, and a frame and an entry of the game's own cache.
    Scenes()->_State(kUnder, nullptr, false);
    Scenes()->_State("menubg", eng::Node::create(), true);
    Scenes()->_State("menuhome", nullptr, true);
    CTextureCacheManager* textures = CTextureCacheManager::mpInstance;
    ASSERT_NE(textures, nullptr);
    eng::Texture2D* picture = textures->LoadTex("UI/home_bg.png");
    ASSERT_NE(picture, nullptr);
    eng::SpriteFrameCache::instance().addSpriteFrame(
        eng::SpriteFrame::createWithTexture(picture, eng::Rect(0, 0, 8, 8)), "c2_frame");
    // Proves that the picture is cached before the restart. Without this, finding nothing
    // afterwards would say nothing about the restart. The count on the next line does the same for
    // the game's own cache.
    ASSERT_NE(eng::TextureCache::instance().textureForKey("UI/bg.png"), nullptr);
    ASSERT_GT(textures->GetEntryCount(), 0u);

    CStandInScreen::ClearCalls();
    CGameTool::Scene::ReBoot();
    // The stack and the caches are checked straight after the call, so the emptying is part of the
    // restart itself and not of a later frame.
    EXPECT_EQ(Stack(), (Names{"boot"}));
    EXPECT_EQ(textures->GetEntryCount(), 0u);
    EXPECT_FALSE(eng::SpriteFrameCache::instance().hasSpriteFrame("c2_frame"));
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/bg.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/home_bg.png"), nullptr);
    mApp->StepFrames(1);
    EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr);
    // The new boot screen, which goes on to the title as at start-up.
    ASSERT_EQ(Top()->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<CTitleBoot*>(Top()->getChildren().at(0)), nullptr);
    ASSERT_TRUE(mApp->StepUntilScene("titlelogo", 400));
}

TEST_F(TitleHomeDownloadTest, TheSharedWaysPopToTheMenuFrameOrEmptyTheStack) {
    // The recorder's Java side answers that recording is supported and running, so that each case
    // can start a recording and see whether the scene change ends it.
    mRecorder.setAnswer("isSupported", true);
    mRecorder.setAnswer("isCapturing", true);
    CRecST* rec = CRecST::mpInstance;
    ASSERT_NE(rec, nullptr);
    struct Case {
        // Shown in the trace, but also read below: the row called "home" is the one expected to
        // bring a menu frame of its own, so renaming it changes a check.
        const char* what;
        bool withMenu;  // the menu frame is on the stack
        std::function<void()> change;
        Names stack;
        // Stands for two effects that go together in these rows: the recording is cancelled and
        // the list of duel rivals is emptied. The title and the title logo do both, the download
        // and home do neither.
        bool cancelsRecording;
    };
    const std::vector<Case> cases = {
        {"title", false, [] { CGameTool::Scene::SceneChangeToTitle(); }, {"boot"}, true},
        {"title over the menu",
         true,
         [] { CGameTool::Scene::SceneChangeToTitle(); },
         {"menubg", "menu", "boot"},
         true},
        {"title logo", false, [] { CGameTool::Scene::SceneChangeToTitleLogo(); }, {"titlelogo"}, true},
        {"download over the menu",
         true,
         [] { CGameTool::Scene::SceneChangeToDownload(); },
         {"menubg", "menu", "download"},
         false},
        {"home",
         false,
         [] { CGameTool::Scene::SceneChangeToHome(false); },
         {"menubg", "menu", "menuhome", "menuetcnoticescene"},
         false},
        {"home over the menu",
         true,
         [] { CGameTool::Scene::SceneChangeToHome(false); },
         {"menubg", "menu", "menuhome", "menuetcnoticescene"},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scenes()->_PopRepeatStable("", nullptr);
        Scenes()->_State(kUnder, nullptr, false);
        if (c.withMenu) {
            Scenes()->_PopRepeatStable("", nullptr);
            Scenes()->_State("menubg", eng::Node::create(), true);
            Scenes()->_State("menu", nullptr, true);
            // The plain scene now lies above the frame, giving menubg, menu, plain. The change
            // must remove it and keep the two below, so "title over the menu" ends as menubg,
            // menu, boot.
            Scenes()->_State(kUnder, nullptr, true);
        }
        User().mStatus.mIsNoticePending = true;
        // Two entries, so that an emptied list can be told from one that was left alone.
        User().mDuelRival.mAttackList.resize(2);
        ASSERT_TRUE(rec->recBattle(true));
        CStandInScreen::ClearCalls();
        // All parts are switched off first. If the global menu is enabled afterwards, the scene
        // change must have done it.
        if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance)
            frame->SetUIEnable(CMenuCommon::kPartAll, false);
        c.change();
        EXPECT_EQ(Stack(), c.stack);
        // Compares in both directions: rows that cancel must have no overlay left, and the others
        // must still have theirs.
        EXPECT_EQ(rec->GetOverlay() == nullptr, c.cancelsRecording);
        EXPECT_EQ(User().mDuelRival.mAttackList.empty(), c.cancelsRecording)
            << "the title empties the rivals";
        // The menu frame takes the new scene's parts.
        CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
        // The frame is expected where the row put it on the stack, and for "home", which builds
        // it. The title and title logo without a menu must leave none.
        EXPECT_EQ(frame != nullptr, c.withMenu || std::string(c.what) == "home");
        if (frame) {
            // The table gives a mask of parts to switch off, so the global menu is shown when its
            // bit is clear in the mask for the current scene.
            const bool shown = (CMenuCommon::PartsOffForScene(Scenes()->CurrentSceneName()) &
                                CMenuCommon::kPartGlobalMenu) == 0;
            ASSERT_NE(frame->GetGlobalMenu(), nullptr);
            EXPECT_EQ(frame->GetGlobalMenu()->IsEnabled(), shown) << Scenes()->CurrentSceneName();
        }
        // Ends a recording that the row was right to leave running, so that the next row can start
        // its own.
        if (rec->GetOverlay()) rec->recCancel();
        mApp->StepFrames(1);
    }
    // Home pushes the login bonus instead of the notice list while a bonus waits.
    User().mStatus.mIsNoticePending = false;
    Scenes()->_PopRepeatStable("", nullptr);
    Scenes()->_State(kUnder, nullptr, false);
    // Called with true, unlike the rows above. With neither a notice nor a bonus waiting, nothing
    // is pushed over home, so the stack ends with three scenes instead of four.
    CGameTool::Scene::SceneChangeToHome(true);
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome"})) << "no notice pending, no bonus waiting";
}

}  // namespace
