// The shared dialogs and hand-offs through the real scene stack against the in-process dev server, drawn
// on gles2 and tapped through the touch dispatcher: the stamina refill by ticket or gems with its request,
// result and errors; the gem shortage and the battle's; the gem confirmation's kinds; announcements, the
// inquiry, the card limit under its wipe and parting gifts; the information, recording and movie
// choices; the web view with its page calls and the serial request; the app-promotion and community
// hand-offs. Screenshots go to the writable folder and BRIVEL_SCREENSHOT_DIR when set.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSpeed.h"
#include "app/CFade.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "bridge/CRec.h"
#include "bridge/FiveRocksBridge.h"
#include "bridge/LobiAndroidRec.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "data/tUserCard.h"
#include "data/tUserItem.h"
#include "data/tUserStatus.h"
#include "devserver/DevServer.h"
#include "devserver/GameState.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/jni/WebView.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "menu/card/CMenuCharaPartingGift.h"
#include "menu/common/CMenuAskNumber.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CFatalErrorScene.h"
#include "scene/CMenuCharaScene.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuHomeScene.h"
#include "support/SeedServer.h"
#include "support/TestApp.h"
#include "support/TestSupport.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUIInformation.h"
#include "ui/common/CUIMovie.h"
#include "ui/common/CUIRecConfirm.h"
#include "ui/common/CUIUseGemConfirmDialog.h"
#include "ui/etc/CUIEtcBrowser.h"

namespace {

using testing_support::TestApp;

// Scene keys registered by this test: an empty scene that the dialogs open over and return to, and
// a request scene that sends the start-up action and then moves on to it.
constexpr char kHome[] = "u3_home";
constexpr char kStartUpKey[] = "u3_startup_t";
constexpr auto kReplyLimit = std::chrono::seconds(15);
// Frames an animated dialog needs before it takes taps (its scale-in is 0.125 s).
constexpr int kSettleFrames = 10;
// Frames a tap marker takes to fade.
constexpr int kMarkerFrames = 60;
// Frames of a 0.5 s wipe and a few more.
constexpr int kWipeFrames = 40;

// Stamina the refill tests start from, and a last-refill time after the server's clock.
constexpr int kLowStamina = 5;
// Above 2147483647 but within 32 unsigned bits, so it is written to the player with SetU32.
constexpr uint32_t kFarFuture = 4000000000u;

// An empty scene, registered both as the boot scene and as home, so that the dialog under test is
// not mixed with a real screen.
class CHome : public CSceneBase {};

// The words a panel reported.
class CWords : public CUIDelegate {
public:
    // Keeps the words in the order they arrive, so a test can check the sequence of its taps as
    // well as the words.
    void callbackMenu(const char* command) override { words.push_back(command); }
    std::vector<std::string> words;
};

// Half the size is a point in the widget's own coordinates; converting it to world space takes in
// the position and scale of its parents, which gives the point a touch has to hit.
eng::Point Centre(const eng::ui::Widget* widget) {
    const eng::Size& size = widget->getSize();
    return widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
}

// A missing dialog or label comes back as a readable text instead of a crash, so the failed
// comparison names what was missing.
std::string Label(const CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
    if (dialog == nullptr) return "(no dialog)";
    const eng::ui::LabelBMFont* label = dialog->GetLabelInstance(kind);
    return label != nullptr ? label->getStringValue() : "(no label)";
}

// Looks the label up by its widget name and reports a missing dialog or label in the same way as
// Label.
std::string ButtonText(const CAppModalUI2* dialog, const char* name) {
    if (dialog == nullptr) return "(no dialog)";
    auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(dialog->GetWidgetByName(name));
    return label != nullptr ? label->getStringValue() : "(no label)";
}

// Boots the whole application against the dev server and works it as a player would, with taps and
// the back key at the real widget positions. Tests read results from three places: the scene
// stack, the server's request log and the recorded Java calls.
class SharedDialogsTest : public ::testing::Test {
protected:
    // Scenes and Java answers are set up before the boot, which already uses them. The network id
    // is set after it, because the system data singleton exists only then, and before LoadPlayer
    // sends its first request.
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(kHome, &CSceneFactory::Make<CHome>);
        TestApp::EnsureScene(
            kStartUpKey, &IRequestSceneFactoryMethod<CNetworkSceneBase, CNetworkManager::kStartUp, kHome>);
        mJava.setAnswer("getDeviceID", std::string(testing_support::kSeedDevice));
        mJava.setAnswer("isSupported", true);
        TestApp::Options options;
        options.renderer = eng::RendererKind::Gles2;
        // A fatal assertion inside the helper would leave only the helper, so the wrapper is
        // needed to stop SetUp as well.
        ASSERT_NO_FATAL_FAILURE(testing_support::BootAgainstSeedServer(mServer, mApp, mSounds, {}, options));
        ASSERT_TRUE(mApp->IsRendererReady());
        TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(testing_support::kSeedNetworkId);
        Scenes()->_State(kHome, nullptr, false);
        LoadPlayer();
    }
    // The speed is global and the hand-off test changes it, so it is put back to 1 before the
    // application is shut down.
    void TearDown() override {
        CAppSpeed::Speed(1.0f);
        testing_support::ShutDownSeedBoot(mApp, mServer.get());
    }

