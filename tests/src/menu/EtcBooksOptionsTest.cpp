// The Etc menu's collection books, options, user name, transfer code and gift-code pages over the real
// scene stack against the dev server, on the gles2 harness. Screenshots go to BRIVEL_SCREENSHOT_DIR when
// it is set.
#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "EtcFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tPartsParam.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CMenuEtc.h"
#include "menu/etc/CMenuEtcDeviceCode.h"
#include "menu/etc/CMenuEtcLibChara.h"
#include "menu/etc/CMenuEtcLibShipParts.h"
#include "menu/etc/CMenuEtcOption.h"
#include "menu/etc/CMenuEtcSerialCode.h"
#include "menu/etc/CMenuEtcUserName.h"
#include "scene/CMenuEtcScene.h"
#include "support/MainThreadPump.h"
#include "support/MasterTestFixture.h"
#include "support/TestSupport.h"
#include "ui/etc/CUIEtcLibBase.h"
#include "ui/etc/CUIEtcOption.h"
#include "ui/etc/CUIEtcSerialCode.h"
#include "ui/etc/CUIEtcTop.h"

namespace {

using etc_testing::EtcFixture;
using home_testing::Names;

// Sound files as the audio engine records them. The effect constants are compared with Effects()
// and kBgm with Music(), which puts "play " before the file name, so a renamed asset has to be
// changed here too.
constexpr const char* kSelect = "Sound/se/SE_SELECT.mp3";
constexpr const char* kOK = "Sound/se/SE_OK.mp3";
constexpr const char* kCancel = "Sound/se/SE_CANCEL.mp3";
constexpr const char* kBgm = "Sound/bgm/BGM01.mp3";

// Each test starts on the open Etc top with the seed player loaded and with empty audio and
// request records, so an expectation on sounds or requests sees only what the test itself caused.
// The helpers reach the pages through the real scene stack: PressEtc taps a button of the top,
// Page finds the controller that the new scene hosts, and SettleDialogs runs the frames a dialog
// needs before it is tapped or photographed.
class EtcBooksOptionsTest : public EtcFixture {
protected:
    void SetUp() override {
        EtcFixture::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so the failure has to
        // be asked for here before the server and the scenes are used.
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        OpenEtc();
        // Cleared after the Etc top has opened, because loading the player and opening the menu
        // leave their own sounds and requests. The first test, for example, expects exactly one
        // select sound for its first press.
        eng::AudioEngine::instance().clearRecord();
        mServer->ClearRequestLog();
    }
    void TearDown() override {
        // Pictures still loading hold their cards until they arrive.
        if (mHarness) {
            // The wait comes before the base TearDown because it still needs the running harness.
            // The check on mHarness covers a SetUp that failed before the harness existed.
            WaitFor(testing_support::PicturesSettled);
        }
        // A set flag means the option is switched off. The save data is a singleton that tests
        // share, so the flags are taken back here; the options test expects its switches to begin
        // in the on state.
        if (tSaveData* save = tSaveData::Instance()) {
            for (int option = 1; option <= tSaveData::kOptionRecord; ++option) save->UnsetOptionFlag(option);
        }
        EtcFixture::TearDown();
    }

    // Presses a button of the Etc top, which stands below every page here.
    void PressEtc(const char* button) {
        // An ASSERT in this helper ends only the helper, not the test that called it. The tests
        // therefore check for the page they expect after the press.
        auto* scene = Find<CMenuEtcScene>(CMenuEtcScene::kSceneKey);
        ASSERT_TRUE(scene && scene->GetController() && scene->GetController()->GetTop());
        TapWidget(scene->GetController()->GetTop()->GetRoot()->getChildByName(button));
    }
    // The controller a page's scene hosts (its one child).
    template <class Controller>
    static Controller* Page(const char* key) {
        // Gives null when the scene is not on the stack, when it has no child or more than one,
        // and when the child is another type of controller. Callers assert on the result before
        // they use it.
        CSceneBase* scene = Scenes()->SearchScene(key);
        if (!scene || scene->getChildrenCount() != 1) return nullptr;
        return dynamic_cast<Controller*>(scene->getChildren().at(0));
    }
    static CAppModalUI2* TopDialog() {
        // The last dialog in the manager's list is taken as the top one. Null for an empty list
        // matters because this is polled inside WaitFor, where there may be no dialog yet.
        const std::vector<CAppModalUI2*>& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
        return dialogs.empty() ? nullptr : dialogs.back();
    }
    static Names Music() {
        // Turns the audio record into text in the order of the events and skips kinds other than
        // music. It does not clear the record, so a caller that wants the events of one press
        // clears it first. Restarting the music gives "stop" and then "play Sound/bgm/BGM01.mp3".
        Names music;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayMusic) music.push_back("play " + event.file);
            if (event.kind == eng::AudioEvent::Kind::StopMusic) music.push_back("stop");
        }
        return music;
    }
    // The label under each cell in grid order, and whether each cell's entry can be tapped.
    static Names CellLabels(CUIEtcLibBase* book) {
        // Walks the scroll view's children, so cells scrolled out of the window are read as well:
        // the character book gives forty labels although its window shows fewer rows.
        Names labels;
        for (eng::ui::Widget* cell : book->GetScrollView()->getWidgetChildren())
            labels.push_back(Text(cell->findChildByTag(CUIEtcLibBase::kTagTemplateLabel)));
        return labels;
    }
    // The number is the collection number, not the position in the grid. In the part book number
    // 11 is the ninth cell. The result is null when no cell has that number.
    static eng::ui::Button* CellButton(CUIEtcLibBase* book, int number) {
        eng::ui::Widget* cell = book->SeekPanel(number);
        return cell ? eng::ui::WidgetAs<eng::ui::Button>(cell->getChildByName("button_icon")) : nullptr;
    }
    static std::string SortLabel(CUIEtcLibBase* book) {
        return Text(book->GetDialog()->GetWidgetByName("text_sort"));
    }
    // Collected count first, then the total, so twelve cards of forty read "12/40".
    static std::string Counters(CUIEtcLibBase* book) {
        return Text(book->GetDialog()->GetWidgetByName("text_number_0")) + "/" +
               Text(book->GetDialog()->GetWidgetByName("text_number_1"));
    }
    void PressSort(CUIEtcLibBase* book) { TapWidget(book->GetDialog()->GetWidgetByName("button_sort")); }
    // Waits out the dialog's emerge, so that its buttons take touches and a shot shows it whole.
    void SettleDialogs() { mHarness->StepFrames(20); }
};

