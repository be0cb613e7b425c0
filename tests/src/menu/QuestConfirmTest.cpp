// The quest start confirmation on the real scene stack against the in-process dev server: the way in
// from the helper choice, paging the card and ship decks, "OK" with and without the recording choice,
// the battle request and what its success leaves behind, a given-up request, closing, the one-element
// conversion and an unknown helper.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "ShownWidget.h"
#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "app/UIIndexView.h"
#include "battle/CBattleScene.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tDuelRivalListData.h"
#include "devserver/Protocol.h"
#include "effect/CCard.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "menu/common/CMenuCommon.h"
#include "menu/quest/CMenuAreaList.h"
#include "menu/quest/CMenuQuestConfirm.h"
#include "scene/CMenuHomeScene.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUIRecConfirm.h"
#include "ui/quest/CUIQuestConfirm.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;

// Frames for a page move of the paged views to settle.
constexpr int kPageFrames = 30;

// Drives the confirmation screen by taps and scene changes and checks it from three sides: the
// panel's getters, the stored state in User() and CGameTool::MenuData, and the requests the server
// logged. SetUp loads a player, goes home and sets stamina; OpenConfirm then walks from the area
// list to the confirmation and leaves the chosen helper's id in mHelperId. A deck choice lives in
// the panel until OK writes it to MenuData, so the tests set MenuData before opening and read it
// again afterwards. The last test leaves the scenes out and creates the panel directly, with a
// delegate that records what it reports.
class QuestConfirmTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // A fatal assertion leaves just the function it stands in, so a failed base set-up has to
        // be caught here before the player is loaded on top of it.
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        ASSERT_NO_FATAL_FAILURE(GoHome());
        // Thirty points cover the 5 that rank 0 of qu00001 costs, so the rank row leads on to the
        // helpers and not to the stamina refill.
        User().mStatus.mAp = 30;
        User().mStatus.mApMax = 30;
        User().mStatus.mApTime = static_cast<uint32_t>(eng::Clock::getTime());
        if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshStatus();
    }
    // mp0001's area list, qu00001 rank 0, the helper choice (asked of the server) and its first row.
    void OpenConfirm() {
        ASSERT_TRUE(Scenes()->_State("menuarea", CMenuAreaList::CInitializeData::create("mp0001"), true));
        ASSERT_TRUE(WaitForScene("menuarea"));
        mHarness->StepFrames(2);
        ASSERT_TRUE(mHarness->TapWidget("qu00001"));
        ASSERT_TRUE(WaitForScene("menurank"));
        mHarness->StepFrames(2);
        // With both lists empty the rank row has to ask the server; filled lists would open the
        // helper choice at once with whoever was in them.
        User().mFriend.mHelperList.clear();
        User().mFriend.mRookieList.clear();
        ASSERT_TRUE(mHarness->TapWidget("0"));
        ASSERT_TRUE(WaitForScene("menuhelper"));
        mHarness->StepFrames(2);
        auto* helpers = Find<CMenuHelperListScene>("menuhelper");
        ASSERT_TRUE(helpers && helpers->GetController());
        ASSERT_FALSE(helpers->GetController()->GetCandidates().empty());
        // Taken before the tap, because the tests later compare it with the stored helper id and
        // with the field sent to the server.
        mHelperId = helpers->GetController()->GetCandidates()[0].mPlayer.mUserId;
        // Row 0 is the title, so the first candidate is row 1. It is tapped at its centre and not
        // by name, since a player offered from two sources has two rows of the same name.
        eng::ui::Widget* row = helpers->GetController()->GetScrollList()->GetRows().at(1);
        mHarness->Tap(
            row->convertToWorldSpace(eng::Point(row->getSize().width / 2, row->getSize().height / 2)));
        ASSERT_TRUE(WaitForScene("menuquestconfirm"));
        mHarness->StepFrames(kPageFrames);
        ASSERT_NE(Panel(), nullptr);
    }
    // Looked up at each call: a confirmation that was popped and opened again is another scene
    // with another controller, so a pointer kept across that would be stale.
    CMenuQuestConfirm* Confirm() {
        auto* scene = Find<CMenuQuestConfirmScene>("menuquestconfirm");
        return scene ? scene->GetController() : nullptr;
    }
    // Null without a scene and also for a screen made without its dialog; Confirm() tells the two
    // apart.
    CUIQuestConfirm* Panel() { return Confirm() ? Confirm()->GetPanel() : nullptr; }
    // Its assertion returns from Press alone, so callers wrap the call in ASSERT_NO_FATAL_FAILURE
    // to stop the test as well. Taps that move no page pass 1 or 2 frames in place of the full
    // settling time.
    void Press(const char* name, int frames = kPageFrames) {
        ASSERT_TRUE(mHarness->TapWidget(name)) << name;
        mHarness->StepFrames(frames);
    }
    // A missing box reads as unticked, so an expected tick fails with a message and does not
    // crash.
    static bool IsTicked(eng::ui::CheckBox* box) { return box && box->getSelectedState(); }
    // The cast of a null widget is null too, so a label that was not found gives the fallback text
    // and shows up in the failed comparison.
    static std::string LabelText(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        return "(not a label)";
    }
    // The last battle request the server received.
    const devserver::RequestRecord* BattleRequest() {
        // The copy is kept in a member because the returned pointer points into it. Another call
        // replaces the log and invalidates a pointer from an earlier one.
        mLog = mServer->GetRequestLog();
        // Walked from the end, so that after a repeated start the newest request is found first.
        for (auto it = mLog.rbegin(); it != mLog.rend(); ++it) {
            if (it->action == 4) return &*it;
        }
        return nullptr;
    }
    // Looks in the json part first and then in the form part, so a name in both gives the json
    // value. The fallback text keeps a field that was not sent apart from one sent empty.
    static std::string Field(const devserver::RequestRecord& record, const std::string& name) {
        for (const auto& [key, value] : record.json) {
            if (key == name) return value;
        }
        for (const auto& [key, value] : record.form) {
            if (key == name) return value;
        }
        return "(not sent)";
    }
    // Counts failed requests too, and leaves mLog alone, so a record from BattleRequest stays
    // valid across this call.
    int BattleRequests() const {
        const std::vector<int> actions = ReceivedActions();
        return static_cast<int>(std::count(actions.begin(), actions.end(), 4));
    }
    // Sets the two conditions of the recording choice: what the device answers and the player's
    // option. The option works as a refusal: with the flag set OK goes straight to the battle,
    // with it cleared on a supporting device the choice comes in between.
    void SwitchRecordingOffer(bool supported, bool offerOff) {
        mHarness->Java().setAnswer("isSupported", supported);
        tSaveData* save = tSaveData::Instance();
        ASSERT_NE(save, nullptr);
        if (offerOff) {
            save->SetOptionFlag(tSaveData::kOptionRecord);
        } else {
            save->UnsetOptionFlag(tSaveData::kOptionRecord);
        }
    }

    // Empty until OpenConfirm has picked the first candidate.
    std::string mHelperId;
    // Owns the records that BattleRequest points into.
    std::vector<devserver::RequestRecord> mLog;
};

