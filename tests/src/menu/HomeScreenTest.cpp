// The home screen over the real scene stack against the dev server: what it shows (leader card, ship
// fitted to its area, present counter, banners open now, the Etc badge), the carousel's rotation, drag
// hold and taps, the banner jumps, the tutorial's tracking events, and the purchase kit's polled start-up
// on the first re-initialisation (restored, not restored, timed out).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppSpeed.h"
#include "app/CCLoopView.h"
#include "battle/CBattlePlayerShip.h"
#include "bridge/CKitClock.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CResourceData.h"
#include "data/tCurveParam.h"
#include "engine/base/Clock.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuToLobi.h"
#include "menu/home/CMenuHome.h"
#include "scene/CMenuHomeScene.h"
#include "support/MasterTestFixture.h"
#include "ui/home/CUIHome.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;
using Banner = CUIHome::CBannerView;

constexpr float kFrame = home_testing::TestApp::kFrameSeconds;
// Frames of the rotation's 5 seconds, and a few either side of it.
constexpr int kRotationFrames = 300;
constexpr int kMargin = 5;

class HomeScreenTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    }
    void TearDown() override {
        CKitClock::SetSource({});
        HomeFixture::TearDown();
    }
    static CMenuHome* Home() {
        auto* scene = Find<CMenuHomeScene>(CMenuHomeScene::kSceneKey);
        return scene ? scene->GetController() : nullptr;
    }
    static CUIHome* Panel() { return Home() ? Home()->GetPanel() : nullptr; }
    static Banner* Banners() { return Panel() ? Panel()->GetBannerView() : nullptr; }
    static std::string Text(eng::ui::Widget* label) {
        auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label);
        return bm ? bm->getStringValue() : std::string("(not a label)");
    }
    // The carousel point of the middle of banner slot i as it shows now.
    static eng::Point BannerCentre() {
        CCLoopView* view = Banners()->GetCarousel();
        return view->convertToWorldSpace(
            eng::Point(view->getViewSize().width / 2, view->getViewSize().height / 2));
    }
    // Pushes a scene over home and pops it: home's re-initialisation.
    void ReEnterHome() {
        Scenes()->_State(home_testing::kAside, nullptr, true);
        Scenes()->_PopStable(nullptr);
    }
    // The kit's Java calls, names only, without the busy polls.
    Names KitCalls() const {
        Names calls;
        for (const std::string& call : mHarness->Java().getCallTexts()) {
            const std::string name = call.substr(0, call.find('('));
            if (name.rfind("Palvex", 0) == 0 && name != "PalvexPurchaseIsInitializeBusy")
                calls.push_back(call);
        }
        return calls;
    }
    static bool LoadingShown() {
        for (CAppModalUI2* dialog : CAppModalUIManager::mpInstance->GetDialogs()) {
            if (dialog->GetLayoutType() == CAppModalUI2::kUILoading && dialog->IsShow()) return true;
        }
        return false;
    }
};

TEST_F(HomeScreenTest, HomeShowsTheLeaderTheFittedShipThePresentCounterAndTheBannersOpenNow) {
    User().mFriend.mRequestList.resize(1);
    ASSERT_NO_FATAL_FAILURE(GoHome());
    CUIHome* panel = Panel();
    ASSERT_NE(panel, nullptr);
    mHarness->StepFrames(30);
    Shoot("home.png");
    // The leader: slot 0 of the current deck, its character picture, floating.
    const tUserCardOne* leader = CGameTool::Data::LeaderCard();
    ASSERT_NE(leader, nullptr);
    EXPECT_EQ(panel->GetCharacter()->getTextureSource().path, "Chara/" + leader->mCardId + "_C.png");
    EXPECT_GT(panel->GetCharacter()->numberOfRunningActions(), 0u);
    // The ship takes the smaller of the two ratios and sways on the lower layer.
    auto* ship = dynamic_cast<CBattlePlayerShip*>(panel->GetShip());
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->getParent(), static_cast<eng::Node*>(Home()->GetLowerLayer()));
    const eng::Rect rect = ship->CalcRect();
    const eng::Size area = panel->GetShipPanel()->getSize();
    EXPECT_FLOAT_EQ(ship->getScaleX(),
                    std::min(area.width / rect.size.width, area.height / rect.size.height));
    EXPECT_FLOAT_EQ(ship->getScaleY(), ship->getScaleX());
    EXPECT_GT(ship->numberOfRunningActions(), 0u);
    // Presents and the Etc badge.
    EXPECT_TRUE(panel->GetPresentLabel()->isEnabled());
    EXPECT_EQ(Text(panel->GetPresentLabel()), std::to_string(User().mPresentList.size()));
    EXPECT_TRUE(panel->GetBadge()->isEnabled()) << "a friend request waits";
    // The banners open on 2014-07-11: the gacha, shop and news ones (the summer one is termed for 2026,
    // the event one disabled), each twice in the loop.
    Names ids;
    for (const tBannerParam* banner : Banners()->GetBanners()) ids.push_back(banner->Id());
    EXPECT_EQ(ids, (Names{"bn0001", "bn0002", "bn0005"}));
    EXPECT_EQ(Banners()->GetCarousel()->pContainer()->getChildrenCount(), 6u);
    EXPECT_TRUE(panel->GetRoot()->getChildByName(CUIHome::kBannerPanelName)->isEnabled());
    EXPECT_STREQ(Banners()->GetClassName(), "CBannerView");
    // An empty present box and no request: counter and badge go on the next refresh.
    User().mPresentList.clear();
    User().mFriend.mRequestList.clear();
    panel->RefreshUI();
    EXPECT_FALSE(panel->GetPresentLabel()->isEnabled());
    EXPECT_FALSE(panel->GetPresentLabelBg()->isEnabled());
    EXPECT_FALSE(panel->GetBadge()->isEnabled());
}