// The seed player owns cards 1 to 12 of the forty in the card library.
TEST_F(EtcBooksOptionsTest, TheCharacterBookCountsItsCardsAndCyclesFourOrdersWithAttackOnlyForCollected) {
    PressEtc("button_character");
    auto* holder = Page<CMenuEtcLibChara>(CMenuEtcLibCharaScene::kSceneKey);
    ASSERT_NE(holder, nullptr);
    CUIEtcLibBase* book = holder->GetPanel();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Effects(), (Names{kSelect}));
    EXPECT_EQ(Text(book->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)), "キャラ図鑑");
    EXPECT_EQ(Counters(book), "12/40");
    EXPECT_EQ(SortLabel(book), "表示:ID");
    // The book opens in ID order, so the labels have to run from No.1 to No.40 without a gap,
    // uncollected cards included.
    Names byNumber;
    for (int i = 1; i <= 40; ++i) byNumber.push_back("No." + std::to_string(i));
    EXPECT_EQ(CellLabels(book), byNumber);
    // Collected cards show and open their detail; the others show no card and take no tap.
    for (int number : {1, 12, 13, 40}) {
        SCOPED_TRACE(number);
        eng::ui::Button* button = CellButton(book, number);
        ASSERT_NE(button, nullptr);
        auto* card = dynamic_cast<CCard*>(button->findChildByTag(CUIEtcLibBase::kTagEntry));
        // An uncollected cell still has its card node, only invisible, so the node must exist for
        // all four numbers. 12 and 13 are the two sides of the collected limit, 1 and 40 the ends
        // of the book.
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->isVisible(), number <= 12);
        EXPECT_EQ(button->isTouchEnabled(), number <= 12);
        EXPECT_EQ(button->isLongTapEnabled(), number <= 12);
    }
    SettleDialogs();
    Shoot("books-chara-id.png");

    struct Step {
        const char* label;
        bool attack;  // the attack order: numbers for collected cards, "???" for the others
    };
    // The book opens on ID, so the first press leads to the next order, and the fourth press comes
    // back to ID. The order of these rows is the order of the cycle and cannot be changed freely.
    const Step steps[] = {
        {"表示:属性", false}, {"表示:ＡＴＫ", true}, {"表示:レア度", false}, {"表示:ID", false}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        eng::AudioEngine::instance().clearRecord();
        PressSort(book);
        EXPECT_EQ(Effects(), (Names{kSelect}));
        EXPECT_EQ(SortLabel(book), step.label);
        // The expected labels are built from the holder's own order. The comparison therefore
        // proves that the cells follow that order, whatever it is, and not that the order is
        // sorted by the key the label names.
        const std::vector<const tCardParam*> order = [&] {
            std::vector<const tCardParam*> params;
            for (const auto& node : holder->GetOrder()) params.push_back(node.mParam);
            return params;
        }();
        Names expected;
        for (const tCardParam* card : order) {
            const bool collected = card->BookNo() <= 12;
            expected.push_back(!step.attack ? "No." + std::to_string(card->BookNo())
                               : collected  ? std::to_string(card->Attack(1))
                                            : "???");
        }
        EXPECT_EQ(CellLabels(book), expected);
        if (step.attack) {
            // Forty cards less the twelve collected ones leave 28 hidden values.
            EXPECT_EQ(std::count(expected.begin(), expected.end(), "???"), 28);
            Shoot("books-chara-atk.png");
        }
    }

    // An uncollected cell takes no tap; a collected one opens the card's detail.
    eng::ui::Button* hidden = CellButton(book, 13);
    // The tap below goes to the cell's position on the screen, so the list is put back to its top
    // and given a frame to settle before the centre is taken. The cycle has ended on ID, so card
    // 13 is again the thirteenth cell.
    book->GetScrollView()->jumpToTop();
    mHarness->StepFrames(1);
    // The whole stack is compared, not just the current scene, so a scene added or removed
    // anywhere in it by the tap or the back key would be noticed.
    const Names before = Stack();
    mHarness->Tap(Centre(hidden));
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), before);

    // The back key does nothing here: the book closes by its button only.
    mHarness->App().PressBack();
    mHarness->StepFrames(2);
    EXPECT_EQ(Stack(), before);

    eng::AudioEngine::instance().clearRecord();
    TapWidget(book->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
    // The books close with the select sound; the option, name and gift-code pages below answer
    // their back or close button with the cancel sound instead.
    EXPECT_EQ(Effects(), (Names{kSelect}));
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
}

