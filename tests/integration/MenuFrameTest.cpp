// The menu frame on the real boot against the in-process dev server (on the app's clock), from the home
// entry ("menubg", "menu", "menuhome"): tab presses through the global menu's buttons change scenes and
// re-apply the parts and background tables; the current tab, presses during a switch and a null key do
// nothing; the ship and duel tabs show their condition screens before their quest; a new login day runs
// the re-login first and then the login bonus; a flagged card box sends its deck update once; a re-login
// the player leaves ends the switch on the title; re-entering "menu" without a parameter returns home;
// the badges and the live stamina and battle points.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "MenuChainFixture.h"
#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/tMenuTemp.h"
#include "engine/base/Clock.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIControls.h"
#include "masterdata/MasterTableBuilder.h"
#include "menu/common/CMenuCommon.h"
#include "menu/common/CMenuMainUILayer.h"
#include "network/CNetworkSceneBase.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUIPlayerStatus.h"

namespace {

using N = CNetworkManager;
using Names = std::vector<std::string>;

constexpr int64_t kHour = 3600;
// 2014-07-11 10:00 in Tokyo: the app's pinned clock.
constexpr int64_t kNow = testing_support::TestApp::kDefaultNow;
// Frames a switch may take (one state a frame, plus the screens' own first frames).
constexpr int kSwitchFrames = 20;

class MenuFrameTest : public menu_chain::MenuChainTest {
protected:
    void SetUp() override {
        gServerNow = static_cast<uint32_t>(kNow);
        menu_chain::MenuChainTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        // The last login earlier on the same game day: no re-login unless a test moves it.
        User().mStatus.mLastLoginTime = static_cast<uint32_t>(kNow - kHour);
        User().mStatus.mIsNoticePending = false;
        CGameTool::Scene::SceneChangeToHome(false);
        // The home entry begins a new menu session; both menus open unless a test closes them.
        tMenuTemp::Instance()->AddOpenMenuBit(CGameTool::MenuData::kOpenShipMenuBit |
                                              CGameTool::MenuData::kOpenDuelMenuBit);
        ASSERT_EQ(Stack(), (Names{"menubg", "menu", "menuhome"}));
        mFrame = TSingleton<CMenuCommon>::mpInstance;
        ASSERT_NE(mFrame, nullptr);
        ASSERT_NE(mFrame->GetGlobalMenu(), nullptr);
        ASSERT_NE(mFrame->GetPlayerStatus(), nullptr);
        mApp->StepFrames(2);
        ClearLogs();
    }
    devserver::DevServerOptions ServerOptions() const override {
        devserver::DevServerOptions options;
        options.clock = [] { return gServerNow.load(); };
        return options;
    }
    // The app's and the server's clock.
    static void SetNow(int64_t now) {
        eng::Clock::setTime(now);
        gServerNow = static_cast<uint32_t>(now);
    }
    static CMenuMainUILayer* UILayer() {
        CSceneBase* menu = Scenes()->SearchScene("menu");
        if (!menu || menu->getChildrenCount() == 0) return nullptr;
        return dynamic_cast<CMenuMainUILayer*>(menu->getChildren().at(0));
    }
    // A finger down and up on the tab's button, where the player sees it.
    void TapTab(int tab) {
        eng::ui::Button* button = mFrame->GetGlobalMenu()->GetTabButton(tab);
        ASSERT_NE(button, nullptr);
        const eng::Size size = button->getContentSize();
        const eng::Point at = button->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
        eng::TouchDispatcher::instance().touchBegan(1, at);
        eng::TouchDispatcher::instance().touchEnded(1, at);
    }
    // Until the switch and any request it started are over.
    bool SwitchDone() {
        return WaitFor([] {
            const CMenuMainUILayer* layer = UILayer();
            return layer && !layer->IsSwitching() &&
                   CNetworkManager::mpInstance->GetAction() == N::kActionNone &&
                   std::string(Scenes()->GetStack().back()->mName).find("_t") == std::string::npos;
        });
    }
    bool Shown(int part) const {
        if (part == CMenuCommon::kPartGlobalMenu) return mFrame->GetGlobalMenu()->IsEnabled();
        if (part == CMenuCommon::kPartStatusBar) return mFrame->GetPlayerStatus()->IsEnabled();
        return mFrame->GetBackWidget() && mFrame->GetBackWidget()->isEnabled();
    }
    std::string BackPicture() const {
        return mFrame->GetBackPicture() ? mFrame->GetBackPicture()->getTextureSource().path : "(none)";
    }
    static void LoadTable(eMasterTable table, const std::string& rows) {
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(
            GetMasterTableLayout(table), "{\"sorted\": false, \"rows\": " + rows + "}", &error);
        ASSERT_FALSE(image.empty()) << error;
        eng::FileBytes bytes(new uint8_t[image.size()]);
        std::copy(image.begin(), image.end(), bytes.get());
        ASSERT_TRUE(CResourceData::Instance()->LoadTable(table, std::move(bytes), image.size()));
    }

