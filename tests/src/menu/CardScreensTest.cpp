// The card screens through the real scene stack against the dev server, driven by taps, long taps and
// drags on the gles2 harness: the character top and its wipe to the deck editor, the deck editor's slot
// and grid swaps, pages and main deck, the deck save sent once on leaving (and not when nothing
// changed), the card detail from a long tap with its figures and lock star, the sort cycle with its
// value labels, the NEW badges, the grid's culling, blink and large serials, and the top's tutorial and
// power-up campaign. Screenshots of each state go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <cstring>

#include "CardScreensFixture.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/UIIndexView.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "effect/CCard.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "menu/card/CAppCharaCardSort.h"
#include "menu/card/CMenuCharacter.h"
#include "menu/card/CMenuCharactorDetail.h"
#include "menu/card/CMenuDeckEdit.h"
#include "scene/CMenuCharaScene.h"
#include "ui/card/CUICharaCardDetail.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaDeckEdit.h"
#include "ui/card/CUICharacterTop.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using N = CNetworkManager;
using L = CUICharaCardList;

// Compared whole with the file names Played() returns, so it has to match the path handed to the
// audio engine, extension included.
constexpr const char* kSelect = "Sound/se/SE_SELECT.mp3";
// Seed cards: serial 1 (cd0001, locked, deck 0 slot 0), 2 (cd0002, deck 0 slot 1), 4 (cd0004, deck 0
// slot 3), 14 (cd0008 at its rarity's maximum 60), 16 (cd0011, passive level 100), 18 (cd0013, an
// evolution item), 20 (cd0087, in no deck), 70000 (cd0012, locked, deck 2 slot 3).
constexpr int kLocked = 1;
constexpr int kSecond = 2;
constexpr int kInDeck = 4;
constexpr int kAtMax = 14;
constexpr int kPassiveMax = 16;
constexpr int kItem = 18;
constexpr int kFree = 20;
// Too large for 16 bits and beyond the save record's 1,024 seen marks, so it exercises both the
// grid's serial handling and the NEW badge's limit.
constexpr int kLarge = 70000;

// A widget that is not a bitmap-font label gives "(no label)", so a wrong widget shows up as a
// readable mismatch in the expectation. The const_cast is there for WidgetAs; the label is just
// read.
std::string Text(const eng::ui::Widget* widget) {
    if (auto* bm = eng::ui::WidgetAs<eng::ui::LabelBMFont>(const_cast<eng::ui::Widget*>(widget)))
        return bm->getStringValue();
    return "(no label)";
}

// The helpers look the scene up again on each call instead of keeping pointers, because tests
// leave the editor and open it again, which makes a new controller, panel and grid.
class DeckEditTest : public CardScreensTest {
protected:
    // Null when the editor is not on the stack. Panel() and Grid() pass that null on, but Slot()
    // and SlotCard() dereference Panel() unchecked, so those two need an open editor.
    CMenuDeckEdit* Deck() const {
        auto* scene = dynamic_cast<CMenuDeckEditScene*>(Scenes()->SearchScene("menucharadecklist"));
        return scene ? scene->GetController() : nullptr;
    }
    CUICharaDeckEdit* Panel() const { return Deck() ? Deck()->GetDeckEdit() : nullptr; }
    CUICharaCardList* Grid() const { return Deck() ? Deck()->GetCardList() : nullptr; }
    // The number counts within the shown page: after a page change the same slot number gives
    // another deck's button.
    eng::ui::Widget* Slot(int slot) const {
        return Panel()->GetPage(Panel()->GetShownPage()).mSlots[static_cast<size_t>(slot)].mButton;
    }
    // Null for an empty slot, so a test may dereference the result just where the seed or an
    // earlier step has filled the slot.
    const tUserCardOne* SlotCard(int slot) const {
        CCard* card = Panel()->GetCard(Panel()->GetShownPage(), slot);
        return card ? card->GetUserCard() : nullptr;
    }
    // The grid card's button, its row scrolled into view.
    eng::ui::Widget* GridCard(int serial) { return ScrollToGridCard(Grid(), serial); }
    // The card's slot in that deck, or -1 when it is not a member. A serial missing from the box
    // gives -99 instead, so a lost card cannot pass for one that merely left the deck.
    static int DeckPos(int serial, int deck) {
        const tUserCardOne* card = User().mCard.FindCardOne(serial);
        return card ? card->GetDeckNo(deck) : -99;
    }
    // The assertions return from this helper alone, so callers wrap it in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well.
    void OpenFromTop() {
        ASSERT_NE(Scenes()->_State("menuchara", nullptr, true), nullptr);
        ASSERT_TRUE(WaitForScene("menuchara"));
        ASSERT_TRUE(TapName("button_edit"));
        ASSERT_TRUE(WaitForScene("menucharadecklist"));
        ASSERT_NE(Deck(), nullptr);
        // Throws away the sounds of the way in, so a test's first Played() holds just what its own
        // taps caused.
        Played();
    }
    // Goes out through the back button, the path that saves changed decks.
    void Leave() {
        ASSERT_TRUE(TapName("button_back"));
        // The save runs in a scene of its own, so the editor's disappearance is not enough.
        // Waiting for the update scene, the network action and the wipe as well makes the request
        // log complete on return; with nothing to save the update scene is simply absent.
        ASSERT_TRUE(WaitFor([&] {
            return Scenes()->SearchScene("menucharadecklist") == nullptr &&
                   Scenes()->SearchScene("menucharaupdatedeck_t") == nullptr &&
                   N::mpInstance->GetAction() == N::kActionNone && !CFadeST::mpInstance->IsBusy();
        }));
    }
};