TEST_F(EtcBooksOptionsTest, ACollectedCardOpensItsDetailAndTheBookStaysBelow) {
    PressEtc("button_character");
    auto* holder = Page<CMenuEtcLibChara>(CMenuEtcLibCharaScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    SettleDialogs();
    TapWidget(CellButton(holder->GetPanel(), 1));
    EXPECT_EQ(mHarness->App().CurrentScene(), "characarddetail");
    // The detail is the current scene while the book is still found on the stack, so the detail
    // was put over the book and did not replace it.
    EXPECT_NE(Scenes()->SearchScene(CMenuEtcLibCharaScene::kSceneKey), nullptr);
}

// The seed player's ships and orders hold parts 1, 2, 3 and 7 of the nine in the picture book.
TEST_F(EtcBooksOptionsTest, ThePartBookCyclesFiveOrdersShowingHpOrHardnessOnlyForCollectedParts) {
    PressEtc("button_parts");
    auto* holder = Page<CMenuEtcLibShipParts>(CMenuEtcPartsLibScene::kSceneKey);
    ASSERT_NE(holder, nullptr);
    CUIEtcLibBase* book = holder->GetPanel();
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(Text(book->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)), "パーツ図鑑");
    EXPECT_EQ(Counters(book), "4/9");
    EXPECT_EQ(SortLabel(book), "表示:ID");
    // The numbers have gaps: there is no 8 and no 10, so nine cells end at No.11. This is why
    // cells are looked up by number and not by index.
    EXPECT_EQ(CellLabels(book),
              (Names{"No.1", "No.2", "No.3", "No.4", "No.5", "No.6", "No.7", "No.9", "No.11"}));
    for (int number : {1, 4, 7, 11}) {
        SCOPED_TRACE(number);
        eng::ui::Button* button = CellButton(book, number);
        ASSERT_NE(button, nullptr);
        auto* part = dynamic_cast<CPart*>(button->findChildByTag(CUIEtcLibBase::kTagEntry));
        ASSERT_NE(part, nullptr);
        // Parts 2 and 3 are collected too but are not among the sampled numbers, so 1 and 7 are
        // enough here. The label check further down uses the full set.
        const bool collected = number == 1 || number == 7;
        EXPECT_EQ(part->isVisible(), collected);
        EXPECT_EQ(button->isTouchEnabled(), collected);
        // A collected part hides the button's own picture with opacity 0 and still takes the tap,
        // as the touch check above shows. Opacity and touch are separate states of the same
        // button.
        EXPECT_EQ(button->getOpacity(), collected ? 0 : 255) << "a hidden part leaves the button's picture";
    }
    SettleDialogs();
    Shoot("books-parts-id.png");

    struct Step {
        const char* label;
        char value;  // 'n' "No.", 'h' HP, 'd' hardness
    };
    // Five presses lead from ID round to ID again. The category order has no value of its own to
    // show and prints the HP, so two rows carry 'h'.
    const Step steps[] = {
        {"表示:属性", 'n'}, {"表示:HP", 'h'}, {"表示:硬さ", 'd'}, {"表示:カテゴリ", 'h'}, {"表示:ID", 'n'}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.label);
        PressSort(book);
        EXPECT_EQ(SortLabel(book), step.label);
        Names expected;
        for (const auto& node : holder->GetOrder()) {
            const tPartsParam* part = node.mParam;
            const int n = part->BookNo();
            const bool collected = n == 1 || n == 2 || n == 3 || n == 7;
            expected.push_back(step.value == 'n'   ? "No." + std::to_string(n)
                               : !collected        ? "???"
                               : step.value == 'h' ? std::to_string(part->Hp())
                                                   : std::to_string(part->Hardness()));
        }
        EXPECT_EQ(CellLabels(book), expected);
        // The category order also has the value 'h', so the label is compared too and the picture
        // is taken only in the HP order.
        if (step.value == 'h' && std::string(step.label) == "表示:HP") Shoot("books-parts-hp.png");
    }
    // The HP order puts the larger HP first among collected and uncollected alike.
    PressSort(book);
    // The loop ended on ID, so the first press gives the attribute order and this one the HP
    // order.
    PressSort(book);
    ASSERT_EQ(SortLabel(book), "表示:HP");
    std::vector<unsigned> hp;
    for (const auto& node : holder->GetOrder()) hp.push_back(node.mParam->Hp());
    // Reading the list from its end must give rising values, which is the same as falling from the
    // front. Equal values may stand side by side: 300, 200, 200 passes.
    EXPECT_TRUE(std::is_sorted(hp.rbegin(), hp.rend()));

    // A collected part opens its detail over the book.
    TapWidget(CellButton(book, 7));
    EXPECT_EQ(mHarness->App().CurrentScene(), "menushippartsreceiveconfirm");
    EXPECT_NE(Scenes()->SearchScene(CMenuEtcPartsLibScene::kSceneKey), nullptr);
}

