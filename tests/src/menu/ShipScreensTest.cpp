// The ship screens on the real scene stack against the in-process dev server (gles2): the ship deck
// selection over the construction editor (paging, OK into the editor and back, the main ship and its
// save with errors given up on); the ship menu top with the menu frame (construction and its first-time
// tutorial, the ship-base shop's NEW mark, purchase, shortage and conditions) and the locked notices; the
// part orders (the order list, receiving, finishing now for gems, the part detail of a long tap).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CGameTool.h"
#include "app/CTutorial.h"
#include "app/UIIndexView.h"
#include "constract/CConstractLeftTab.h"
#include "constract/CConstractRoot.h"
#include "data/CSaveData.h"
#include "data/tMapListData.h"
#include "data/tMenuTemp.h"
#include "data/tPartsParam.h"
#include "data/tUserItem.h"
#include "data/tUserShip.h"
#include "data/tUserStatus.h"
#include "effect/CPart.h"
#include "engine/base/Clock.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "menu/ship/CMenuShip.h"
#include "menu/ship/CMenuShipCondition.h"
#include "menu/ship/CMenuShipDeckSelect.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"
#include "menu/ship/CMenuShipPartsReceiveList.h"
#include "menu/ship/CMenuShipPartsShortOfTime.h"
#include "menu/ship/CMenuShipPartsShortOfTimeComplete.h"
#include "menu/ship/CMenuShipPowerUpBuy.h"
#include "menu/ship/CMenuShipPowerUpCondition.h"
#include "menu/ship/CMenuShipPowerUpNewOpen.h"
#include "menu/shop/CMenuShopBaseList.h"
#include "network/CNetworkManager.h"
#include "scene/CConstractNeoScene.h"
#include "scene/CMenuShipScene.h"
#include "scene/CMenuShopScene.h"
#include "support/TestSupport.h"
#include "ui/common/CUIGlobalMenu.h"
#include "ui/common/CUIScrollButtonList.h"
#include "ui/common/CUIUseGemConfirmDialog.h"
#include "ui/ship/CUIShipDeckSelect.h"
#include "ui/ship/CUIShipPartsDetail.h"
#include "ui/ship/CUIShipTop.h"

namespace {

using card_screens::CardScreensTest;
using P = CUIShipDeckSelect;

// Base fixture for the editor and deck selection tests. Most helpers are static and look their
// screen up on the scene stack at the moment of the call, so they stay right after a scene is
// popped and built again. A pointer a test stores itself holds only while that scene stays on the
// stack.
class ShipScreensTest : public CardScreensTest {
protected:
    void SetUp() override {
        CardScreensTest::SetUp();
        // The last argument of setenv overwrites a directory that is already set, so this
        // fixture's choice wins while a test runs. Without the variable the screenshot directory
        // is left as it was.
        if (const char* dir = std::getenv("BRIVEL_U13_SHOTS")) {
            setenv("BRIVEL_SCREENSHOT_DIR", dir, 1);
            mShotsRedirected = true;
        }
    }
    void TearDown() override {
        // Unset only what SetUp set. The environment belongs to the whole process, so a redirect
        // left behind would carry over into the tests that run after this one.
        if (mShotsRedirected) unsetenv("BRIVEL_SCREENSHOT_DIR");
        CardScreensTest::TearDown();
    }

    // Finds the controller behind a scene type by walking the stack from the bottom and taking the
    // first scene that casts to it. The result is null when no such scene is on the stack, so
    // callers that poll must test it before use.
    template <class Scene>
    static auto* Hosted() {
        for (CSceneBase* scene : Scenes()->GetStack()) {
            if (auto* host = dynamic_cast<Scene*>(scene)) return host->GetController();
        }
        // The cast gives this return the same pointer type as the one in the loop. A bare nullptr
        // would not compile, because auto* has to deduce one type from both returns.
        return static_cast<typename Scene::Controller*>(nullptr);
    }
    static CMenuShipDeckSelect* Select() { return Hosted<CConstractDeckSelectScene>(); }
    // Null while the deck selection is not on the stack, which lets EnterConstruction hand a
    // failed entry on to the test's ASSERT_NE.
    static CUIShipDeckSelect* Panel() { return Select() ? Select()->GetPanel() : nullptr; }
    static CConstractRoot* Editor() { return Hosted<CConstractNeoScene>(); }

