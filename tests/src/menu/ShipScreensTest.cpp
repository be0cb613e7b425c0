// The ship screens on the real scene stack against the in-process dev server (gles2): the ship deck
// selection over the construction editor (paging, OK into the editor and back, the main ship and its
// save with errors given up on).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CGameTool.h"
#include "app/UIIndexView.h"
#include "constract/CConstractLeftTab.h"
#include "constract/CConstractRoot.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/ship/CMenuShipDeckSelect.h"
#include "network/CNetworkManager.h"
#include "scene/CConstractNeoScene.h"
#include "ui/ship/CUIShipDeckSelect.h"

namespace {

using card_screens::CardScreensTest;
using P = CUIShipDeckSelect;

class ShipScreensTest : public CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        if (const char* dir = std::getenv("BRIVEL_U13_SHOTS")) {
            setenv("BRIVEL_SCREENSHOT_DIR", dir, 1);
            mShotsRedirected = true;
        }
    }
    void TearDown() override {
        if (mShotsRedirected) unsetenv("BRIVEL_SCREENSHOT_DIR");
        CardScreensTest::TearDown();
    }

    template <class Scene>
    static auto* Hosted() {
        for (CSceneBase* scene : Scenes()->GetStack()) {
            if (auto* host = dynamic_cast<Scene*>(scene)) return host->GetController();
        }
        return static_cast<typename Scene::Controller*>(nullptr);
    }
    static CMenuShipDeckSelect* Select() { return Hosted<CConstractDeckSelectScene>(); }
    static CUIShipDeckSelect* Panel() { return Select() ? Select()->GetPanel() : nullptr; }
    static CConstractRoot* Editor() { return Hosted<CConstractNeoScene>(); }

    // The ship menu's way into construction: the editor with the deck selection on top.
    CUIShipDeckSelect* EnterConstruction() {
        Scenes()->_State("menuship", nullptr, true);
        Scenes()->_State("constract", nullptr, true);
        Scenes()->_State(CConstractRoot::kDeckSelectScene, nullptr, true);
        if (!WaitFor([&] { return Editor() && Editor()->GetPhase() == CConstractRoot::kPhaseBuilt; }))
            return nullptr;
        // The editor uncovers the screen once built.
        if (!WaitForScene(CConstractRoot::kDeckSelectScene)) return nullptr;
        mHarness->StepFrames(20);
        return Panel();
    }
    static std::string Text(const eng::ui::Widget* widget) {
        auto* label = dynamic_cast<const eng::ui::LabelBMFont*>(widget);
        return label ? label->getStringValue() : "(no label)";
    }
    // The state a page change must leave: boxes, arrows, number, picture on the current page only.
    static void ExpectShown(int deck) {
        SCOPED_TRACE(deck);
        CUIShipDeckSelect* panel = Panel();
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetCurrentDeck(), deck);
        for (int page = 0; page < P::kDeckNum; ++page) {
            EXPECT_EQ(panel->GetCheckBox(page)->getSelectedState(), page == deck) << page;
            EXPECT_EQ(panel->GetCheckBox(page)->isTouchEnabled(), page != deck) << page;
            EXPECT_EQ(panel->GetPage(page).mShip != nullptr, page == deck) << page;
        }
        EXPECT_EQ(panel->GetButton(P::kButtonLeft)->isEnabled(), deck > 0);
        EXPECT_EQ(panel->GetButton(P::kButtonRight)->isEnabled(), deck < P::kDeckNum - 1);
        EXPECT_EQ(Text(panel->GetDeckLabel()), std::to_string(deck + 1));
    }
    int ServerShipDeck() {
        int deck = -1;
        mServer->WithState([&](devserver::GameState& state) {
            deck = state.FindByUserId(testing_support::kSeedUserId)->GetInt("sh");
        });
        return deck;
    }
    int Sent(int action) const {
        int n = 0;
        for (int sent : SentActions()) n += sent == action ? 1 : 0;
        return n;
    }
    CAppModalUI2* TopDialog() const {
        const auto& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    void Shoot(const std::string& name) { EXPECT_FALSE(Shot(name).empty()) << name; }

    bool mShotsRedirected = false;
};