TEST_F(EtcBooksOptionsTest, ScrollingFarDownAndBackShowsThePicturesOfTheCellsInView) {
    PressEtc("button_character");
    auto* holder = Page<CMenuEtcLibChara>(CMenuEtcLibCharaScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    CUIEtcLibBase* book = holder->GetPanel();
    // If every row fitted into the window nothing would be culled, and the checks below would
    // prove nothing about it.
    ASSERT_LT(book->GetVisibleRows(), book->GetRows()) << "the grid is longer than its window";
    // The cell pointers are taken once and used across both scrolls, so the test relies on the
    // book keeping its cells and only changing their visibility and pictures.
    const std::vector<eng::ui::Widget*> cells = book->GetScrollView()->getWidgetChildren();
    const unsigned window = book->GetVisibleRows() * book->GetColumns();
    auto picture = [&](size_t i) {
        // Reads the picture path the card's button has at this moment. A cell without a card gives
        // a text instead of a null access, so a failed comparison says what was wrong.
        auto* card = dynamic_cast<CCard*>(cells[i]->findChildByTag(CUIEtcLibBase::kTagEntry));
        return card ? card->GetCardButton()->getNormalSource().path : std::string("(no card)");
    };
    auto shown = [&] {
        std::vector<size_t> indexes;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i]->isVisible()) indexes.push_back(i);
        }
        return indexes;
    };
    // Pictures arrive some frames after the cell asks for them, so the first one is waited for.
    // The placeholder of the last cell can be compared directly because that cell is out of view.
    ASSERT_TRUE(WaitFor([&] { return picture(0) == "Card/cd0001.png"; }));
    EXPECT_EQ(shown().size(), window);
    EXPECT_EQ(shown().front(), 0u);
    EXPECT_EQ(picture(cells.size() - 1), CCard::kLoadingPicture) << "far below: the placeholder";

    book->GetScrollView()->scrollToBottom(0.3f, false);
    // The scroll is animated over 0.3 seconds, so frames have to run before the visible cells are
    // read.
    mHarness->StepFrames(40);
    EXPECT_EQ(shown().back(), cells.size() - 1);
    EXPECT_GT(book->GetFirstShown(), 0u);
    EXPECT_FALSE(cells[0]->isVisible());
    EXPECT_EQ(picture(0), CCard::kLoadingPicture) << "culled cells give their pictures back";

    // Back up: the first cells come into view with their pictures again.
    book->GetScrollView()->scrollToTop(0.3f, false);
    mHarness->StepFrames(40);
    EXPECT_EQ(book->GetFirstShown(), 0u);
    EXPECT_TRUE(cells[0]->isVisible());
    // The first cell gave its picture back while it was culled, so it has to be requested again
    // and is waited for as at the start.
    ASSERT_TRUE(WaitFor([&] { return picture(0) == "Card/cd0001.png"; }));
    // Index 12 is card 13, the first one the seed player does not own.
    EXPECT_EQ(picture(12), CCard::kLoadingPicture) << "an uncollected card keeps its placeholder";
}