    static inline std::atomic<uint32_t> gServerNow{0};
    CMenuCommon* mFrame = nullptr;
};

TEST_F(MenuFrameTest, EachTabChangesToItsSceneAndReappliesThePartsAndBackgroundTables) {
    EXPECT_EQ(BackPicture(), "UI/home_bg.png");
    EXPECT_EQ(mFrame->GetBgIndex(), 1);
    struct Case {
        int tab;
        const char* key;
        bool statusBar;
        const char* picture;
    };
    for (const Case& c : {Case{1, "menumap", true, "UI/bg.png"}, Case{3, "menuchara", true, "UI/bg.png"},
                          Case{5, "menugacha", false, "UI/bg.png"}, Case{6, "menushop", true, "UI/bg.png"},
                          Case{2, "menudueltop", true, "UI/bg.png"}, Case{4, "menuship", true, "UI/bg.png"},
                          Case{0, "menuhome", true, "UI/home_bg.png"}}) {
        SCOPED_TRACE(c.key);
        TapTab(c.tab);
        ASSERT_TRUE(SwitchDone());
        EXPECT_EQ(Stack(), (Names{"menubg", "menu", c.key}));
        EXPECT_TRUE(Shown(CMenuCommon::kPartGlobalMenu));
        EXPECT_EQ(Shown(CMenuCommon::kPartStatusBar), c.statusBar);
        EXPECT_TRUE(Shown(CMenuCommon::kPartBackground));
        EXPECT_EQ(BackPicture(), c.picture);
        // The current tab does nothing.
        TapTab(c.tab);
        EXPECT_FALSE(UILayer()->IsSwitching());
        mApp->StepFrames(3);
        EXPECT_EQ(Stack(), (Names{"menubg", "menu", c.key}));
    }
    EXPECT_TRUE(SentActions().empty()) << "no login day passed and no deck changed";
}

TEST_F(MenuFrameTest, TheOptionsPageHidesOnlyTheGlobalMenuAndTheShipEditorFreesTheOtherBackgrounds) {
    Scenes()->_State("menuetc", nullptr, true);
    Scenes()->_State("menuetcoptionscene", nullptr, true);
    mFrame->SetUIEnableByCurrentScene();
    EXPECT_FALSE(Shown(CMenuCommon::kPartGlobalMenu));
    EXPECT_TRUE(Shown(CMenuCommon::kPartStatusBar));
    EXPECT_TRUE(Shown(CMenuCommon::kPartBackground));

    Scenes()->_PopRepeatStable("menu", eng::Node::create());
    mFrame->SetBgTextureByCurrentScene();  // "menu": the others' picture
    ASSERT_NE(eng::TextureCache::instance().textureForKey("UI/bg.png"), nullptr);
    eng::TextureCache::instance().addImage("UI/home_bg.png");
    Scenes()->_State("constract", nullptr, true);
    mFrame->SetUIEnableByCurrentScene();
    mFrame->SetBgTextureByCurrentScene();
    EXPECT_EQ(BackPicture(), "UI/part_bg.png");
    EXPECT_FALSE(Shown(CMenuCommon::kPartGlobalMenu));
    EXPECT_FALSE(Shown(CMenuCommon::kPartStatusBar));
    EXPECT_TRUE(Shown(CMenuCommon::kPartBackground));
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/bg.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("UI/home_bg.png"), nullptr);
    // The same index again loads nothing.
    eng::TextureCache::instance().addImage("UI/bg.png");
    mFrame->SetBgTextureByCurrentScene();
    EXPECT_NE(eng::TextureCache::instance().textureForKey("UI/bg.png"), nullptr);

