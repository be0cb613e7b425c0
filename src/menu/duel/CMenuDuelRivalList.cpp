/*
 * Builds the rival list from the duel record and turns its buttons into scene changes. Points,
 * costs and time are read once per build, so the rows of one build agree with each other. Each
 * button carries a name and a tag that come back in the list callback: the name is a command or a
 * rival's user id, the tag says what to do with that rival. A once-a-second check lights the
 * renewal button when its wait is over. The callback stops that check and the next rebuild starts
 * it again.
 */
#include "menu/duel/CMenuDuelRivalList.h"

#include <string>
#include <string_view>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/duel/CMenuDuelRivalListRefresh.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelRivalList";

std::string IconOf(const tItemParam* item) {
    std::string frame;
    if (item) item->IconTexName(&frame);
    return frame;
}

void Push(const char* key, eng::Ref* param = nullptr) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(key, param, true);
}

// The player's current run of wins, or 0 without a user status.
int32_t WinStreak() {
    const tUserStatus* status = tUserStatus::Instance();
    return status ? status->mWinCount : 0;
}

}  // namespace

CMenuDuelRivalList::~CMenuDuelRivalList() {
    Terminate();
}

bool CMenuDuelRivalList::init() {
    if (!eng::Node::init()) return false;
    // Without the constant mReloadWait keeps its 0, so the renewal button is lit as soon as the
    // game time reaches the last reset time.
    if (const tConstParam* wait = tConstParam::Find(kReloadConstant)) {
        mReloadWait = wait->Value();
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no constant %s; renewal has no wait", kReloadConstant);
    }
    RefreshTimeData();
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    mLayer->retain();
    addChild(mLayer);
    CreateScrollList();
    CreateRivalList();
    // Both checks test the same moment from opposite sides, so for a given time just one of them
    // gets past its time test and sets the button.
    CheckReloadButtonOn();
    CheckReloadButtonOff();
    return true;
}

void CMenuDuelRivalList::Terminate() {
    // The list was created on the layer, so it is shut down first. The layer then has two ties to
    // undo: its place as a child of this node and the reference retained in init.
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    if (mLayer) {
        mLayer->removeFromParentAndCleanup(true);
        mLayer->release();
        mLayer = nullptr;
    }
}

// Takes the snapshot that the rows are made from. It also schedules update, because
// callbackScrollButtonList unschedules it on every command and a rebuild has to bring it back.
void CMenuDuelRivalList::RefreshTimeData() {
    mTime = CGameTool::MenuData::GameTime();
    const tUserStatus* status = tUserStatus::Instance();
    mKp = status ? status->Kp(mTime) : 0;
    scheduleUpdate();
    // The scouting price depends on the element of the day, so it has to be looked up again at
    // each rebuild and not just once in init.
    mScoutCost = tItemUseParam::FindByDuelScout(CGameTool::Data::DayElemnt(mTime));
    mRenewalCost = tItemUseParam::Find(kRenewalCost);
    if (!mScoutCost) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no scouting cost for today's element");
    if (!mRenewalCost) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no renewal cost %s", kRenewalCost);
}

void CMenuDuelRivalList::CreateScrollList() {
    if (mList) {
        AllReleaseScrollItem();
        return;
    }
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListRivalList);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the rival list cannot be built");
        return;
    }
    mList->retain();
    mList->SetEnabled(true);
}

void CMenuDuelRivalList::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
}

void CMenuDuelRivalList::EndAddItem() {
    if (mList) mList->Adjustment();
}

void CMenuDuelRivalList::SetTitleData(tUIScrollTitleItemData& title, const char* text) const {
    title.mName = text;
    title.mTitle = text;
    title.mTag = 0;
    title.mHasPicture = false;
}

void CMenuDuelRivalList::SetCategoryData(tUIScrollCategoryItemData& category, const char* text) const {
    category.mName = text;
    category.mCategory = text;
    category.mTag = 0;
    category.mHasPicture = false;
    const tUserStatus* status = tUserStatus::Instance();
    // Measured from mTime, the time of the build. The text stands still until the next rebuild,
    // since update touches only the button.
    const time_t left = status ? status->CalcLimitTimeOfRivalUpdate(mTime) : 0;
    category.mSubText = CAppTool::RemainingTimeBySecond(left, CAppTool::kTimeWords);
    tUIScrollButtonItemData refresh;
    refresh.mName = kRefreshListCommand;
    // RefreshButton finds the button by this tag, and the callback recognises it by the name set
    // above.
    refresh.mTag = kRefreshTag;
    if (mRenewalCost) {
        refresh.mAttributePicture = IconOf(tItemParam::Find(mRenewalCost->ItemId(0)));
        refresh.mText[0] = CAppTool::Format("%d", static_cast<int>(mRenewalCost->Count(0)));
    }
    category.mSubItems.push_back(std::move(refresh));
}