    // The seed player as the server has it now, brought by a start-up request; then the logs are emptied.
    void LoadPlayer() {
        // The request scene replaces the player data from the server's reply and ends on home.
        // Clearing both logs afterwards keeps this request out of what the tests count.
        Scenes()->_State(kStartUpKey, nullptr, false);
        ASSERT_TRUE(WaitFor([&] { return mApp->CurrentScene() == kHome; }));
        mServer->ClearRequestLog();
        mJava.clearCalls();
    }
    void WithPlayer(const std::function<void(devserver::Player&)>& change) {
        testing_support::WithSeedPlayer(*mServer, change);
    }
    // The seed player holding `gems` gems (all paid ones) and `tickets` stamina tickets, with 5 stamina
    // that do not refill on the server's clock.
    void SetPurse(int gems, int tickets) {
        // AddItem takes a change, not a total, so the difference to the current count is passed:
        // with 55 held, a wish for 80 adds 25 and one for 49 adds -6. Emptying "it0003" makes the
        // total equal to the wanted number.
        WithPlayer([&](devserver::Player& player) {
            player.SetInt("ap", kLowStamina);
            player.SetU32("au", kFarFuture);
            player.AddItem("it0002", gems - player.ItemCount("it0002"));
            player.AddItem("it0003", -player.ItemCount("it0003"));
            player.AddItem("it0020", tickets - player.ItemCount("it0020"));
        });
        // The server's copy alone was changed; the client sees it after a new start-up reply.
        // Callers wrap SetPurse in ASSERT_NO_FATAL_FAILURE, because the assertion below leaves
        // this method alone.
        LoadPlayer();
        ASSERT_EQ(User().GetGem(), gems);
    }
    // Gems the client believes it has, as a purchase elsewhere would leave them.
    static void AddLocalGems(int gems) {
        // Changes the client's list and not the server's, so the two disagree from here on.
        // Without a gem entry in the list nothing is added.
        for (tUserItemOne& item : User().mItem.mItemList) {
            if (item.mItemId == tUserItem::kGemId) item.mNum += gems;
        }
    }
    // Steps frames until the condition holds or the 15 seconds of real time are over, with a short
    // pause between frames, since a reply takes real time rather than a number of frames.
    bool WaitFor(const std::function<bool()>& done) {
        return mApp->StepWithPausesUntil(done, kReplyLimit, std::chrono::milliseconds(2));
    }
    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static CUserData& User() { return *TSingleton<CUserData>::mpInstance; }
    // Needs a stack with at least one scene, since back() is undefined on an empty one.
    static CSceneBase* Top() { return Scenes()->GetStack().back(); }
    template <class Scene>
    static typename Scene::Controller* Hosted() {
        // Searches the whole stack, so it also finds a scene that lies under another one. It gives
        // null when the scene is gone or is of another class.
        auto* scene = dynamic_cast<Scene*>(Scenes()->SearchScene(Scene::kSceneKey));
        return scene != nullptr ? scene->GetController() : nullptr;
    }
    template <class Scene>
    typename Scene::Controller* Enter(eng::Ref* param = nullptr) {
        // The last argument stacks the scene over the current one. The settling frames let the
        // dialog finish its scale-in, so a tap lands on the final position; a scene that leaves by
        // itself within those 10 frames has to be opened with _State instead.
        Scenes()->_State(Scene::kSceneKey, param, true);
        mApp->StepFrames(kSettleFrames);
        return Hosted<Scene>();
    }
    // Presses and releases at the widget's centre through the touch dispatcher. The touch is not
    // handed to the widget directly, so a widget that is covered or disabled reacts as it would
    // for a player. One frame follows, so that scene changes take effect.
    void Tap(const eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Point at = Centre(widget);
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
        mApp->StepFrames(1);
    }
    void Tap(const CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        ASSERT_NE(dialog, nullptr);
        Tap(dialog->GetButtonInstance(kind));
    }
    std::vector<int> SentActions() const { return testing_support::ReceivedActions(*mServer); }
    std::string Sent(const std::string& name) const {
        // Looks at the newest request alone. The texts in brackets tell a request that was not
        // sent from one that lacks the member.
        const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
        if (log.empty()) return "(no request)";
        for (const auto& [key, value] : log.back().json) {
            if (key == name) return value;
        }
        return "(no member)";
    }
    // The topmost shown dialog with a first button (request notices and results).
    static CAppModalUI2* TopDialog() {
        // Walks the manager's list from its end, where the newest dialogs are, and passes over
        // hidden ones and those without a first button.
        const std::vector<CAppModalUI2*>& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if ((*it)->IsShow() && (*it)->GetButtonInstance(CAppModalUI2::kButton1) != nullptr) return *it;
        }
        return nullptr;
    }
    // The extra frame draws the latest changes before the picture is taken. The file is written to
    // the writable folder first and then handed on to be kept.
    void Shoot(const std::string& file) {
        mApp->StepFrames(1);
        const std::filesystem::path shot = mApp->GetWritable().File(file);
        ASSERT_TRUE(eng::ScreenRenderHook::instance().saveScreenshot(shot.string()));
        testing_support::KeepScreenshot(shot, file);
    }

    // Destroyed in reverse order: the application goes before the server it talks to, and both go
    // before the Java recorder and the sound folder.
    testing_support::TempDir mSounds;
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<devserver::DevServer> mServer;
    std::unique_ptr<TestApp> mApp;
};

// Stamina refill, gem confirmation and the two shortage notices.

