/*
 * Shows the login bonus as four steps: the stamp sheet, the running bonus, the total-days bonus
 * and the list of everything received. Each step is a one-shot state that pops itself, builds its
 * dialog and then leaves the stack empty until a tap pushes the next one; a step with nothing to
 * tell pushes its successor itself. The stamp dialog outlives the first steps because its layer
 * later carries the list, and mStampDay, worked out with the sheet, feeds the running bonus. The
 * schedules come from tUserLoginBonusList, today's gains from tUserLoginBonus. The list's OK
 * clears the gains and moves to the notice scene.
 */
#include "menu/home/CMenuLoginBonus.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "bridge/TrisolInterface.h"
#include "data/tItemParam.h"
#include "data/tUserLoginBonus.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/common/CUIScrollButtonList.h"

const char* const gLoginBonus_Title = "ログインボーナス";
// Filled with the slot number mStampDay, not with the day count of the server, so it starts again
// at 1 after a full sheet.
const char* const gLoginBonus_SequenceDays = "連続%d日";
const char* const gLoginBonus_TotalDays = "通算%d日目";
// Takes the day of the reward being announced, which can lie ahead of the player's own total in
// the text above.
const char* const gLoginBonus_TotalDaysItem = "通算%d日目報酬";
const char* const gLoginBonus_GetToday = "本日獲得";
const char* const gLoginBonus_LeftUntil = "あと%d日";
const char* const gLoginBonus_GetGold = "%dゴールド";
// The name comes first and the number second; the arguments must keep this order, as they do for
// the other two-value texts.
const char* const gLoginBonus_GetItem = "%s%d個";
const char* const gLoginBonus_ItemText_Running = "連続ログインボーナス";
const char* const gLoginBonus_ItemText_Total = "通算ログインボーナス";
const char* const gLoginBonus_ItemText_GetItem = "%s %d 個";
const char* const gLoginBonus_ItemText_GetItemBySheet = "%s %d 枚";
const char* const gLoginBonus_ItemText_Friend = "%sからの山分け";
const char* const gLoginBonus_ItemText_HelpNum = "%d 人のサポートをしました";
const char* const gLoginBonus_ItemText_CounterNum = "%d 人を返り討ちにしました";

namespace {

constexpr const char* kLogTag = "CMenuLoginBonus";
constexpr const char* kCategoryMoney = "ゲーム内通貨";
constexpr const char* kEventGain = "獲得";
constexpr const char* kReasonLoginBonus = "ログインボーナス";

// printf into a string (the texts above, with their one or two values).
template <class... Args>
std::string Format(const char* format, Args... args) {
    // Texts longer than 511 bytes are cut. The format is a plain pointer, so the callers must
    // match its conversions themselves: an int for %d and a C string, not a std::string, for %s.
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string Named(const char* format, int n) {
    return Format(format, n);
}

void SetWidgetText(CAppModalUI2* dialog, const char* name, const std::string& text) {
    // A null dialog is treated like a missing widget: one log line and no text, so the callers
    // need not test the result of CreateModalUI.
    eng::ui::Widget* widget = dialog ? dialog->GetWidgetByName(name) : nullptr;
    if (!widget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no widget %s in the dialog, skipped", name);
        return;
    }
    CAppUIUtil::SetText(widget, text.c_str());
}

void SetLabel(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind, const std::string& text) {
    SetWidgetText(dialog, CAppModalUI2::GetLabelName(kind), text);
}

// The tap panel of a dialog: touchable, its release to `handler`.
void BindTap(CAppModalUI2* dialog, eng::Ref* target, eng::SEL_CallFuncO handler) {
    // The tap is the way on to the next step, as each state has already popped itself when its
    // dialog waits.
    eng::ui::Widget* tap = dialog ? dialog->GetWidgetByName(CMenuLoginBonus::kTapPanel) : nullptr;
    if (!tap) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no %s in the dialog: it cannot be tapped away",
                       CMenuLoginBonus::kTapPanel);
        return;
    }
    tap->setTouchEnabled(true);
    tap->addReleaseEvent(target, handler);
}

