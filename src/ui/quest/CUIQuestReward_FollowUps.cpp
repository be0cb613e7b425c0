// The result panel's last stage, after the treasure boxes: the recording post offer, the obtained list,
// the reach arrivals, the helper's friend request, the result tutorial and the wipe out.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "bridge/C5Rocks.h"
#include "bridge/CRec.h"
#include "bridge/LobiInterface.h"
#include "data/CUserData.h"
#include "data/tBattleTemp.h"
#include "data/tCardParam.h"
#include "data/tDuelRivalListData.h"
#include "data/tFriendListData.h"
#include "data/tItemParam.h"
#include "data/tPartsParam.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "data/tTutorialData.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "menu/etc/CMenuEtcFriendRequest.h"
#include "menu/etc/CMenuToLobi.h"
#include "ui/CMenuTexts.h"
#include "ui/quest/CUIQuestReward.h"

namespace {

constexpr const char* kLogTag = "CUIQuestReward";
constexpr const char* kGoldCategory = "ゲーム内通貨";
constexpr const char* kGoldAction = "獲得";
constexpr const char* kGoldLabel = "クエストクリア";
// ShareMeta reads slots 0 to 4 of the deck.
constexpr int kDeckSlots = 5;

// Null in gives null out. Together with Child, Show and OnRelease, which accept null too, this
// lets callers chain lookups so that a missing widget costs its own feature and not the whole
// panel.
eng::ui::Widget* Named(CAppModalUI2* dialog, const char* name) {
    return dialog ? dialog->GetWidgetByName(name) : nullptr;
}

eng::ui::Widget* Child(eng::ui::Widget* parent, const char* name) {
    return parent ? parent->getChildByName(name) : nullptr;
}

void Show(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setVisible(on);
}

// Does nothing when the widget is missing or is not a button. Otherwise it also makes the button
// touchable, so a caller need not do that separately.
void OnRelease(eng::ui::Widget* widget, CUIQuestReward* target, void (CUIQuestReward::*handler)(eng::Ref*)) {
    if (auto* button = eng::ui::WidgetAs<eng::ui::Button>(widget)) {
        button->setTouchEnabled(true);
        button->addReleaseEvent(target, eng::CallFuncOSelector(handler));
    }
}

// The format must hold exactly one %u. Text beyond 255 bytes is cut, and the result is always
// terminated.
std::string Format(const char* format, unsigned n) {
    char text[256];
    std::snprintf(text, sizeof text, format, n);
    return text;
}

// The format takes the text first and then the number. A format with %s alone is allowed as well,
// because the number comes last and is then ignored.
std::string Format(const char* format, const char* text, unsigned n) {
    char out[512];
    std::snprintf(out, sizeof out, format, text, n);
    return out;
}

// Clamps before the conversion: -1 would otherwise print as 4294967295.
unsigned Count(int32_t n) {
    return static_cast<unsigned>(std::max(n, 0));
}

// A JSON string value: quotation marks, backslashes and control characters escaped.
std::string JsonString(const char* text) {
    std::string out = "\"";
    // A null text is treated as empty and yields a pair of quotation marks.
    for (const char* c = text ? text : ""; *c; ++c) {
        // Compared as unsigned: the bytes of Japanese text are 0x80 and above, and where char is
        // signed they would be negative and land in the control character branch.
        const auto byte = static_cast<unsigned char>(*c);
        if (byte == '"' || byte == '\\') {
            out += '\\';
            out += *c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            out += escaped;
        } else {
            out += *c;
        }
    }
    return out + "\"";
}

// Never returns null, so the result can go straight to a %s. No quest, no master row and a row
// without a name all give an empty string; the warning is kept for a quest whose row is missing.
const char* QuestName(const tQuestGameData* quest) {
    const tQuestParam* param = quest ? tQuestParam::Find(quest->mQuestId.c_str()) : nullptr;
    if (!param && quest)
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "quest %s has no master row",
                       quest->mQuestId.c_str());
    return param && param->Name() ? param->Name() : "";
}

}  // namespace