TEST_F(SharedDialogsTest, AHeldTicketPaysTheRefillEvenWithGemsAndTheResultsOkLeaves) {
    ASSERT_NO_FATAL_FAILURE(SetPurse(80, 2));
    // Over the menu frame, whose status bar shows the refill at once.
    Scenes()->_State("menubg", eng::Node::create(), true);
    Scenes()->_State("menu", nullptr, true);
    CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
    ASSERT_NE(frame, nullptr);
    mApp->StepFrames(2);
    EXPECT_EQ(frame->GetNowAp(), kLowStamina);
    CMenuApRecovery* refill = Enter<CMenuApRecoveryScene>();
    ASSERT_NE(refill, nullptr);
    EXPECT_TRUE(refill->IsPayWithTicket());
    EXPECT_EQ(refill->GetGemConfirm(), nullptr);
    CAppModalUI2* ticket = refill->GetTicketDialog();
    ASSERT_NE(ticket, nullptr);
    EXPECT_EQ(Label(ticket, CAppModalUI2::kLabelTitle), "スタミナがたりません");
    EXPECT_EQ(Label(ticket, CAppModalUI2::kLabel1),
              "スタミナ回復薬1個で\nスタミナを満タンまで回復できます。");
    EXPECT_EQ(ButtonText(ticket, "text_button_1"), "回復");
    Shoot("u3-ticket-dialog.png");

    Tap(ticket, CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitFor([&] { return refill->GetResultDialog() != nullptr; }));
    EXPECT_EQ(SentActions(), std::vector<int>{CNetworkManager::kUseItem});
    EXPECT_EQ(Sent("use"), "iu0000");
    EXPECT_EQ(Sent("ii"), "it0020");
    EXPECT_EQ(Sent("in"), "1");
    // Two tickets were held and one was used; the gem count below must not move.
    EXPECT_EQ(User().mItem.ItemNum("it0020"), 1);
    EXPECT_EQ(User().GetGem(), 80) << "the ticket paid";
    EXPECT_EQ(tUserStatus::Instance()->mAp, tUserStatus::Instance()->mApMax);
    // The status bar belongs to the scene below, so this checks that the refill reached it without
    // the menu being opened again.
    EXPECT_EQ(frame->GetNowAp(), tUserStatus::Instance()->mApMax);
    // The result dialog can exist while the request scene is still on top, so the test waits for
    // the refill scene to be current again before it presses anything.
    ASSERT_TRUE(
        WaitFor([] { return std::string(Scenes()->CurrentSceneName()) == CMenuApRecovery::kSceneKey; }));
    CAppModalUI2* result = refill->GetResultDialog();
    EXPECT_EQ(Label(result, CAppModalUI2::kLabel1), "スタミナを回復しました");
    EXPECT_EQ(ButtonText(result, "text_button_1"), "OK");

    mApp->PressBack();
    EXPECT_EQ(mApp->CurrentScene(), CMenuApRecovery::kSceneKey) << "the back key waits for the OK";
    mApp->StepFrames(kSettleFrames);
    // Counted while both the ticket and the result dialog are open, so that the difference after
    // the OK shows both were removed.
    const unsigned dialogs = CAppModalUIManager::mpInstance->Size();
    Tap(result, CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), "menu");
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogs - 2) << "the ticket and result dialogs went";
}

// The boundary of the price: 50 gems for a price of 50 must go straight to the request, without
// the shortage notice, and leave 0.
TEST_F(SharedDialogsTest, GemsEqualToThePriceRefillWithGemsAndARequestErrorLeavesTheRefill) {
    ASSERT_NO_FATAL_FAILURE(SetPurse(50, 0));
    CMenuApRecovery* refill = Enter<CMenuApRecoveryScene>();
    ASSERT_NE(refill, nullptr);
    EXPECT_FALSE(refill->IsPayWithTicket());
    ASSERT_NE(refill->GetGemConfirm(), nullptr);
    CAppModalUI2* confirm = refill->GetGemConfirm()->GetDialog();
    EXPECT_EQ(Label(confirm, CAppModalUI2::kLabel1), "秘宝石50個でスタミナを満タンまで回復でき\nます。");
    Tap(confirm, CAppModalUI2::kButton1);
    ASSERT_TRUE(WaitFor([&] { return refill->GetResultDialog() != nullptr; }));
    EXPECT_EQ(Sent("ii"), "it0002");
    EXPECT_EQ(Sent("in"), "50");
    EXPECT_EQ(User().GetGem(), 0);
    ASSERT_TRUE(
        WaitFor([] { return std::string(Scenes()->CurrentSceneName()) == CMenuApRecovery::kSceneKey; }));
    mApp->StepFrames(kSettleFrames);
    Tap(refill->GetResultDialog(), CAppModalUI2::kButton1);
    ASSERT_EQ(mApp->CurrentScene(), kHome);

    // Full stamina and no gems on the server, 50 more here: the server refuses, its error's OK leaves
    // the refill too.
    AddLocalGems(50);
    refill = Enter<CMenuApRecoveryScene>();
    ASSERT_NE(refill, nullptr);
    Tap(refill->GetGemConfirm()->GetDialog(), CAppModalUI2::kButton1);
    // The action going back to none marks the end of the request. The error dialog opens after
    // that and gets its settling frames before the tap.
    ASSERT_TRUE(
        WaitFor([] { return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone; }));
    mApp->StepFrames(kSettleFrames);
    CAppModalUI2* error = TopDialog();
    ASSERT_NE(error, nullptr);
    Tap(error, CAppModalUI2::kButton1);
    mApp->StepFrames(2);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
    // The refused request must not take the local gems.
    EXPECT_EQ(User().GetGem(), 50);
}

// One gem below the price. The shortage notice is stacked over the confirmation and remembers the
// gem count: returning from the shop with 49 shows it again, and returning with 59 makes it leave.
TEST_F(SharedDialogsTest, OneGemShortOpensTheShortageOverTheConfirmWhichComesBackUnlessGemsChanged) {
    ASSERT_NO_FATAL_FAILURE(SetPurse(49, 0));
    CMenuApRecovery* refill = Enter<CMenuApRecoveryScene>();
    ASSERT_NE(refill, nullptr);
    CAppModalUI2* confirm = refill->GetGemConfirm()->GetDialog();
    Tap(confirm, CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), CMenuGemShortageDialog::kSceneKey);
    // The check is made on the client, so no request may have gone out.
    EXPECT_TRUE(SentActions().empty());
    EXPECT_TRUE(confirm->IsShow()) << "the confirmation stays";
    mApp->StepFrames(kSettleFrames);
    CMenuGemShortageDialog* shortage = Hosted<CMenuGemShortageDialogScene>();
    ASSERT_NE(shortage, nullptr);
    CAppModalUI2* notice = shortage->GetDialog();
    EXPECT_EQ(Label(notice, CAppModalUI2::kLabelTitle), "秘宝石不足");
    EXPECT_EQ(Label(notice, CAppModalUI2::kLabel1), "秘宝石が足りません。\n\n秘宝石所持数：49個");
    EXPECT_EQ(ButtonText(notice, "text_button_1"), "購入");
    // The tap marker of the press below fades first.
    mApp->StepFrames(kMarkerFrames);
    Shoot("u3-gem-shortage.png");

    // Back from the shop without buying: the notice shows again.
    Tap(notice, CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), CMenuGemShortageDialog::kShopScene);
    // Popping the shop scene stands for the player leaving it; the gem count is still 49.
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(mApp->CurrentScene(), CMenuGemShortageDialog::kSceneKey);
    EXPECT_TRUE(notice->IsShow());
    // Back with another gem count: it leaves, the confirmation still open below.
    Tap(notice, CAppModalUI2::kButton1);
    // Added while the shop is open, as a purchase would do it, so the notice finds 59 gems where
    // it last saw 49.
    AddLocalGems(10);
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(mApp->CurrentScene(), CMenuApRecovery::kSceneKey);
    EXPECT_TRUE(confirm->IsShow());

    // The back key: the refill leaves.
    mApp->PressBack();
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