TEST_F(ShipScreensTest, TheDeckSelectionPagesThroughTheDecksOKOpensTheChosenDeckAndCloseAlwaysSends) {
    CGameTool::MenuData::UseShipDeck(0);
    User().mStatus.mShipDeckNo = 0;
    CUIShipDeckSelect* panel = EnterConstruction();
    ASSERT_NE(panel, nullptr);
    ExpectShown(0);
    // The main ship: its mark on its own page only, and no making it main again.
    EXPECT_EQ(panel->GetMainDeck(), 0);
    for (int page = 0; page < P::kDeckNum; ++page)
        EXPECT_EQ(panel->GetPage(page).mMainLabel->isEnabled(), page == 0) << page;
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isTouchEnabled());
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isBright());
    int32_t hp = 0, hard = 0, element = 0;
    User().mShip.Culc(0, &hp, &hard, &element);
    EXPECT_EQ(Text(panel->GetPage(0).mParam), "HP:" + std::to_string(hp) + "\n硬さ:" + std::to_string(hard));
    Shoot("u13-deckselect-main.png");

    // The right arrow, a flick (the page turns as the move starts), a page box.
    Tap(panel->GetButton(P::kButtonRight));
    mHarness->StepFrames(30);
    ExpectShown(1);
    EXPECT_TRUE(panel->GetButton(P::kButtonMain)->isTouchEnabled());
    const eng::Point centre = CardScreensTest::Centre(panel->GetPage(1).mShipLayout);
    mHarness->Drag(centre, centre + eng::Point(-200.0f, 0.0f), 6);
    ExpectShown(2);
    mHarness->StepFrames(30);
    EXPECT_EQ(panel->GetIndexView()->GetCurrentIndex(), 2);
    Tap(panel->GetCheckBox(9));
    mHarness->StepFrames(30);
    ExpectShown(9);
    Tap(panel->GetCheckBox(1));
    mHarness->StepFrames(30);
    ExpectShown(1);
    Shoot("u13-deckselect-other.png");
    Tap(panel->GetButton(P::kButtonLeft));
    mHarness->StepFrames(30);
    ExpectShown(0);
    Tap(panel->GetCheckBox(2));
    mHarness->StepFrames(30);
    ExpectShown(2);
    // Paging changes nothing of the player's: only OK chooses.
    EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 0);
    EXPECT_EQ(User().mStatus.mShipDeckNo, 0);

    Tap(panel->GetButton(P::kButtonOK));
    ASSERT_TRUE(WaitForScene("constract"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{card_screens::kHome, "menuship", "constract"}));
    EXPECT_EQ(User().mShip.mEditDeckNo, 2);
    EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 2);
    EXPECT_EQ(Editor()->GetDeckNo(), 2);
    EXPECT_TRUE(SentActions().empty());

    // Leaving the editor without saving comes back here on the same deck.
    mHarness->StepFrames(30);
    ASSERT_TRUE(TapName("button_end"));
    mHarness->StepFrames(30);
    CAppModalUI2* finish = Editor()->GetLeftTab()->GetFinishDialog();
    ASSERT_NE(finish, nullptr);
    Tap(finish->GetButtonInstance(CAppModalUI2::kButton2));
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    mHarness->StepFrames(20);
    ExpectShown(2);
    EXPECT_TRUE(SentActions().empty());
    // Close sends the main ship even unchanged.
    Tap(Panel()->GetButton(P::kButtonClose));
    ASSERT_TRUE(WaitForScene("menuship"));
    EXPECT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kUserSetShip}));
    EXPECT_EQ(LastRequestMember("pa"), "0");
}

TEST_F(ShipScreensTest, MakingADeckMainIsLocalUntilCloseWhichSendsItEvenAfterAGiveUp) {
    CGameTool::MenuData::UseShipDeck(2);
    User().mStatus.mShipDeckNo = 0;
    CUIShipDeckSelect* panel = EnterConstruction();
    ASSERT_NE(panel, nullptr);
    ExpectShown(2);
    Tap(panel->GetButton(P::kButtonMain));
    mHarness->StepFrame();
    EXPECT_EQ(User().mStatus.mShipDeckNo, 2);
    EXPECT_EQ(panel->GetMainDeck(), 2);
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isTouchEnabled());
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isBright());
    for (int page = 0; page < P::kDeckNum; ++page)
        EXPECT_EQ(panel->GetPage(page).mMainLabel->isEnabled(), page == 2) << page;
    EXPECT_TRUE(SentActions().empty());

    // Two failures, then giving up: back here with the local main ship kept.
    mServer->InjectFault(CNetworkManager::kUserSetShip, devserver::Fault::ServerError(1001));
    Tap(panel->GetButton(P::kButtonClose));
    ASSERT_TRUE(WaitFor([&] { return Sent(CNetworkManager::kUserSetShip) == 1 && TopDialog() != nullptr; }));
    mHarness->StepFrames(30);
    Tap(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));  // retry
    ASSERT_TRUE(WaitFor([&] { return Sent(CNetworkManager::kUserSetShip) == 2; }));
    mHarness->StepFrames(30);
    CAppModalUI2* error = TopDialog();
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(error->IsButtonActive(CAppModalUI2::kButton2)) << "give-up from the second failure on";
    Tap(error->GetButtonInstance(CAppModalUI2::kButton2));
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    EXPECT_EQ(Select()->GetPanel(), panel);
    ExpectShown(2);
    EXPECT_EQ(User().mStatus.mShipDeckNo, 2);
    EXPECT_EQ(ServerShipDeck(), 0);

    // Close again: sent, and one covered step lands on the ship menu (the editor left, not reloaded).
    mServer->ClearFaults();
    mServer->ClearRequestLog();
    Tap(panel->GetButton(P::kButtonClose));
    ASSERT_TRUE(WaitForScene("menuship"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{card_screens::kHome, "menuship"}));
    ASSERT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kUserSetShip}));
    EXPECT_EQ(LastRequestMember("ke"), "ship");
    EXPECT_EQ(LastRequestMember("pa"), "2");
    EXPECT_EQ(ServerShipDeck(), 2);
    EXPECT_EQ(User().mStatus.mShipDeckNo, 2);
    EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 2);
}

}  // namespace