// The pointer is cleared even when the manager is already gone, since there is then nothing left
// to destroy the dialog through.
void CUIQuestReward::DestroyDialog(CAppModalUI2*& dialog) {
    if (dialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(dialog);
    }
    dialog = nullptr;
}

// Can be called at any stage and more than once, as each pointer is checked and then cleared. The
// slider is released to balance the retain in StateListInit, and the arrival index returns to the
// first entry.
void CUIQuestReward::DestroyFollowUps() {
    DestroyDialog(mPostDialog);
    DestroyDialog(mReachDialog);
    DestroyDialog(mListDialog);
    if (mListSlider) mListSlider->release();
    mListSlider = nullptr;
    mReachIndex = 0;
}

// ---- The recording post offer

void CUIQuestReward::StateLobiCheck() {
    // Box particles are added as children of the dialog. With a baseline of 12 and two particles
    // alive the count is 14, so the state returns and is tried again next frame until the count is
    // back to 12.
    if (mResultDialog && static_cast<int>(mResultDialog->getChildrenCount()) > mDialogChildCount) return;
    CRecST* rec = CRecST::mpInstance;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // All four conditions are needed for an offer; when one fails, the sequence goes on through
    // StateLobiEnd without a dialog.
    if (rec && rec->isRec() && mSecondTimer <= kPostTimerLimit && dialogs) {
        // Stopped before the dialog is made, so the offer itself is not in the video. The
        // recording therefore stays stopped even if the dialog then fails.
        rec->recStop();
        mPostDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kPostDialog),
                                             CAppModalUI2::kZorderNormal, false, nullptr);
        if (mPostDialog) {
            dialogs->show(mPostDialog, true, true);
            OnRelease(Named(mPostDialog, "button_1"), this, &CUIQuestReward::toPost);
            // Declining and closing are the same answer, so both buttons share one handler.
            OnRelease(Named(mPostDialog, "button_2"), this, &CUIQuestReward::toPostClose);
            OnRelease(Named(mPostDialog, "button_close"), this, &CUIQuestReward::toPostClose);
            ChangeState(&CUIQuestReward::StateLobi);
            return;
        }
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the post dialog could not be made");
    }
    ChangeState(&CUIQuestReward::StateLobiEnd);
}

std::string CUIQuestReward::ShareTitle() const {
    // The rank indexes a text table, so it is held within the table; a missing quest uses entry 0.
    const int rank = mQuest ? std::clamp(mQuest->mRank, 0, kRankListLevelNum - 1) : 0;
    char title[512];
    std::snprintf(title, sizeof title, kShareTitle, QuestName(mQuest), gRankList_Text_Level[rank]);
    return title;
}

std::string CUIQuestReward::ShareMeta() const {
    // An empty deck slot is left out of the party.
    std::vector<std::string> party;
    // Clamped because the stored deck number is used as an index into the decks.
    const int deck = std::clamp(CGameTool::MenuData::UseCardDeck(), 0, CAppCharaCardDeckUtil::kDeckNum - 1);
    // The test of mDecks stands in the loop condition, so without deck data the party simply stays
    // empty.
    for (int slot = 0; slot < kDeckSlots && mDecks; ++slot) {
        const tUserCardOne* card = mDecks->GetDeckCardData(deck, slot);
        if (!card) continue;
        const tCardParam* param = tCardParam::Find(card->mCardId.c_str());
        // A card without a master row keeps its place with an empty name. The party's length thus
        // equals the number of filled slots.
        party.emplace_back(param && param->Name() ? param->Name() : "");
    }
    const tBattleTemp* temp = tBattleTemp::Instance();
    return BuildShareMeta(party, QuestName(mQuest), temp && temp->mIsContinue != 0);
}