// One long walk in which each step starts from the state the last one left: the request checked at
// the end is the sum of the swaps and the main deck change, so reordering steps changes the
// expected members.
TEST_F(DeckEditTest, SlotsAndGridCardsSwapPagesClearTheSelectionAndLeavingSendsTheDecksOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenFromTop());
    // The whole stack is compared, which shows that the editor was pushed over the character top
    // and did not replace it.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharadecklist"}));
    EXPECT_EQ(Panel()->GetShownPage(), 0) << "the current deck";
    EXPECT_EQ(SlotCard(0)->mSerial, kLocked);
    EXPECT_FALSE(Shot("u7-deckedit.png").empty());

    // Before a slot is chosen the grid is covered: silent, nothing changes.
    Tap(GridCard(kFree));
    EXPECT_TRUE(Played().empty());
    // -1 stands for no selection, in the grid and in the deck panel alike.
    EXPECT_EQ(Grid()->GetSelectSlot(), -1);
    EXPECT_FALSE(User().mCard.mIsDeckChanged);

    // Slot 2, then a grid card outside the deck: it takes the slot.
    Tap(Slot(2));
    EXPECT_EQ(Panel()->GetSelectSlot(), 2);
    EXPECT_FALSE(Grid()->IsNotSelectPanel());
    EXPECT_FALSE(Shot("u7-deckedit-slot.png").empty());
    Tap(GridCard(kFree));
    EXPECT_EQ(DeckPos(kFree, 0), 2);
    EXPECT_EQ(DeckPos(3, 0), -1) << "the card that held the slot left the deck";
    EXPECT_EQ(SlotCard(2)->mSerial, kFree);
    // The tag carries several marks at once, for instance NEW, so one bit is masked out before
    // comparing.
    EXPECT_EQ(Grid()->GetSelectTypeTag(kFree) & L::kBitDeck, L::kBitDeck);
    // A completed swap ends the selection on both sides and covers the grid again; the next grid
    // tap needs a newly chosen slot.
    EXPECT_EQ(Panel()->GetSelectSlot(), -1);
    EXPECT_EQ(Grid()->GetSelectSlot(), -1);
    EXPECT_TRUE(Grid()->IsNotSelectPanel());
    EXPECT_TRUE(User().mCard.mIsDeckChanged);

    // Two slots swap, with their labels and stars.
    const auto& page = Panel()->GetPage(0);
    // Slot 0 starts with the locked card at level 15 and slot 1 with an unlocked one at level 12.
    // Since both label and star differ, a swap that forgets either is caught.
    EXPECT_TRUE(page.mSlots[0].mStar->isVisible());
    EXPECT_EQ(Text(page.mSlots[0].mLabel), "Lv.15");
    // The first tap chooses slot 0; the second, on another filled slot, swaps the two cards.
    Tap(Slot(0));
    Tap(Slot(1));
    EXPECT_EQ(DeckPos(kLocked, 0), 1);
    EXPECT_EQ(DeckPos(kSecond, 0), 0);
    EXPECT_EQ(SlotCard(0)->mSerial, kSecond);
    EXPECT_EQ(SlotCard(1)->mSerial, kLocked);
    EXPECT_EQ(Text(page.mSlots[1].mLabel), "Lv.15");
    EXPECT_EQ(Text(page.mSlots[0].mLabel), "Lv.12");
    EXPECT_TRUE(page.mSlots[1].mStar->isVisible());
    EXPECT_FALSE(page.mSlots[0].mStar->isVisible());
    EXPECT_FALSE(Shot("u7-deckedit-swapped.png").empty());

    // A card of the shown deck and a greyed item card only play the select sound.
    Tap(Slot(4));
    // Drops the sounds of the slot taps so far, leaving the next comparison with exactly the two
    // grid taps.
    Played();
    Tap(GridCard(kInDeck));
    Tap(GridCard(kItem));
    EXPECT_EQ(Played(), (std::vector<std::string>{kSelect, kSelect}));
    EXPECT_EQ(Grid()->GetSelectTypeTag(kItem) & L::kBitGray, L::kBitGray);
    EXPECT_EQ(Grid()->GetSelectSlot(), -1);
    // The refused taps do not cancel the choice: slot 4 still waits for a usable card.
    EXPECT_EQ(Panel()->GetSelectSlot(), 4);
    EXPECT_EQ(DeckPos(kInDeck, 0), 3);

    // A page change clears both selections; the main button on another page.
    eng::ui::Button* main = Panel()->GetButton(3);
    // The shown page is already the main deck, so its button is dark and dead and the label is
    // shown in its place. On another page the two change over.
    EXPECT_FALSE(main->isBright());
    EXPECT_FALSE(main->isTouchEnabled());
    EXPECT_TRUE(Panel()->GetMainLabel()->isEnabled());
    EXPECT_FALSE(Panel()->GetButton(1)->isEnabled()) << "no left arrow on page 1";
    ASSERT_TRUE(TapName("button_right"));
    EXPECT_EQ(Panel()->GetShownPage(), 1);
    EXPECT_EQ(Panel()->GetSelectSlot(), -1);
    EXPECT_EQ(Grid()->GetSelectSlot(), -1);
    EXPECT_TRUE(Grid()->IsNotSelectPanel());
    // The deck utility has to follow the page, because it is what orders and marks the grid's
    // cards for the current deck.
    EXPECT_EQ(Deck()->GetDeckUtil()->GetCurrentDeckNo(), 1);
    EXPECT_TRUE(main->isBright());
    EXPECT_FALSE(Panel()->GetMainLabel()->isEnabled());
    // Half a second at 60 frames a second, time for the page to come to rest before its slots are
    // read.
    mHarness->StepFrames(30);
    EXPECT_EQ(SlotCard(1)->mSerial, 11);
    ASSERT_TRUE(TapName("button_main"));
    // The main deck changes in the user data at the tap; the server hears of it when the editor is
    // left.
    EXPECT_EQ(User().mStatus.mCardDeckNo, 1);
    EXPECT_FALSE(main->isBright());
    EXPECT_TRUE(Panel()->GetMainLabel()->isEnabled());
    EXPECT_FALSE(Shot("u7-deckedit-page2-main.png").empty());
    // Jumps from page index 1 straight to 9, without passing the pages between.
    Tap(Panel()->GetCheckBox(9));
    mHarness->StepFrames(30);
    EXPECT_EQ(Panel()->GetShownPage(), 9);
    // the box's own toggle after its release must not undo the page's tick
    for (int page = 0; page < 10; ++page)
        EXPECT_EQ(Panel()->GetCheckBox(page)->getSelectedState(), page == 9) << page;
    EXPECT_FALSE(Panel()->GetButton(2)->isEnabled()) << "no right arrow on page 10";
    EXPECT_TRUE(Panel()->GetButton(1)->isEnabled());
    // Page indices start at 0 and the label at 1, so index 9 reads "10".
    EXPECT_EQ(Text(Panel()->GetPageLabel()), "10");

    // Leaving sends the decks once, with the main deck and the new positions.
    ASSERT_NO_FATAL_FAILURE(Leave());
    // SetUp emptied the log last, so this covers the whole test: two card swaps and a new main
    // deck end in a single request.
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCardUpdate}));
    EXPECT_EQ(LastRequestMember("dec"), "1");
    // The member name joins the deck number, "d" and the card's index in the box, not its serial;
    // the value is the slot, or -1 for none. Here the free card reports 2, the locked card 1 and
    // the displaced serial 3 reports -1.
    EXPECT_EQ(LastRequestMember("0d" + std::to_string(BoxIndex(kFree))), "2");
    EXPECT_EQ(LastRequestMember("0d" + std::to_string(BoxIndex(kLocked))), "1");
    EXPECT_EQ(LastRequestMember("0d" + std::to_string(BoxIndex(3))), "-1");
    // Cleared once the save is through; a flag left standing would send the same decks again on
    // the next leave.
    EXPECT_FALSE(User().mCard.mIsDeckChanged);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara"}));
}