// Bad master rows: a card numbered beyond the 1,024 collection bits counts as not collected even when
// the bit it would fold onto is set, and a collection number met twice keeps one cell; an empty table
// gives an empty book on sort type 0 until the first press.
TEST_F(EtcBooksOptionsTest, CardsBeyondTheCollectionBitsAndRepeatedNumbersAreShownSafely) {
    CResourceData& data = *CResourceData::Instance();
    ASSERT_NO_FATAL_FAILURE(master_test::LoadRows(data, eMasterTable::kCard1, R"([
        {"id": "cd0001", "name": "A", "picture": "cd0001.png", "rare": 0, "element": 1, "attack": 100,
         "attackCurveId": "cvat0001", "bookNo": 1},
        {"id": "cd0002", "name": "B", "picture": "cd0002.png", "rare": 0, "element": 1, "attack": 100,
         "attackCurveId": "cvat0001", "bookNo": 1},
        {"id": "cd1030", "name": "C", "picture": "cd0003.png", "rare": 0, "element": 2, "attack": 100,
         "attackCurveId": "cvat0001", "bookNo": 3}
    ])",
                                                  true));
    // The 1,024 bits fill words 0 to 31. For 1030 the word would be 1030 / 32 = 32, one past the
    // last, and the bit 1030 % 32 = 6. Bit 6 of word 31 is set here, so a lookup that held the
    // word index at 31 would wrongly report the card as collected.
    User().mLibrary.mFlag[31] |= 1u << (1030 % 32);
    // The capture starts before the book is opened, so that it holds the messages written while
    // the rows are read.
    testing_support::LogCapture log;
    PressEtc("button_character");
    auto* holder = Page<CMenuEtcLibChara>(CMenuEtcLibCharaScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    CUIEtcLibBase* book = holder->GetPanel();
    SettleDialogs();
    // The counters count rows, not cells. All three rows make the total and the owned cards 1 and
    // 2 make the collected count, although the two share book number 1 and the grid has just two
    // cells.
    EXPECT_EQ(Counters(book), "2/3");
    EXPECT_TRUE(log.Contains("cd1030")) << "the number beyond the collection is named";
    EXPECT_TRUE(log.Contains("collection number 1"));
    EXPECT_EQ(CellLabels(book), (Names{"No.1", "No.3"}));
    auto* far = dynamic_cast<CCard*>(CellButton(book, 3)->findChildByTag(CUIEtcLibBase::kTagEntry));
    ASSERT_NE(far, nullptr);
    EXPECT_FALSE(far->isVisible());
    PressSort(book);
    PressSort(book);
    EXPECT_EQ(SortLabel(book), "表示:ＡＴＫ");
    // Card No.1 is collected and would show its attack, so the hidden value in the second cell
    // belongs to No.3. The bit set above has not made the card count as collected.
    EXPECT_EQ(CellLabels(book)[1], "???");
    // The book is closed before the rows are loaded again, since its order holds pointers to card
    // rows. The next press then builds a new book from the empty table.
    TapWidget(book->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));

    ASSERT_NO_FATAL_FAILURE(master_test::LoadRows(data, eMasterTable::kCard1, "[]", true));
    PressEtc("button_character");
    holder = Page<CMenuEtcLibChara>(CMenuEtcLibCharaScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    SettleDialogs();
    EXPECT_EQ(holder->GetSortType(), 0u);
    EXPECT_EQ(SortLabel(holder->GetPanel()), "表示:属性");
    EXPECT_EQ(Counters(holder->GetPanel()), "0/0");
    PressSort(holder->GetPanel());
    EXPECT_EQ(holder->GetSortType(), 10u);
}

TEST_F(EtcBooksOptionsTest, OptionSwitchesSetTheSaveBitsAndActAtOnce) {
    // Music has to be playing before the page is opened; otherwise switching it off and on would
    // have nothing to stop and restart.
    CAppSound::PlayBgm(kBgm, true);
    PressEtc("button_option");
    auto* holder = Page<CMenuEtcOption>(CMenuEtcOptionScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    CUIEtcOption* page = holder->GetPanel();
    tSaveData& save = *tSaveData::Instance();
    for (int option = 1; option <= tSaveData::kOptionRecord; ++option) {
        SCOPED_TRACE(option);
        ASSERT_NE(page->GetOffButton(option), nullptr);
        ASSERT_NE(page->GetOnButton(option), nullptr);
        // The buttons are named for what a press does. While an option is on, its off button is
        // the visible one, and a press exchanges the two.
        EXPECT_TRUE(page->GetOffButton(option)->isVisible());
        EXPECT_FALSE(page->GetOnButton(option)->isVisible());
    }
    EXPECT_EQ(page->GetOffButton(0), nullptr) << "the header row is no option";
    Shoot("options-page.png");

    struct Case {
        int option;
        bool off;
        Names music;    // what the music did on the press
        Names effects;  // the press's sound (the notice's OK is pressed apart)
    };
    // The rows run on one page and build on each other. Sound is switched on again before the
    // effect and record rows, which expect to hear their press. Switching sound off is silent and
    // switching it on is heard, so the new setting already holds when the press would sound.
    const Case cases[] = {
        {tSaveData::kOptionMusic, true, {"stop"}, {kOK}},
        // Started again from the beginning.
        {tSaveData::kOptionMusic, false, {"stop", "play " + std::string(kBgm)}, {kOK}},
        {tSaveData::kOptionSound, true, {}, {}},
        {tSaveData::kOptionSound, false, {}, {kOK}},
        {tSaveData::kOptionEffect, true, {}, {kOK}},
        {tSaveData::kOptionRecord, true, {}, {kOK}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.option) + (c.off ? " off" : " on"));
        eng::AudioEngine::instance().clearRecord();
        TapWidget(c.off ? page->GetOffButton(c.option) : page->GetOnButton(c.option));
        EXPECT_EQ(save.IsOptionFlag(c.option), c.off);
        EXPECT_EQ(Music(), c.music);
        // Read before the notice is closed, because its OK button makes a sound of its own that
        // does not belong to the switch.
        EXPECT_EQ(Effects(), c.effects);
        EXPECT_EQ(page->GetOffButton(c.option)->isVisible(), !c.off);
        EXPECT_EQ(page->GetOnButton(c.option)->isVisible(), c.off);
        ASSERT_NE(page->GetNotice(), nullptr);
        EXPECT_EQ(Text(page->GetNotice()->GetLabelInstance(CAppModalUI2::kLabel1)),
                  c.off ? "無効にしました。" : "有効にしました。");
        if (c.option == tSaveData::kOptionMusic && c.off) {
            SettleDialogs();
            Shoot("options-notice.png");
        }
        SettleDialogs();
        // Each press opens a notice, and it has to be closed before the next switch is tapped. The
        // null afterwards shows that the page has dropped its pointer to the closed dialog.
        TapWidget(page->GetNotice()->GetButtonInstance(CAppModalUI2::kButton1));
        EXPECT_EQ(page->GetNotice(), nullptr);
    }
    EXPECT_EQ(CAppSound::CurrentBgm(), std::string(kBgm));
    EXPECT_TRUE(save.IsOptionFlag(tSaveData::kOptionEffect));
    EXPECT_TRUE(save.IsOptionFlag(tSaveData::kOptionRecord));
    // None of the cases touches the notification switch, which the next test presses as option 3,
    // so the page must see nothing to report.
    EXPECT_FALSE(page->IsNotificationChanged());
}

