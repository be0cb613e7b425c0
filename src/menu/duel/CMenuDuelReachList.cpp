/*
 * Shows one day's duel reach rewards in a modal dialog. The chosen day gives a time, the time
 * picks the reach record and the day's highest points, and these decide the rows and their marks.
 * Switching the day flips one flag and runs the same chain again on the existing list, so the time
 * data must be refreshed before rows are built. The layer is borrowed from the dialog, while the
 * scroll list is held by a reference of its own.
 */
#include "menu/duel/CMenuDuelReachList.h"

#include <string>
#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tDuelReachParam.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/common/CUICommonDialog.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelReachList";

}  // namespace

CMenuDuelReachList::~CMenuDuelReachList() {
    Terminate();
}

bool CMenuDuelReachList::init() {
    if (!eng::Node::init()) return false;
    // Comes first because CreateRivalList needs mReach and mHighest. mLayer is still null here, so
    // the RefreshTerm call inside does nothing; init repeats it once the layer and the day caption
    // have been looked up.
    RefreshTimeData();
    mDialog = CAppModalUIManager::CreateShownEmptyModalUI(CAppModalUI2::kZorderNormal);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    mLayer = mDialog->GetUILayer();
    CreateScrollList();
    CreateRivalList();
    RefreshTerm();
    mDialog->Anime_In(nullptr);
    return true;
}

// Gives back the reference taken in CreateScrollList and drops the borrowed layer and widget
// pointers before the dialog they came from is destroyed. The list may be null, as it is after an
// init that failed early.
void CMenuDuelReachList::Terminate() {
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    mDayButton = nullptr;
    mDayCaption = nullptr;
    mLayer = nullptr;
    CUICommonDialog::Destroy(mDialog);
}

void CMenuDuelReachList::RefreshTimeData() {
    const time_t now = CGameTool::MenuData::GameTime();
    // The day before is the same clock time 86400 seconds earlier: a game time of 1000000 gives
    // 913600.
    mTime = mPreviousDay ? now - kDaySeconds : now;
    mReach = tDuelReachParam::Find(mTime);
    // Reset first, so that without a user status the points of the other day do not stay behind
    // and mark rewards as reached.
    mHighest = 0;
    if (const tUserStatus* status = tUserStatus::Instance()) {
        status->PvPDayParam(mTime, nullptr, &mHighest, nullptr, nullptr);
    }
    RefreshTerm();
}

void CMenuDuelReachList::RefreshTerm() {
    if (!mLayer) return;
    struct tm day {};
    const time_t shown = mTime;
    localtime_r(&shown, &day);
    // struct tm counts years from 1900 and months from 0, so tm_year 124 and tm_mon 0 are shown as
    // 2024 and 1.
    CAppUIUtil::SetText(
        mLayer, kTermLabelName,
        CAppTool::Format("%d/%d/%d", day.tm_year + 1900, day.tm_mon + 1, day.tm_mday).c_str());
    // The caption names the day a press leads to, not the day on show.
    if (mDayCaption) CAppUIUtil::SetText(mDayCaption, mPreviousDay ? kToToday : kToPreviousDay);
}

void CMenuDuelReachList::CreateScrollList() {
    // An existing list is only emptied. Creating another would overwrite the pointer to the
    // retained one, which could then no longer be released.
    if (mList) {
        AllReleaseScrollItem();
        return;
    }
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListBattleReward);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the reward list cannot be built");
        return;
    }
    mList->retain();
    mList->SetEnabled(true);
    InitializeUniqueWidget();
}

void CMenuDuelReachList::InitializeUniqueWidget() {
    if (!mLayer) return;
    mDayButton = eng::ui::WidgetAs<eng::ui::Button>(mLayer->getWidgetByName(kDayButtonName));
    if (mDayButton) {
        mDayButton->addReleaseEvent(this, eng::CallFuncOSelector(&CMenuDuelReachList::CallbackDayChange));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the list has no %s", kDayButtonName);
    }
    mDayCaption = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mLayer->getWidgetByName(kDayCaptionName));
}

void CMenuDuelReachList::CreateRivalList() {
    // With no reach in force on the shown day the list stays empty, without even the picture row.
    if (!mList || !mReach) return;
    AddCategory(mReach);
    std::vector<const tReachRewardParam*> rewards;
    tReachRewardParam::Find(mReach->GroupId(), rewards);
    for (const tReachRewardParam* reward : rewards) {
        tUIScrollButtonItemData row;
        if (SetButtonData(row, reward)) mList->AddButtonItem(row);
    }
    EndAddItem();
}

void CMenuDuelReachList::AddCategory(const tDuelReachParam* reach) {
    if (!mList || !reach || !reach->Picture()) return;
    tUIScrollCategoryItemData category;
    SetCategoryData(category, reach);
    mList->AddCategoryItem(category);
}

void CMenuDuelReachList::SetCategoryData(tUIScrollCategoryItemData& category,
                                         const tDuelReachParam* reach) const {
    category.mName = reach->Picture();
    category.mTag = 0;
    category.mCategory.clear();
    category.mHasPicture = true;
    category.mIsAtlas = false;
    category.mPicture = CAppTool::Format("notice/%s.png", reach->Picture());
}

bool CMenuDuelReachList::SetButtonData(tUIScrollButtonItemData& item, const tReachRewardParam* reward) const {
    item.mSubItems.clear();
    if (!reward) return false;
    const tItemParam* thing = tItemParam::Find(reward->ItemId());
    if (!thing) {
        // A reward naming no item cannot say what it gives: leave its row out.
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "reward %u of %s names no item %s; left out",
                       reward->ListValue(), reward->GroupId() ? reward->GroupId() : "(none)",
                       reward->ItemId() ? reward->ItemId() : "(none)");
        return false;
    }
    item.mName = reward->GroupId() ? reward->GroupId() : "";
    item.mTag = static_cast<int32_t>(reward->ListValue());
    item.mIsIconAtlas = true;
    thing->TexName(&item.mIconPicture);
    const std::string count = CAppTool::Format("%d枚", static_cast<int>(reward->Count()));
    item.mText[0] = CAppTool::Format("海賊P%d : %s %s", reward->NeedPoint(),
                                     thing->Name() ? thing->Name() : "", count.c_str());
    // Meeting the need exactly counts: for a need of 500, a highest of 500 is marked and 499 is
    // not.
    item.mAttentionText = mHighest >= reward->NeedPoint() ? kReached : "";
    item.mIsTouchEnable = false;
    return true;
}

void CMenuDuelReachList::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
}

void CMenuDuelReachList::EndAddItem() {
    if (!mList) return;
    mList->Adjustment();
    mList->ResetScrollPos();
}

void CMenuDuelReachList::callbackScrollButtonList(const char* command, int) {
    // Compares the characters, not the pointers. Commands other than close are ignored, as the
    // reward rows take no touches.
    if (!command || std::string_view(command) != CUIScrollButtonList::kCloseCommand) return;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuDuelReachList::CallbackDayChange(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    mPreviousDay = !mPreviousDay;
    ReInitialize(nullptr);
}

// The order matters: the new day's reach and points must be in place before rows are made from
// them, and the old rows must go first or the new ones would be added below them.
void CMenuDuelReachList::ReInitialize(eng::Ref*) {
    RefreshTimeData();
    AllReleaseScrollItem();
    CreateRivalList();
}

void CMenuDuelReachList::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackScrollButtonList(CUIScrollButtonList::kCloseCommand, 0);
}