    // The ship menu's way into construction: the editor with the deck selection on top.
    CUIShipDeckSelect* EnterConstruction() {
        // The three scenes are pushed in the order the player would stack them. The deck selection
        // must go on last, since Close is expected to land on the ship menu beneath the editor.
        Scenes()->_State("menuship", nullptr, true);
        Scenes()->_State("constract", nullptr, true);
        Scenes()->_State(CConstractRoot::kDeckSelectScene, nullptr, true);
        // Editor() is tested first because the wait may poll before the scene exists. A null
        // return here means that the editor never reached its built phase.
        if (!WaitFor([&] { return Editor() && Editor()->GetPhase() == CConstractRoot::kPhaseBuilt; }))
            return nullptr;
        // The editor uncovers the screen once built.
        if (!WaitForScene(CConstractRoot::kDeckSelectScene)) return nullptr;
        mHarness->StepFrames(20);
        return Panel();
    }
    // dynamic_cast on a null pointer gives null, so a missing widget and a widget of another type
    // both yield "(no label)". A comparison then fails with readable text instead of crashing, and
    // an empty label stays distinct as "".
    static std::string Text(const eng::ui::Widget* widget) {
        auto* label = dynamic_cast<const eng::ui::LabelBMFont*>(widget);
        return label ? label->getStringValue() : "(no label)";
    }
    // The state a page change must leave: boxes, arrows, number, picture on the current page only.
    static void ExpectShown(int deck) {
        // Adds the deck number to the failure messages below. The helper runs several times per
        // test, and its own line numbers would not tell which call failed.
        SCOPED_TRACE(deck);
        CUIShipDeckSelect* panel = Panel();
        // A fatal assertion leaves only this helper, not the test that called it. It also needs a
        // function returning void, which is why the helper reports by expectations and returns
        // nothing.
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->GetCurrentDeck(), deck);
        for (int page = 0; page < P::kDeckNum; ++page) {
            // The current page's box is the selected one and the only one that cannot be touched,
            // so selection and touch are exact opposites across the row.
            EXPECT_EQ(panel->GetCheckBox(page)->getSelectedState(), page == deck) << page;
            EXPECT_EQ(panel->GetCheckBox(page)->isTouchEnabled(), page != deck) << page;
            EXPECT_EQ(panel->GetPage(page).mShip != nullptr, page == deck) << page;
        }
        // The arrows stop at the ends and do not wrap. On deck 0 the left one is off, and on deck
        // kDeckNum - 1 the right one is off.
        EXPECT_EQ(panel->GetButton(P::kButtonLeft)->isEnabled(), deck > 0);
        EXPECT_EQ(panel->GetButton(P::kButtonRight)->isEnabled(), deck < P::kDeckNum - 1);
        // Decks count from 0 in the code and from 1 on the label, so deck 2 must read "3".
        EXPECT_EQ(Text(panel->GetDeckLabel()), std::to_string(deck + 1));
    }
    // Reads the deck from the server's own state, so a test can tell a change kept only in the
    // client from one the server has accepted. The initial -1 matches no deck number.
    int ServerShipDeck() {
        int deck = -1;
        mServer->WithState([&](devserver::GameState& state) {
            deck = state.FindByUserId(testing_support::kSeedUserId)->GetInt("sh");
        });
        return deck;
    }
    // Counts the requests of one kind since the log was last cleared. Repeats count too, so a
    // retry is seen as the number going from 1 to 2.
    int Sent(int action) const {
        int n = 0;
        for (int sent : SentActions()) n += sent == action ? 1 : 0;
        return n;
    }
    // back() on an empty vector is undefined, so the empty case returns null. That also makes the
    // call fit for polling inside WaitFor.
    CAppModalUI2* TopDialog() const {
        const auto& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    // The newest dialog of layout `type` (the top one may be a hidden dialog of the screen below).
    static CAppModalUI2* DialogOf(CAppModalUI2::eModalWindowUIType type) {
        const auto& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        for (auto it = dialogs.rbegin(); it != dialogs.rend(); ++it) {
            if ((*it)->GetLayoutType() == type) return *it;
        }
        return nullptr;
    }
    // A screenshot that yields no path marks the test as failed but lets it go on, so the
    // behaviour checks after it still run.
    void Shoot(const std::string& name) { EXPECT_FALSE(Shot(name).empty()) << name; }

    bool mShotsRedirected = false;
};

// Walks one visit from entry to Close and checks three separate values on the way: the page shown,
// the deck chosen for editing and the main ship. Paging may move only the first, OK the second,
// and Close sends the third.
TEST_F(ShipScreensTest, TheDeckSelectionPagesThroughTheDecksOKOpensTheChosenDeckAndCloseAlwaysSends) {
    // Both values are set before the scenes are pushed, because the selection takes its first page
    // and its main mark from them when it opens.
    CGameTool::MenuData::UseShipDeck(0);
    User().mStatus.mShipDeckNo = 0;
    CUIShipDeckSelect* panel = EnterConstruction();
    ASSERT_NE(panel, nullptr);
    ExpectShown(0);
    // The main ship: its mark on its own page only, and no making it main again.
    EXPECT_EQ(panel->GetMainDeck(), 0);
    for (int page = 0; page < P::kDeckNum; ++page)
        EXPECT_EQ(panel->GetPage(page).mMainLabel->isEnabled(), page == 0) << page;
    // Touch and brightness are separate widget states, so both are checked: the button must look
    // disabled as well as refuse the tap.
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isTouchEnabled());
    EXPECT_FALSE(panel->GetButton(P::kButtonMain)->isBright());
    int32_t hp = 0, hard = 0, element = 0;
    // The expected text is computed from the same ship data as the page, not written as literals,
    // so a change to the seeded ship does not break the test.
    User().mShip.Culc(0, &hp, &hard, &element);
    EXPECT_EQ(Text(panel->GetPage(0).mParam), "HP:" + std::to_string(hp) + "\n硬さ:" + std::to_string(hard));
    Shoot("u13-deckselect-main.png");

    // The right arrow, a flick (the page turns as the move starts), a page box.
    Tap(panel->GetButton(P::kButtonRight));
    mHarness->StepFrames(30);
    ExpectShown(1);
    EXPECT_TRUE(panel->GetButton(P::kButtonMain)->isTouchEnabled());
    // The drag has to start on the page now in view, so its centre is taken from page 1 after the
    // arrow's move has ended.
    const eng::Point centre = CardScreensTest::Centre(panel->GetPage(1).mShipLayout);
    mHarness->Drag(centre, centre + eng::Point(-200.0f, 0.0f), 6);
    // Checked with no extra frames on purpose. The boxes, number and picture must already be on
    // page 2 when the drag returns, while the index view's own position is read only after the
    // move has had 30 frames to settle.
    ExpectShown(2);
    mHarness->StepFrames(30);
    EXPECT_EQ(panel->GetIndexView()->GetCurrentIndex(), 2);
    // A jump from page 2 to page 9 passes over the pages between. ExpectShown then proves that
    // none of them keeps its picture or its selected box.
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
    // OK has to carry the chosen deck to three places that must agree: the ship data, the menu's
    // remembered deck and the editor itself.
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
    // The second button of the finish dialog leaves without saving, which the empty request list
    // further down confirms.
    Tap(finish->GetButtonInstance(CAppModalUI2::kButton2));
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    mHarness->StepFrames(20);
    ExpectShown(2);
    EXPECT_TRUE(SentActions().empty());
    // Close sends the main ship even unchanged.
    Tap(Panel()->GetButton(P::kButtonClose));
    ASSERT_TRUE(WaitForScene("menuship"));
    // The whole list is compared, so this also proves that paging, OK and leaving the editor sent
    // nothing earlier in the test.
    EXPECT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kUserSetShip}));
    // The value is "0", the main ship, although deck 2 was the one opened and left in the editor.
    // The two numbers differ here so that sending the wrong one would show.
    EXPECT_EQ(LastRequestMember("pa"), "0");
}