// The result points into the shared list and is not owned by the caller. The type is used as an
// index without a check, so it must be one of the tUserLoginBonusOne kinds.
const std::vector<tUserLoginBonusOne>* Schedule(int type) {
    const tUserLoginBonusList* list = tUserLoginBonusList::Instance();
    return list ? &list->mBonusList[type] : nullptr;
}

}  // namespace

CMenuLoginBonus::~CMenuLoginBonus() {
    Terminate();
}

bool CMenuLoginBonus::init() {
    if (!eng::Node::init()) return false;
    // Nothing is built here: the first update runs the pushed state and makes the sheet.
    Reset();
    PushState(&CMenuLoginBonus::StateStampInitialize);
    scheduleUpdate();
    return true;
}

void CMenuLoginBonus::Terminate() {
    unscheduleUpdate();
    // The list is taken down before the stamp dialog, because it was created on that dialog's
    // layer.
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    DestroyDialog(&mRunningDialog);
    DestroyDialog(&mTotalDialog);
    DestroyDialog(&mStampDialog);
    // Both pointers were borrowed from the stamp dialog, so they are only cleared, not released.
    mStampLayer = nullptr;
    mSheet = nullptr;
    if (mLayer) {
        mLayer->removeFromParentAndCleanup(true);
        mLayer->release();
        mLayer = nullptr;
    }
}

// Takes the field's address so that it can be set to null as well; this makes a repeated call
// harmless, also when no manager is left.
void CMenuLoginBonus::DestroyDialog(CAppModalUI2** dialog) {
    if (!*dialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(*dialog);
    *dialog = nullptr;
}

// Stops the frame update along with emptying the stack, so every caller has to call scheduleUpdate
// again or the state pushed next would not run.
void CMenuLoginBonus::Reset() {
    unscheduleUpdate();
    mStates.fill(nullptr);
    mDepth = 0;
    mState = nullptr;
}

bool CMenuLoginBonus::PushState(State state) {
    if (mDepth >= kStateStackMax) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "state stack full, state dropped");
        return false;
    }
    mStates[mDepth++] = state;
    mState = state;
    return true;
}

void CMenuLoginBonus::PopState() {
    // With A below B, the pop erases B and makes A current; popping A leaves null and update then
    // idles.
    if (mDepth > 0) mStates[--mDepth] = nullptr;
    mState = mDepth > 0 ? mStates[mDepth - 1] : nullptr;
}

void CMenuLoginBonus::update(float) {
    // The OK replaces this scene: the controller lives to the end of the frame.
    retain();
    autorelease();
    // The state may pop itself and push a follower during this call; the follower runs on the next
    // frame.
    if (mState) (this->*mState)();
}

std::string CMenuLoginBonus::RewardText(const tUserLoginBonusOne& entry) {
    const tItemParam* item = tItemParam::Find(entry.mBonusId.c_str());
    if (!item) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "unknown bonus item %s", entry.mBonusId.c_str());
        return std::string();
    }
    // Gold has no item name in its text: 500 gives "500ゴールド", while three of another item give its
    // name followed by "3個". An unknown item gives an empty text.
    if (item->IsGoldItem()) return Format(gLoginBonus_GetGold, entry.mNum);
    return Format(gLoginBonus_GetItem, item->Name() ? item->Name() : "", entry.mNum);
}

