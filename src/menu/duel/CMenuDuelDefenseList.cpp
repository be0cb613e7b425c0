/*
 * Lists the attacks made on the player within the last day and turns a press on a row's button
 * into a scouting or attack screen. RefreshTimeData takes one snapshot of time, points and
 * scouting cost; the rows are built from it, so it has to run before CreateRivalList. Each row
 * button's command is a three-letter prefix plus the rival's user id, with the attack time as its
 * tag. callbackScrollButtonList splits the command again, chooses the target in the shared duel
 * record and pushes the next scene.
 */
#include "menu/duel/CMenuDuelDefenseList.h"

#include <ctime>
#include <string>
#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/duel/CMenuDuelRivalList.h"
#include "ui/common/CUICommonDialog.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelDefenseList";

void Push(const char* key) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, nullptr, true);
}

}  // namespace

CMenuDuelDefenseList::~CMenuDuelDefenseList() {
    Terminate();
}

bool CMenuDuelDefenseList::init() {
    if (!eng::Node::init()) return false;
    RefreshTimeData();
    mDialog = CAppModalUIManager::CreateShownEmptyModalUI(CAppModalUI2::kZorderNormal);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog cannot be made");
        return false;
    }
    mLayer = mDialog->GetUILayer();
    // A list that cannot be built does not fail init: the error is logged, and the later steps
    // test mList and skip their work.
    CreateScrollList();
    InitializeUniqueWidget();
    CreateRivalList();
    // Only the first build resets the scroll position; ReInitialize rebuilds the rows without this
    // call.
    if (mList) mList->ResetScrollPos();
    mDialog->Anime_In(nullptr);
    return true;
}

void CMenuDuelDefenseList::Terminate() {
    // This gives back the reference taken in CreateScrollList. Clearing the pointer matters
    // because the destructor calls Terminate too and would otherwise release the list a second
    // time.
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    mNoLog = nullptr;
    mLayer = nullptr;
    // The dialog goes last, since the list was built on its layer and has to be shut down before
    // it.
    CUICommonDialog::Destroy(mDialog);
}

void CMenuDuelDefenseList::RefreshTimeData() {
    mTime = CGameTool::MenuData::GameTime();
    const tUserStatus* status = tUserStatus::Instance();
    mKp = status ? status->Kp(mTime) : 0;
    mScoutCost = tItemUseParam::FindByDuelScout(CGameTool::Data::DayElemnt(mTime));
    mRenewalCost = tItemUseParam::Find(kRenewalCost);
    if (!mScoutCost) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scouting cost for today's element");
    if (!mRenewalCost) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no renewal cost %s", kRenewalCost);
}

void CMenuDuelDefenseList::CreateScrollList() {
    if (mList) {
        AllReleaseScrollItem();
        return;
    }
    if (!mLayer) return;
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListBattleLog);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the defence log cannot be built");
        return;
    }
    mList->retain();
    mList->SetEnabled(true);
}

void CMenuDuelDefenseList::InitializeUniqueWidget() {
    mNoLog = mLayer ? eng::ui::WidgetAs<eng::ui::LabelBMFont>(mLayer->getWidgetByName(kNoLogLabel)) : nullptr;
    if (!mNoLog) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout has no %s", kNoLogLabel);
}

void CMenuDuelDefenseList::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
}

void CMenuDuelDefenseList::EndAddItem() {
    if (mList) mList->Adjustment();
}

bool CMenuDuelDefenseList::SetButtonData(tUIScrollButtonItemData& item,
                                         const tDuelRivalListOne& entry) const {
    // The age is measured against the snapshot in mTime, not the running clock, and exactly one
    // day still counts. With mTime at 200000, an entry from 113600 stays and one from 113599 is
    // dropped.
    if (static_cast<int64_t>(entry.mTime) + kEntrySeconds < static_cast<int64_t>(mTime)) return false;
    CMenuDuelRivalList::SetRivalRow(item, entry, mKp, mScoutCost);
    item.mText[3] = entry.mIsDefenceSuccess ? std::string(kDefended)
                                            : CAppTool::Format(kLostFormat, static_cast<int>(entry.mLostKp));
    const time_t at = entry.mTime;
    std::tm local{};
    if (localtime_r(&at, &local)) {
        // tm_mon counts from 0, hence the + 1. The hour and minute are in the device's local time
        // zone.
        item.mText[4] =
            CAppTool::Format(kTimeFormat, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    } else {
        // CreateRivalList reuses one item for all rows, so without this the previous row's time
        // would still be shown.
        item.mText[4].clear();
    }
    const std::string& id = entry.mFriend.mUserId;
    // The row must hold at least two sub items by this point: the first becomes the scouting
    // button, the second the attack button.
    tUIScrollButtonItemData& scout = item.mSubItems[0];
    scout.mName = (entry.mIsScouted ? kScountEndCommand : kScountCommand) + id;
    scout.mTag = entry.mTime;
    tUIScrollButtonItemData& attack = item.mSubItems[1];
    attack.mName = kAttackCommand + id;
    attack.mTag = entry.mTime;
    return true;
}

void CMenuDuelDefenseList::CreateRivalList() {
    if (!mList) return;
    int added = 0;
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance()) {
        tUIScrollButtonItemData item;
        for (const tDuelRivalListOne& entry : duel->mDefenceList) {
            // Only rows the list accepted are counted, so the "no log" label also appears when
            // entries exist but all of them are too old. A missing duel record leaves the count at
            // 0 as well.
            if (SetButtonData(item, entry) && mList->AddButtonItem(item)) ++added;
        }
    }
    if (mNoLog) mNoLog->setVisible(added == 0);
    EndAddItem();
}

void CMenuDuelDefenseList::ReInitialize(eng::Ref*) {
    // The snapshot is renewed first, because the row filter and the row contents both read it.
    RefreshTimeData();
    AllReleaseScrollItem();
    CreateRivalList();
}

void CMenuDuelDefenseList::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackScrollButtonList(CUIScrollButtonList::kCloseCommand, 0);
}

void CMenuDuelDefenseList::callbackScrollButtonList(const char* command, int tag) {
    if (!command) return;
    const std::string_view word = command;
    if (word == CUIScrollButtonList::kCloseCommand) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
        return;
    }
    // A shorter word cannot hold a prefix and is ignored. "atk123" splits into the prefix "atk"
    // and the user id "123".
    if (word.size() < kCommandPrefixLength) return;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    const std::string_view prefix = word.substr(0, kCommandPrefixLength);
    // The target is chosen before any scene is pushed, because the deck selection looks it up in
    // the duel record as soon as it starts.
    const tDuelRivalListOne* target =
        CMenuDuelRivalList::ChooseTarget(*duel, std::string(word.substr(kCommandPrefixLength)), tag, mKp);
    if (prefix == kAttackCommand) return Push(kDeckSelectScene);
    if (prefix == kScountCommand) return Push(kScoutConfirmScene);
    if (prefix == kScountEndCommand) return Push(CMenuDuelRivalList::ScoutedScene(target));
}
