#include "menu/duel/CMenuDuelDefenseList.h"

#include <cstdio>
#include <ctime>
#include <string>
#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelDefenseList";

template <class... Args>
std::string Format(const char* format, Args... args) {
    char text[512];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

std::string IconOf(const tItemParam* item) {
    std::string frame;
    if (item) item->IconTexName(&frame);
    return frame;
}

void Push(const char* key) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, nullptr, true);
}

int32_t WinStreak() {
    const tUserStatus* status = tUserStatus::Instance();
    return status ? status->mWinCount : 0;
}

}  // namespace

CMenuDuelDefenseList::~CMenuDuelDefenseList() {
    Terminate();
}

bool CMenuDuelDefenseList::init() {
    if (!eng::Node::init()) return false;
    RefreshTimeData();
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mDialog = dialogs ? dialogs->CreateEmptyModalUI(CAppModalUI2::kZorderNormal) : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog cannot be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mLayer = mDialog->GetUILayer();
    CreateScrollList();
    InitializeUniqueWidget();
    CreateRivalList();
    if (mList) mList->ResetScrollPos();
    mDialog->Anime_In(nullptr);
    return true;
}

void CMenuDuelDefenseList::Terminate() {
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    mNoLog = nullptr;
    mLayer = nullptr;
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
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
    if (static_cast<int64_t>(entry.mTime) + kEntrySeconds < static_cast<int64_t>(mTime)) return false;
    item.mSubItems.clear();
    const tFriendListOne& player = entry.mFriend;
    item.mName = player.mUserId;
    item.mText[0] = Format("%s(ランク %d)", player.mName.c_str(), static_cast<int>(player.mLevel));
    if (entry.mIsAttacked) {
        item.mText[1] = kAttacked;
        item.mText[2].clear();
    } else {
        item.mText[1] = Format("海賊P : %d", static_cast<int>(entry.mKp));
        item.mText[2] = Format("%d勝%d敗", static_cast<int>(entry.mWinNum), static_cast<int>(entry.mLoseNum));
    }
    item.mText[3] = entry.mIsDefenceSuccess ? std::string(kDefended)
                                            : Format(kLostFormat, static_cast<int>(entry.mLostKp));
    const time_t at = entry.mTime;
    std::tm local{};
    if (localtime_r(&at, &local)) {
        item.mText[4] = Format(kTimeFormat, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min);
    } else {
        item.mText[4].clear();
    }
    CCard* card = CCard::createFromCardId(
        player.mLeaderCardId.c_str(), static_cast<unsigned>(player.mLeaderCardLevel), false, false, false);
    item.mpIconWidget = card;
    item.mIconWidgetKind = tUIScrollButtonItemData::kIconCard;
    item.mIsIconLongTap = card != nullptr;
    item.mpLongTapTarget = card;
    item.mLongTapHandler = card ? eng::CallFuncOSelector(&CCard::longTapEvent) : nullptr;
    item.mParamText = !card                ? ""
                      : card->IsLevelMax() ? "Lv.MAX"
                                           : Format("Lv.%d", static_cast<int>(card->GetLevel()));
    item.mIsTouchEnable = false;

    tUIScrollButtonItemData scout;
    scout.mName = (entry.mIsScouted ? kScountEndCommand : kScountCommand) + player.mUserId;
    scout.mTag = entry.mTime;
    if (mScoutCost) {
        scout.mAttributePicture = IconOf(tItemParam::Find(mScoutCost->ItemId(0)));
        if (entry.mIsScouted) {
            scout.mText[0] = kNoValue;
            scout.mText[1] = kScouted;
        } else {
            scout.mText[0] = Format("%d", static_cast<int>(mScoutCost->Count(0)));
            scout.mText[1] = kScout;
        }
    }
    scout.mIsBright = scout.mIsTouchEnable = !entry.mIsAttacked;
    item.mSubItems.push_back(std::move(scout));

    tUIScrollButtonItemData attack;
    attack.mName = kAttackCommand + player.mUserId;
    attack.mTag = entry.mTime;
    attack.mIsBright = attack.mIsTouchEnable = !entry.mIsAttacked;
    if (entry.mIsAttacked) {
        attack.mText[0] = attack.mText[1] = kNoValue;
    } else {
        attack.mText[0] = Format("%d", static_cast<int>(CGameTool::Data::CalcKp_Steal(mKp, entry.mKp)));
        attack.mText[1] = Format("%d", static_cast<int>(CGameTool::Data::CalcKp_WinBonus(WinStreak() + 1)));
    }
    item.mSubItems.push_back(std::move(attack));
    return true;
}

void CMenuDuelDefenseList::CreateRivalList() {
    if (!mList) return;
    int added = 0;
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance()) {
        tUIScrollButtonItemData item;
        for (const tDuelRivalListOne& entry : duel->mDefenceList) {
            if (SetButtonData(item, entry) && mList->AddButtonItem(item)) ++added;
        }
    }
    if (mNoLog) mNoLog->setVisible(added == 0);
    EndAddItem();
}

void CMenuDuelDefenseList::ReInitialize(eng::Ref*) {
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
    if (word.size() < kCommandPrefixLength) return;
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    const std::string_view prefix = word.substr(0, kCommandPrefixLength);
    duel->mTargetId = std::string(word.substr(kCommandPrefixLength));
    duel->mTargetTime = tag;
    duel->mTargetElement = CGameTool::Data::DayElemnt(CGameTool::MenuData::GameTime());
    const tDuelRivalListOne* target = duel->FindTarget();
    if (target) duel->mStealKp = CGameTool::Data::CalcKp_Steal(mKp, target->mKp);
    if (prefix == kAttackCommand) return Push(kDeckSelectScene);
    if (prefix == kScountCommand) return Push(kScoutConfirmScene);
    if (prefix == kScountEndCommand) {
        // Details no longer loaded: scouted already, so straight to the request.
        if (!target || target->mEnemy.mLevel <= 1) return Push(kScoutRequest);
        return Push(kScoutResultScene);
    }
}