void CMenuLoginBonus::StateStampInitialize() {
    // Popped before anything else, so the sheet is built once instead of once a frame.
    PopState();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no dialog manager: the bonus cannot be shown");
        return;
    }
    mStampDialog = dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal);
    mStampLayer = mStampDialog ? mStampDialog->GetUILayer() : nullptr;
    mSheet = CAppTool::pWidget(kSheetLayout, kSheetResolutionType);
    if (mStampLayer && mSheet) {
        mStampLayer->addWidget(mSheet);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the stamp sheet %s cannot be read", kSheetLayout);
        // From here on a null mSheet means that no sheet is on show, and StateSequenceInitialize
        // then skips the copying.
        mSheet = nullptr;
    }
    dialogs->show(mStampDialog, true, true);
    BindTap(mStampDialog, this, eng::CallFuncOSelector(&CMenuLoginBonus::callbackStampSheetOK));

    char name[32];
    const std::vector<tUserLoginBonusOne>* week = Schedule(tUserLoginBonusOne::kConsecutive);
    // Widget names count from 1 and the schedule from 0, so slot i shows entry i - 1. A schedule
    // shorter than the sheet leaves the remaining icons as the layout has them.
    for (int i = 1; week && i <= kSlotNum && i <= static_cast<int>(week->size()); ++i) {
        std::snprintf(name, sizeof name, kIconFormat, i);
        auto* icon = eng::ui::WidgetAs<eng::ui::ImageView>(mStampDialog->GetWidgetByName(name));
        const tItemParam* item = tItemParam::Find((*week)[i - 1].mBonusId.c_str());
        if (!icon || !item || !item->Picture()) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "slot %d: no %s or no item picture, skipped", i,
                           name);
            continue;
        }
        icon->loadTexture(std::string(item->Picture()) + ".png", eng::ui::TextureResType::Plist);
    }

    // 0 means no running bonus today. Otherwise the day is folded into 1..kSlotNum: day kSlotNum +
    // 1 is slot 1 again, and day 2 * kSlotNum is the last slot rather than slot 0.
    mStampDay = 0;
    if (const tUserLoginBonus* today = tUserLoginBonus::Instance()) {
        for (const tUserLoginBonusOne& bonus : today->mBonusList) {
            if (bonus.mType != tUserLoginBonusOne::kConsecutive) continue;
            // A negative day from the server counts as none.
            if (bonus.mDay > 0) mStampDay = bonus.mDay % kSlotNum == 0 ? kSlotNum : bonus.mDay % kSlotNum;
            // Only the first running entry decides the slot.
            break;
        }
    }
    for (int k = 1; k <= kSlotNum; ++k) {
        std::snprintf(name, sizeof name, kFrameFormat, k);
        auto* frame = eng::ui::WidgetAs<eng::ui::ImageView>(mStampDialog->GetWidgetByName(name));
        // The name buffer is shared by the three lookups, so each one has to be finished before
        // the next name is written.
        std::snprintf(name, sizeof name, kSelectFormat, k);
        eng::ui::Widget* select = mStampDialog->GetWidgetByName(name);
        std::snprintf(name, sizeof name, kStampFormat, k);
        auto* stamp = eng::ui::WidgetAs<eng::ui::ImageView>(mStampDialog->GetWidgetByName(name));
        if (!frame || !select || !stamp) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "slot %d of the sheet is incomplete, skipped", k);
            // An incomplete slot is left out as a whole; its other widgets keep the look of the
            // layout.
            continue;
        }
        frame->loadTexture(kFramePicture);
        stamp->loadTexture(kStampPicture);
        // Today's slot shows the selection in place of its frame, and the slots before it carry a
        // stamp. With mStampDay 3, slots 1 and 2 are stamped and slot 3 is selected; with 0 every
        // slot keeps its plain frame.
        frame->setVisible(k != mStampDay);
        select->setVisible(k == mStampDay);
        stamp->setVisible(k < mStampDay && k != kSlotNum);
    }

    // Stays empty until the next step puts a copy of the sheet on it. The extra reference is given
    // back in Terminate.
    mLayer = eng::ui::TouchGroup::create();
    mLayer->retain();
    mLayer->setVisible(true);
    addChild(mLayer);
}

// Leaves the stamp dialog standing, unlike the later tap handlers, since its layer is needed for
// the list.
void CMenuLoginBonus::callbackStampSheetOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    Reset();
    PushState(&CMenuLoginBonus::StateSequenceInitialize);
    scheduleUpdate();
}