TEST_F(HomeScreenTest, TheBannersTurnEveryFiveSecondsOfFrameTimeAndADragHoldsThem) {
    ASSERT_NO_FATAL_FAILURE(GoHome());
    mHarness->StepFrames(2);
    // Frames until the carousel moves on by one banner (checked frame by frame), from a timer at 0.
    auto framesToTurn = [&](int limit) {
        for (int n = 1; n <= limit; ++n) {
            mHarness->StepFrame();
            if (Banners()->IsWaitingRotation()) {
                // The index moved on by one as the scroll began; the carousel ends on that banner.
                const int next = Banners()->GetSelectIndex() % 3;
                mHarness->StepFrames(30);
                EXPECT_EQ(Banners()->GetSelectIndex() % 3, next);
                EXPECT_FALSE(Banners()->IsWaitingRotation());
                return n;
            }
        }
        return -1;
    };
    const float before = Banners()->GetTimer();
    const int first = framesToTurn(2 * kRotationFrames);
    EXPECT_NEAR(before + first * kFrame, Banner::kRotationSeconds, 1.5f * kFrame);
    // After a turn the next one comes five seconds after the scroll stopped.
    const int second = framesToTurn(2 * kRotationFrames);
    EXPECT_NEAR((second + 30) * kFrame, Banner::kRotationSeconds + CCLoopView::kAnimatedSeconds,
                2.0f * kFrame);
    // A finger held on the carousel for longer than the rotation holds it; the rotation restarts when
    // the fling it leaves behind has stopped.
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    const eng::Point at = BannerCentre();
    touches.touchBegan(0, at);
    mHarness->StepFrame();
    touches.touchMoved(0, at + eng::Point(30.0f, 0.0f));
    mHarness->StepFrames(kRotationFrames + 60);
    EXPECT_FLOAT_EQ(Banners()->GetTimer(), 0.0f);
    EXPECT_FALSE(Banners()->IsWaitingRotation());
    touches.touchMoved(0, at);
    touches.touchEnded(0, at);
    const int afterDrag = framesToTurn(2 * kRotationFrames);
    EXPECT_GE(afterDrag, kRotationFrames - kMargin);
    EXPECT_LE(afterDrag, kRotationFrames + 120);
    // At game speed 0.5 the same frames count half.
    CAppSpeed::Speed(0.5f);
    const float slowFrom = Banners()->GetTimer();
    const int slow = framesToTurn(4 * kRotationFrames);
    CAppSpeed::Speed(1.0f);
    EXPECT_NEAR(slowFrom + slow * kFrame * 0.5f, Banner::kRotationSeconds, 2.0f * kFrame);
}