TEST_F(QuestConfirmTest, TheChosenDecksStartTheQuestAndTheBattleReplacesTheQuestLists) {
    // Stored before the panel is opened, because it opens on the stored decks. Deck 0 is also the
    // end at which the left arrow has to be off.
    CGameTool::MenuData::UseCardDeck(0);
    CGameTool::MenuData::UseShipDeck(0);
    ASSERT_NO_FATAL_FAILURE(SwitchRecordingOffer(true, true));
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    CUIQuestConfirm* panel = Panel();
    EXPECT_EQ(User().mQuestGame.mHelperId, mHelperId);
    EXPECT_EQ(panel->GetCurrentCardDeck(), 0);
    EXPECT_EQ(panel->GetCurrentShipDeck(), 0);
    EXPECT_FALSE(panel->GetButton(CUIQuestConfirm::kButtonCardLeft)->isEnabled());
    // The box of the shown deck is ticked and refuses touches, so a tap on it cannot take the tick
    // away.
    EXPECT_TRUE(IsTicked(panel->GetCardCheckBox(0)));
    EXPECT_FALSE(panel->GetCardCheckBox(0)->isTouchEnabled());
    EXPECT_EQ(LabelText(panel->GetDialog()->GetWidgetByName("text_1")), "消費スタミナ: 5");
    EXPECT_EQ(LabelText(panel->GetDialog()->GetWidgetByName("text_title")), "海賊船を追え");
    // The helper's leader sits in the sixth slot of every page; the deck's own cards carry no mark.
    const tFriendListOne* helper = User().mFriend.Find(mHelperId);
    ASSERT_NE(helper, nullptr);
    // 0 and 9 are the two ends of the ten card decks; finding the helper on page 9 shows that the
    // slot is filled on pages not yet visited.
    for (int deck : {0, 9}) {
        CCard* card = panel->GetCard(deck, CUIQuestConfirm::kHelperSlot);
        ASSERT_NE(card, nullptr) << deck;
        EXPECT_STREQ(card->GetParam()->Id(), helper->mLeaderCardId.c_str());
    }
    ASSERT_NE(panel->GetCard(0, 0), nullptr) << "the seed player's deck 1 has a leader";
    EXPECT_FALSE(panel->GetCardPage(0).mConvMark[0]->isVisible());
    // Ships are handled differently from the helper's card: the shown page holds one, and page 1
    // stays empty until it is reached.
    ASSERT_NE(panel->GetShipPage(0).mShip, nullptr) << "the shown ship page has its ship";
    EXPECT_EQ(panel->GetShipPage(1).mShip, nullptr);
    Shoot("u6-confirm.png");

    // Three steps take the card deck from 0 to 3. Box names count from 1 while decks count from 0,
    // so checkbox_ship_3 picks deck 2, and the labels below read deck plus one, "4" and "3".
    for (int i = 0; i < 3; ++i) ASSERT_NO_FATAL_FAILURE(Press("button_character_right"));
    ASSERT_NO_FATAL_FAILURE(Press("checkbox_ship_3"));
    EXPECT_EQ(panel->GetCurrentCardDeck(), 3);
    EXPECT_EQ(panel->GetCurrentShipDeck(), 2);
    EXPECT_EQ(panel->GetCardView()->GetCurrentIndex(), 3);
    EXPECT_EQ(panel->GetShipView()->GetCurrentIndex(), 2);
    EXPECT_TRUE(IsTicked(panel->GetShipCheckBox(2))) << "the box's own toggle does not undo the choice";
    EXPECT_FALSE(IsTicked(panel->GetShipCheckBox(0)));
    EXPECT_TRUE(IsTicked(panel->GetCardCheckBox(3)));
    EXPECT_EQ(LabelText(panel->GetDialog()->GetWidgetByName("text_character")), "4");
    EXPECT_EQ(LabelText(panel->GetDialog()->GetWidgetByName("text_ship")), "3");
    ASSERT_NE(panel->GetShipPage(2).mShip, nullptr);
    EXPECT_EQ(panel->GetShipPage(0).mShip, nullptr) << "a page left behind drops its ship";
    // The ticked box takes no touch: pressing it changes nothing.
    mHarness->TapWidget("checkbox_ship_3");
    mHarness->StepFrames(kPageFrames);
    EXPECT_EQ(panel->GetCurrentShipDeck(), 2);
    EXPECT_TRUE(IsTicked(panel->GetShipCheckBox(2)));
    EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 0) << "stored only by OK";

    // A leftover duel result is planted so that the empty list at the end proves that starting the
    // battle cleared it.
    User().mDuelRival.mResultList.push_back(tRewardData{});
    // Drops earlier calls, so that the event searched for at the end can come only from this
    // start.
    fiverocks::FiveRocksBridge::Reset();
    // One frame only: the checks that follow still need the confirmation on the stack, and it is
    // gone once the battle has opened.
    ASSERT_NO_FATAL_FAILURE(Press("button_1", 1));
    EXPECT_EQ(Confirm()->GetRecConfirm(), nullptr) << "the offer is switched off";
    EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 3);
    EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 2);
    ASSERT_TRUE(WaitForScene("battle"));
    // Read after the battle scene has appeared, by which time the answered request is in the log.
    const devserver::RequestRecord* request = BattleRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(Field(*request, "map"), "mp0001");
    EXPECT_EQ(Field(*request, "que"), "qu00001");
    EXPECT_EQ(Field(*request, "rank"), "0");
    EXPECT_EQ(Field(*request, "he"), mHelperId);
    // Down to the area list, which was left as it was and hidden, then the battle.
    const Names stack = Stack();
    // Guards the access to the second scene from the top: the size is unsigned, and for fewer than
    // two scenes the subtraction would wrap round to a huge index.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_EQ(stack.back(), "battle");
    EXPECT_EQ(stack[stack.size() - 2], "menuarea");
    EXPECT_EQ(Scenes()->SearchScene("menuquestconfirm"), nullptr);
    EXPECT_FALSE(Scenes()->SearchScene("menuarea")->isVisible());
    EXPECT_TRUE(CGameTool::MenuData::IsBackFromBattle()) << "the battle mark is set";
    EXPECT_TRUE(User().mDuelRival.mResultList.empty());
    const Names calls = fiverocks::FiveRocksBridge::GetCalls();
    // The bridge keeps its calls as text, so the whole call with its arguments is compared. On
    // failure the last call is printed, after a test for an empty list, on which back() is not
    // allowed.
    EXPECT_NE(
        std::find(calls.begin(), calls.end(), R"(trackEvent("クエスト","プレイ","qu00001","ノーマル"))"),
        calls.end())
        << (calls.empty() ? "(no calls)" : calls.back());
}