void CMenuLoginBonus::StateSequenceInitialize() {
    PopState();
    if (mSheet) {
        // The copy on mLayer takes the place of the original as the backdrop of the next dialogs.
        // Its tap panel is removed, as a tap there has no part in the steps that follow.
        eng::ui::Widget* copy = mSheet->clone();
        if (copy && mLayer) {
            if (eng::ui::Widget* tap = copy->getChildByName(kTapPanel)) copy->removeChild(tap);
            mLayer->addWidget(copy);
        }
        mSheet->setVisible(false);
        // Without this the original's tap panel could call callbackStampSheetOK again and start
        // the sequence a second time.
        if (eng::ui::Widget* tap = mSheet->getChildByName(kTapPanel)) {
            tap->setTouchEnabled(false);
            tap->removeFromParentAndCleanup(true);
        }
    }
    const std::vector<tUserLoginBonusOne>* week = Schedule(tUserLoginBonusOne::kConsecutive);
    const int size = week ? static_cast<int>(week->size()) : 0;
    // An index from 0, whereas mStampDay counts from 1: on slot 3 today's entry is index 2 and
    // tomorrow's is index 3. After the last slot it returns to the first entry.
    const int tomorrow = mStampDay == kSlotNum ? 0 : mStampDay;
    // Without today's slot or the entries for today and tomorrow there is nothing to tell.
    if (mStampDay == 0 || mStampDay > size || tomorrow >= size) {
        eng::LogTagged(eng::LogLevel::Info, kLogTag, "no running bonus to show (day %d, %d entries)",
                       mStampDay, size);
        // The frame update is still scheduled here, so the next state runs on the following frame
        // without a tap.
        PushState(&CMenuLoginBonus::StateTotalInitialize);
        return;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    mRunningDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kRunningDialog),
                                            CAppModalUI2::kZorderNormal, true, nullptr);
    SetLabel(mRunningDialog, CAppModalUI2::kLabel1, Named(gLoginBonus_SequenceDays, mStampDay));
    SetLabel(mRunningDialog, CAppModalUI2::kLabel2, RewardText((*week)[mStampDay - 1]));
    SetWidgetText(mRunningDialog, "text_3", RewardText((*week)[tomorrow]));
    // Days until the sheet starts over. The modulo makes the last slot count as 0, so it reads the
    // full kSlotNum days; slot 3 reads kSlotNum - 3.
    SetWidgetText(mRunningDialog, "text_4", Named(gLoginBonus_LeftUntil, kSlotNum - mStampDay % kSlotNum));
    BindTap(mRunningDialog, this, eng::CallFuncOSelector(&CMenuLoginBonus::callbackSequenceOK));
}

void CMenuLoginBonus::callbackSequenceOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The dialog goes before the next state is pushed, so the running and the total dialog are not
    // up together.
    DestroyDialog(&mRunningDialog);
    Reset();
    PushState(&CMenuLoginBonus::StateTotalInitialize);
    scheduleUpdate();
}

void CMenuLoginBonus::StateTotalInitialize() {
    PopState();
    const tUserLoginBonusList* lists = tUserLoginBonusList::Instance();
    // Without the lists the total is 0 and the schedule below is missing too, so the step is
    // passed over.
    const int total = lists ? lists->mDays[tUserLoginBonusOne::kTotal] : 0;
    const tUserLoginBonusOne* next = nullptr;
    if (const std::vector<tUserLoginBonusOne>* days = Schedule(tUserLoginBonusOne::kTotal)) {
        for (const tUserLoginBonusOne& entry : *days) {
            // Takes the first entry that is not yet past, which is the nearest one only if the
            // schedule is sorted by day. With entries for days 3, 7 and 10 and a total of 5, day 7
            // is chosen.
            if (entry.mDay >= total) {
                next = &entry;
                break;
            }
        }
    }
    if (!next) {
        eng::LogTagged(eng::LogLevel::Info, kLogTag, "no total-days reward at or after day %d", total);
        // Past the last reward day there is nothing to announce, so the list follows on the next
        // frame.
        PushState(&CMenuLoginBonus::StateListInitialize);
        return;
    }
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    mTotalDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kTotalDialog),
                                          CAppModalUI2::kZorderNormal, true, nullptr);
    BindTap(mTotalDialog, this, eng::CallFuncOSelector(&CMenuLoginBonus::callbackTotalOK));
    SetLabel(mTotalDialog, CAppModalUI2::kLabel1, Named(gLoginBonus_TotalDays, total));
    SetLabel(mTotalDialog, CAppModalUI2::kLabel2, Named(gLoginBonus_TotalDaysItem, next->mDay));
    SetWidgetText(mTotalDialog, "text_3", RewardText(*next));
    // A reward due today gets its own text in place of a countdown of 0. With a total of 5 and a
    // reward on day 7 the text counts 2 days.
    SetWidgetText(mTotalDialog, "text_4",
                  next->mDay == total ? std::string(gLoginBonus_GetToday)
                                      : Named(gLoginBonus_LeftUntil, next->mDay - total));
}