// For the party A and B, the stage S and no continue the text is
// {"party":["A","B"],"stage":"S","result":["クリア","ノーコン"]}. With a continue, result is the single
// string "クリア" and not an array, so a reader has to accept both forms.
std::string CUIQuestReward::BuildShareMeta(const std::vector<std::string>& party, const char* stage,
                                           bool continued) {
    std::string members = "\"party\":[";
    for (size_t i = 0; i < party.size(); ++i) {
        // The comma goes before each name but the first, so one name has none and an empty party
        // gives [].
        if (i) members += ",";
        members += JsonString(party[i].c_str());
    }
    members += "]";
    const std::string quest = "\"stage\":" + JsonString(stage);
    const std::string result =
        continued ? "\"result\":" + JsonString(kShareClear)
                  : "\"result\":[" + JsonString(kShareClear) + "," + JsonString(kShareNoContinue) + "]";
    // kShareMeta's shape, joined without a fixed buffer so that long names are never cut.
    return "{" + members + "," + quest + "," + result + "}";
}

// Title and meta text are built here, at the press, and handed to the scene as its start data. The
// state moves on at once without waiting for that scene, so the post dialog is gone when the panel
// is seen again.
void CUIQuestReward::toPost(eng::Ref*) {
    auto* data = CMenuToLobi::CInitData::create(CMenuToLobi::kKindShare, ShareTitle(), ShareMeta());
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kLobiScene, data, true);
    ChangeState(&CUIQuestReward::StateLobiEnd);
}

// The dialog is not destroyed here, inside the callback of its own button, but in StateLobiEnd.
void CUIQuestReward::toPostClose(eng::Ref*) {
    if (CRecST* rec = CRecST::mpInstance) rec->recCancel();
    // The offer already stopped the recording and kept its video, which recCancel then no longer
    // reaches: the declined video is dropped here.
    if (LobiInterface::hasMovie()) LobiInterface::removeUnretainedVideo();
    ChangeState(&CUIQuestReward::StateLobiEnd);
}

void CUIQuestReward::StateLobiEnd() {
    // Null when no offer was made, which DestroyDialog accepts.
    DestroyDialog(mPostDialog);
    if (mButton) {
        mButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUIQuestReward::toNext));
        mButton->setTouchEnabled(true);
    }
    CAppUIUtil::SetText(Named(mResultDialog, "text_button_1"), kNextText);
    if (mStrip) mStrip->setTouchEnabled(true);
    ChangeState(&CUIQuestReward::StateOpenEnd);
}

// Clears mNext so that a page closed earlier cannot count as the answer to one opened later in the
// follow-ups.
void CUIQuestReward::toNext(eng::Ref*) {
    mNext = false;
    ChangeState(&CUIQuestReward::StateListInit);
    CAppSound::PlaySE(kSoundSelect, false);
}

// ---- The obtained list