// The seed player's own 55 gems are used here. Unlike the refill's shortage notice, this one hides
// while the shop is open and leaves on return, although the gem count has not changed.
TEST_F(SharedDialogsTest, TheBattlesShortageLeavesOnReturnFromTheShopWhateverHappened) {
    CMenuBattleContinue* notice = Enter<CMenuBattleContinueScene>();
    ASSERT_NE(notice, nullptr);
    CAppModalUI2* dialog = notice->GetDialog();
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "秘宝石不足");
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), "秘宝石が足りません\n秘宝石所持数：55個");
    EXPECT_FALSE(dialog->GetWidgetByName("button_icon")->isTouchEnabled());
    Tap(dialog, CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), CMenuBattleContinue::kShopScene);
    EXPECT_FALSE(dialog->IsShow());
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(mApp->CurrentScene(), kHome);

    // Opened a second time for the other way out, the close button, which leaves without visiting
    // the shop.
    notice = Enter<CMenuBattleContinueScene>();
    ASSERT_NE(notice, nullptr);
    Tap(notice->GetDialog(), CAppModalUI2::kButtonClose);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

// The panel is made without a scene. Each kind selects its title, button and message, with the
// number 55 put into the message.
TEST_F(SharedDialogsTest, TheGemConfirmationWritesItsKindsTextsAndReportsItsButtons) {
    struct Case {
        // 7 is a kind without texts of its own: the labels keep their placeholder texts from the
        // layout.
        int32_t kind;
        const char* title;
        const char* button;
        const char* message;
    };
    const Case cases[] = {
        {0, "パーツを完成", "完成させる", "秘宝石55個ですぐにパーツを完成させることが\nできます。"},
        {1, "スタミナがたりません", "回復", "秘宝石55個でスタミナを満タンまで回復でき\nます。"},
        {2, "BPがたりません", "回復", "秘宝石55個でBPを満タンまで回復できます。"},
        {7, "text_title", "text_button_1", "text_1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        CWords words;
        CUIUseGemConfirmDialog* panel = CUIUseGemConfirmDialog::create(&words, {c.kind, 55});
        ASSERT_NE(panel, nullptr);
        // The frames stepped below may drain the autorelease pool, so the test holds its own
        // reference until Terminate has run and then gives it back.
        panel->retain();
        CAppModalUI2* dialog = panel->GetDialog();
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), c.title);
        EXPECT_EQ(ButtonText(dialog, "text_button_1"), c.button);
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), c.message);
        mApp->StepFrames(kSettleFrames);
        Tap(dialog, CAppModalUI2::kButton1);
        // The panel reports the first press but does not close itself, so the close button can
        // still be pressed and reports second.
        Tap(dialog, CAppModalUI2::kButtonClose);
        EXPECT_EQ(words.words, (std::vector<std::string>{"command_use_gem_ok", "CLOSE"}));
        panel->Terminate();
        panel->release();
    }
}

// Announcements, inquiry, card limit, parting gifts.

TEST_F(SharedDialogsTest, AnnouncementsShowTheirTextsAndTheirOkLeaves) {
    const char* const texts[][2] = {{"船メニューが解放", "船パーツが配置できます"},
                                    {"闘う海賊たちの地図が解放", "全国プレイヤーの船が敵として登場"},
                                    {"バトルが解放", "バトルができます"}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        CMenuCommonAnnounce* announce =
            Enter<CMenuCommonAnnounceScene>(CMenuCommonAnnounce::CInitData::create(index));
        ASSERT_NE(announce, nullptr);
        CAppModalUI2* dialog = announce->GetDialog();
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), texts[index][0]);
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1), texts[index][1]);
        // The button exists in the shared layout and is disabled, rather than missing.
        EXPECT_FALSE(dialog->GetButtonInstance(CAppModalUI2::kButtonClose)->isEnabled());
        mApp->PressBack();
        EXPECT_EQ(mApp->CurrentScene(), CMenuCommonAnnounceScene::kSceneKey);
        Tap(dialog, CAppModalUI2::kButton1);
        EXPECT_EQ(mApp->CurrentScene(), kHome);
    }
}

// The inquiry scene must not stay under the web view: after the button it is gone from the stack,
// so closing the page cannot lead back to the error. The page is opened with calls turned off and
// therefore gets no receiver.
TEST_F(SharedDialogsTest, TheInquiryLeavesItselfAndOpensTheInquiryPageWithoutPageCalls) {
    // Opened with _State rather than Enter because the controller is read from the scene object
    // itself.
    Scenes()->_State(CAskNumberDialogScene::kSceneKey, nullptr, true);
    mApp->StepFrames(2);
    auto* scene = dynamic_cast<CAskNumberDialogScene*>(Top());
    ASSERT_NE(scene, nullptr);
    CAppModalUI2* dialog = scene->GetController()->GetDialog();
    EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "通信エラー");
    EXPECT_EQ(ButtonText(dialog, "text_button_1"), "お問い合わせ");
    EXPECT_FALSE(dialog->IsButtonTouchEnable(CAppModalUI2::kButtonClose));
    Tap(dialog, CAppModalUI2::kButton1);
    ASSERT_EQ(mApp->CurrentScene(), CMenuWebViewScene::kSceneKey);
    EXPECT_EQ(Scenes()->SearchScene(CAskNumberDialogScene::kSceneKey), nullptr);
    CMenuWebView* view = Hosted<CMenuWebViewScene>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetParam()->mUrl, CNetworkManager::GetURL(CNetworkManager::kUrlAsk));
    EXPECT_NE(view->GetParam()->mUrl.find("?user="), std::string::npos) << "the page names the player";
    EXPECT_FALSE(view->GetParam()->mJavaScriptCallback);
    ASSERT_NE(view->GetWebView(), nullptr);
    EXPECT_EQ(view->GetWebView()->getReceiver(), nullptr);
}