TEST_F(EtcBooksOptionsTest, LeavingTellsTheServerOnlyWhenTheNotificationSettingChanged) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, bool>> presses;  // option, switched off
        const char* pu;                             // null: nothing is sent
    };
    // The cases share one player and depend on their order. The third leaves notifications off,
    // and only then is there an on button for the fourth to press. What counts is the difference
    // between opening and leaving the page: off and on again sends nothing.
    const Case cases[] = {
        {"nothing changed", {}, nullptr},
        {"off and on again", {{3, true}, {3, false}}, nullptr},
        {"off, then the music", {{3, true}, {1, true}, {1, false}}, "0"},
        {"on again after off last time", {{3, false}}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PressEtc("button_option");
        auto* holder = Page<CMenuEtcOption>(CMenuEtcOptionScene::kSceneKey);
        ASSERT_TRUE(holder && holder->GetPanel());
        CUIEtcOption* page = holder->GetPanel();
        for (const auto& [option, off] : c.presses) {
            TapWidget(off ? page->GetOffButton(option) : page->GetOnButton(option));
            SettleDialogs();
            TapWidget(page->GetNotice()->GetButtonInstance(CAppModalUI2::kButton1));
        }
        // Cleared after the presses, so that the log holds only what leaving the page sends.
        mServer->ClearRequestLog();
        eng::AudioEngine::instance().clearRecord();
        TapWidget(page->GetRoot()->getChildByName("button_back"));
        EXPECT_EQ(Effects(), (Names{kCancel}));
        // Leaving may run a request scene over the page. Both conditions are needed: the network
        // has to be idle and that scene gone before the stack and the log are read.
        ASSERT_TRUE(WaitFor([] {
            return CNetworkManager::mpInstance->GetAction() == CNetworkManager::kActionNone &&
                   Scenes()->SearchScene("menuetcoption_t") == nullptr;
        }));
        mHarness->StepFrames(2);
        EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
        EXPECT_EQ(Scenes()->SearchScene(CMenuEtcOptionScene::kSceneKey), nullptr);
        const std::vector<int> sent = ReceivedActions();
        if (!c.pu) {
            EXPECT_TRUE(sent.empty());
            continue;
        }
        ASSERT_EQ(sent, (std::vector<int>{CNetworkManager::kUserOption}));
        // A text no request would send, so a missing key is reported as such and is not confused
        // with "0" or "1".
        std::string pu = "(none)";
        const std::vector<devserver::RequestRecord> requests = mServer->GetRequestLog();
        for (const auto& [key, value] : requests.back().json) {
            if (key == "pu") pu = value;
        }
        EXPECT_EQ(pu, c.pu);
        bool serverOn = true;
        mServer->WithState([&](devserver::GameState& state) {
            if (devserver::Player* player = state.FindByUserId(home_testing::kSeedUserId))
                serverOn = player->notificationsOn;
        });
        // The reply alone would not show that the setting was stored, so the server's own player
        // is read: "0" must have left notifications off and "1" on.
        EXPECT_EQ(serverOn, std::string(c.pu) == "1");
    }
}