void CUIQuestReward::StateListInit() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mListDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kListDialog),
                                                   CAppModalUI2::kZorderNormal, false, nullptr)
                          : nullptr;
    if (!mListDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the obtained list could not be made");
        ChangeState(&CUIQuestReward::StatePVPEnd);
        return;
    }
    dialogs->show(mListDialog, true, true);
    // Bound before the rows are built, so the way out exists even if the rest of the layout is
    // incomplete.
    OnRelease(Named(mListDialog, "button_1"), this, &CUIQuestReward::PvpReward);
    CAppUIUtil::SetText(Named(mListDialog, "text_title"), kListTitle);
    auto* list = eng::ui::WidgetAs<eng::ui::ScrollView>(Named(mListDialog, "scrollview"));
    eng::ui::Widget* templ = Child(list, "panel_item");
    if (list && templ) {
        // The other template rows of the shared layout are not used here.
        for (const char* unused : {"panel_title", "panel_category"}) {
            if (eng::ui::Widget* row = list->getChildByName(unused)) row->removeFromParent();
        }
        for (const tGetItem& item : mItems) {
            // The template must stay alive until the loop is over, as each row is a copy of it. A
            // failed copy costs one row.
            eng::ui::Widget* row = templ->clone();
            if (!row) continue;
            eng::ui::Widget* button = Child(row, "button_item");
            // A row's widgets sit inside button_item; if that is missing, these lookups all give
            // null and the steps below are skipped one by one.
            auto* icon = eng::ui::WidgetAs<eng::ui::Button>(Child(button, "button_icon"));
            eng::ui::Widget* text1 = Child(button, "text_1");
            eng::ui::Widget* text2 = Child(button, "text_2");
            const unsigned total = Count(item.mTotal);
            if (item.mIsCard) {
                CCard* card =
                    CCard::createFromCardId(item.mId.c_str(), Count(item.mCardLevel), false, false, false);
                if (card && icon) {
                    const eng::Size size = icon->getSize();
                    // The card is scaled to the icon's size and centred in it: an icon of 100 by
                    // 120 puts it at (50, 60).
                    card->SetReductionCardSize(size);
                    card->SetCardPosition(eng::Point(size.width / 2, size.height / 2));
                    // The row is for display, so the card must not take touches meant for
                    // scrolling.
                    card->setTouchEnables(false, false, false);
                    card->setVisibles(true, false, false);
                    icon->addChild(card);
                } else if (!card) {
                    eng::LogTagged(eng::LogLevel::Error, kLogTag, "card %s cannot be shown",
                                   item.mId.c_str());
                }
                const tCardParam* param = tCardParam::Find(item.mId.c_str());
                CAppUIUtil::SetText(text1, param && param->Name() ? param->Name() : "");
                CAppUIUtil::SetText(text2, Format(kGetNum, total).c_str());
            } else {
                if (item.mId == kGoldId) {
                    // The amount is part of the first text, so the second, which holds the count
                    // in other rows, is hidden.
                    Show(text2, false);
                    CAppUIUtil::SetText(text1, Format(kGetGold, total).c_str());
                    // Widened to 64 bits before the addition so the sum cannot wrap. With 1500
                    // gained in the quest and 300 in this row, the event reports 1800; without a
                    // quest it reports the row alone.
                    const int64_t gained = static_cast<int64_t>(mQuest ? mQuest->mGainMoney : 0) + total;
                    C5Rocks::trackEvent(kGoldCategory, kGoldAction, kGoldLabel, "", gained);
                } else if (item.mId == kPiratePointsId) {
                    Show(text2, false);
                    CAppUIUtil::SetText(text1, Format(kGetPiratePoints, total).c_str());
                } else {
                    CAppUIUtil::SetText(text2, Format(kGetNum, total).c_str());
                    CAppUIUtil::SetText(text1, item.mName.c_str());
                }
                if (icon && !item.mPicture.empty()) {
                    // The same frame serves all three button states, so the picture does not
                    // change with them.
                    icon->loadTextures(item.mPicture, item.mPicture, item.mPicture,
                                       eng::ui::TextureResType::Plist);
                }
            }
            if (auto* face = eng::ui::WidgetAs<eng::ui::Button>(button)) {
                // The disabled picture is set to the normal one first, so that a row which no
                // longer reacts to touches does not look greyed out.
                face->loadTextureDisabled(face->getNormalSource().path, face->getNormalSource().type);
                face->setTouchEnabled(false);
            }
            if (icon) icon->setTouchEnabled(false);
            Show(Child(button, "text_attention"), false);
            // The shared row's other marks and lines belong to other lists.
            for (const char* other :
                 {"image_clear", "image_attribute", "text_param", "text_3", "text_4", "text_5"})
                Show(Child(button, other), false);
            // Set for each row either way, because the clone brings the template's own visibility
            // with it.
            Show(Child(button, "image_new"), item.mIsNew);
            list->addChild(row);
        }
        // Removed after the last clone and before the layout below, which would otherwise leave
        // room for an empty row.
        templ->removeFromParent();
        CAppUIUtil::Ajustment(list);
        // The list opens at its first row.
        list->jumpToTop();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the obtained list has no panel_item");
    }
    // Hidden and not destroyed: the result dialog lies under the list and is no longer needed on
    // screen.
    if (mResultDialog && dialogs) dialogs->show(mResultDialog, false, false);
    if (auto* bar = eng::ui::WidgetAs<eng::ui::Slider>(Named(mListDialog, "scrollbar")); bar && list) {
        mListSlider = CAppScrollViewSlider::create(bar, list);
        // The slider is kept in a member beyond this call, so the panel takes its own reference.
        if (mListSlider) mListSlider->retain();
    }
    ChangeState(&CUIQuestReward::StateListProgress);
}