// Each button replaces the menu's home screen and the limit dialog by two scenes, in the middle of
// a wipe. Until the wipe covers the screen the dialog stays current, so presses made in the
// meantime must be swallowed.
TEST_F(SharedDialogsTest, CardLimitButtonsWipeToTheirTwoScenesOverTheMenuFrame) {
    struct Case {
        CAppModalUI2::eButtonKind button;
        std::vector<std::string> above;
    };
    const Case cases[] = {
        {CAppModalUI2::kButton1, {"menushop", "menushopcardslotlist"}},
        {CAppModalUI2::kButton2, {"menuchara", "menucharacardsale"}},
        {CAppModalUI2::kButton3, {"menuchara", "menucharacardpowerup"}},
    };
    // The dialog looks the same in each case, so one picture is enough.
    bool shot = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.above.back());
        // Takes away the scenes the previous case left above home, so that each case starts from
        // the same stack.
        Scenes()->_PopRepeatStable(kHome, nullptr);
        Scenes()->_State("menubg", eng::Node::create(), true);
        Scenes()->_State("menu", nullptr, true);
        Scenes()->_State("menuhome", nullptr, true);
        CMenuExcessCharaCard* limit = Enter<CMenuExcessCharaCardScene>();
        ASSERT_NE(limit, nullptr);
        CAppModalUI2* dialog = limit->GetDialog();
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabelTitle), "キャラオーバー");
        EXPECT_EQ(Label(dialog, CAppModalUI2::kLabel1),
                  "キャラ数がオーバーしています!\n合成・売却・拡張を行ってください。");
        EXPECT_EQ(ButtonText(dialog, "text_button_3"), "合成");
        if (!shot) {
            Shoot("u3-card-limit.png");
            shot = true;
        }
        Tap(dialog, c.button);
        // The choice is marked at once, while the stack changes later, once the wipe has covered
        // the screen.
        EXPECT_TRUE(limit->IsLeaving());
        EXPECT_TRUE(CFadeST::mpInstance->IsBusy());
        // During the wipe a second press reaches nothing and the back key is held back.
        Tap(dialog, CAppModalUI2::kButton1);
        mApp->PressBack();
        EXPECT_EQ(mApp->CurrentScene(), CMenuExcessCharaCardScene::kSceneKey);
        mApp->StepFrames(kWipeFrames);
        std::vector<std::string> stack;
        for (CSceneBase* scene : Scenes()->GetStack()) stack.push_back(scene->mName);
        // Neither "menuhome" nor the limit scene is listed: both have to be gone, with the menu
        // frame kept below the two new scenes.
        std::vector<std::string> expected = {kHome, "menubg", "menu"};
        expected.insert(expected.end(), c.above.begin(), c.above.end());
        EXPECT_EQ(stack, expected);
        // Covering and uncovering each take a wipe, so the second half needs its own frames before
        // the next case may press anything.
        mApp->StepFrames(kWipeFrames);
        EXPECT_EQ(CFadeST::mpInstance->GetState(), CFade::kStateUncovered);
    }

    // Close leaves at once.
    CMenuExcessCharaCard* limit = Enter<CMenuExcessCharaCardScene>();
    ASSERT_NE(limit, nullptr);
    mApp->PressBack();
    EXPECT_EQ(mApp->CurrentScene(), "menucharacardpowerup");
}

// The text is built from the list of sold rewards, one line for each entry: the item's name, the
// count and a space before the line break. An empty list gives an empty label, and the dialog
// still opens.
TEST_F(SharedDialogsTest, PartingGiftsListEachRewardAndNothingWithout) {
    tCompositeData::Instance()->mSellRewardList = {{"it0001", 3}, {"it0201", 12}};
    CMenuCharaPartingGift* gift = Enter<CMenuCharaCardPartingGiftScene>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(Label(gift->GetDialog(), CAppModalUI2::kLabelTitle), "船員の置き土産");
    EXPECT_EQ(Label(gift->GetDialog(), CAppModalUI2::kLabel1), "銀貨 × 3 \n鉄材 × 12 \n");
    Tap(gift->GetDialog(), CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), kHome);

    tCompositeData::Instance()->mSellRewardList.clear();
    gift = Enter<CMenuCharaCardPartingGiftScene>();
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(Label(gift->GetDialog(), CAppModalUI2::kLabel1), "");
    // An id without an item in the master data is shown as the id itself.
    EXPECT_EQ(CMenuCharaPartingGift::BuildMessage({{"it9999", 1}}), "it9999 × 1 \n");
}