void CMenuDuelRivalList::AddTitle(const char* text) {
    if (!mList) return;
    tUIScrollTitleItemData title;
    SetTitleData(title, text);
    mList->AddTitleItem(title);
}

void CMenuDuelRivalList::AddCategory(const char* text) {
    if (!mList) return;
    tUIScrollCategoryItemData category;
    SetCategoryData(category, text);
    mList->AddCategoryItem(category);
}

void CMenuDuelRivalList::SetRivalRow(tUIScrollButtonItemData& item, const tDuelRivalListOne& rival,
                                     int32_t kp, const tItemUseParam* scoutCost) {
    // CreateRivalList passes the same item for every rival, so subitems and texts of the previous
    // row must be cleared or overwritten here. Without this, the second row would carry four
    // buttons.
    item.mSubItems.clear();
    const tFriendListOne& player = rival.mFriend;
    item.mName = player.mUserId;
    item.mText[0] = CAppTool::Format("%s(ランク %d)", player.mName.c_str(), static_cast<int>(player.mLevel));
    if (rival.mIsAttacked) {
        item.mText[1] = kAttacked;
        item.mText[2].clear();
    } else {
        item.mText[1] = CAppTool::Format("海賊P : %d", static_cast<int>(rival.mKp));
        item.mText[2] =
            CAppTool::Format("%d勝%d敗", static_cast<int>(rival.mWinNum), static_cast<int>(rival.mLoseNum));
    }
    CCard* card = CCard::createFromCardId(
        player.mLeaderCardId.c_str(), static_cast<unsigned>(player.mLeaderCardLevel), false, false, false);
    // The card can be null, and the level text is then left empty.
    item.SetIconCard(card);
    item.mParamText = !card                ? ""
                      : card->IsLevelMax() ? "Lv.MAX"
                                           : CAppTool::Format("Lv.%d", static_cast<int>(card->GetLevel()));
    // The row itself takes no touches; only its two buttons do.
    item.mIsTouchEnable = false;

    tUIScrollButtonItemData scout;
    if (scoutCost) {
        scout.mAttributePicture = IconOf(tItemParam::Find(scoutCost->ItemId(0)));
        if (rival.mIsScouted) {
            scout.mText[0] = kNoValue;
            scout.mText[1] = kScouted;
        } else {
            scout.mText[0] = CAppTool::Format("%d", static_cast<int>(scoutCost->Count(0)));
            scout.mText[1] = kScout;
        }
    }
    // An attacked rival can be neither scouted nor attacked again. One that is merely scouted
    // keeps a live button, which leads to the result instead of the confirmation.
    scout.mIsBright = scout.mIsTouchEnable = !rival.mIsAttacked;
    item.mSubItems.push_back(std::move(scout));

    tUIScrollButtonItemData attack;
    attack.mIsBright = attack.mIsTouchEnable = !rival.mIsAttacked;
    if (rival.mIsAttacked) {
        attack.mText[0] = attack.mText[1] = kNoValue;
    } else {
        attack.mText[0] =
            CAppTool::Format("%d", static_cast<int>(CGameTool::Data::CalcKp_Steal(kp, rival.mKp)));
        // The bonus shown is for the streak this win would make: after 4 wins in a row it is
        // worked out for 5.
        attack.mText[1] =
            CAppTool::Format("%d", static_cast<int>(CGameTool::Data::CalcKp_WinBonus(WinStreak() + 1)));
    }
    item.mSubItems.push_back(std::move(attack));
}

const tDuelRivalListOne* CMenuDuelRivalList::ChooseTarget(tDuelRivalListData& duel, std::string id,
                                                          int32_t time, int32_t kp) {
    // FindTarget takes no arguments and works from the record, so the target fields are written
    // before it is called. If no rival is found they stay written, and mStealKp keeps its earlier
    // value.
    duel.mTargetId = std::move(id);
    duel.mTargetTime = time;
    duel.mTargetElement = CGameTool::Data::DayElemnt(CGameTool::MenuData::GameTime());
    const tDuelRivalListOne* target = duel.FindTarget();
    if (target) duel.mStealKp = CGameTool::Data::CalcKp_Steal(kp, target->mKp);
    return target;
}

// A level of 1 or less stands for details that are not loaded: level 1 goes to the request, level
// 2 to the result.
const char* CMenuDuelRivalList::ScoutedScene(const tDuelRivalListOne* target) {
    // Details no longer loaded: scouted already, so straight to the request.
    return !target || target->mEnemy.mLevel <= 1 ? kScoutRequest : kScoutResultScene;
}