void CUIQuestReward::PvpReward(eng::Ref*) {
    mNext = false;
    ChangeState(&CUIQuestReward::StatePVPEnd);
    CAppSound::PlaySE(kSoundSelect, false);
}

// ---- The reach arrivals

void CUIQuestReward::StatePVPEnd() {
    DestroyDialog(mReachDialog);
    ChangeState(&CUIQuestReward::StateIsPVP);
}

// Shows one arrival per pass. With two arrivals, the passes at index 0 and 1 each open a dialog,
// and the third finds 2 >= 2 and moves on to the friend request. No duel data counts as no
// arrivals.
void CUIQuestReward::StateIsPVP() {
    const tDuelRivalListData* duel = tDuelRivalListData::Instance();
    const size_t arrivals = duel ? duel->mResultList.size() : 0;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (mReachIndex < 0 || static_cast<size_t>(mReachIndex) >= arrivals || !dialogs) {
        ChangeState(&CUIQuestReward::StateIsFriendRequest);
        return;
    }
    const tRewardData& arrival = duel->mResultList[static_cast<size_t>(mReachIndex)];
    // Advanced before the dialog is made. If that fails, the return below leaves the state
    // unchanged and the next frame tries the following arrival, so a failure cannot repeat for
    // ever.
    ++mReachIndex;
    mReachDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kReachDialog),
                                          CAppModalUI2::kZorderNormal, true, nullptr);
    if (!mReachDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the reach dialog could not be made");
        return;
    }
    dialogs->show(mReachDialog, true, true);
    char points[128];
    // mValue is the points mark that was reached; the amount received is in mNum.
    std::snprintf(points, sizeof points, kArrivalPoints, static_cast<int>(arrival.mValue));
    CAppUIUtil::SetText(Named(mReachDialog, "text_1"), points);
    const std::string& id = arrival.mRewardId;
    std::string got;
    // The kind is told from the id by searching for a mark anywhere in it, cards before parts. The
    // gold id holds neither mark and so reaches its own test; all other ids, pirate points
    // included, are looked up as items.
    if (id.find("cd") != std::string::npos) {
        const tCardParam* card = tCardParam::Find(id.c_str());
        if (!card) eng::LogTagged(eng::LogLevel::Warning, kLogTag, "card %s has no master row", id.c_str());
        // The 0 fills the helper's number parameter and is not printed, as this format has no
        // place for it.
        got = Format(kArrivalReward, card && card->Name() ? card->Name() : "", 0);
    } else if (id.find("pt") != std::string::npos) {
        const tPartsParam* part = tPartsParam::Find(id.c_str());
        if (!part) eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part %s has no master row", id.c_str());
        got = Format(kArrivalReward, part && part->Name() ? part->Name() : "", 0);
    } else if (id == kGoldId) {
        got = Format(kArrivalGold, Count(arrival.mNum));
    } else {
        const tItemParam* item = tItemParam::Find(id.c_str());
        if (!item) eng::LogTagged(eng::LogLevel::Warning, kLogTag, "item %s has no master row", id.c_str());
        got = Format(kArrivalItem, item && item->Name() ? item->Name() : "", Count(arrival.mNum));
    }
    CAppUIUtil::SetText(Named(mReachDialog, "text_2"), got.c_str());
    OnRelease(Named(mReachDialog, "button_1"), this, &CUIQuestReward::PvpReward);
    if (auto* ok = eng::ui::WidgetAs<eng::ui::Button>(Named(mReachDialog, "button_1"))) ok->setEnabled(true);
    CAppUIUtil::SetText(Named(mReachDialog, "text_button_1"), kArrivalOk);
    // Without the close button, button_1 is the one way on, and it leads through PvpReward to the
    // next arrival.
    if (eng::ui::Widget* close = Named(mReachDialog, "button_close")) {
        close->setVisible(false);
        close->setTouchEnabled(false);
    }
    // The list is hidden behind the first arrival and kept. Later arrivals repeat the call on a
    // dialog that is already hidden.
    if (mListDialog) dialogs->show(mListDialog, false, false);
    ChangeState(&CUIQuestReward::StatePVPProgress);
}