// The cases share one booted app, so each ends back on the home scene to give the next the same
// start.
TEST_F(DeckEditTest, UntouchedOrADeselectedSlotSendsNothingAndAPageChangeAloneSendsOnce) {
    struct Case {
        const char* what;
        std::function<void()> act;
        std::vector<int> sent;
    };
    const std::vector<Case> cases = {
        {"untouched", [] {}, {}},
        {"a slot tapped twice",
         [this] {
             // The second tap on the same slot takes the choice back: the grid is covered again
             // and the card stays where it was.
             Tap(Slot(1));
             Tap(Slot(1));
             EXPECT_EQ(Panel()->GetSelectSlot(), -1);
             EXPECT_TRUE(Grid()->IsNotSelectPanel());
             EXPECT_EQ(DeckPos(kSecond, 0), 1);
         },
         {}},
        {"a page change", [this] { ASSERT_TRUE(TapName("button_right")); }, {N::kCardUpdate}},
        {"a swipe to the next page",
         [this] {
             // Read instead of assumed, so the case does not depend on the page the editor opens
             // on after the page-change case before it.
             const int start = Panel()->GetShownPage();
             const eng::Point centre = Centre(Panel()->GetIndexView());
             // A leftward pull of 300 design units, starting from the middle of the page view,
             // turns one page forward.
             mHarness->Drag(centre, centre + eng::Point(-300.0f, 0.0f), 6);
             mHarness->StepFrames(30);
             EXPECT_EQ(Panel()->GetShownPage(), start + 1);
             // The panel and the index view each report a page, and a swipe has to leave them in
             // agreement.
             EXPECT_EQ(Panel()->GetIndexView()->GetCurrentIndex(), start + 1);
         },
         {N::kCardUpdate}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp clears the log once for the whole test, so without this a later case would count
        // the requests of earlier ones.
        mServer->ClearRequestLog();
        ASSERT_NO_FATAL_FAILURE(OpenFromTop());
        // A fatal failure inside a case's lambda returns from the lambda alone; Leave() and the
        // request check below still run.
        c.act();
        ASSERT_NO_FATAL_FAILURE(Leave());
        EXPECT_EQ(SentActions(), c.sent);
        // Leave() stops at the character top. Popping down to home removes that too, so that
        // OpenFromTop() does not stack a second one.
        Scenes()->_PopRepeatStable(kHome, nullptr);
        ASSERT_TRUE(WaitForScene(kHome));
    }
}

TEST_F(DeckEditTest, ALongTapOpensTheDetailWithItsFiguresAndTheStarChangesTheLockOnlyWhenToggledOnce) {
    ASSERT_NO_FATAL_FAILURE(OpenFromTop());
    // A card at its rarity's maximum: no experience texts, no slash, a full bar.
    LongTap(GridCard(kAtMax), 0.5f);
    // Checked without waiting: 0.5 seconds become 0.5 * 60 + 2 = 32 held frames, and the detail
    // must be on top by the time the finger is up.
    ASSERT_EQ(mHarness->App().CurrentScene(), "characarddetail");
    auto* scene = dynamic_cast<CCharaCardDetailScene*>(Scenes()->SearchScene("characarddetail"));
    ASSERT_NE(scene, nullptr);
    CMenuCharactorDetail* detail = scene->GetController();
    ASSERT_NE(detail, nullptr);
    CUICharaCardDetail* panel = detail->GetPanel();
    // The panel is busy while it opens. This must be checked before any wait, or the ignored back
    // press below would test nothing.
    EXPECT_TRUE(panel->IsBusy());
    mHarness->App().PressBack();
    EXPECT_EQ(mHarness->App().CurrentScene(), "characarddetail") << "back is ignored while it opens";
    ASSERT_TRUE(WaitFor([&] { return !panel->IsBusy(); }));
    using D = CUICharaCardDetail;
    // The level and its maximum are equal here, which is the condition for hiding the experience
    // texts and the slash.
    EXPECT_EQ(Text(panel->GetLabel(D::kLv0)), "60");
    EXPECT_EQ(Text(panel->GetLabel(D::kLv1)), "60");
    EXPECT_EQ(Text(panel->GetLabel(D::kExp0)), "");
    EXPECT_EQ(Text(panel->GetLabel(D::kExp1)), "");
    EXPECT_FALSE(panel->GetLabel(D::kExpSlash)->isEnabled());
    EXPECT_EQ(eng::ui::WidgetAs<eng::ui::LoadingBar>(panel->GetExpBar())->getPercent(), 100);
    const tCardParam* master = tCardParam::Find("cd0008");
    ASSERT_NE(master, nullptr);
    // The expected figure is computed from the master record at level 60, so the test follows
    // changes in the card data.
    EXPECT_EQ(Text(panel->GetLabel(D::kBulletAttack)), std::to_string(master->Attack(60)));
    EXPECT_EQ(Text(panel->GetLabel(D::kPassive)), "水の加護");
    // Button 1 is the lit star of a locked card and button 2 the off star of an unlocked one; just
    // one of the pair is enabled at a time.
    EXPECT_FALSE(panel->GetButton(1)->isEnabled());
    EXPECT_TRUE(panel->GetButton(2)->isEnabled()) << "unlocked: the off star";
    EXPECT_FALSE(Shot("u7-detail-max.png").empty());

    // One toggle, close, leave: the new lock goes out.
    Tap(panel->GetButton(2));
    // The lock is written to the user's card at the tap, while the request waits until the editor
    // is left.
    EXPECT_TRUE(User().mCard.FindCardOne(kAtMax)->mIsLock);
    EXPECT_TRUE(panel->GetButton(1)->isEnabled());
    ASSERT_TRUE(TapName("button_close"));
    ASSERT_TRUE(WaitForScene("menucharadecklist"));
    EXPECT_TRUE(User().mCard.mIsDeckChanged);
    EXPECT_EQ(Grid()->GetSelectTypeTag(kAtMax) & L::kBitStar, L::kBitStar) << "the star shows on return";
    ASSERT_NO_FATAL_FAILURE(Leave());
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCardUpdate}));
    // The lock member is "l" plus the card's index in the box, with "1" for locked.
    EXPECT_EQ(LastRequestMember("l" + std::to_string(BoxIndex(kAtMax))), "1");

    // Two toggles send nothing; a filled slot opens its card, an empty slot nothing.
    mServer->ClearRequestLog();
    ASSERT_NO_FATAL_FAILURE(OpenFromTop());
    LongTap(Slot(1), 0.5f);
    ASSERT_EQ(mHarness->App().CurrentScene(), "characarddetail");
    scene = dynamic_cast<CCharaCardDetailScene*>(Scenes()->SearchScene("characarddetail"));
    panel = scene->GetController()->GetPanel();
    // Slot 1 holds the second card again, as this test has moved none, so the detail must have
    // been given the slot's own card.
    EXPECT_EQ(scene->GetController()->GetInitData()->mUserCard->mSerial, kSecond);
    ASSERT_TRUE(WaitFor([&] { return !panel->IsBusy(); }));
    EXPECT_FALSE(panel->GetLabel(D::kExpSlash) == nullptr);
    EXPECT_TRUE(panel->GetLabel(D::kExpSlash)->isEnabled());
    EXPECT_FALSE(Shot("u7-detail.png").empty());
    // The first tap locks the card and brings up the lit star, which the second tap uses to unlock
    // it. The lock ends as it began, so closing must not mark the decks as changed.
    Tap(panel->GetButton(2));
    Tap(panel->GetButton(1));
    mHarness->App().PressBack();
    ASSERT_TRUE(WaitForScene("menucharadecklist"));
    EXPECT_FALSE(User().mCard.mIsDeckChanged);
    // Two page changes lead to the last page, whose first slot is empty.
    ASSERT_TRUE(TapName("button_right"));
    mHarness->StepFrames(30);
    Tap(Panel()->GetCheckBox(9));
    mHarness->StepFrames(30);
    LongTap(Slot(0), 0.5f);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menucharadecklist") << "an empty slot opens nothing";
    // Popped straight home and not through Leave(), because a page change by itself already makes
    // the back button send the decks.
    Scenes()->_PopRepeatStable(kHome, nullptr);
    EXPECT_TRUE(SentActions().empty());
}