// Without the dialog manager no dialog can be made: each controller stands without its dialog and the
// scene still goes, by the back key where the scene takes it, by itself where it does not.
TEST_F(SharedDialogsTest, AControllerWithoutItsDialogStillLeaves) {
    struct Case {
        const char* key;
        std::function<eng::Ref*()> param;
        // True where the back key closes the scene, false where the scene leaves by itself.
        bool byBack;
    };
    const Case cases[] = {
        {CMenuApRecoveryScene::kSceneKey, nullptr, true},
        {CMenuGemShortageDialogScene::kSceneKey, nullptr, true},
        {CMenuExcessCharaCardScene::kSceneKey, nullptr, true},
        {CMenuMovieScene::kSceneKey, nullptr, true},
        {CMenuBattleContinueScene::kSceneKey, nullptr, false},
        {CMenuCommonAnnounceScene::kSceneKey, [] { return CMenuCommonAnnounce::CInitData::create(0); },
         false},
        {CAskNumberDialogScene::kSceneKey, nullptr, false},
        {CMenuCharaCardPartingGiftScene::kSceneKey, nullptr, false},
        {CMenuWebViewScene::kSceneKey, [] { return CMenuWebView::CParam::create("http://127.0.0.1/", true); },
         false},
    };
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The manager is hidden just while the scene is made and is put back before the next
        // frame, since the rest of the application goes on using it.
        CAppModalUIManager::mpInstance = nullptr;
        // Cases without a parameter have an empty function, which would throw when called, so it
        // is tested first.
        Scenes()->_State(c.key, c.param ? c.param() : nullptr, true);
        CAppModalUIManager::mpInstance = dialogs;
        // The scene must be entered even so; a refusal to open would otherwise pass the check for
        // home at the end.
        ASSERT_EQ(mApp->CurrentScene(), c.key);
        if (c.byBack) mApp->PressBack();
        mApp->StepFrames(2);
        EXPECT_EQ(mApp->CurrentScene(), kHome);
    }
}

// Small modals.

TEST_F(SharedDialogsTest, TheRecordingBoxesExcludeEachOtherAndTheCommentRecordsWithTheMicrophone) {
    CWords words;
    CUIRecConfirm* panel = CUIRecConfirm::create(&words);
    ASSERT_NE(panel, nullptr);
    panel->retain();
    mApp->StepFrames(1);
    eng::ui::CheckBox* rec = panel->GetCheckBox(CUIRecConfirm::kCheckRec);
    eng::ui::CheckBox* comment = panel->GetCheckBox(CUIRecConfirm::kCheckComment);
    ASSERT_NE(rec, nullptr);
    ASSERT_NE(comment, nullptr);
    Tap(rec);
    EXPECT_TRUE(rec->getSelectedState());
    Tap(comment);
    EXPECT_FALSE(rec->getSelectedState());
    EXPECT_TRUE(comment->getSelectedState());
    Shoot("u3-recording-choice.png");
    Tap(panel->GetDialog()->GetWidgetByName("button_1"));
    EXPECT_EQ(words.words, std::vector<std::string>{"recui_battle"});
    const std::vector<std::string> recorder = mJava.getCallTexts(LobiAndroidRec::kRecorderClass);
    EXPECT_NE(std::find(recorder.begin(), recorder.end(), "setMicEnable(true)"), recorder.end());
    EXPECT_EQ(mJava.countCalls("startRecording"), 1u);
    panel->Terminate();
    panel->release();
    // Ends the recording started above, so that it does not run on into the second half.
    if (CRecST* recording = CRecST::mpInstance) recording->recCancel();

    // Neither box: the battle starts unrecorded; close reports its own word.
    mJava.clearCalls();
    words.words.clear();
    // A new panel begins with both boxes clear.
    panel = CUIRecConfirm::create(&words);
    ASSERT_NE(panel, nullptr);
    panel->retain();
    mApp->StepFrames(1);
    Tap(panel->GetDialog()->GetWidgetByName("button_1"));
    Tap(panel->GetDialog()->GetWidgetByName("button_close"));
    EXPECT_EQ(words.words, (std::vector<std::string>{"recui_battle", "recui_close"}));
    EXPECT_EQ(mJava.countCalls("startRecording"), 0u);
    panel->Terminate();
    panel->release();
}

// The panel is reused: it starts with an empty text, its OK hides it and reports, and enabling it
// shows the same dialog again.
TEST_F(SharedDialogsTest, TheInformationShowsItsTextAndItsOkHidesItAndReports) {
    CWords words;
    CUIInformation* panel = CUIInformation::create(&words);
    ASSERT_NE(panel, nullptr);
    panel->retain();
    EXPECT_EQ(Label(panel->GetDialog(), CAppModalUI2::kLabel1), "");
    panel->SetInformationText("メダルを交換しました");
    EXPECT_EQ(Label(panel->GetDialog(), CAppModalUI2::kLabel1), "メダルを交換しました");
    mApp->StepFrames(1);
    Tap(panel->GetDialog(), CAppModalUI2::kButton1);
    // The word is compared exactly as the panel spells it.
    EXPECT_EQ(words.words, std::vector<std::string>{"infomation_complete"});
    EXPECT_FALSE(panel->IsEnabled());
    panel->SetEnabled(true);
    EXPECT_TRUE(panel->GetDialog()->IsShow());
    panel->Terminate();
    panel->release();
}

// The movie menu and the hand-offs.