void CMenuLoginBonus::callbackTotalOK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    DestroyDialog(&mTotalDialog);
    Reset();
    PushState(&CMenuLoginBonus::StateListInitialize);
    scheduleUpdate();
}

void CMenuLoginBonus::StateListInitialize() {
    PopState();
    // Hides the copied sheet, because the list appears on the stamp dialog's layer instead.
    if (mLayer) mLayer->setVisible(false);
    RefreshList();
    if (const tUserStatus* status = tUserStatus::Instance()) {
        // Kept in a local so that the text outlives the call that receives its pointer.
        const std::string version = Format("%d.%d.%d", kVersion[0], kVersion[1], kVersion[2]);
        C5Rocks::setUserData(status->mId.c_str(), status->mLevel, status->mFriendNum, version.c_str());
    }
}

void CMenuLoginBonus::CreateScrollButtonList() {
    // Makes the list once; later calls return here, which also keeps the OK button from getting a
    // second handler.
    if (mList || !mStampLayer) return;
    mList = CUIScrollButtonList::create(mStampLayer, this, CUIScrollButtonList::kListRewardList);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the bonus list cannot be made");
        return;
    }
    mList->retain();
    mList->SetWidgetText(kListTitle, gLoginBonus_Title);
    // Looked up after the list has been created, since the button comes with the list's layout and
    // not with the stamp sheet.
    if (eng::ui::Widget* ok = mStampLayer->getWidgetByName(kOkButton)) {
        ok->setTouchEnabled(true);
        ok->addReleaseEvent(this, eng::CallFuncOSelector(&CMenuLoginBonus::callbackReleaseButton_OK));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the bonus list has no %s", kOkButton);
    }
}

void CMenuLoginBonus::RefreshList() {
    CreateScrollButtonList();
    if (!mList) return;
    // Old rows are dropped first, so a second refresh does not double them. The rows then appear
    // in the order of the calls below, and the layout and scroll position are settled once all of
    // them are in.
    mList->AllReleaseItem();
    AddBonusList();
    AddHelpPointList();
    AddFRewardList();
    AddCounterList();
    mList->Adjustment();
    mList->ResetScrollPos();
}

namespace {

// A row of the list: named by the item id, not touchable, the item's picture as an atlas icon.
tUIScrollButtonItemData Row(const tItemParam& item) {
    tUIScrollButtonItemData row;
    // Null ids and pictures are caught here, as a string cannot be built from null. The two texts
    // are left to the caller.
    row.mName = item.Id() ? item.Id() : "";
    row.mIsTouchEnable = false;
    row.mIsIconAtlas = true;
    if (item.Picture()) row.mIconPicture = std::string(item.Picture()) + ".png";
    return row;
}

}  // namespace

void CMenuLoginBonus::AddBonusList() {
    const tUserLoginBonus* today = tUserLoginBonus::Instance();
    if (!today || !mList) return;
    // Added up in 64 bits over all gold entries, so that several large amounts cannot overflow an
    // int.
    int64_t gold = 0;
    for (const tUserLoginBonusOne& entry : today->mBonusList) {
        const tItemParam* item = tItemParam::Find(entry.mBonusId.c_str());
        if (!item) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "bonus item %s unknown, row left out",
                           entry.mBonusId.c_str());
            // An unknown item costs only its own row; the remaining entries are still shown.
            continue;
        }
        tUIScrollButtonItemData row = Row(*item);
        const char* name = item->Name() ? item->Name() : "";
        if (item->IsGoldItem()) {
            row.mText[0] = Format(gLoginBonus_GetGold, entry.mNum);
            gold += entry.mNum;
        } else if (item->IsSheetItem()) {
            row.mText[0] = Format(gLoginBonus_ItemText_GetItemBySheet, name, entry.mNum);
        } else {
            row.mText[0] = Format(gLoginBonus_ItemText_GetItem, name, entry.mNum);
        }
        // Type 0 is labelled as the running bonus and every other type as the total-days bonus.
        row.mText[1] = entry.mType != 0 ? gLoginBonus_ItemText_Total : gLoginBonus_ItemText_Running;
        mList->AddButtonItem(row);
    }
    // The gain is reported once as a sum, and not at all on a day without gold.
    if (gold != 0) {
        C5Rocks::trackEvent(kCategoryMoney, kEventGain, kReasonLoginBonus, nullptr, gold);
        const tUserStatus* status = tUserStatus::Instance();
        // Negative money is reported as 0, because the cast to unsigned would make it a huge
        // amount.
        C5Rocks::userGoldCohort(status && status->mMoney > 0 ? static_cast<uint32_t>(status->mMoney) : 0u);
    }
}