TEST_F(EtcBooksOptionsTest, TheNamePageRestoresAnEmptyNameSendsTheNewOneAndGoesBackToTheEtcTop) {
    const std::string current = User().mStatus.mName;
    ASSERT_FALSE(current.empty());
    PressEtc("button_name");
    auto* page = Page<CMenuEtcUserName>(CMenuEtcUserNameScene::kSceneKey);
    ASSERT_NE(page, nullptr);
    eng::ui::EditBox* box = page->GetEditBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getText(), current);
    EXPECT_EQ(box->getMaxLength(), 16);
    EXPECT_EQ(Text(page->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)), "ユーザーネーム");
    EXPECT_FALSE(page->GetCaution()->isVisible());

    std::string error;
    // The second text is a full-width space (three bytes in UTF-8) followed by a plain one. A name
    // made only of spaces has to be treated like an empty one: the caution appears and the current
    // name returns to the box.
    for (const char* typed : {"", "\xE3\x80\x80 "}) {
        SCOPED_TRACE(typed);
        ASSERT_TRUE(mHarness->RunScript(std::string("type text_edit ") + typed + "\n", &error)) << error;
        EXPECT_TRUE(page->GetCaution()->isVisible());
        EXPECT_EQ(box->getText(), current);
    }
    SettleDialogs();
    Shoot("name-caution.png");
    ASSERT_TRUE(mHarness->RunScript("type text_edit 七つの海の船長\n", &error)) << error;
    EXPECT_FALSE(page->GetCaution()->isVisible());

    eng::AudioEngine::instance().clearRecord();
    TapWidget(page->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Effects(), (Names{kOK}));
    // The answer takes a varying number of frames, so the dialog is polled for. Its text is
    // compared as well, because the name page's own dialog is in the same list and would otherwise
    // satisfy the wait.
    ASSERT_TRUE(WaitFor([&] {
        CAppModalUI2* top = TopDialog();
        return top && top->IsShow() && Text(top->GetLabelInstance(CAppModalUI2::kLabel1)) == "変更しました。";
    }));
    const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back().action, CNetworkManager::kUserSetName);
    std::string kind, name;
    for (const auto& [key, value] : log.back().json) {
        if (key == "ke") kind = value;
        if (key == "pa") name = value;
    }
    EXPECT_EQ(kind, "name");
    EXPECT_EQ(name, "七つの海の船長");
    EXPECT_EQ(User().mStatus.mName, "七つの海の船長");
    SettleDialogs();
    // Only this OK leads back to the Etc top; until then the result dialog stays open, although
    // the new name is already in the player status.
    TapWidget(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene(CMenuEtcScene::kSceneKey));
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcUserNameScene::kSceneKey), nullptr);
}