TEST_F(QuestConfirmTest, ArrowsStopAtTheEndsAndClosingKeepsTheStoredChoice) {
    // The arrows will end on decks 9 and 0, both different from the stored 0 and 1, so the check
    // after closing can tell a kept choice from an overwritten one.
    CGameTool::MenuData::UseCardDeck(0);
    CGameTool::MenuData::UseShipDeck(1);
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    CUIQuestConfirm* panel = Panel();
    EXPECT_EQ(panel->GetCurrentShipDeck(), 1);
    EXPECT_TRUE(panel->GetButton(CUIQuestConfirm::kButtonShipLeft)->isEnabled());
    // The handler is called directly, so nine steps need no wait for the page moves. The deck
    // number follows at once, while the view is checked only after its frames have run.
    for (int i = 0; i < 9; ++i)
        panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonCardRight));
    EXPECT_EQ(panel->GetCurrentCardDeck(), 9);
    EXPECT_FALSE(panel->GetButton(CUIQuestConfirm::kButtonCardRight)->isEnabled());
    // Calling the handler of a disabled button goes past the button's own refusal and tests the
    // limit in the handler itself.
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonCardRight));
    EXPECT_EQ(panel->GetCurrentCardDeck(), 9) << "held at the last deck";
    // From deck 1 the first step reaches 0 and the second has to stay there.
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonShipLeft));
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonShipLeft));
    EXPECT_EQ(panel->GetCurrentShipDeck(), 0) << "held at the first deck";
    EXPECT_FALSE(panel->GetButton(CUIQuestConfirm::kButtonShipLeft)->isEnabled());
    mHarness->StepFrames(kPageFrames);
    EXPECT_EQ(panel->GetCardView()->GetCurrentIndex(), 9);

    ASSERT_NO_FATAL_FAILURE(Press("button_close", 2));
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhelper");
    EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 0);
    EXPECT_EQ(CGameTool::MenuData::UseShipDeck(), 1);
    EXPECT_EQ(BattleRequests(), 0);
    // The back key leaves the same way.
    User().mQuestGame.mHelperId = "no-such-player";
    // Opened directly over the helper choice, so the planted id is used and not one chosen by a
    // tap.
    ASSERT_TRUE(Scenes()->_State("menuquestconfirm", nullptr, true));
    mHarness->StepFrames(2);
    ASSERT_NE(Panel(), nullptr);
    // An unknown helper: the sixth slot shows the empty frame and takes no touch.
    for (int deck : {0, 5}) {
        const CUIQuestConfirm::tCardDeckOne& page = Panel()->GetCardPage(deck);
        EXPECT_EQ(Panel()->GetCard(deck, CUIQuestConfirm::kHelperSlot), nullptr);
        EXPECT_FALSE(page.mIcon[CUIQuestConfirm::kHelperSlot]->isTouchEnabled());
        EXPECT_FALSE(page.mParam[CUIQuestConfirm::kHelperSlot]->isEnabled());
    }
    Confirm()->KeyBackClicked();
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhelper");

    // Without its dialog the screen has no panel, and the back key still leaves.
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The manager is taken away just while the scene is built and put back before the first
    // assertion, so a failure here cannot leave later code without it.
    CAppModalUIManager::mpInstance = nullptr;
    CSceneBase* bare = Scenes()->_State("menuquestconfirm", nullptr, true);
    CAppModalUIManager::mpInstance = dialogs;
    ASSERT_NE(bare, nullptr);
    ASSERT_NE(Confirm(), nullptr);
    EXPECT_EQ(Panel(), nullptr);
    mHarness->StepFrames(2);
    Confirm()->KeyBackClicked();
    mHarness->StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menuhelper");
}