TEST_F(HomeScreenTest, ATappedBannerLeadsToItsSceneAndATapOutsideUsesBannerZero) {
    struct Case {
        const char* name;
        int banner;  // the banner whose middle is tapped; -1 for a point outside every sprite
        const char* scene;
        Names stack;
    };
    const Case cases[] = {
        {"shop", 1, "menushop", {"menubg", "menu", "menushop"}},
        {"unknown word", 2, "menuhome", {"menubg", "menu", "menuhome"}},
        {"outside", -1, "menugacha", {"menubg", "menu", "menugacha"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(GoHome());
        mHarness->StepFrames(2);
        Banner* view = Banners();
        CCLoopView* carousel = view->GetCarousel();
        eng::AudioEngine::instance().clearRecord();
        if (c.banner >= 0) {
            // Shown first, then tapped in its middle as the player taps it.
            carousel->setSelectIndex(static_cast<unsigned>(c.banner), false);
            mHarness->StepFrames(2);
            mHarness->Tap(BannerCentre());
        } else {
            EXPECT_EQ(view->loopViewDidSelectedInTouchPoint(carousel, eng::Point(-500.0f, -500.0f)), 0u);
        }
        mHarness->StepFrames(3);
        EXPECT_EQ(mHarness->App().CurrentScene(), c.scene);
        EXPECT_EQ(Stack(), c.stack);
        const Names played = Effects();
        EXPECT_NE(std::find(played.begin(), played.end(), CMenuHome::kSoundOk), played.end());
    }
}

TEST_F(HomeScreenTest, ATermedBannerShowsOnlyInItsTermAndNoneDisablesTheBannerPanel) {
    ASSERT_NO_FATAL_FAILURE(GoHome());
    eng::Clock::setTime(master_test::LocalTime(2026, 7, 15, 12));
    ReEnterHome();
    Names ids;
    for (const tBannerParam* banner : Banners()->GetBanners()) ids.push_back(banner->Id());
    EXPECT_EQ(ids, (Names{"bn0001", "bn0002", "bn0003", "bn0005"}));
    eng::Clock::setTime(master_test::LocalTime(2026, 9, 1, 12));
    ReEnterHome();
    EXPECT_EQ(Banners()->GetBanners().size(), 3u) << "the summer term is over";
    // One banner: shown, but the frame is off and it never turns.
    master_test::LoadRows(*TSingleton<CResourceData>::mpInstance, eMasterTable::kBanner,
                          R"([{"id": "bn0001", "picture": "banner_gacha", "jump": "gacha", "enabled": 1}])");
    ReEnterHome();
    EXPECT_EQ(Banners()->GetCarousel()->pContainer()->getChildrenCount(), 2u);
    EXPECT_FALSE(Panel()->GetRoot()->getChildByName(CUIHome::kBannerPanelName)->isEnabled());
    const eng::Point still = Banners()->GetCarousel()->pContainer()->getPosition();
    mHarness->StepFrames(kRotationFrames + 30);
    EXPECT_FALSE(Banners()->IsWaitingRotation());
    EXPECT_EQ(Banners()->GetCarousel()->pContainer()->getPosition().x, still.x);
    // A banner whose picture is missing, or whose name is a path, is left out with a log line.
    {
        testing_support::LogCapture log;
        master_test::LoadRows(*TSingleton<CResourceData>::mpInstance, eMasterTable::kBanner,
                              R"([{"id": "bn0001", "picture": "banner_gacha", "jump": "gacha", "enabled": 1},
                                  {"id": "bn0002", "picture": "no_such_banner", "jump": "shop", "enabled": 1},
                                  {"id": "bn0003", "picture": "../banner_shop", "jump": "shop", "enabled": 1}])",
                              true);
        ReEnterHome();
        EXPECT_EQ(Banners()->GetCarousel()->pContainer()->getChildrenCount(), 2u);
        EXPECT_TRUE(log.Contains("notice/no_such_banner.png missing, skipped"));
        EXPECT_TRUE(log.Contains("bn0003: refused picture name"));
    }
    // None: an empty carousel, and a tap leads nowhere.
    master_test::LoadRows(*TSingleton<CResourceData>::mpInstance, eMasterTable::kBanner, "[]");
    ReEnterHome();
    EXPECT_EQ(Banners()->GetCarousel()->pContainer()->getChildrenCount(), 0u);
    EXPECT_FALSE(Panel()->GetRoot()->getChildByName(CUIHome::kBannerPanelName)->isEnabled());
    EXPECT_EQ(Banners()->loopViewDidSelectedInTouchPoint(Banners()->GetCarousel(), eng::Point(0, 0)), 0u);
    mHarness->StepFrames(3);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhome");
    Shoot("home_no_banner.png");
}