TEST_F(EtcBooksOptionsTest, ARefusedNameShowsTheCautionAndKeepsTheTypedText) {
    PressEtc("button_name");
    auto* page = Page<CMenuEtcUserName>(CMenuEtcUserNameScene::kSceneKey);
    ASSERT_NE(page, nullptr);
    std::string error;
    // Sixteen characters fit the box but not the server's thirty bytes.
    const std::string tooLong = "あいうえおかきくけこさしすせそた";
    ASSERT_TRUE(mHarness->RunScript("type text_edit " + tooLong + "\n", &error)) << error;
    TapWidget(page->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitFor([&] {
        CAppModalUI2* top = TopDialog();
        // The page's own dialog is already in the list and has a first button too, so it is
        // excluded by pointer. Otherwise the wait could end before the refusal is shown.
        return top && top != page->GetDialog() && top->IsShow() &&
               top->GetButtonInstance(CAppModalUI2::kButton1) &&
               mHarness->App().CurrentScene() == "menuetcusernamescene_t";
    }));
    SettleDialogs();
    TapWidget(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene(CMenuEtcUserNameScene::kSceneKey));
    // The page stayed on the stack below the request scene, so the pointer taken at the start is
    // still good. The typed text is kept for correction, and the player status does not take the
    // refused name.
    EXPECT_TRUE(page->GetCaution()->isVisible());
    EXPECT_EQ(page->GetEditBox()->getText(), tooLong);
    EXPECT_NE(User().mStatus.mName, tooLong);
    SettleDialogs();
    Shoot("name-refused.png");
    eng::AudioEngine::instance().clearRecord();
    TapWidget(page->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
    EXPECT_EQ(Effects(), (Names{kCancel}));
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
}

TEST_F(EtcBooksOptionsTest, TheTransferCodeShowsOnlyOnItsPageAndLeavesThePlayerStatusWithIt) {
    // Capturing begins before the request is made, so the search at the end also covers the lines
    // written while the code is fetched and shown.
    testing_support::LogCapture log;
    PressEtc("button_devicecode");
    ASSERT_TRUE(WaitForScene(CMenuEtcDeviceCodeScene::kSceneKey));
    std::string code;
    mServer->WithState([&](devserver::GameState& state) {
        if (devserver::Player* player = state.FindByUserId(home_testing::kSeedUserId))
            code = player->transferCode;
    });
    // The length check also protects the searches below: an empty code would be found at position
    // 0 of any text, and each of them would fail for the wrong reason.
    ASSERT_EQ(code.size(), 8u);
    auto* page = Page<CMenuEtcDeviceCode>(CMenuEtcDeviceCodeScene::kSceneKey);
    ASSERT_TRUE(page && page->GetDialog());
    CAppModalUI2* dialog = page->GetDialog();
    EXPECT_EQ(dialog->GetLayoutType(), CMenuEtcDeviceCode::kCodeDialog);
    EXPECT_EQ(Text(dialog->GetWidgetByName("text_id")), home_testing::kSeedUserId);
    EXPECT_EQ(Text(dialog->GetWidgetByName("text_code")), code);
    // The host prints the standard labels of every dialog: none holds the code.
    for (int kind = 0; kind < CAppModalUI2::kLabelKindCount; ++kind) {
        const eng::ui::LabelBMFont* label =
            dialog->GetLabelInstance(static_cast<CAppModalUI2::eLabelKind>(kind));
        // A layout need not have every kind of standard label, so missing ones are skipped.
        if (label) {
            EXPECT_EQ(label->getStringValue().find(code), std::string::npos) << kind;
        }
    }
    SettleDialogs();
    Shoot("transfer-code.png");
    eng::AudioEngine::instance().clearRecord();
    TapWidget(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Effects(), (Names{kOK}));
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
    // The page goes away over the next frames, and the status is read only after that.
    mHarness->StepFrames(2);
    EXPECT_TRUE(User().mStatus.mTransferCode.empty()) << "the code went with its page";
    for (const std::string& line : log.GetLines()) {
        EXPECT_EQ(line.find(code), std::string::npos) << line;
    }
}

TEST_F(EtcBooksOptionsTest, WithoutANewCodeThePageShowsTheNextIssueTimeInLocalTime) {
    // Built as local time because the page prints local time; the test then holds in any time
    // zone. A date in 2031 still fits the 32-bit field of the server's player.
    const time_t next = master_test::LocalTime(2031, 3, 4, 9, 5, 7);
    WithPlayer([&](devserver::Player& player) { player.nextTransferIssue = static_cast<uint32_t>(next); });
    PressEtc("button_devicecode");
    ASSERT_TRUE(WaitForScene(CMenuEtcDeviceCodeScene::kSceneKey));
    auto* page = Page<CMenuEtcDeviceCode>(CMenuEtcDeviceCodeScene::kSceneKey);
    ASSERT_TRUE(page && page->GetDialog());
    EXPECT_EQ(page->GetDialog()->GetLayoutType(), CMenuEtcDeviceCode::kNotifyDialog);
    // Month, day, hour, minute and second are padded to two digits: 3, 4, 9, 5 and 7 become 03,
    // 04, 09, 05 and 07.
    EXPECT_EQ(Text(page->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)),
              "前回引き継ぎを行った時点から\nまだ30日間経過しておりません。\n「2031年03月04日09時05分07秒」\n"
              "から発行"
              "可能です。");
    SettleDialogs();
    Shoot("transfer-next.png");
    TapWidget(page->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
}

// A refusal is the request scene's: its error dialog, then back to the Etc top without the page.
TEST_F(EtcBooksOptionsTest, ARefusedCodeRequestGoesBackToTheEtcTopWithoutThePage) {
    // The fault has to be in place before the press, because the press itself starts the request.
    mServer->InjectFault(CNetworkManager::kIssueTransferCode, devserver::Fault::ServerError(500));
    PressEtc("button_devicecode");
    ASSERT_TRUE(WaitFor([&] {
        // No page dialog has to be excluded here, unlike in the refused name test: the request
        // runs before the page is built, so the dialog on top is the error.
        CAppModalUI2* top = TopDialog();
        return top && top->IsShow() && top->GetButtonInstance(CAppModalUI2::kButton1) &&
               mHarness->App().CurrentScene() == "menuetcdevicecodescene_t";
    }));
    SettleDialogs();
    TapWidget(TopDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene(CMenuEtcScene::kSceneKey));
    EXPECT_EQ(Scenes()->SearchScene(CMenuEtcDeviceCodeScene::kSceneKey), nullptr);
    EXPECT_EQ(Stack().back(), CMenuEtcScene::kSceneKey);
}

// No screen enters the gift-code page; it builds and closes.
TEST_F(EtcBooksOptionsTest, TheGiftCodePageShowsItsFrameAndCloses) {
    // The scene is entered directly through the scene stack, with the Etc top still below it, and
    // gets two frames to build its page before the page is looked up.
    Scenes()->_State(CMenuEtcSerialCodeScene::kSceneKey, nullptr, true);
    mHarness->StepFrames(2);
    auto* holder = Page<CMenuEtcSerialCode>(CMenuEtcSerialCodeScene::kSceneKey);
    ASSERT_TRUE(holder && holder->GetPanel());
    eng::ui::Widget* root = holder->GetPanel()->GetRoot();
    EXPECT_EQ(Text(root->getChildByName("text_title")), "シリアルコード");
    EXPECT_EQ(Text(root->getChildByName("text_button_1")), "決定する");
    eng::AudioEngine::instance().clearRecord();
    TapWidget(root->getChildByName("button_close"));
    EXPECT_EQ(Effects(), (Names{kCancel}));
    EXPECT_EQ(mHarness->App().CurrentScene(), CMenuEtcScene::kSceneKey);
}

}  // namespace