TEST_F(QuestConfirmTest, TheRecordingChoiceComesBetweenOkAndTheBattleAndAGiveUpShowsThePanelAgain) {
    ASSERT_NO_FATAL_FAILURE(SwitchRecordingOffer(true, false));
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    // The choice opens over the confirmation, which stays on the stack, so Confirm() still finds
    // its controller afterwards.
    ASSERT_NO_FATAL_FAILURE(Press("button_1", 2));
    CUIRecConfirm* rec = Confirm()->GetRecConfirm();
    ASSERT_NE(rec, nullptr);
    // The panel's dialog is hidden and not destroyed, which is why closing the choice can show the
    // same one again.
    EXPECT_FALSE(Panel()->GetDialog()->IsShow());
    Shoot("u6-record.png");
    // Closing the choice shows the panel again; nothing was asked of the server.
    Confirm()->callbackMenu(CUIRecConfirm::kWordClose);
    EXPECT_EQ(Confirm()->GetRecConfirm(), nullptr);
    EXPECT_TRUE(Panel()->GetDialog()->IsShow());
    EXPECT_EQ(BattleRequests(), 0);

    // The battle request fails and the player gives up: the panel is back, the recording dropped.
    mServer->InjectFault(4, devserver::Fault::ServerError(1001));
    // The fault has to be in place before the choice is confirmed, since that later tap sends the
    // request.
    ASSERT_NO_FATAL_FAILURE(Press("button_1", 2));
    ASSERT_NE(Confirm()->GetRecConfirm(), nullptr);
    ASSERT_TRUE(mHarness->TapWidget("button_1")) << "start with neither box ticked";
    ASSERT_TRUE(WaitFor([&] { return BattleRequests() == 1; }));
    mHarness->StepFrames(30);
    // The panel, the recording choice and the error dialog each have a button_1. Asking for
    // battlestart_t as the current scene as well makes sure that the tap goes to the dialog's
    // button.
    ASSERT_TRUE(WaitFor([&] {
        return host::FindShownWidget("button_1") != nullptr &&
               mHarness->App().CurrentScene() == std::string("battlestart_t");
    }));
    ASSERT_TRUE(mHarness->TapWidget("button_1")) << "the error dialog's give-up";
    ASSERT_TRUE(WaitForScene("menuquestconfirm"));
    EXPECT_EQ(Confirm()->GetRecConfirm(), nullptr);
    EXPECT_TRUE(Panel()->GetDialog()->IsShow());

    // Once more without the fault: the battle.
    mServer->ClearFaults();
    ASSERT_NO_FATAL_FAILURE(Press("button_1", 2));
    ASSERT_TRUE(mHarness->TapWidget("button_1"));
    ASSERT_TRUE(WaitForScene("battle"));
    // The failed request counts too: one from before, one from this start.
    EXPECT_EQ(BattleRequests(), 2);
}