bool CMenuDuelRivalList::SetButtonData(tUIScrollButtonItemData& item, const tDuelRivalListOne& rival) const {
    SetRivalRow(item, rival, mKp, mScoutCost);
    // Relies on the order in which SetRivalRow adds the buttons, scouting at 0 and attack at 1.
    // The user id given as name is what the callback later receives as its command.
    tUIScrollButtonItemData& scout = item.mSubItems[0];
    scout.mName = rival.mFriend.mUserId;
    scout.mTag = rival.mIsScouted ? kScoutResultTag : kScoutTag;
    tUIScrollButtonItemData& attack = item.mSubItems[1];
    attack.mName = rival.mFriend.mUserId;
    attack.mTag = kAttackTag;
    return true;
}

void CMenuDuelRivalList::CreateRivalList() {
    if (!mList) return;
    AddTitle(kTitle);
    AddCategory(kCategory);
    if (tDuelRivalListData* duel = tDuelRivalListData::Instance()) {
        tUIScrollButtonItemData item;
        for (const tDuelRivalListOne& rival : duel->mAttackList) {
            if (SetButtonData(item, rival)) mList->AddButtonItem(item);
        }
    }
    EndAddItem();
}

void CMenuDuelRivalList::update(float dt) {
    if (!mLayer) return;
    mElapsed += dt;
    // Subtracting keeps the remainder, so the checks do not drift: 0.99 plus a frame of 0.03
    // leaves 0.02 for the next second. Only the lighting check is needed here, because a wait that
    // has run out does not come back by time passing.
    if (mElapsed >= 1.0f) {
        mElapsed -= 1.0f;
        CheckReloadButtonOn();
    }
}

namespace {

// The button sits inside the category row, so each row is searched for its tag. A row without it
// is passed over, and a null result makes both checks do nothing.
eng::ui::Button* RefreshButton(CUIScrollButtonList* list) {
    if (!list) return nullptr;
    for (eng::ui::Panel* row : list->GetRows()) {
        if (!row) continue;
        if (auto* button =
                eng::ui::WidgetAs<eng::ui::Button>(row->findChildByTag(CMenuDuelRivalList::kRefreshTag)))
            return button;
    }
    return nullptr;
}

}  // namespace

void CMenuDuelRivalList::CheckReloadButtonOn() {
    if (!mLayer) return;
    const time_t now = CGameTool::MenuData::GameTime();
    // The end of the wait counts as over: with a reset at 1000 and a wait of 30, the button is
    // dark at 1029 and lit at 1030. The wait is widened first so that the sum is made in time_t.
    if (now < static_cast<time_t>(mReloadWait) + CGameTool::MenuData::TimeByDuelReset()) return;
    eng::ui::Button* button = RefreshButton(mList);
    if (button && !button->isTouchEnabled()) {
        CAppUIUtil::SetButtonBright(button, true);
        button->setTouchEnabled(true);
    }
}

void CMenuDuelRivalList::CheckReloadButtonOff() {
    if (!mLayer) return;
    const time_t now = CGameTool::MenuData::GameTime();
    if (now >= static_cast<time_t>(mReloadWait) + CGameTool::MenuData::TimeByDuelReset()) return;
    eng::ui::Button* button = RefreshButton(mList);
    if (button && button->isTouchEnabled()) {
        CAppUIUtil::SetButtonBright(button, false);
        button->setTouchEnabled(false);
    }
}

// A null parameter or one of another type leads to a rebuild. The time data must be read before
// the rows that use it, and the button checks come last because the renewal button is made anew
// with the category row.
bool CMenuDuelRivalList::ReInitialize(eng::Ref* param) {
    if (dynamic_cast<CToBattleParam*>(param)) return false;
    RefreshTimeData();
    AllReleaseScrollItem();
    CreateRivalList();
    CheckReloadButtonOn();
    CheckReloadButtonOff();
    return true;
}

void CMenuDuelRivalList::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackScrollButtonList(CUIScrollButtonList::kBackCommand, 0);
}

void CMenuDuelRivalList::callbackScrollButtonList(const char* command, int tag) {
    if (!command) return;
    // Stops the once-a-second check before any scene change.
    unscheduleUpdate();
    const std::string_view name = command;
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Back and renewal are recognised by name first. Whatever is left is taken for a user id, so
    // these two must not reach ChooseTarget.
    if (name == CUIScrollButtonList::kBackCommand) {
        if (scenes) scenes->_PopStable(nullptr);
        return;
    }
    if (name == kRefreshListCommand)
        return Push(kRefreshScene, CMenuDuelRivalListRefresh::CInitializeData::create(0));
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    if (!duel) return;
    // The target is written before the tag is looked at, so it is in place when the next scene
    // opens.
    const tDuelRivalListOne* target = ChooseTarget(*duel, command, 0, mKp);
    switch (tag) {
        case kAttackTag:
            return Push(kDeckSelectScene);
        case kScoutTag:
            return Push(kScoutConfirmScene);
        case kScoutResultTag:
            return Push(ScoutedScene(target));
        default:
            return;
    }
}