TEST_F(SharedDialogsTest, TheMovieMenusButtonsOpenTheCommunityPlayVideosAndTheOfficialVideoSite) {
    CMenuMovie* movie = Enter<CMenuMovieScene>();
    ASSERT_NE(movie, nullptr);
    ASSERT_NE(movie->GetPanel(), nullptr);
    CAppModalUI2* dialog = movie->GetPanel()->GetDialog();
    Shoot("u3-movie-choice.png");

    Tap(dialog->GetWidgetByName("button_2"));
    ASSERT_EQ(mApp->CurrentScene(), CMenuEtcBrowser::kSceneKey);
    CMenuEtcBrowser* browser = Hosted<CEtcBrowserOfficialScene>();
    ASSERT_NE(browser, nullptr);
    EXPECT_EQ(browser->GetPanel()->GetSite(), CUIEtcBrowser::kSiteYoutube);
    EXPECT_EQ(browser->GetPanel()->GetURL(), CNetworkManager::GetURL(CNetworkManager::kUrlYouTube));
    // The browser does not leave by itself, so the test pops it; the community hand-off below
    // returns on its own.
    Scenes()->_PopStable(nullptr);
    ASSERT_EQ(mApp->CurrentScene(), CMenuMovieScene::kSceneKey);

    Tap(dialog->GetWidgetByName("button_1"));
    ASSERT_EQ(mApp->CurrentScene(), CMenuToLobiScene::kSceneKey);
    ASSERT_NE(Hosted<CMenuToLobiScene>(), nullptr);
    EXPECT_EQ(Hosted<CMenuToLobiScene>()->GetInitData()->mKind, CMenuToLobi::kKindPlay);
    // The hand-off lasts five frames: within them it opens the activity once and then uncovers the
    // movie menu.
    mApp->StepFrames(5);
    EXPECT_EQ(mJava.countCalls("openLobiPlayActivity"), 1u);
    EXPECT_EQ(mApp->CurrentScene(), CMenuMovieScene::kSceneKey);

    // Both ways out are tried, the back key here and the close button on a newly opened menu.
    mApp->PressBack();
    EXPECT_EQ(mApp->CurrentScene(), kHome);
    movie = Enter<CMenuMovieScene>();
    ASSERT_NE(movie, nullptr);
    Tap(movie->GetPanel()->GetDialog()->GetWidgetByName("button_close"));
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

TEST_F(SharedDialogsTest, HandOffsHoldTheGameForFiveFramesUnderAnOverlayAndGiveTheSpeedBack) {
    // The community of an unknown kind opens nothing.
    CAppSpeed::Speed(1.5f);
    Scenes()->_State(CMenuToLobiScene::kSceneKey, CMenuToLobi::CInitData::create(3, "", ""), true);
    CMenuToLobi* lobi = Hosted<CMenuToLobiScene>();
    ASSERT_NE(lobi, nullptr);
    ASSERT_NE(lobi->GetOverlay(), nullptr);
    EXPECT_TRUE(lobi->GetOverlay()->IsShow());
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    // Four frames keep the scene and the fifth one leaves, so both sides of the limit are checked.
    mApp->StepFrames(4);
    EXPECT_EQ(mApp->CurrentScene(), CMenuToLobiScene::kSceneKey);
    mApp->StepFrames(1);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
    // The unknown kind goes through the full hold but makes no call to either Java class.
    EXPECT_TRUE(mJava.getCallTexts(LobiAndroidCore::kCoreClass).empty());
    EXPECT_TRUE(mJava.getCallTexts(LobiAndroidRec::kRecorderClass).empty());
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.5f);

    // The app promotion: its page on the fourth frame; a Java side without the method is skipped.
    for (bool missing : {false, true}) {
        SCOPED_TRACE(missing);
        mJava.clearCalls();
        if (missing) mJava.setMissing(CMenuToAppliPromotion::kJavaMethod);
        Scenes()->_State(CMenuToAppliPromotionScene::kSceneKey, nullptr, true);
        EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
        // Frames one to three make no call, the fourth makes it and the fifth leaves. A missing
        // method changes the number of calls but not this timing.
        mApp->StepFrames(3);
        EXPECT_EQ(mJava.countCalls(CMenuToAppliPromotion::kJavaMethod), 0u);
        mApp->StepFrames(1);
        EXPECT_EQ(mJava.countCalls(CMenuToAppliPromotion::kJavaMethod), missing ? 0u : 1u);
        EXPECT_EQ(mApp->CurrentScene(), CMenuToAppliPromotionScene::kSceneKey);
        mApp->StepFrames(1);
        EXPECT_EQ(mApp->CurrentScene(), kHome);
        EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.5f);
    }

    // Without its parameter the community hand-off refuses and leaves.
    Scenes()->_State(CMenuToLobiScene::kSceneKey, nullptr, true);
    mApp->StepFrames(2);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

// The web view.

TEST_F(SharedDialogsTest, AGiftCodePageCallLeavesForTheSerialRequestWithItsKindAndCode) {
    CMenuWebView* view = Enter<CMenuWebViewScene>(
        CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlAmenity), true));
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->GetWebView(), nullptr);
    EXPECT_EQ(view->GetWebView()->getUrl(), CNetworkManager::GetURL(CNetworkManager::kUrlAmenity));
    EXPECT_TRUE(view->GetWebView()->isVisible());
    // The controller is the receiver because the parameter's flag is true.
    EXPECT_EQ(view->GetWebView()->getReceiver(), view);
    Shoot("u3-web-view.png");

    // Refused: another page's call, an empty one, a control character.
    const int64_t address = view->GetWebView()->getAddress();
    EXPECT_FALSE(eng::WebView::deliverJavascriptCall(address, "http://other.example/serial", "ivt$ABC"));
    // An empty call counts as delivered, hence true, but the controller does not take it as one,
    // as the check after the frames shows.
    EXPECT_TRUE(view->GetWebView()->injectJavascriptCall(""));
    EXPECT_FALSE(view->GetWebView()->injectJavascriptCall("ivt$A\nB"));
    // The four bytes of "ivt$" come on top of the allowed maximum, so the text is four bytes too
    // long.
    EXPECT_FALSE(
        view->GetWebView()->injectJavascriptCall("ivt$" + std::string(eng::WebView::kMaxCallBytes, 'A')));
    mApp->StepFrames(2);
    EXPECT_EQ(mApp->CurrentScene(), CMenuWebViewScene::kSceneKey);
    EXPECT_FALSE(view->IsJavaScriptReceived());

    // Forgets earlier reports, so that those found at the end come from this call.
    fiverocks::FiveRocksBridge::Reset();
    ASSERT_TRUE(view->GetWebView()->injectJavascriptCall("ivt$ABC"));
    // A second call before the frame is refused; the first one goes.
    EXPECT_TRUE(view->GetWebView()->injectJavascriptCall("xyz$999"));
    // The call is acted on in the next frame rather than during delivery, and the native view is
    // destroyed as the scene leaves.
    mApp->StepFrames(1);
    EXPECT_EQ(mJava.countCalls("destroyWebView"), 1u);
    // Waits for the text of the result, because a notice of the request could be the topmost
    // dialog before it.
    ASSERT_TRUE(WaitFor([] {
        return TopDialog() != nullptr &&
               Label(TopDialog(), CAppModalUI2::kLabel1) == "プレゼントにアイテムを送りました。";
    }));
    EXPECT_EQ(SentActions(), std::vector<int>{CNetworkManager::kSerial});
    EXPECT_EQ(Sent("ki"), "ivt");
    EXPECT_EQ(Sent("cd"), "ABC");
    EXPECT_FALSE(fiverocks::FiveRocksBridge::GetCalls().empty()) << "an invitation code is reported";
    mApp->StepFrames(kSettleFrames);
    Tap(TopDialog(), CAppModalUI2::kButton1);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