// Follows the main ship on both sides. Making a deck main changes the local status at once, and
// the server learns of it only from a Close that succeeds, so the two may differ for as long as
// the request keeps failing.
TEST_F(ShipScreensTest, MakingADeckMainIsLocalUntilCloseWhichSendsItEvenAfterAGiveUp) {
    // The remembered deck and the main ship start out different, which shows that the selection
    // opens on the remembered deck 2 and not on the main deck 0.
    CGameTool::MenuData::UseShipDeck(2);
    User().mStatus.mShipDeckNo = 0;
    CUIShipDeckSelect* panel = EnterConstruction();
    ASSERT_NE(panel, nullptr);
    ExpectShown(2);
    Tap(panel->GetButton(P::kButtonMain));
    // A single frame is enough because the change is local and waits for no reply.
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
    // Both conditions are needed: the request is logged before its reply has been handled, and the
    // tap that follows needs the error dialog to exist.
    ASSERT_TRUE(WaitFor([&] { return Sent(CNetworkManager::kUserSetShip) == 1 && TopDialog() != nullptr; }));
    mHarness->StepFrames(30);
    Tap(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));  // retry
    // The log is not cleared between the tries, so the retry shows as a count of 2.
    ASSERT_TRUE(WaitFor([&] { return Sent(CNetworkManager::kUserSetShip) == 2; }));
    mHarness->StepFrames(30);
    // The dialog is fetched anew after the retry, since the pointer to the first error's dialog
    // may no longer be valid.
    CAppModalUI2* error = TopDialog();
    ASSERT_NE(error, nullptr);
    ASSERT_TRUE(error->IsButtonActive(CAppModalUI2::kButton2)) << "give-up from the second failure on";
    Tap(error->GetButtonInstance(CAppModalUI2::kButton2));
    ASSERT_TRUE(WaitForScene(CConstractRoot::kDeckSelectScene));
    // The same pointer as before shows that giving up returns to the screen that was left, not to
    // a newly built one.
    EXPECT_EQ(Select()->GetPanel(), panel);
    ExpectShown(2);
    // After the give-up the client holds deck 2 and the server still deck 0. The next Close has to
    // send again to bring them together.
    EXPECT_EQ(User().mStatus.mShipDeckNo, 2);
    EXPECT_EQ(ServerShipDeck(), 0);

    // Close again: sent, and one covered step lands on the ship menu (the editor left, not reloaded).
    mServer->ClearFaults();
    // Empties the log of the two failed tries, so the exact comparison below sees only the new
    // request.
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

// The ship menu top under the real menu frame (its tab badges).
class ShipTopTest : public ShipScreensTest {
protected:
    // Brings the game to the home menu before a test starts, so the ship menu is opened on top of
    // the real menu frame and not on a bare stack.
    void SetUp() override {
        ShipScreensTest::SetUp();
        // A fatal assertion in the base SetUp only returns from that function. Without this check
        // the code below would go on with a harness that is not ready.
        if (HasFatalFailure()) return;
        CGameTool::Scene::SceneChangeToHome(false);
        // Home may open with a notice scene over it, so either name ends the wait. The notice is
        // then popped, and the test goes on from home in both cases.
        ASSERT_TRUE(WaitFor([&] {
            const std::string top = mHarness->App().CurrentScene();
            return top == "menuhome" || top == "menuetcnoticescene";
        }));
        if (mHarness->App().CurrentScene() == "menuetcnoticescene") Scenes()->_PopStable(nullptr);
        ASSERT_TRUE(WaitForScene("menuhome"));
        // Drops the requests made on the way home, so that SentActions in a test holds only what
        // the test itself caused.
        mServer->ClearRequestLog();
    }
    // Gold on both sides, and the quests the player has cleared.
    void Give(int gold, std::vector<std::string> cleared) {
        // The client decides from its own gold whether to send a purchase, and the server keeps
        // its own sum. Both are set alike, or a test would pass or fail on the mismatch.
        User().mStatus.mMoney = gold;
        mServer->WithState([&](devserver::GameState& state) {
            state.FindByUserId(testing_support::kSeedUserId)->SetInt("mo", gold);
        });
        // The cleared quests replace the former list instead of adding to it, so an empty list
        // means that nothing is cleared.
        tMapListData::Instance()->mQuestClearList = std::move(cleared);
    }
    CUIShipTop* EnterTop() {
        Scenes()->_State("menuship", nullptr, true);
        if (!WaitForScene("menuship")) return nullptr;
        CMenuShip* top = Hosted<CMenuShipScene>();
        return top ? top->GetPanel() : nullptr;
    }
    // Tells a missing dialog or label, "(no label)", from a label that is present but blank, "".
    // The notices with an intentionally empty line depend on that difference.
    static std::string Label(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
        auto* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
        return label ? label->getStringValue() : "(no label)";
    }
};