    // The scenes that show nothing of the frame, and the rest of the table.
    for (const char* key : {"battle", "battlestart_t", "boot", "titlelogo", "download"})
        EXPECT_EQ(CMenuCommon::PartsOffForScene(key), CMenuCommon::kPartAll) << key;
    for (const char* key :
         {"menucharadecklist", "menucharacardpowerup", "menucharacardevolve", "menucharacardsale",
          "menugachascratchgem", "menugachascratchfree", "menugachascratchgem_normal", "menufirstcharaselect",
          "menufirstnameinpput", "QuestReward", "QuestReward_t", "PvpBattleLose_t"})
        EXPECT_EQ(CMenuCommon::PartsOffForScene(key), 3) << key;
    EXPECT_EQ(CMenuCommon::PartsOffForScene("menuhome"), 0);
    EXPECT_EQ(CMenuCommon::PartsOffForScene(nullptr), 0);
    EXPECT_EQ(CMenuCommon::MakePartsBit(true, false, true), 5);
}

TEST_F(MenuFrameTest, ShipAndDuelTabsBeforeTheirQuestShowTheConditionScreens) {
    tMenuTemp::Instance()->Clear();  // neither menu open, qu00012 not cleared
    TapTab(4);
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menushipcondition"}));
    // The ship notice is a modal dialog: it is closed before another tab can be reached.
    Scenes()->_PopStable(nullptr);
    mApp->StepFrames(30);
    TapTab(2);
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome", "menuduelcondition"}));
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(MenuFrameTest, ANewLoginDayLogsInFirstThenChangesTheSceneThenShowsTheBonus) {
    LoadTable(eMasterTable::kConst, R"([{"name": "recoverAP", "value": 300},
        {"name": "recoverBP", "value": 600}, {"name": "loginHour", "value": 5}])");
    // 05:30 in Tokyo; the last login at 04:30 belongs to the game day before.
    const int64_t now = kNow - 4 * kHour - kHour / 2;
    SetNow(now);
    User().mStatus.mLastLoginTime = static_cast<uint32_t>(now - kHour);
    WithPlayer([&](devserver::Player& player) { player.SetU32("li", static_cast<uint32_t>(now - kHour)); });
    User().mCard.mIsDeckChanged = true;
    TapTab(1);
    ASSERT_TRUE(WaitForScene("menurelogin_t"));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menurelogin_t"}))
        << "the request comes before the scene change";
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kUserLogin, N::kCardUpdate}));
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menumap", "menuloginbonus"}));
    EXPECT_FALSE(User().mCard.mIsDeckChanged);

    // The same day again: no request at all.
    Scenes()->_PopRepeatStable("menumap", eng::Node::create());
    ClearLogs();
    TapTab(3);
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuchara"}));
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(MenuFrameTest, AReLoginThePlayerLeavesEndsTheSwitchWithoutASceneChange) {
    LoadTable(eMasterTable::kConst, R"([{"name": "loginHour", "value": 5}])");
    User().mStatus.mLastLoginTime = static_cast<uint32_t>(kNow - 24 * kHour);
    const std::string id = User().mStatus.mId;
    User().mStatus.mId = "99999999";  // the server knows no such player
    TapTab(1);
    ASSERT_TRUE(WaitFor([] {
        auto* request = dynamic_cast<CNetworkSceneBase*>(Scenes()->SearchScene("menurelogin_t"));
        return request && request->GetMessageDialog();
    }));
    User().mStatus.mId = id;
    auto* request = dynamic_cast<CNetworkSceneBase*>(Scenes()->SearchScene("menurelogin_t"));
    request->CallbackReleaseButton_ToTitle(nullptr);
    mApp->StepFrames(kSwitchFrames);
    CMenuMainUILayer* layer = UILayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->IsSwitching());
    EXPECT_TRUE(layer->GetTarget().empty());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "boot"}));
    EXPECT_EQ(Scenes()->SearchScene("menumap"), nullptr);
}

TEST_F(MenuFrameTest, PressesDuringASwitchAndANullKeyAreDropped) {
    CMenuMainUILayer* layer = UILayer();
    ASSERT_NE(layer, nullptr);
    mFrame->callbackGlobalMenu("menumap");
    EXPECT_TRUE(layer->IsSwitching());
    mFrame->callbackGlobalMenu("menuchara");
    EXPECT_EQ(layer->GetTarget(), "menumap");
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menumap"}));
    mFrame->callbackGlobalMenu(nullptr);
    EXPECT_FALSE(layer->IsSwitching());
    EXPECT_TRUE(layer->GetTarget().empty());
}

