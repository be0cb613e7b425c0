// The Etc menu's pages over the real scene stack against the dev server, on the gles2 harness: the Etc
// top's friend badge and its thirteen buttons. Screenshots go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <gtest/gtest.h>

#include <string>

#include "HomeFixture.h"
#include "app/CStartup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuEtc.h"
#include "menu/etc/CMenuWebView.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuHomeScene.h"
#include "ui/etc/CUIEtcTop.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;

constexpr const char* kSelect = "Sound/se/SE_SELECT.mp3";

class EtcScreensTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
    }
    static tFriendListData& Friends() { return User().mFriend; }
    static std::string Text(eng::ui::Widget* label) {
        auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label);
        return bm ? bm->getStringValue() : std::string("(not a label)");
    }
    static eng::Point Centre(eng::ui::Widget* widget) {
        const eng::Size size = widget->getContentSize();
        return widget->convertToWorldSpace(eng::Point(size.width / 2, size.height / 2));
    }
    // The Etc top, pushed over what stands.
    CUIEtcTop* OpenEtc() {
        Scenes()->_State(CMenuEtcScene::kSceneKey, nullptr, true);
        mHarness->StepFrames(2);
        auto* scene = Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey);
        return scene && scene->GetController() ? scene->GetController()->GetTop() : nullptr;
    }
    static tFriendListOne Player(const std::string& id) {
        tFriendListOne one;
        one.mUserId = id;
        one.mName = "申請者" + id;
        return one;
    }
};

TEST_F(EtcScreensTest, TheFriendButtonCountsTheReceivedRequestsAndItsBadgeGoesWhenNoneAreLeft) {
    Friends().mRequestList = {Player("20000001"), Player("20000002"), Player("20000003")};
    CUIEtcTop* top = OpenEtc();
    ASSERT_NE(top, nullptr);
    eng::ui::Widget* button = top->GetRoot()->getChildByName("button_friend");
    ASSERT_NE(button, nullptr);
    eng::ui::Widget* badge = button->getChildByName("image_new");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(Text(button->getChildByName("text_2")), "3名から申請がきています");
    EXPECT_TRUE(badge->isVisible());
    EXPECT_GT(badge->numberOfRunningActions(), 0u) << "the badge pulses";
    Shoot("u16-etc-requests.png");

    // Answered on a page above: the top shows it on its return.
    Friends().mRequestList.clear();
    Scenes()->_State(home_testing::kAside, nullptr, true);
    Scenes()->_PopStable(nullptr);
    mHarness->StepFrames(2);
    EXPECT_EQ(Text(button->getChildByName("text_2")), "申請はありません");
    EXPECT_FALSE(badge->isVisible());
    EXPECT_EQ(badge->numberOfRunningActions(), 0u);
    Shoot("u16-etc-none.png");
}

TEST_F(EtcScreensTest, EachButtonReachesItsPageAndAnyWordPlaysTheSelectSound) {
    struct Case {
        const char* button;
        const char* scene;  // the top scene after the press
        int webPage;        // -1: not the web view; else the page and the flag below
        bool script;
    };
    const Case cases[] = {
        {"button_friend", "menuetcfriendscene", -1, false},
        {"button_announce", "menuetcnoticescene", -1, false},
        {"button_item", "menuetcitemscene", -1, false},
        {"button_character", "menuetclibcharascene", -1, false},
        {"button_parts", "menuetclibpartsscene", -1, false},
        {"button_help", "menuwebview", CNetworkManager::kUrlHelp, false},
        {"button_link", "menuetcofficialscene", -1, false},
        {"button_option", "menuetcoptionscene", -1, false},
        {"button_name", "menuetcusernamescene", -1, false},
        {"button_serialcode", "menuwebview", CNetworkManager::kUrlAmenity, true},
        {"button_devicecode", "menuetcdevicecodescene_t", -1, false},
        {"button_terms", "menuetctermscene", -1, false},
    };
    CUIEtcTop* top = OpenEtc();
    ASSERT_NE(top, nullptr);
    const Names below = Stack();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        eng::ui::Widget* button = top->GetRoot()->getChildByName(c.button);
        ASSERT_NE(button, nullptr);
        eng::AudioEngine::instance().clearRecord();
        mHarness->Tap(Centre(button));
        Names expected = below;
        expected.push_back(c.scene);
        EXPECT_EQ(Stack(), expected);
        EXPECT_EQ(Effects(), (Names{kSelect}));
        if (c.webPage >= 0) {
            auto* scene = Find<CMenuWebViewScene>(CMenuWebViewScene::kSceneKey);
            ASSERT_TRUE(scene && scene->GetController());
            const CMenuWebView::CParam* param = scene->GetController()->GetParam();
            ASSERT_NE(param, nullptr);
            EXPECT_EQ(param->mUrl,
                      CNetworkManager::GetURL(static_cast<CNetworkManager::nURLAction>(c.webPage)));
            EXPECT_EQ(param->mJavaScriptCallback, c.script);
        }
        // The transfer-code request may move on by itself: back to the top either way.
        ASSERT_TRUE(
            WaitFor([] { return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone; }));
        Scenes()->_PopRepeatStable(CMenuEtcScene::kSceneKey, nullptr);
        mHarness->StepFrames(2);
        ASSERT_EQ(Stack(), below);
    }

    // A word naming no button: nothing but the sound.
    eng::AudioEngine::instance().clearRecord();
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->GetController()->callbackMenu("button_nothing");
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->GetController()->callbackMenu(nullptr);
    EXPECT_EQ(Stack(), below);
    EXPECT_EQ(Effects(), (Names{kSelect, kSelect}));

    // The Android back key does nothing here.
    Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey)->KeyBackClicked();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), below);

    // Last: the way back to the title.
    mHarness->Tap(Centre(top->GetRoot()->getChildByName("button_title")));
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), CStartup::kBootSceneKey);
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcScene::kSceneKey), nullptr);
}

}  // namespace