TEST_F(ShipTopTest, ConstructionOpensTheDeckSelectionOverTheEditorWithTutorialFiveTheFirstTimeOnly) {
    tSaveData& save = CSaveData::mpInstance->Data();
    // Guards the starting state: if the flag were already set, the tutorial would not open and the
    // later waits would fail with no hint why.
    ASSERT_FALSE(save.IsTutorialFlag(CMenuShip::kConstractTutorial));
    CUIShipTop* top = EnterTop();
    ASSERT_NE(top, nullptr);
    Shoot("u13-shiptop.png");
    Tap(top->GetButton(0));
    ASSERT_TRUE(WaitFor([&] { return mHarness->App().CurrentScene() == "Tutorial"; }));
    // The editor uncovers the screen once it has loaded.
    ASSERT_TRUE(WaitForScene("Tutorial"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menubg", "menu", "menuhome", "menuship", "constract",
                                                 "constract_deckselect", "Tutorial"}));
    EXPECT_TRUE(save.IsTutorialFlag(CMenuShip::kConstractTutorial));
    // The tutorial ends; closing the deck selection (it sends the main ship) is the way back.
    mHarness->StepFrames(90);
    // The tutorial is looked up by its layout type, since the deck selection and editor below may
    // have dialogs of their own in the list.
    CAppModalUI2* tutorial = DialogOf(static_cast<CAppModalUI2::eModalWindowUIType>(CTutorial::kDialogType));
    ASSERT_NE(tutorial, nullptr);
    Tap(tutorial->GetButtonInstance(CAppModalUI2::kButtonClose));
    ASSERT_TRUE(WaitForScene("constract_deckselect"));
    mHarness->StepFrames(20);
    Tap(Panel()->GetButton(P::kButtonClose));
    ASSERT_TRUE(WaitForScene("menuship"));
    mHarness->StepFrames(5);
    // The panel from the first entry is still used here, because the ship menu stayed on the stack
    // beneath the editor the whole time.
    Tap(top->GetButton(0));
    ASSERT_TRUE(WaitForScene("constract_deckselect"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menubg", "menu", "menuhome", "menuship", "constract",
                                                 "constract_deckselect"}));
    // Just one request in total, from the first Close. The second visit is still open and has sent
    // nothing.
    EXPECT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kUserSetShip}));
}

TEST_F(ShipTopTest, TheBaseShopBuysTheNextBaseWithGoldEqualToItsPriceAndItsNewMarkGoesOnceOpened) {
    // The gold equals the price exactly, the lowest amount that must pass. The cleared quest is
    // what unlocks the next base.
    Give(5000, {"qu00002"});
    CUIShipTop* top = EnterTop();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->GetNewMark(), nullptr);
    EXPECT_TRUE(top->GetNewMark()->isEnabled()) << "an unlocked extension not looked at yet";
    Tap(top->GetButton(1));
    ASSERT_TRUE(WaitForScene("menushippowerupbuy"));
    CMenuShipPowerUpBuy* buy = Hosted<CMenuShipPowerUpBuyScene>();
    ASSERT_NE(buy, nullptr);
    EXPECT_TRUE(buy->IsAffordable());
    EXPECT_EQ(Label(buy->GetDialog(), CAppModalUI2::kLabel1), "必要な費用\n5000 ゴールド");
    mHarness->StepFrames(20);
    Shoot("u13-buy.png");
    Tap(buy->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] { return buy->GetResultDialog() != nullptr; }));
    // Waits until the purchase scene is current again after the request, so that the checks below
    // read the state after the reply.
    ASSERT_TRUE(WaitForScene("menushippowerupbuy"));
    EXPECT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kShipBuyBase}));
    EXPECT_EQ(LastRequestMember("ba"), "bd0002");
    EXPECT_EQ(User().mStatus.mShipBaseId, "bd0002");
    // 5000 gold less the price of 5000 leaves 0.
    EXPECT_EQ(User().mStatus.mMoney, 0);
    // The purchase dialog is gone once the result is shown, so a second tap cannot buy again.
    EXPECT_EQ(buy->GetDialog(), nullptr);
    EXPECT_EQ(Label(buy->GetResultDialog(), CAppModalUI2::kLabelTitle), "船の増築完了");
    EXPECT_EQ(Label(buy->GetResultDialog(), CAppModalUI2::kLabel1), "置けるパーツの数\n4 → 6");
    mHarness->StepFrames(20);
    Shoot("u13-buy-success.png");
    Tap(buy->GetResultDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menuship"));
    // Looked at: the mark is gone (the next base, bd0003, is still locked).
    EXPECT_FALSE(top->GetNewMark()->isEnabled());
}