// Covers the two ways of opening the detail outside the editor: on a card from the user's box, and
// on a master id with given levels and no user card.
TEST_F(DeckEditTest, ALockThatMayNotChangeIsADarkInertStarAndACardByIdHasNone) {
    tUserCardOne* card = User().mCard.FindCardOne(kFree);
    ASSERT_NE(card, nullptr);
    Scenes()->_State("characarddetail",
                     CMenuCharactorDetail::CDetailData::create("", 0, card, false, true, 1, 1), true);
    auto* scene = dynamic_cast<CCharaCardDetailScene*>(Scenes()->SearchScene("characarddetail"));
    ASSERT_NE(scene, nullptr);
    CUICharaCardDetail* panel = scene->GetController()->GetPanel();
    ASSERT_TRUE(WaitFor([&] { return !panel->IsBusy(); }));
    eng::ui::Button* off = panel->GetButton(2);
    EXPECT_TRUE(off->isEnabled());
    // Enabled but not bright: the star is still shown, in its dark state.
    EXPECT_FALSE(off->isBright());
    Tap(off);
    // Sends the lock word past the button, so the controller must refuse by itself and not rely on
    // the button being inert.
    scene->GetController()->callbackMenu(CUICharaCardDetail::kWordLock);
    EXPECT_FALSE(card->mIsLock);
    // Holds both when the panel has no NEW picture and when it has a hidden one.
    EXPECT_FALSE(panel->GetNewImage() && panel->GetNewImage()->isVisible()) << "the detail never shows NEW";
    EXPECT_FALSE(Shot("u7-detail-inert.png").empty());
    mHarness->App().PressBack();
    ASSERT_TRUE(WaitForScene(kHome));

    Scenes()->_State("characarddetail",
                     CMenuCharactorDetail::CDetailData::create("cd0006", 12, nullptr, true, false, 3, 100),
                     true);
    scene = dynamic_cast<CCharaCardDetailScene*>(Scenes()->SearchScene("characarddetail"));
    ASSERT_NE(scene, nullptr);
    panel = scene->GetController()->GetPanel();
    ASSERT_TRUE(WaitFor([&] { return !panel->IsBusy(); }));
    // Without a user card there is no lock to show or change, so both stars are off.
    EXPECT_FALSE(panel->GetButton(1)->isEnabled());
    EXPECT_FALSE(panel->GetButton(2)->isEnabled());
    // The figures come from the arguments: level 12 is shown as given, and a passive level of 100
    // reads "MAX". Experience starts at 0, and the slash appears because the card is below its
    // maximum.
    EXPECT_EQ(Text(panel->GetLabel(CUICharaCardDetail::kLv0)), "12");
    EXPECT_EQ(Text(panel->GetLabel(CUICharaCardDetail::kPassiveLv)), "MAX");
    EXPECT_EQ(Text(panel->GetLabel(CUICharaCardDetail::kExp0)), "0");
    EXPECT_EQ(Text(panel->GetLabel(CUICharaCardDetail::kExpSlash)), "/");
    EXPECT_FALSE(Shot("u7-detail-byid.png").empty());

    // Without its data the detail is not made.
    EXPECT_EQ(CMenuCharactorDetail::create(nullptr), nullptr);
}