void CMenuLoginBonus::AddHelpPointList() {
    const tUserStatus* status = tUserStatus::Instance();
    const tItemParam* item = tItemParam::Find(kHelperItem);
    // The row depends on the number of helps alone: with at least one it is shown, whatever the
    // coin amount beside it.
    if (!status || !item || !mList || status->mHelperCount < 1) return;
    tUIScrollButtonItemData row = Row(*item);
    row.mText[0] =
        Format(gLoginBonus_ItemText_GetItem, item->Name() ? item->Name() : "", status->mHelperCoin);
    row.mText[1] = Format(gLoginBonus_ItemText_HelpNum, status->mHelperCount);
    mList->AddButtonItem(row);
}

void CMenuLoginBonus::AddFRewardList() {
    const tUserLoginBonus* today = tUserLoginBonus::Instance();
    if (!today || !mList) return;
    // One row for each share, so the same friend or item can appear several times. The second text
    // names the friend it came from.
    for (const tFriendRewardOne& share : today->mFriendRewardList) {
        const tItemParam* item = tItemParam::Find(share.mItemId.c_str());
        if (!item) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "shared item %s unknown, row left out",
                           share.mItemId.c_str());
            continue;
        }
        tUIScrollButtonItemData row = Row(*item);
        row.mText[0] = Format(gLoginBonus_ItemText_GetItem, item->Name() ? item->Name() : "", share.mNum);
        row.mText[1] = Format(gLoginBonus_ItemText_Friend, share.mName.c_str());
        mList->AddButtonItem(row);
    }
}

void CMenuLoginBonus::AddCounterList() {
    const tUserStatus* status = tUserStatus::Instance();
    // The item amount decides whether the row appears; the number of beaten opponents is only
    // quoted in its second text.
    if (!status || !mList || status->mCounterItemNum < 1) return;
    const tItemParam* item = tItemParam::Find(status->mCounterItemId.c_str());
    if (!item) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "counter reward item %s unknown, row left out",
                       status->mCounterItemId.c_str());
        return;
    }
    tUIScrollButtonItemData row = Row(*item);
    row.mText[0] =
        Format(gLoginBonus_ItemText_GetItem, item->Name() ? item->Name() : "", status->mCounterItemNum);
    row.mText[1] = Format(gLoginBonus_ItemText_CounterNum, status->mCounterCount);
    mList->AddButtonItem(row);
}

void CMenuLoginBonus::callbackReleaseButton_OK(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    // The rows copied their texts from this data earlier, so it can be cleared now, before the
    // scene goes.
    if (tUserLoginBonus* bonus = tUserLoginBonus::Instance()) bonus->ResetBonus();
    const tUserLoginBonusList* lists = tUserLoginBonusList::Instance();
    // Read into a local before the scene change and true only for a total of exactly 1; missing
    // lists count as not the first day.
    const bool firstDay = lists && lists->mDays[tUserLoginBonusOne::kTotal] == 1;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scene manager for the notice list");
        return;
    }
    // The replacement takes this scene down: only static calls follow.
    scenes->_State(kNoticeScene, nullptr, false);
    // Uses the local value and a static call, so it does not matter that this controller may be
    // gone by now.
    if (firstDay) nsTrisolInterface::actionComplete_CPA(nsTrisolInterface::kCPA_FirstLoginDay);
}