TEST_F(ShipTopTest, ThePurchaseWithTooLittleGoldShowsOnlyTheShortage) {
    // The price is 5000, so 4999 is the highest amount that must be refused. The negative amount
    // checks that a sum below zero is treated as too little as well.
    for (int gold : {4999, -1}) {
        SCOPED_TRACE(gold);
        Give(gold, {"qu00002"});
        CUIShipTop* top = EnterTop();
        ASSERT_NE(top, nullptr);
        Tap(top->GetButton(1));
        ASSERT_TRUE(WaitForScene("menushippowerupbuy"));
        CMenuShipPowerUpBuy* buy = Hosted<CMenuShipPowerUpBuyScene>();
        EXPECT_FALSE(buy->IsAffordable());
        mHarness->StepFrames(20);
        Tap(buy->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        mHarness->StepFrames(20);
        ASSERT_NE(buy->GetResultDialog(), nullptr);
        EXPECT_EQ(Label(buy->GetResultDialog(), CAppModalUI2::kLabel1), "ゴールド\nが足りません。");
        // Only the 4999 round takes the picture, since both rounds would use the same file name.
        if (gold > 0) Shoot("u13-buy-shortage.png");
        Tap(buy->GetResultDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        mHarness->StepFrames(20);
        EXPECT_EQ(buy->GetResultDialog(), nullptr);
        ASSERT_NE(buy->GetDialog(), nullptr) << "the purchase stays open";
        EXPECT_TRUE(SentActions().empty());
        // The second button declines the purchase. Popping the ship menu afterwards puts the stack
        // back at home, where the next round's EnterTop expects to begin.
        Tap(buy->GetDialog()->GetButtonInstance(CAppModalUI2::kButton2));
        ASSERT_TRUE(WaitForScene("menuship"));
        Scenes()->_PopStable(nullptr);
        ASSERT_TRUE(WaitForScene("menuhome"));
    }
}

TEST_F(ShipTopTest, APurchaseWithoutACurrentShipBaseRecordClosesItself) {
    Give(100000, {"qu00002"});
    ASSERT_NE(EnterTop(), nullptr);
    // Changed only after the ship menu has opened with a valid base, so the missing record is met
    // by the purchase scene alone.
    User().mStatus.mShipBaseId = "bd9999";
    Scenes()->_State("menushippowerupbuy", nullptr, true);
    ASSERT_TRUE(WaitForScene("menuship"));
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(ShipTopTest, TheLockedNoticesNameTheQuestOrTheLargestBase) {
    // The next base's quest not cleared.
    Give(100000, {});
    CUIShipTop* top = EnterTop();
    ASSERT_NE(top, nullptr);
    EXPECT_FALSE(top->GetNewMark()->isEnabled());
    Tap(top->GetButton(1));
    ASSERT_TRUE(WaitForScene("menushippowerupcondition"));
    CMenuShipPowerUpCondition* locked = Hosted<CMenuShipPowerUpConditionScene>();
    EXPECT_EQ(Label(locked->GetDialog(), CAppModalUI2::kLabelTitle), "船の増築");
    EXPECT_EQ(Label(locked->GetDialog(), CAppModalUI2::kLabel1), "[増築可能になる条件]");
    EXPECT_EQ(Label(locked->GetDialog(), CAppModalUI2::kLabel2), "ストーリークエスト\n入り江の怪物 クリア");
    mHarness->StepFrames(20);
    Shoot("u13-extension-locked.png");
    Tap(locked->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menuship"));

    // The largest base.
    User().mStatus.mShipBaseId = "bd0003";
    Tap(top->GetButton(1));
    ASSERT_TRUE(WaitForScene("menushippowerupcondition"));
    // The first notice was closed with its scene, so its controller is looked up again before it
    // is used.
    locked = Hosted<CMenuShipPowerUpConditionScene>();
    EXPECT_EQ(Label(locked->GetDialog(), CAppModalUI2::kLabel1), "");
    EXPECT_EQ(Label(locked->GetDialog(), CAppModalUI2::kLabel2), "最大の大きさです");
    mHarness->StepFrames(20);
    Shoot("u13-extension-largest.png");
    Tap(locked->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menuship"));

    // The locked ship menu: OK leads to its tutorial.
    Scenes()->_State("menushipcondition", nullptr, true);
    ASSERT_TRUE(WaitForScene("menushipcondition"));
    CMenuShipCondition* menuLocked = Hosted<CMenuShipConditionScene>();
    EXPECT_EQ(Label(menuLocked->GetDialog(), CAppModalUI2::kLabelTitle), "船メニュー");
    EXPECT_EQ(Label(menuLocked->GetDialog(), CAppModalUI2::kLabel1), "[使用可能になる条件]");
    EXPECT_EQ(Label(menuLocked->GetDialog(), CAppModalUI2::kLabel2), "ストーリークエスト\n灯台の海賊 クリア");
    mHarness->StepFrames(20);
    Shoot("u13-shipmenu-locked.png");
    Tap(menuLocked->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] { return mHarness->App().CurrentScene() == "Tutorial"; }));
    // One pop from the tutorial lands on the ship menu, which shows that the notice did not stay
    // on the stack beneath it.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menuship"));

    Scenes()->_State("menushippowerupnewopen", nullptr, true);
    ASSERT_TRUE(WaitForScene("menushippowerupnewopen"));
    mHarness->StepFrames(20);
    CMenuShipPowerUpNewOpen* opened = Hosted<CMenuShipPowerUpNewOpenScene>();
    EXPECT_EQ(Label(opened->GetDialog(), CAppModalUI2::kLabelTitle), "船の増築が解放");
    EXPECT_EQ(Label(opened->GetDialog(), CAppModalUI2::kLabel1), "船パーツがより多く載せられます");
    Tap(opened->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menuship"));
    EXPECT_TRUE(SentActions().empty());
}

// The part orders over the ship menu top, on a pinned clock that the server shares.
class ShipOrdersTest : public ShipTopTest {
protected:
    // A fixed time in seconds from which the orders' finish times are counted. Tests move the
    // clock by small steps from here, so the remaining times they expect are exact.
    static constexpr int64_t kNow = 1767000000;
    static constexpr int kShipTab = 4;
    using D = CUIShipPartsDetail;

    void SetUp() override {
        // The clock is pinned only after the way home is done. In TearDown the base goes first, so
        // that closing down still runs on the pinned time before the override is lifted.
        ShipTopTest::SetUp();
        eng::Clock::setTime(kNow);
    }
    void TearDown() override {
        ShipTopTest::TearDown();
        eng::Clock::clearOverride();
    }
    // The same orders on both sides: part id and seconds from now to its finish.
    void SetOrders(const std::vector<std::pair<std::string, int64_t>>& orders) {
        // Finish times are counted from kNow, not from the current clock: 600 seconds left is
        // stored as 1767000600, and -100 as 1766999900. Calling this after the clock was moved
        // does not shift them.
        User().mOrder.mOrderList.clear();
        for (const auto& [id, left] : orders)
            User().mOrder.mOrderList.push_back({id, static_cast<uint32_t>(kNow + left)});
        mServer->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(testing_support::kSeedUserId);
            player->orders.clear();
            for (const auto& [id, left] : orders)
                player->orders.push_back({id, static_cast<uint32_t>(kNow + left)});
        });
    }
    // Paid gems only, on both sides.
    void SetGems(int gems) {
        std::vector<tUserItemOne>& items = User().mItem.mItemList;
        // Both kinds of gem are removed before one entry is added, so no old or doubled entry can
        // add to the total the client sees.
        items.erase(std::remove_if(items.begin(), items.end(),
                                   [](const tUserItemOne& one) {
                                       return one.mItemId == tUserItem::kGemId ||
                                              one.mItemId == tUserItem::kBonusGemId;
                                   }),
                    items.end());
        items.push_back({tUserItem::kGemId, gems});
        mServer->WithState([&](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(testing_support::kSeedUserId);
            // AddItem changes a count by a difference, so the amount wanted less the amount held
            // is passed. Going from 1 gem to 5 adds 4, and the bonus gems are taken down to 0 by
            // adding their negative count.
            player->AddItem(tUserItem::kGemId, gems - player->ItemCount(tUserItem::kGemId));
            player->AddItem(tUserItem::kBonusGemId, -player->ItemCount(tUserItem::kBonusGemId));
        });
    }
    int ServerGems() {
        int gems = 0;
        mServer->WithState([&](devserver::GameState& state) {
            gems = state.FindByUserId(testing_support::kSeedUserId)->ItemCount(tUserItem::kGemId);
        });
        return gems;
    }
    // The global menu's ship tab, its quest cleared: the ship menu in place of home.
    bool EnterShipTab() {
        // Clears the menu's temporary state, so nothing kept from an earlier screen affects how
        // the tab opens.
        tMenuTemp::Instance()->Clear();
        // Keeps the gold as it is but leaves the ship menu's quest as the only one cleared, so
        // later code sees the other quests as not cleared.
        Give(User().mStatus.mMoney, {CGameTool::MenuData::kShipMenuQuestId});
        CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance;
        Tap(frame && frame->GetGlobalMenu() ? frame->GetGlobalMenu()->GetTabButton(kShipTab) : nullptr);
        return WaitForScene("menuship");
    }
    // The ship menu's own way to the order list.
    CMenuShipPartsReceiveList* EnterOrders() {
        // Takes the tab only when the ship menu is not current already, so a test may call this
        // from home or after entering the tab itself.
        if (mHarness->App().CurrentScene() != "menuship" && !EnterShipTab()) return nullptr;
        Hosted<CMenuShipScene>()->callbackMenu("receiveparts");
        if (!WaitForScene("menushippartsreceivelist")) return nullptr;
        mHarness->StepFrames(10);
        return Hosted<CMenuShipPartsReceiveListScene>();
    }
    // One line per row: a title or category row's caption; an order row's part id, name, time line and
    // its NEW mark.
    static std::vector<std::string> Rows() {
        std::vector<std::string> lines;
        CMenuShipPartsReceiveList* list = Hosted<CMenuShipPartsReceiveListScene>();
        if (!list || !list->GetScrollList()) return lines;
        for (eng::ui::Panel* row : list->GetScrollList()->GetRows()) {
            const std::vector<eng::ui::Widget*> children = row->getWidgetChildren();
            // A row without children has no caption to report and would make front() undefined.
            if (children.empty()) continue;
            const eng::ui::Widget* main = children.front();
            std::string line = main->getName();
            // The "text_1" child tells an order row from a title or category row. Without it the
            // line is the widget's name alone, such as "建造中"; with it the line reads like "pt0003
            // 小型砲台 あと 10分で完成".
            if (const eng::ui::Widget* name = main->getChildByName("text_1")) {
                const eng::ui::Widget* badge = main->getChildByName("image_new");
                line += " " + Text(name) + " " + Text(main->getChildByName("text_2")) +
                        (badge && badge->isVisible() ? " NEW" : "");
            }
            lines.push_back(line);
        }
        return lines;
    }
    // The order row of a part.
    static eng::ui::Widget* Row(const char* partsId) {
        // The list may not be on the stack or not built yet, and then there is no row to return.
        // The search by name works because an order's button is named by its part id.
        CMenuShipPartsReceiveList* list = Hosted<CMenuShipPartsReceiveListScene>();
        if (!list || !list->GetScrollList()) return nullptr;
        for (eng::ui::Panel* row : list->GetScrollList()->GetRows()) {
            if (eng::ui::Widget* button = row->getChildByName(partsId)) return button;
        }
        return nullptr;
    }
    static CMenuShipPartsReceiveConfirm* Detail() { return Hosted<CMenuShipPartsReceiveConfirmScene>(); }
    static std::string DetailText(int label) {
        return Detail() && Detail()->GetPanel() ? Text(Detail()->GetPanel()->GetLabel(label)) : "(no detail)";
    }
    // A row's detail, its dialog opened.
    CUIShipPartsDetail* OpenDetail(const char* partsId) {
        Tap(Row(partsId));
        if (!WaitForScene("menushippartsreceiveconfirm")) return nullptr;
        mHarness->StepFrames(20);
        return Detail() ? Detail()->GetPanel() : nullptr;
    }
};

TEST_F(ShipOrdersTest, TheOrderListShowsFinishedOrdersFirstThenBuildingOnesAndANewPartsMarkOnce) {
    SetOrders({});
    ASSERT_TRUE(EnterShipTab());
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menubg", "menu", "menuship"}));
    ASSERT_NE(EnterOrders(), nullptr);
    // With no orders neither category heading appears, only the title and one line of notice.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"船", "受け取れるパーツはありません"}));
    Tap(Hosted<CMenuShipPartsReceiveListScene>()->GetScrollList()->GetBackButton());
    ASSERT_TRUE(WaitForScene("menuship"));

    // Building, finishing exactly now, building, finished before.
    SetOrders({{"pt0003", 600}, {"pt0002", 0}, {"pt0004", 2700}, {"pt0001", -100}});
    CGameTool::MenuData::SetNewBuyShipParts("pt0003");
    Hosted<CMenuShipScene>()->callbackMenu("receiveparts");
    ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
    mHarness->StepFrames(10);
    // 600 seconds read as 10 minutes and 2700 as 45. Finished orders carry the mark by themselves,
    // while of the building ones only the part just bought has it.
    const std::vector<std::string> first = {"船",
                                            "完成",
                                            "pt0002 鉄の甲板 パーツが完成しています NEW",
                                            "pt0001 木の甲板 パーツが完成しています NEW",
                                            "建造中",
                                            "pt0003 小型砲台 あと 10分で完成 NEW",
                                            "pt0004 大型砲台 あと 45分で完成"};
    EXPECT_EQ(Rows(), first);
    Shoot("u13-orders.png");

    // Back again: the bought part's mark has shown once; the times are those of the new build.
    eng::Clock::setTime(kNow + 60);
    mHarness->App().PressBack();
    ASSERT_TRUE(WaitForScene("menuship"));
    Hosted<CMenuShipScene>()->callbackMenu("receiveparts");
    ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
    // Copies the first list and changes only the two building rows, so the finished ones must come
    // out as before, marks included. The pt0003 row loses its mark.
    std::vector<std::string> again = first;
    again[5] = "pt0003 小型砲台 あと 9分で完成";
    again[6] = "pt0004 大型砲台 あと 44分で完成";
    EXPECT_EQ(Rows(), again);
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(ShipOrdersTest, ReceivingAFinishedPartSendsItsIdAndTheRebuiltListLacksIt) {
    SetOrders({{"pt0003", 600}, {"pt0002", 0}});
    ASSERT_NE(EnterOrders(), nullptr);
    Shoot("u13-orders-both.png");
    CUIShipPartsDetail* detail = OpenDetail("pt0002");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(DetailText(D::kLabelTitle), "鉄の甲板");
    EXPECT_EQ(DetailText(D::kLabelHp), "200");
    EXPECT_EQ(DetailText(D::kLabelDef), "12");
    EXPECT_EQ(DetailText(D::kLabelSkill), "硬さが上がる");
    EXPECT_EQ(DetailText(D::kLabelSkillLine), "硬さが5アップする");
    EXPECT_EQ(DetailText(D::kLabelTime), "完成");
    EXPECT_EQ(DetailText(D::kLabelButton), "受け取り");
    EXPECT_TRUE(detail->GetButton(D::kButtonOrder)->isEnabled());
    Shoot("u13-part-detail.png");

    Tap(detail->GetButton(D::kButtonOrder));
    ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
    // The detail has left the stack together with the order, so the list is on top and not a
    // detail of a part that is no longer there.
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menubg", "menu", "menuship", "menushippartsreceivelist"}));
    ASSERT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kShipTake}));
    EXPECT_EQ(LastRequestMember("pa"), "pt0002");
    // With its last order received, the heading for finished parts disappears too.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"船", "建造中", "pt0003 小型砲台 あと 10分で完成"}));
    ASSERT_EQ(User().mOrder.mOrderList.size(), 1u);
    EXPECT_EQ(User().mOrder.mOrderList[0].mPartsId, "pt0003");
}