// A delegate that keeps the words it hears.
struct WordLog : CUIDelegate {
    void callbackMenu(const char* command) override { words.push_back(command); }
    Names words;
};

TEST_F(QuestConfirmTest, OneElementShowsEveryOtherCardAsItsSubstituteWithABlinkingMark) {
    // Deck 1 of cards of elements 1, 2, 3, 1, 5.
    const char* ids[] = {"cd0001", "cd0003", "cd0004", "cd0011", "cd0006"};
    // The player's whole card box is replaced, so slots 0 to 4 hold exactly these cards.
    tUserCard& box = User().mCard;
    box.mCardList.clear();
    for (int slot = 0; slot < 5; ++slot) {
        tUserCardOne card;
        card.mSerial = 500 + slot;
        card.mCardId = ids[slot];
        card.mLevel = 10 + slot;
        // mDeckPos has one entry for each deck, holding the card's slot there or -1 for not in it.
        // Entry 0 is deck 1.
        card.mDeckPos.fill(-1);
        card.mDeckPos[0] = slot;
        box.mCardList.push_back(card);
    }
    CGameTool::MenuData::UseCardDeck(0);
    // No helper, so the sixth slot stays out of this test.
    User().mQuestGame.mHelperId.clear();
    WordLog log;
    CUIQuestConfirm* panel = CUIQuestConfirm::create(&log, 1);
    ASSERT_NE(panel, nullptr);
    // No scene holds this panel, so the test keeps a reference of its own until the release at the
    // end.
    panel->retain();
    // Cards of element 1 stay, here slots 0 and 3; the elements 2, 3 and 5 turn into cd0001. Slot
    // 3 keeps its own cd0011, which shows that the element decides and not the card id.
    const bool replaced[] = {false, true, true, false, true};
    for (int slot = 0; slot < 5; ++slot) {
        SCOPED_TRACE(slot);
        CCard* card = panel->GetCard(0, slot);
        ASSERT_NE(card, nullptr);
        EXPECT_STREQ(card->GetParam()->Id(), replaced[slot] ? "cd0001" : ids[slot]);
        eng::ui::Widget* mark = panel->GetCardPage(0).mConvMark[slot];
        EXPECT_EQ(mark->isVisible(), replaced[slot]);
        EXPECT_EQ(mark->numberOfRunningActions() > 0, replaced[slot]) << "a replaced slot's mark blinks";
    }
    ASSERT_NE(panel->GetAlert(), nullptr);
    EXPECT_TRUE(panel->GetAlert()->isVisible());
    EXPECT_EQ(LabelText(panel->GetAlert()), "グー属性以外は 見習い水夫ルカ になります");
    EXPECT_EQ(CUIQuestConfirm::create(&log, 9)->GetElement(), 5) << "clamped";
    // A duel's own title and text; the attribute goes.
    panel->SetInfoDataToDuel("対戦", nullptr);
    EXPECT_EQ(LabelText(panel->GetDialog()->GetWidgetByName("text_title")), "対戦");
    EXPECT_FALSE(panel->GetDialog()->GetWidgetByName("image_attribute")->isVisible());
    // The panel's reports: OK stores the decks first.
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonCardRight));
    // The arrow before this moved the deck from 0 to 1, so the 1 read back below is what OK
    // stored. The arrow itself reports no word, hence just two in the log.
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonOk));
    panel->CallbackReleaseButton(panel->GetButton(CUIQuestConfirm::kButtonClose));
    EXPECT_EQ(log.words, (Names{"OK", "CLOSE"}));
    EXPECT_EQ(CGameTool::MenuData::UseCardDeck(), 1);
    // The panel was given a pointer to the local log, so it is ended here, before log goes out of
    // scope.
    panel->Terminate();
    panel->release();
}

}  // namespace