// ---- The helper's friend request

void CUIQuestReward::StateIsFriendRequest() {
    const std::string helper = mQuest ? mQuest->mHelperId : std::string();
    const tFriendListData* friends = tFriendListData::Instance();
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    const int friendCount = friends ? static_cast<int>(friends->mFriendList.size()) : 0;
    const int limit = user ? user->mStatus.FriendLimitNum() : 0;
    if (!helper.empty() && friends && !friends->Friend(helper) && friendCount != limit &&
        friends->Find(helper)) {
        CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
        if (mListDialog && dialogs) dialogs->show(mListDialog, false, false);
        // Cleared and the state set before the scene is opened, so that a NextState call from then
        // on is what ends the wait.
        mNext = false;
        auto* data = CMenuEtcFriendRequest::CFriendRequestType::create(
            CMenuEtcFriendRequest::CFriendRequestType::kRequestQuestHelper);
        ChangeState(&CUIQuestReward::StateFriendRequest);
        if (CSceneManager* scenes = CSceneManager::mpInstance)
            scenes->_State(kFriendRequestScene, data, true);
        return;
    }
    ChangeState(&CUIQuestReward::StateIsGuide);
}

// Polled each frame; the flag is taken down again so that StateGuide does not find it raised.
void CUIQuestReward::StateFriendRequest() {
    if (!mNext) return;
    mNext = false;
    ChangeState(&CUIQuestReward::StateIsGuide);
}

// ---- The result tutorial and the wipe out

void CUIQuestReward::StateIsGuide() {
    // The quest id decides which tutorial to show. Without a quest the answer is kNone, which goes
    // to the fade.
    const int16_t tutorial =
        mQuest ? tResultTutorialData::IsAppear(mQuest->mQuestId.c_str()) : tResultTutorialData::kNone;
    if (mQuestCleared || tutorial == tResultTutorialData::kNone) {
        ChangeState(&CUIQuestReward::StateStartFade);
        return;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (mListDialog && dialogs) dialogs->show(mListDialog, false, false);
    // The same order as for the friend request: flag down, state set, scene opened.
    mNext = false;
    ChangeState(&CUIQuestReward::StateGuide);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(kTutorialScene, CTutorial::CTutorialParam::create(tutorial, true), true);
}

void CUIQuestReward::StateGuide() {
    if (!mNext) return;
    mNext = false;
    ChangeState(&CUIQuestReward::StateStartFade);
}

void CUIQuestReward::StateStartFade() {
    // Set before the fade starts, so that the next frame finds the empty state and does not start
    // a second one. It also holds when CompleteFade is called directly below.
    ChangeState(&CUIQuestReward::StateEnd);
    if (CFadeST* fade = CFadeST::mpInstance) {
        // The callback captures this panel, so the panel has to live until the screen is covered.
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime,
                   eng::CallFunc::create([this] { CompleteFade(); }));
    } else {
        // Without a fade the scene still has to change, or the player would stay on the finished
        // panel.
        CompleteFade();
    }
}

void CUIQuestReward::CompleteFade() {
    // The scene change below takes this panel down with its scene.
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (scenes) {
        // A player still in the tutorial is sent to the name input; otherwise the quest scene is
        // popped to return to the one beneath.
        if (CGameTool::Data::IsTutorial()) {
            scenes->_State(kFirstNameScene, nullptr, false);
        } else {
            scenes->_PopStable(nullptr);
        }
    }
    // Started after the scene change, so the new scene is what gets uncovered. This part uses the
    // singletons and no member, because the panel may be on its way out; keep it so when adding to
    // it.
    if (CFadeST* fade = CFadeST::mpInstance)
        fade->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
}