// The price of finishing now is that of the press: a detail opened at 2,700 s left (3 gems) and
// pressed a second later asks and sends 2.
TEST_F(ShipOrdersTest, FinishingNowAsksThePriceOfThePressAndSendsIt) {
    SetOrders({{"pt0004", 2700}});
    // One gem is less than the price on either side of the clock step, so the first try must end
    // in the shortage dialog.
    SetGems(1);
    ASSERT_NE(EnterOrders(), nullptr);
    CUIShipPartsDetail* detail = OpenDetail("pt0004");
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(Detail()->GetUseGem(), 3);
    EXPECT_EQ(DetailText(D::kLabelTime), "あと 45分");
    EXPECT_EQ(DetailText(D::kLabelButton), "すぐに完成");
    Shoot("u13-part-detail-building.png");
    // One second brings the time left to 2699 and the price from 3 down to 2. The detail still
    // holds its 3 from opening, so a price taken from there would show up in the dialog.
    eng::Clock::setTime(kNow + 1);
    Tap(detail->GetButton(D::kButtonOrder));
    ASSERT_TRUE(WaitForScene("menushippartsshortoftime"));
    mHarness->StepFrames(20);
    CUIUseGemConfirmDialog* confirm = Hosted<CMenuShipPartsShortOfTimeScene>()->GetGemDialog();
    ASSERT_NE(confirm, nullptr);
    EXPECT_EQ(confirm->GetGemPrice(), 2u);
    EXPECT_EQ(Label(confirm->GetDialog(), CAppModalUI2::kLabelTitle), "パーツを完成");
    EXPECT_NE(Label(confirm->GetDialog(), CAppModalUI2::kLabel1).find('2'), std::string::npos);
    Shoot("u13-gem-confirm.png");

    // One gem: the shortage dialog, nothing sent.
    Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene(CUIUseGemConfirmDialog::kShortageScene));
    EXPECT_TRUE(SentActions().empty());
    // Popping the shortage returns to the same confirmation, so the stored dialog pointer can
    // still be used after the gems are topped up.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menushippartsshortoftime"));

    SetGems(5);
    mHarness->StepFrames(20);
    Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] { return !SentActions().empty(); }));
    ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{"menubg", "menu", "menuship", "menushippartsreceivelist"}));
    ASSERT_EQ(SentActions(), (std::vector<int>{CNetworkManager::kShipFast}));
    EXPECT_EQ(LastRequestMember("pa"), "pt0004");
    EXPECT_EQ(LastRequestMember("nu"), "2");
    // 5 gems less the price of 2 leaves 3. Had the price from the opening been charged, 2 would be
    // left.
    EXPECT_EQ(ServerGems(), 3);
    // The clock stands only one second after the start, so the order is finished by the purchase
    // and not by its time running out.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"船", "完成", "pt0004 大型砲台 パーツが完成しています NEW"}));
}