TEST(HomeBannerViewTest, ABannerViewNeedsAParentLayer) {
    testing_support::LogCapture log;
    Banner view;
    EXPECT_FALSE(view.Initialize(nullptr, eng::Point(0, 0), eng::Size(300, 112), nullptr));
    EXPECT_EQ(view.GetCarousel(), nullptr);
    EXPECT_TRUE(log.Contains("the banner view needs a parent layer"));
}

TEST_F(HomeScreenTest, TheWayHomeOpensThePendingNoticesWhoseOkClosesThemAndTheyStayClosed) {
    User().mStatus.mIsNoticePending = true;
    CGameTool::Scene::SceneChangeToHome(false);
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menuetcnoticescene"}));
    EXPECT_TRUE(CGameTool::MenuData::IsNoticeCheck()) << "made, the list clears the pending mark";
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome"}));
    CGameTool::Scene::SceneChangeToHome(false);
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome"})) << "no notice opens by itself again";
}

TEST_F(HomeScreenTest, TheTutorialsTwoTrackingEventsGoOutOnceOnTheFirstVisit) {
    User().mStatus.mIsTutorial = true;
    fiverocks::FiveRocksBridge::Reset();
    mHarness->Java().clearCalls();
    ASSERT_NO_FATAL_FAILURE(GoHome());
    auto count = [&] {
        const Names calls = fiverocks::FiveRocksBridge::GetCalls();
        return std::count_if(calls.begin(), calls.end(), [](const std::string& call) {
            return call.rfind(R"(trackEvent("登録系","当日登録")", 0) == 0;
        });
    };
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(mHarness->Java().countCalls("callEvent"), 1u);
    EXPECT_FALSE(User().mStatus.mIsTutorial);
    ASSERT_NO_FATAL_FAILURE(GoHome());
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(mHarness->Java().countCalls("callEvent"), 1u);
}

// The kit answers busy for three polls, then is ready with a purchase to restore.
TEST_F(HomeScreenTest, AKitBusyForSomePollsThenRestorableShowsTheLoadingDialogThenReportsThePurchaseOnce) {
    // No notice list opens by itself: home's first re-initialisation is the test's.
    User().mStatus.mIsNoticePending = false;
    mHarness->Java().queueAnswers("PalvexPurchaseIsInitializeBusy", {true, true, true});
    mHarness->Java().setAnswer("PalvexPurchaseCheckRestorePurchase", true);
    mHarness->Java().setAnswer("PalvexPurchaseGetProductId", std::string("jp.co.brivel.gem55"));
    ASSERT_NO_FATAL_FAILURE(GoHome());
    EXPECT_TRUE(KitCalls().empty()) << "the first visit does not start the kit";
    mServer->ClearRequestLog();
    ReEnterHome();
    EXPECT_TRUE(Home()->IsStartingPurchaseKit());
    EXPECT_TRUE(LoadingShown());
    mHarness->StepFrames(3);
    EXPECT_TRUE(LoadingShown()) << "still busy";
    Shoot("home_kit_loading.png");
    ASSERT_TRUE(WaitFor([&] {
        return !Home()->IsStartingPurchaseKit() && Scenes()->SearchScene(CMenuHome::kRestoreScene) == nullptr;
    }));
    EXPECT_FALSE(LoadingShown());
    EXPECT_EQ(
        KitCalls(),
        (Names{"PalvexPurchaseFinalize()", "PalvexPurchaseInitialize()",
               "PalvexPurchaseSetDevURL(\"" + CNetworkManager::GetURL(CNetworkManager::kUrlDeveloperPayload) +
                   "\")",
               "PalvexPurchaseSetCompURL(\"" +
                   CNetworkManager::GetURL(CNetworkManager::kUrlValidatePurchase) + "\")",
               "PalvexPurchaseNoPurchaseTokenURL(\"" +
                   CNetworkManager::GetURL(CNetworkManager::kUrlRestorePurchase) + "\")",
               R"(PalvexPurchaseSetSaveFile("SaveFile.txt"))", R"(PalvexAddProductID("jp.co.brivel.gem10"))",
               R"(PalvexAddProductID("jp.co.brivel.gem55"))", R"(PalvexAddProductID("jp.co.brivel.gem120"))",
               "PalvexPurchaseInitializeHelper()", "PalvexPurchaseCheckRestorePurchase()",
               "PalvexPurchasekRestoreExec()", "PalvexPurchaseGetProductId()"}));
    EXPECT_EQ(mHarness->Java().countCalls("PalvexPurchaseIsInitializeBusy"), 4u);
    EXPECT_EQ(ReceivedActions(), (std::vector<int>{CNetworkManager::kUserItem})) << "reported once";
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhome");
    // Later visits of this run start the kit no more.
    mHarness->Java().clearCalls();
    ReEnterHome();
    mHarness->StepFrames(3);
    EXPECT_TRUE(KitCalls().empty());
    EXPECT_EQ(ReceivedActions().size(), 1u);
}