TEST_F(MenuFrameTest, ReEnteringTheMenuWithoutAParameterAndWithoutHomeReturnsHome) {
    TapTab(1);
    ASSERT_TRUE(SwitchDone());
    // With a parameter re-entry changes nothing.
    Scenes()->_PopRepeatStable("menu", eng::Node::create());
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu"}));
    Scenes()->_State("menumap", nullptr, true);
    Scenes()->_PopRepeatStable("menu", nullptr);
    ASSERT_TRUE(SwitchDone());
    EXPECT_EQ(Stack(), (Names{"menubg", "menu", "menuhome"}));
    EXPECT_EQ(BackPicture(), "UI/home_bg.png");
}

TEST_F(MenuFrameTest, BadgesFollowTheDataAndTheGachaBadgeGoesWithItsGacha) {
    CUIGlobalMenu* tabs = mFrame->GetGlobalMenu();
    tSaveData* save = tSaveData::Instance();
    ASSERT_NE(save, nullptr);
    User().mPresentList.resize(1);
    mFrame->RefreshGlobalMenu(0xFFFFFFFFu, true);
    EXPECT_TRUE(tabs->GetBadge(0)->isVisible()) << "a present waits";
    EXPECT_FALSE(tabs->GetBadge(3)->isVisible()) << "the character tab never shows one";
    const bool gachaLooked = save->IsLookGacha("s0002");
    EXPECT_EQ(tabs->GetBadge(5)->isVisible(), !gachaLooked);
    save->SetLookGacha("s0002");
    mFrame->RefreshGlobalMenu(32, false);
    EXPECT_FALSE(tabs->GetBadge(5)->isVisible()) << "looked at";

    // No kind-8 gacha open: the badge goes even when it was up.
    CGameTool::MenuData::SetGlobalMenuNew(5, 1);
    LoadTable(eMasterTable::kGacha, R"([{"id": "s0001", "enabled": 1, "kind": 0, "costItemId": ["it0001"],
        "costCount": [10], "banner": "gacha_free"}])");
    mFrame->RefreshGlobalMenu(32, false);
    EXPECT_FALSE(CGameTool::MenuData::IsGlobalMenuNew(5, 0xFFFFFFFFu));
    EXPECT_FALSE(tabs->GetBadge(5)->isVisible());

    // A full check is not due again within the minute unless forced.
    User().mPresentList.clear();
    // The seed player's received friend request keeps the home badge up as well.
    ASSERT_FALSE(User().mFriend.mRequestList.empty());
    eng::Clock::setTime(kNow + 61);
    mFrame->RefreshGlobalMenu(0xFFFFFFFFu, false);
    EXPECT_TRUE(tabs->GetBadge(0)->isVisible()) << "a friend request waits";
    User().mFriend.mRequestList.clear();
    eng::Clock::setTime(kNow + 91);
    mFrame->RefreshGlobalMenu(0xFFFFFFFFu, false);
    EXPECT_TRUE(tabs->GetBadge(0)->isVisible());
    eng::Clock::setTime(kNow + 122);
    mFrame->RefreshGlobalMenu(0xFFFFFFFFu, false);
    EXPECT_FALSE(tabs->GetBadge(0)->isVisible());
}

TEST_F(MenuFrameTest, TheGameToolsAnswerTheStatusBarsLiveStaminaAndBattlePoints) {
    LoadTable(eMasterTable::kConst, R"([{"name": "recoverAP", "value": 300},
        {"name": "recoverBP", "value": 600}])");
    tUserStatus& status = User().mStatus;
    status.mAp = 10;
    status.mApMax = 20;
    status.mApTime = static_cast<uint32_t>(kNow - 650);  // two points regained
    status.mBp = 0;
    status.mBpTime = static_cast<uint32_t>(kNow - 100);
    mFrame->RefreshStatus();
    EXPECT_EQ(CGameTool::Data::NowAp(), 12);
    EXPECT_EQ(CGameTool::Data::NowBp(), 0);
    EXPECT_TRUE(CGameTool::Data::IsBpEmpty());
    status.mBpTime = static_cast<uint32_t>(kNow - 600);
    mFrame->RefreshStatus();
    EXPECT_EQ(CGameTool::Data::NowBp(), 1);
    EXPECT_FALSE(CGameTool::Data::IsBpEmpty());
    // The frame goes with "menubg": the queries answer 0 again.
    Scenes()->_PopRepeatStable("", nullptr);
    mApp->StepFrames(1);
    EXPECT_EQ(TSingleton<CMenuCommon>::mpInstance, nullptr);
    EXPECT_EQ(CGameTool::Data::NowAp(), 0);
    EXPECT_FALSE(CGameTool::Data::IsBpEmpty());
}

}  // namespace