TEST_F(ShipOrdersTest, TheCompletionNoticeGoesBackToTheOrderList) {
    SetOrders({{"pt0004", 2700}});
    ASSERT_NE(EnterOrders(), nullptr);
    ASSERT_NE(OpenDetail("pt0004"), nullptr);
    Scenes()->_State("menushippartsshortoftimecomplete", nullptr, true);
    ASSERT_TRUE(WaitForScene("menushippartsshortoftimecomplete"));
    mHarness->StepFrames(20);
    // The notice is taken from the top scene's first child and cast, not looked up through Hosted.
    // at(0) throws if the scene has no child, which fails the test instead of reading past the
    // end.
    auto* notice =
        dynamic_cast<CMenuShipPartsShortOfTimeComplete*>(Scenes()->GetStack().back()->getChildren().at(0));
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Label(notice->GetDialog(), CAppModalUI2::kLabel1), "パーツが完成しました");
    EXPECT_EQ(Label(notice->GetDialog(), CAppModalUI2::kLabelTitle), "");
    Shoot("u13-finish-now-complete.png");
    // Back must not close the notice. Only its button may, and that goes past the detail straight
    // to the list.
    mHarness->App().PressBack();
    mHarness->StepFrames(5);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menushippartsshortoftimecomplete") << "back does nothing";
    Tap(notice->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(ShipOrdersTest, ALongTapOnAShopPartsPictureShowsItsDetailWithOnlyTheClose) {
    SetOrders({});
    ASSERT_TRUE(EnterShipTab());
    Hosted<CMenuShipScene>()->callbackMenu("partshop");
    ASSERT_TRUE(WaitForScene("menushoppartslist"));
    mHarness->StepFrames(20);
    CMenuShopBaseList* shop = Hosted<CMenuShopShipPartsListScene>();
    ASSERT_NE(shop, nullptr);
    // The first part row on sale.
    eng::ui::Widget* icon = nullptr;
    std::string partsId;
    for (eng::ui::Panel* row : shop->GetScrollList()->GetRows()) {
        for (eng::ui::Widget* button : row->getWidgetChildren()) {
            eng::ui::Widget* picture = button->getChildByName("button_icon");
            // Only a button whose icon holds a part picture counts, which leaves out rows without
            // one. Once an icon is found, the check on it skips the rest, so both loops may run on
            // and the first match stands.
            if (icon || !picture || !picture->getChildByName(CPart::kWidgetName)) continue;
            icon = picture;
            partsId = button->getName();
        }
    }
    ASSERT_NE(icon, nullptr);
    // Held 0.2 seconds past the threshold, so that frame rounding cannot turn it into a plain tap,
    // which would do something else.
    LongTap(icon, CUIScrollButtonList::kLongTapSeconds + 0.2f);
    ASSERT_TRUE(WaitForScene("menushippartsreceiveconfirm"));
    mHarness->StepFrames(20);
    CUIShipPartsDetail* detail = Detail()->GetPanel();
    ASSERT_NE(detail, nullptr);
    // An order value of 0 marks a detail opened for viewing. That is why the order button and the
    // time label are disabled below, and only the close is left to use.
    EXPECT_EQ(Detail()->GetInitData()->mOrder, 0);
    EXPECT_EQ(Detail()->GetInitData()->mPartsId, partsId);
    EXPECT_EQ(DetailText(D::kLabelTitle), tPartsParam::Find(partsId.c_str())->Name());
    EXPECT_FALSE(detail->GetButton(D::kButtonOrder)->isEnabled());
    EXPECT_FALSE(detail->GetLabel(D::kLabelTime)->isEnabled());
    EXPECT_TRUE(detail->GetButton(D::kButtonClose)->isEnabled());
    Shoot("u13-part-detail-only.png");
    Tap(detail->GetButton(D::kButtonClose));
    ASSERT_TRUE(WaitForScene("menushoppartslist"));
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(ShipOrdersTest, ADetailWithoutItsOrderOrPartRecordLogsAndCloses) {
    SetOrders({{"pt0003", 600}, {"pt9999", 0}});
    // The capture has to start before the list is built, because the unknown part is logged while
    // its row is being made.
    testing_support::LogCapture log;
    ASSERT_NE(EnterOrders(), nullptr);
    // The heading for finished parts stays although its only order has no row. The order counts
    // for the group by its time, and the missing part record is met only afterwards.
    EXPECT_EQ(Rows(), (std::vector<std::string>{"船", "完成", "建造中", "pt0003 小型砲台 あと 10分で完成"}))
        << "an order of an unknown part has no row";
    EXPECT_TRUE(log.Contains("pt9999"));
    struct Case {
        const char* id;
        bool ordered;
    };
    // Two separate reasons to close: pt0004 is a known part opened as an order that the player
    // does not have, and pt9999 has no part record even when opened for viewing only.
    for (const Case& c : {Case{"pt0004", true}, Case{"pt9999", false}}) {
        SCOPED_TRACE(c.id);
        Scenes()->_State("menushippartsreceiveconfirm",
                         CMenuShipPartsReceiveConfirm::CInitData::create(c.id, c.ordered), true);
        // The detail was pushed on top of the list, so arriving back there without a tap shows
        // that it closed itself.
        ASSERT_TRUE(WaitForScene("menushippartsreceivelist"));
        EXPECT_TRUE(log.Contains(c.id));
    }
    EXPECT_TRUE(SentActions().empty());
}

}  // namespace