// With the flag off a call is refused on delivery, so the view stays and nothing is sent. Both
// ways of closing must destroy the native view, each one once.
TEST_F(SharedDialogsTest, AViewWithoutTheFlagTakesNoCallAndCloseOrBackDestroyItAndLeave) {
    CMenuWebView* view = Enter<CMenuWebViewScene>(
        CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlHelp), false));
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->GetWebView()->injectJavascriptCall("ivt$ABC"));
    mApp->StepFrames(2);
    EXPECT_EQ(mApp->CurrentScene(), CMenuWebViewScene::kSceneKey);
    EXPECT_TRUE(SentActions().empty());
    Tap(view->GetDialog(), CAppModalUI2::kButtonClose);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
    EXPECT_EQ(mJava.countCalls("destroyWebView"), 1u);

    view = Enter<CMenuWebViewScene>(
        CMenuWebView::CParam::create(CNetworkManager::GetURL(CNetworkManager::kUrlHelp), true));
    ASSERT_NE(view, nullptr);
    mApp->PressBack();
    EXPECT_EQ(mApp->CurrentScene(), kHome);
    // The recorder is not cleared in between, so this is the first view's destruction plus this
    // one.
    EXPECT_EQ(mJava.countCalls("destroyWebView"), 2u);

    // Without a parameter the scene refuses and leaves.
    Scenes()->_State(CMenuWebViewScene::kSceneKey, nullptr, true);
    mApp->StepFrames(2);
    EXPECT_EQ(mApp->CurrentScene(), kHome);
}

// The first dollar sign ends the kind and the rest is the code, further dollar signs included:
// "a$b$c" gives a and b$c. Either side may be empty, as "ivt$" and "$x" show.
TEST(WebViewCallTest, ACallSplitsAtItsFirstDollarAndWithoutOneIsBothKindAndCode) {
    struct Case {
        const char* text;
        const char* kind;
        const char* code;
    };
    for (const Case& c : {Case{"ivt$ABC", "ivt", "ABC"}, Case{"ab", "ab", "ab"}, Case{"ivt$", "ivt", ""},
                          Case{"a$b$c", "a", "b$c"}, Case{"$x", "", "x"}}) {
        SCOPED_TRACE(c.text);
        std::string kind;
        std::string code;
        CMenuWebView::SplitCall(c.text, &kind, &code);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(code, c.code);
    }
}

}  // namespace

namespace {

// A second empty boot scene, because these tests start the application themselves, without the
// fixture and its server.
class CBootScene : public CSceneBase {};

// The web view over the dialog's "panel_view" (248, 130, 640 x 340 in the design) on two devices: the wide
// one takes the fixed-height fit, the 4:3 one shows all with bars above and below.
TEST(WebViewRectTest, TheViewCoversThePanelInDevicePixelsCountedFromTheTop) {
    struct Case {
        int width;
        int height;
        eng::WebView::Rect expected;
    };
    // 1920 x 1080: scale 1.6875, no bar, the layout centred in a 1137.8-unit window (0.9 units in).
    // 1024 x 768: scale 1024 / 1136, bars of 95.5 pixels.
    const Case cases[] = {{1920, 1080, {420, 287, 1080, 574}}, {1024, 768, {224, 249, 577, 306}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CBootScene>);
        TestApp::Options options;
        options.width = c.width;
        options.height = c.height;
        // Declared before the application, so that it is still there to take the calls made while
        // the application shuts down.
        eng::jni::JavaRecorder java;
        auto app = std::make_unique<TestApp>(options);
        // The real dialog layouts are needed for the panel's position, so the built content is
        // made findable before the boot.
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        app->Boot();
        ASSERT_TRUE(app->StepUntilScene(CStartup::kBootSceneKey, 5));
        CSceneManager::mpInstance->_State(CMenuWebViewScene::kSceneKey,
                                          CMenuWebView::CParam::create("http://127.0.0.1:8080/help", false),
                                          true);
        auto* scene = dynamic_cast<CMenuWebViewScene*>(CSceneManager::mpInstance->GetStack().back());
        ASSERT_NE(scene, nullptr);
        ASSERT_NE(scene->GetController(), nullptr);
        ASSERT_NE(scene->GetController()->GetWebView(), nullptr);
        const eng::WebView::Rect& rect = scene->GetController()->GetWebView()->getRect();
        EXPECT_EQ(rect.x, c.expected.x);
        EXPECT_EQ(rect.y, c.expected.y);
        EXPECT_EQ(rect.width, c.expected.width);
        EXPECT_EQ(rect.height, c.expected.height);
        const std::vector<std::string> calls = java.getCallTexts();
        // The rectangle kept by the view and the one passed to Java are checked separately,
        // because the second one places the view on the device.
        EXPECT_NE(std::find(calls.begin(), calls.end(),
                            "setRectWebView(" + std::to_string(c.expected.x) + "," +
                                std::to_string(c.expected.y) + "," + std::to_string(c.expected.width) + "," +
                                std::to_string(c.expected.height) + ")"),
                  calls.end());
        // The application goes first, then the touch dispatcher, a singleton, is emptied so that
        // the next screen size starts without state from this one.
        app.reset();
        eng::TouchDispatcher::instance().reset();
    }
}

}  // namespace