TEST_F(HomeScreenTest, AKitThatStaysBusyPastTenSecondsIsGivenUpWithoutARestoreAndHomeIsRefreshed) {
    // No notice list opens by itself: home's first re-initialisation is the test's.
    User().mStatus.mIsNoticePending = false;
    double seconds = 100.0;
    CKitClock::SetSource([&] { return seconds; });
    mHarness->Java().setAnswer("PalvexPurchaseIsInitializeBusy", true);
    mHarness->Java().setAnswer("PalvexPurchaseCheckRestorePurchase", true);
    ASSERT_NO_FATAL_FAILURE(GoHome());
    testing_support::LogCapture log;
    ReEnterHome();
    User().mPresentList.clear();
    seconds += 9.9;
    mHarness->StepFrames(5);
    EXPECT_TRUE(LoadingShown());
    EXPECT_TRUE(Panel()->GetPresentLabel()->isEnabled()) << "not refreshed while the kit starts";
    seconds += 0.2;
    mHarness->StepFrames(2);
    EXPECT_FALSE(Home()->IsStartingPurchaseKit());
    EXPECT_FALSE(LoadingShown());
    EXPECT_TRUE(log.Contains("did not start")) << "the time-out is logged";
    EXPECT_EQ(mHarness->Java().countCalls("PalvexPurchaseCheckRestorePurchase"), 0u);
    EXPECT_EQ(Scenes()->SearchScene(CMenuHome::kRestoreScene), nullptr);
    EXPECT_FALSE(Panel()->GetPresentLabel()->isEnabled()) << "refreshed once the kit gave up";
    // Home stays usable: its buttons still lead on.
    ASSERT_TRUE(mHarness->TapWidget("button_movie"));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menumovie");
}

TEST_F(HomeScreenTest, AReadyKitWithNothingToRestoreRefreshesHome) {
    // No notice list opens by itself: home's first re-initialisation is the test's.
    User().mStatus.mIsNoticePending = false;
    ASSERT_NO_FATAL_FAILURE(GoHome());
    ReEnterHome();
    User().mPresentList.clear();
    mHarness->StepFrames(2);
    EXPECT_FALSE(Home()->IsStartingPurchaseKit());
    EXPECT_EQ(mHarness->Java().countCalls("PalvexPurchasekRestoreExec"), 0u);
    EXPECT_EQ(Scenes()->SearchScene(CMenuHome::kRestoreScene), nullptr);
    EXPECT_FALSE(Panel()->GetPresentLabel()->isEnabled());
}

TEST_F(HomeScreenTest, TheButtonsOpenTheirScreens) {
    struct Case {
        const char* button;
        const char* scene;
        bool replaces;
    };
    const Case cases[] = {
        {"button_info", "menuetcnoticescene", false}, {"button_present", "menuetcpresentscene", false},
        {"button_sns", "menusnstweets", false},       {"button_chat", "menutolobiscene", false},
        {"button_movie", "menumovie", false},         {"button_menu", "menuetc", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_NO_FATAL_FAILURE(GoHome());
        ASSERT_TRUE(mHarness->TapWidget(c.button));
        mHarness->StepFrames(2);
        EXPECT_EQ(mHarness->App().CurrentScene(), c.scene);
        EXPECT_EQ(Scenes()->SearchScene("menuhome") == nullptr, c.replaces);
        if (std::string(c.scene) == "menutolobiscene") {
            auto* scene = Find<CMenuToLobiScene>("menutolobiscene");
            ASSERT_NE(scene, nullptr);
            ASSERT_NE(scene->GetController(), nullptr);
            ASSERT_NE(scene->GetController()->GetInitData(), nullptr);
            EXPECT_EQ(scene->GetController()->GetInitData()->mKind, 2) << "the community itself";
            EXPECT_EQ(scene->GetController()->GetInitData()->mTitle, "");
        }
    }
}

}  // namespace