TEST_F(DeckEditTest, TheSortCyclesTenTypesWithItsValueLabelsAndNewBadgesLastUntilTheScreenIsLeft) {
    {
        // Must exist before the editor opens, as the message is written while the grid is being
        // filled; the inner block ends the capture right after the check.
        testing_support::LogCapture log;
        ASSERT_NO_FATAL_FAILURE(OpenFromTop());
        EXPECT_TRUE(log.Contains("card serial 6 (cd0021) has no master record: left out"));
    }
    EXPECT_EQ(Grid()->SeekPanel(6), nullptr) << "a card without a master record gets no panel";
    tSaveData& save = CSaveData::mpInstance->Data();
    EXPECT_EQ(save.GetCardSortType(), 0u);
    EXPECT_EQ(Grid()->GetSelectTypeTag(kFree) & L::kBitNew, L::kBitNew) << "a fresh device has seen nothing";
    eng::ui::Widget* sortLabel = Grid()->GetRoot()->getChildByName("text_sort");
    EXPECT_EQ(Text(sortLabel), "表示:属性");
    // Finds the label by its tag among the panel's children. The panel is not checked for null, so
    // ask just for serials that have one.
    auto value = [&](int serial) {
        eng::ui::Widget* panel = Grid()->SeekPanel(serial);
        for (eng::ui::Widget* child : panel->getWidgetChildren()) {
            if (child->getTag() == L::kTagValue) return Text(child);
        }
        return std::string("(no value label)");
    };
    EXPECT_EQ(value(kAtMax), "Lv.MAX");
    EXPECT_EQ(value(kFree), "Lv.14");
    // Type 0 was checked above, so the presses count from 1. With ten types, press 9 gives 9 % 10
    // = 9 and press 10 gives 10 % 10 = 0, which closes the cycle.
    for (unsigned type = 1; type <= CAppCharaCardDeckUtil::kCycleSortNum; ++type) {
        ASSERT_TRUE(TapName("button_sort"));
        const unsigned now = type % CAppCharaCardDeckUtil::kCycleSortNum;
        SCOPED_TRACE(now);
        EXPECT_EQ(save.GetCardSortType(), now);
        EXPECT_EQ(Text(sortLabel), gCharaMenu_SortButton_Text[now]);
        if (now == 1) {
            // Computed at level 14, the level this card's label showed under type 0.
            EXPECT_EQ(value(kFree), std::to_string(tCardParam::Find("cd0087")->Attack(14)));
            EXPECT_FALSE(Shot("u7-sort-attack.png").empty());
        } else if (now == 9) {
            EXPECT_EQ(value(kPassiveMax), "Lv.MAX");
            EXPECT_EQ(value(kFree), "Lv.1");
            EXPECT_FALSE(Shot("u7-sort-passive.png").empty());
        }
        // The panels follow the deck utility's order.
        const auto& order = Deck()->GetDeckUtil()->mSortList;
        std::vector<int> expected;
        for (const auto& node : order) {
            // Cards the grid left out, such as serial 6, have no panel and would otherwise make
            // the two lists differ.
            if (Grid()->SeekPanel(node.mCard->mSerial)) expected.push_back(node.mCard->mSerial);
        }
        std::vector<int> shown;
        // The scroll view's child order is the order of display, so a re-sort has to reorder the
        // children and not just their positions.
        for (eng::ui::Widget* panel : Grid()->GetScrollView()->getWidgetChildren())
            shown.push_back(Grid()->GetPanelSerial(panel));
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(Text(sortLabel), "表示:属性") << "after type 9, type 0 again";
    // Serial 70000 is still found and selectable after the re-sorts.
    Tap(Slot(4));
    Tap(GridCard(kLarge));
    EXPECT_EQ(DeckPos(kLarge, 0), 4);
    ASSERT_NO_FATAL_FAILURE(Leave());
    // Leaving the editor is what records the cards as seen; until then the badge stays, even
    // through the re-sorts.
    EXPECT_TRUE(save.IsLookCardList(kFree));
    ASSERT_NO_FATAL_FAILURE(OpenFromTop());
    EXPECT_EQ(Grid()->GetSelectTypeTag(kFree) & L::kBitNew, 0);
    EXPECT_EQ(Grid()->GetSelectTypeTag(kLarge) & L::kBitNew, L::kBitNew)
        << "a serial beyond the save record's 1,024 marks always reads as unseen";
}

TEST_F(DeckEditTest, TheTopShowsTheLastRunningCampaignAndTutorialFourteenOnlyOnTheFirstPowerUp) {
    ASSERT_NE(Scenes()->_State("menuchara", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menuchara"));
    auto* scene = dynamic_cast<CMenuCharaScene*>(Scenes()->SearchScene("menuchara"));
    ASSERT_NE(scene, nullptr);
    CUICharacterTop* top = scene->GetController()->GetTop();
    ASSERT_NE(top, nullptr);
    eng::ui::Button* powerUp = top->GetButton(1);
    EXPECT_EQ(Text(powerUp->getChildByName("text_attention")), "強化大成功の確率アップ！");
    // The record whose remaining time the button must show, even with other campaigns in the data.
    const tCompositeParam* last = tCompositeParam::Find("cp0004");
    ASSERT_NE(last, nullptr);
    const time_t now = CGameTool::MenuData::GameTime();
    EXPECT_EQ(Text(powerUp->getChildByName("text_3")),
              CAppTool::RemainingTimeBySecond(last->GetRemainingTime(now), CAppTool::kTimeWords));
    // rfind with position 0 can match at the very start and nowhere else, so 0 means the text
    // begins with these words.
    EXPECT_EQ(Text(powerUp->getChildByName("text_3")).rfind("あと ", 0), 0u);
    EXPECT_FALSE(Shot("u7-top.png").empty());

    ASSERT_TRUE(TapName("button_powerup"));
    // Waits just for the scene to be on top; unlike WaitForScene() it does not also ask for the
    // wipe and the network to be idle.
    ASSERT_TRUE(WaitFor([&] { return mHarness->App().CurrentScene() == "Tutorial"; }));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup", "Tutorial"}));
    // Already set while the tutorial is showing, so the second visit below goes to the power-up
    // screen alone.
    EXPECT_TRUE(CSaveData::mpInstance->Data().IsTutorialFlag(CMenuCharacter::kPowerUpTutorial));
    // Removes the tutorial and the power-up screen beneath it in one go.
    Scenes()->_PopRepeatStable("menuchara", nullptr);
    ASSERT_TRUE(WaitForScene("menuchara"));
    ASSERT_TRUE(TapName("button_powerup"));
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup"}));
}

// The grid on its own, on the booted app's data, with a delegate that counts its words.
class CWords : public CUIDelegate {
public:
    void callbackMenu(const char*) override {}
    // Stored as std::string, so the record does not depend on the caller's pointer staying valid.
    void callbackScrollCardList(const char* command) override { words.push_back(command); }
    std::vector<std::string> words;
};

// Builds the grid without the editor around it. mWords is a member because the grid holds its
// address as delegate, so it must outlive the grid.
class GridTest : public CardScreensTest {
protected:
    void SetUp() override {
        // Enough cards for rows beyond the window.
        mChangePlayer = [](devserver::Player& player) {
            // Serials 1000 to 1099, all on one master card: what matters is the number of panels,
            // not their content.
            for (int i = 0; i < 100; ++i) {
                devserver::Card card;
                card.serial = 1000 + i;
                card.id = "cd0087";
                player.cards.push_back(card);
            }
        };
        CardScreensTest::SetUp();
        // A fatal failure in the base SetUp returns from that function alone; going on here would
        // use an app that may not have booted.
        if (HasFatalFailure()) return;
        mLayer = eng::ui::TouchGroup::create();
        // The layer hangs on the top scene, so it is drawn and reached by taps like a real menu.
        Scenes()->GetStack().back()->addChild(mLayer);
        mGrid = CUICharaCardList::create(mLayer, &mWords);
        ASSERT_NE(mGrid, nullptr);
        // Balanced by the release in TearDown(), since the pointer is used over many frames.
        mGrid->retain();
        // Uncovers the grid, which otherwise swallows taps until a deck slot has been chosen.
        mGrid->SetNotSelectPanel(false);
    }
    void TearDown() override {
        // Null when SetUp() stopped early. The grid goes before the base TearDown, which destroys
        // the harness and the app with it.
        if (mGrid) {
            mGrid->Terminate();
            mGrid->release();
        }
        CardScreensTest::TearDown();
    }
    // Starts the grid afresh with the first `count` cards of the box that can be made into a
    // widget. Cards that cannot are skipped without counting, so Fill(10) gives ten panels as long
    // as the box has enough; a smaller box gives fewer.
    void Fill(int count) {
        mGrid->AllCardReset();
        int made = 0;
        for (tUserCardOne& card : User().mCard.mCardList) {
            if (made == count) break;
            if (CCard* widget = CCard::create(&card, false, true)) {
                mGrid->SetCard(card.mSerial, widget);
                ++made;
            }
        }
        // Laid out once after the last card is set, then one frame is run so that taps and
        // visibility checks see the new positions.
        mGrid->CardListAjustment();
        mHarness->StepFrame();
    }
    // Does not scroll, unlike ScrollToGridCard(), so a card to be tapped must already be in the
    // window.
    eng::ui::Widget* Button(int serial) const {
        eng::ui::Widget* panel = mGrid->SeekPanel(serial);
        return panel ? panel->getChildByName("button_icon") : nullptr;
    }

    CWords mWords;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUICharaCardList* mGrid = nullptr;
};

TEST_F(GridTest, ASecondTapKeepsTheFrameAndSendsAgainAndALargeSerialIsSelectable) {
    Fill(20);
    // Set by hand, so that its panel exists whatever the first 20 cards of the box are.
    mGrid->SetCard(kLarge, CCard::create(User().mCard.FindCardOne(kLarge), false, true));
    mGrid->CardListAjustment();
    mHarness->StepFrame();
    // Unlike a deck slot, a grid card is not deselected by a second tap: it stays selected and the
    // word goes out again.
    for (int tap = 0; tap < 2; ++tap) Tap(Button(kSecond));
    EXPECT_EQ(mWords.words, (std::vector<std::string>{"cardpush", "cardpush"}));
    EXPECT_EQ(mGrid->GetSelectSlot(), kSecond);
    EXPECT_EQ(mGrid->GetSelectTypeTag(kSecond) & L::kBitSelect, L::kBitSelect);
    Tap(Button(kLarge));
    EXPECT_EQ(mGrid->GetSelectSlot(), kLarge) << "the serial is never read back from the tag's low bits";
    // Selecting another card takes the frame off the previous one.
    EXPECT_EQ(mGrid->GetSelectTypeTag(kSecond) & L::kBitSelect, 0);
    // Blocked marks: the sound, nothing else.
    mGrid->SetSelectType(kSecond, L::kBitGray);
    mGrid->SetTouchBlockMask(L::kBitGray);
    Played();
    Tap(Button(kSecond));
    EXPECT_EQ(Played(), (std::vector<std::string>{kSelect}));
    EXPECT_EQ(mGrid->GetSelectSlot(), kLarge);
    // Two words from the double tap and one from the large serial; the blocked tap added none.
    EXPECT_EQ(mWords.words.size(), 3u);
    // Covered: silent.
    mGrid->SetNotSelectPanel(true);
    // This card is unblocked and was selectable before, so the silence comes from the cover alone.
    Tap(Button(kLarge));
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(mWords.words.size(), 3u);
    // A null card and a panel without a card do nothing.
    mGrid->SetCard(5555, nullptr);
    EXPECT_EQ(mGrid->SeekPanel(5555), nullptr);
    // There is nothing to compare; the call just has to return.
    CUICharaCardList::SetCardColor(nullptr, true);
}

TEST_F(GridTest, ACardSetAgainReplacesItsPanelAndItsMarksLeaveTheBlinkQueueWhichWrapsFullyOpaque) {
    Fill(10);
    mGrid->SetSelectType(kLocked, L::kBitDeck | L::kBitSelect | L::kBitStar);
    // Three marks are set but two blink: the deck mark and the selection frame. The star is steady
    // and stays out of the queue.
    ASSERT_EQ(mGrid->GetBlinkQueue().size(), 2u);
    // Held, so the new panel cannot reuse the old one's address and pass the comparison by chance.
    eng::ui::Widget* old = mGrid->SeekPanel(kLocked);
    ASSERT_NE(old, nullptr);
    old->retain();
    mGrid->SetCard(kLocked, CCard::create(User().mCard.FindCardOne(kLocked), false, true));
    EXPECT_NE(mGrid->SeekPanel(kLocked), old);
    EXPECT_EQ(old->getParent(), nullptr) << "the old panel left the grid";
    old->release();
    // The queue holds widget pointers, so marks of a replaced panel must leave it or the next
    // blink step would work on widgets no longer in the grid.
    EXPECT_TRUE(mGrid->GetBlinkQueue().empty());
    EXPECT_EQ(mGrid->GetSelectTypeTag(kLocked), 0);
    // Still ten: the new panel took the old one's place instead of being added.
    EXPECT_EQ(mGrid->GetScrollView()->getWidgetChildren().size(), 10u);

    mGrid->SetSelectType(kSecond, L::kBitDeck | L::kBitSelect);
    eng::ui::Widget* deck = nullptr;
    eng::ui::Widget* frame = nullptr;
    for (eng::ui::Widget* mark : mGrid->GetBlinkQueue())
        (mark->getTag() == L::kTagDeck ? deck : frame) = mark;
    ASSERT_NE(deck, nullptr);
    ASSERT_NE(frame, nullptr);
    mGrid->ProgressBlink(1.0f);
    EXPECT_EQ(deck->getOpacity(), 127);
    mGrid->ProgressBlink(0.49f);
    // This small step carries the phase past its upper end. It starts again at -1.5, where the
    // deck mark is fully opaque, so the wrap shows no dark flash.
    mGrid->ProgressBlink(0.02f);
    EXPECT_FLOAT_EQ(mGrid->GetBlinkPhase(), -1.5f);
    EXPECT_EQ(deck->getOpacity(), 255);
    EXPECT_EQ(frame->getOpacity(), 153);
    mGrid->ProgressBlink(1.0f);
    EXPECT_EQ(deck->getOpacity(), 0);
    // One unit after the restart the deck mark has vanished, while the frame is merely dimmed: the
    // two marks follow different curves.
    EXPECT_EQ(frame->getOpacity(), 90);
}

TEST_F(GridTest, AtRestAtTheTopRowZeroShowsAndFewerPanelsThanAScreenAllStayVisible) {
    Fill(130);
    // The culling checks mean something just when there are more rows than the window shows.
    ASSERT_GT(mGrid->GetRowCount(), mGrid->GetVisibleRows());
    EXPECT_EQ(mGrid->GetVisibleRows(), 4u);
    EXPECT_EQ(mGrid->GetFirstVisibleIndex(), 0u);
    const std::vector<eng::ui::Widget*> panels = mGrid->GetScrollView()->getWidgetChildren();
    const unsigned cells = mGrid->GetColumnCount() * mGrid->GetVisibleRows();
    // Panels are in display order, so the visible ones are the first columns times 4 and
    // everything after them is hidden.
    for (unsigned i = 0; i < panels.size(); ++i) EXPECT_EQ(panels[i]->isVisible(), i < cells) << i;
    EXPECT_FALSE(Shot("u7-grid-top.png").empty());
    // Dragged up by about three rows, the window follows.
    const eng::Point centre = Centre(mGrid->GetScrollView());
    // Design coordinates grow upwards, so a positive y pulls the content up and brings later rows
    // into view.
    mHarness->Drag(centre, centre + eng::Point(0.0f, 260.0f), 10);
    // Lets the scroll run out before the window is read, so index and visibility belong to the
    // same resting position.
    mHarness->StepFrames(60);
    EXPECT_GT(mGrid->GetFirstVisibleIndex(), 0u);
    const unsigned first = mGrid->GetFirstVisibleIndex();
    EXPECT_TRUE(panels[first]->isVisible());
    EXPECT_FALSE(panels[0]->isVisible());

    // Refilled after the drag, so a window still standing on later rows would wrongly hide some of
    // the few panels.
    Fill(12);
    for (eng::ui::Widget* panel : mGrid->GetScrollView()->getWidgetChildren())
        EXPECT_TRUE(panel->isVisible());
}

// Without the dialog manager the detail has no dialog: its making fails, nothing is left behind.
TEST(CardDetailPanelTest, WithoutItsDialogTheDetailIsNotMade) {
    // A plain TEST boots no app, and the fixtures destroy theirs in TearDown(). If a dialog
    // manager were alive here, the calls below would not reach the failing path.
    ASSERT_EQ(CAppModalUIManager::mpInstance, nullptr);
    tUserCardOne card;
    card.mCardId = "cd0001";
    // Both ways of making the panel, from a user card and from a master id, must give null and not
    // a half-built panel.
    EXPECT_EQ(CUICharaCardDetail::create(nullptr, &card, false), nullptr);
    EXPECT_EQ(CUICharaCardDetail::create(nullptr, "cd0001", 1, false, 1, 1), nullptr);
}

}  // namespace
