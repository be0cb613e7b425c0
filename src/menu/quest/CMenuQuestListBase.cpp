/*
 * Provides the common ground of the quest path's list scenes: the scroll list, its rows and the
 * routing of presses. A derived scene calls CreateScrollList, adds a title, categories and rows,
 * then calls EndAddItem to lay them out. The AddButton forms turn data records into rows through
 * the SetButtonData forms, which return false for a record that gets no row. Each row carries a
 * name and a tag, which come back as the command and tag of callbackCommandExec. Map terms are
 * measured against mTime, taken at init and on re-entry, so the rows of one build agree.
 */
#include "menu/quest/CMenuQuestListBase.h"

#include "app/CAppFontCode.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"
#include "data/tQuestParam.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "menu/common/CMenuCommon.h"
#include "menu/quest/CMenuRankList.h"

const char* const gQuestList_Text_NoContinue = "コンティニュー不可";
const char* const gQuestList_Text_HaveNum = "所持数 %d";
const char* const gQuestList_Text_EvertTerm = "毎日開催";
const char* const gRankList_Text_Ap = "スタミナ %d";
const char* const gRankList_Text_Star_ON = "★";
const char* const gRankList_Text_Star_OFF = "☆";
const char* const gRankList_Text_BossRank = "ボス級";
const char* const gHelperList_Text_Player = "%s(ランク %d)";
const char* const gHelperList_Text_Point = "友情ポイント %d";
const char* const gVsUserList_Text_WinNum = "%d勝";
const char* const gVsUserList_Text_LoseNum = "%d敗";

// Indexed by attribute kind, so the order matters: kind 2, for example, picks que00_it005.png.
const std::array<const char*, CMenuQuestListBase::kAttributeIconNum> CMenuQuestListBase::kAttributeIconNames =
    {"que00_it003.png",
     "que00_it004.png",
     "que00_it005.png",
     "que00_it006.png",
     "que00_it007.png",
     "que00_it008.png",
     "",
     "",
     "que00_qu.png",
     "que00_boss.png"};

namespace {

constexpr const char* kLogTag = "CMenuQuestListBase";
constexpr unsigned kListTypeLimit = 13;

// Converts record texts to UTF-8 and turns null into an empty text. Player names and the literals
// above are already used as they are and do not pass through here.
std::string Text(const char* text) {
    return text ? CAppFontCode::SJis2Utf8(std::string(text)) : std::string();
}

const char* AttributePicture(int attribute) {
    // Kinds come from data records, so -1 or a kind at or past the table's size yields no picture
    // instead of reading outside it.
    if (attribute < 0 || attribute >= CMenuQuestListBase::kAttributeIconNum) return "";
    return CMenuQuestListBase::kAttributeIconNames[static_cast<size_t>(attribute)];
}

CUserData* User() {
    return TSingleton<CUserData>::mpInstance;
}

}  // namespace

CMenuQuestListBase::~CMenuQuestListBase() {
    Terminate();
}

bool CMenuQuestListBase::init() {
    if (!eng::Node::init()) return false;
    // Derived scenes build their rows right after this init, so both the time and the layer have
    // to be ready when it returns.
    TakeTimeStamp();
    mLayer = eng::ui::TouchGroup::create();
    if (!mLayer) return false;
    addChild(mLayer);
    return true;
}

void CMenuQuestListBase::TakeTimeStamp() {
    mTime = CGameTool::MenuData::GameTime();
}

bool CMenuQuestListBase::ReInitialize(eng::Ref* param) {
    // The marker means the scene is only uncovered on the way to a battle. Overrides must stop on
    // false as well, or they would rebuild a list nobody is about to see.
    if (dynamic_cast<CToBattleParam*>(param)) return false;
    TakeTimeStamp();
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) {
        frame->SetUIEnableByCurrentScene();
        frame->RefreshGlobalMenu(static_cast<unsigned>(-1), false);
    }
    return true;
}

void CMenuQuestListBase::Terminate() {
    // Makes a second call harmless, as the destructor calls this again after an earlier Terminate.
    // The release below gives back the retain taken in CreateScrollList.
    if (!mList) return;
    mList->Terminate();
    mList->release();
    mList = nullptr;
}

void CMenuQuestListBase::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    // The back key takes the same path as the list's back command, so both leave the scene alike.
    callbackScrollButtonList(CUIScrollButtonList::kBackCommand, 0);
}

void CMenuQuestListBase::callbackScrollButtonList(const char* command, int tag) {
    if (!command) return;
    // Back is handled here for every list scene; derived classes receive only the other commands.
    if (std::string(command) == CUIScrollButtonList::kBackCommand) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
        return;
    }
    callbackCommandExec(command, tag);
}

void CMenuQuestListBase::CreateScrollList(unsigned type) {
    // A rebuild empties the existing list and keeps it, so the type passed on a later call has no
    // effect.
    if (mList) {
        mList->AllReleaseItem();
        return;
    }
    if (!mLayer) return;
    // Types beyond the limit fall back to the last one: 20 becomes 13.
    const unsigned kind = type > kListTypeLimit ? kListTypeLimit : type;
    mList = CUIScrollButtonList::create(mLayer, this, static_cast<CUIScrollButtonList::nListType>(kind));
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: the list of type %u cannot be made",
                       GetClassName(), kind);
        return;
    }
    // Keeps the list alive for mList until Terminate releases it.
    mList->retain();
}

void CMenuQuestListBase::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
}

void CMenuQuestListBase::SetWidgetText(const char* name, const char* text) {
    if (mList) mList->SetWidgetText(name, text);
}

void CMenuQuestListBase::EndAddItem() {
    if (!mList) return;
    // The items are laid out first, since the scroll range depends on them. Scrolling to an item
    // must follow EndAddItem, because the reset below would undo it.
    mList->Adjustment();
    // A rebuilt list starts from its top.
    mList->ResetScrollPos();
    mList->CheckScrollEnable();
}

void CMenuQuestListBase::SetScrollListPosByItemName(const char* name) {
    if (mList) mList->SetScrollPosByItemName(name);
}

void CMenuQuestListBase::SetBackButtonEnable(bool enable) {
    // The back button can be missing even when there is a list, so both are checked.
    if (!mList || !mList->GetBackButton()) return;
    eng::ui::Button* back = mList->GetBackButton();
    back->setEnabled(enable);
    back->setVisible(enable);
    back->setTouchEnabled(enable);
}

void CMenuQuestListBase::AddTitle(const std::string& text) {
    if (!mList) return;
    tUIScrollTitleItemData title;
    title.mName = text;
    title.mTitle = text;
    mList->AddTitleItem(title);
}

void CMenuQuestListBase::AddCategory(const std::string& text) {
    if (!mList) return;
    tUIScrollCategoryItemData category;
    // The category's text doubles as its item name, which is what lets SetScrollListPosByItemName
    // find it, as the map list does for its story maps.
    category.mName = text;
    category.mCategory = text;
    mList->AddCategoryItem(category);
}

void CMenuQuestListBase::Add(const tUIScrollButtonItemData& row) {
    if (mList) mList->AddButtonItem(row);
}

template <class List, class Fill>
void CMenuQuestListBase::AddRows(const List& list, bool lastFirst, Fill fill) {
    if (!mList) return;
    // One row object serves the whole list, so a fill must set or clear every field that an
    // earlier record may have filled, or the old value shows up in the next row.
    tUIScrollButtonItemData row;
    const size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        // With three records, lastFirst visits indexes 2, 1, 0, and otherwise 0, 1, 2.
        const auto& record = list[lastFirst ? n - 1 - i : i];
        // A refused record adds no row and leaves no gap in the list.
        if (fill(row, record)) Add(row);
    }
}

void CMenuQuestListBase::AddButton(const std::vector<tQuestOne>& list) {
    AddRows(list, true, [this](auto& row, const tQuestOne& r) { return SetButtonData(row, r); });
}
void CMenuQuestListBase::AddButton(const std::vector<tQuestRankOne>& list) {
    AddRows(list, true, [this](auto& row, const tQuestRankOne& r) { return SetButtonData(row, r); });
}
void CMenuQuestListBase::AddButton(const std::vector<tMapListOne>& list) {
    AddRows(list, true, [this](auto& row, const tMapListOne& r) { return SetButtonData(row, r); });
}
void CMenuQuestListBase::AddButton2(const std::vector<tQuestOne>& list) {
    AddRows(list, true, [this](auto& row, const tQuestOne& r) { return SetButtonData2(row, r); });
}
void CMenuQuestListBase::AddButton2(const std::vector<tChoiceHelperOne>& list) {
    AddRows(list, true, [this](auto& row, const tChoiceHelperOne& r) { return SetButtonData2(row, r); });
}
void CMenuQuestListBase::AddButton_Ascend(const std::vector<tChoiceHelperOne>& list) {
    // The one AddRows caller that keeps the order given, so the first candidate stands at the top.
    AddRows(list, false, [this](auto& row, const tChoiceHelperOne& r) { return SetButtonData(row, r); });
}

void CMenuQuestListBase::AddButtonTag(const std::vector<tFriendListOne>& list) {
    if (!mList) return;
    tUIScrollButtonItemData row;
    for (size_t i = 0; i < list.size(); ++i) {
        if (!SetButtonData(row, list[i])) continue;
        // The tag is the index into the source list, not the row's position: if record 1 is
        // refused, the rows carry 0 and 2. The receiver can therefore index the same list with it.
        row.mTag = static_cast<int32_t>(i);
        Add(row);
    }
}

void CMenuQuestListBase::AddButtonBossArea(const tQuestParam* quest, int32_t keys, bool cleared) {
    if (!mList) return;
    tUIScrollButtonItemData row;
    if (SetButtonData(row, quest, keys, cleared)) Add(row);
}

void CMenuQuestListBase::AddButtonBossRank(const tQuestParam* quest, bool cleared) {
    if (!mList) return;
    tUIScrollButtonItemData row;
    if (SetButtonData_BossRank(row, quest, cleared)) Add(row);
}

void CMenuQuestListBase::ApplyStaminaTest(tUIScrollButtonItemData& row, unsigned cost) {
    const CUserData* user = User();
    const int64_t max = user ? user->mStatus.mApMax : 0;
    // Tested against the maximum first, since waiting cannot help there. With a maximum of 50 and
    // 20 left, a cost of 60 is dimmed and cannot be touched, 30 stays touchable but is tagged as
    // short, and 20 is normal. Without user data the maximum is 0, so any cost above 0 is refused.
    if (static_cast<int64_t>(cost) > max) {
        row.mTag = kTagOverMaxAp;
        row.mIsBright = false;
        row.mIsTouchEnable = false;
        return;
    }
    row.mIsBright = true;
    row.mIsTouchEnable = true;
    row.mTag = static_cast<int64_t>(cost) > CGameTool::Data::NowAp() ? kTagShortAp : kTagNormal;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tQuestOne& entry) const {
    const tQuestParam* quest = tQuestParam::Find(entry.mQuestId.c_str());
    if (!quest) return false;
    row.mName = entry.mQuestId;
    row.mTag = kTagNormal;
    row.mIsNew = entry.mIsNew;
    row.mIsClear = entry.mIsAllClear;
    row.mText[0] = Text(quest->Name());
    row.mText[1] = quest->IsNoContinue() ? gQuestList_Text_NoContinue : "";
    row.mIsIconAtlas = true;
    row.mIconPicture = kQuestIcon;
    // The quest itself has no attribute here; the picture comes from the map the list belongs to,
    // if there is one.
    row.mAttributePicture = mMap ? AttributePicture(mMap->AttributeKind()) : "";
    return true;
}

bool CMenuQuestListBase::SetButtonData2(tUIScrollButtonItemData& row, const tQuestOne& entry) const {
    const tQuestParam* quest = tQuestParam::Find(entry.mQuestId.c_str());
    if (!quest) return false;
    row.mName = entry.mQuestId;
    row.mTag = kTagNormal;
    row.mIsNew = entry.mIsNew;
    row.mIsClear = entry.mIsAllClear;
    row.mText[0] = Text(quest->Name());
    row.mIsIconAtlas = true;
    row.mIconPicture = kQuestIcon;
    const unsigned cost = quest->ApLow();
    row.mText[1] = CAppTool::Format(gRankList_Text_Ap, static_cast<int>(cost));
    // Comes after the normal tag set above, which it replaces according to the cost.
    ApplyStaminaTest(row, cost);
    return true;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tQuestRankOne& rank) const {
    // The cost depends on both the map and the quest, so no rank row can be made before the scene
    // has set the two.
    if (!mMap || !mQuest) return false;
    // The rank number travels as text and comes back as the command of the pressed row.
    row.mName = std::to_string(rank.mRank);
    row.mIsNew = rank.mIsNew;
    row.mIsClear = rank.mIsClear;
    row.mText[0] = CMenuRankList::GetLevelText(static_cast<int32_t>(rank.mRank));
    const unsigned cost =
        mQuest->Ap(static_cast<int>(rank.mRank), static_cast<int>(mMap->MaxRank(mQuest->Id())));
    row.mText[1] = CAppTool::Format(gRankList_Text_Ap, static_cast<int>(cost));
    row.mText[2] = rank.mIsStarComplete ? gRankList_Text_Star_ON : gRankList_Text_Star_OFF;
    row.mIsIconAtlas = true;
    row.mIconPicture = kRankIcon;
    ApplyStaminaTest(row, cost);
    return true;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tQuestParam* quest, int32_t keys,
                                       bool cleared) const {
    if (!quest) return false;
    row.mName = Text(quest->Id());
    // A boss area gets its own tag and no stamina test; the number of keys held is shown instead.
    row.mTag = kTagBossArea;
    row.mIsClear = cleared;
    row.mIsNew = !cleared;
    row.mText[3] = CAppTool::Format(gQuestList_Text_HaveNum, keys);
    row.mText[0] = Text(quest->Name());
    row.mText[1] = quest->IsNoContinue() ? gQuestList_Text_NoContinue : "";
    row.mIsIconAtlas = true;
    row.mIconPicture = kQuestIcon;
    row.mAttributePicture = kBossPicture;
    return true;
}

bool CMenuQuestListBase::SetButtonData_BossRank(tUIScrollButtonItemData& row, const tQuestParam* quest,
                                                bool cleared) const {
    if (!mMap || !quest) return false;
    // The boss rank is rank 0, in the row's name as well as in the cost lookup below.
    row.mName = "0";
    row.mIsNew = !cleared;
    row.mIsClear = cleared;
    row.mText[0] = gRankList_Text_BossRank;
    const unsigned cost = quest->Ap(0, static_cast<int>(mMap->MaxRank(quest->Id())));
    row.mText[1] = CAppTool::Format(gRankList_Text_Ap, static_cast<int>(cost));
    row.mIsIconAtlas = true;
    row.mIconPicture = kRankIcon;
    ApplyStaminaTest(row, cost);
    return true;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tMapListOne& entry) const {
    const tMapParam* map = tMapParam::Find(entry.mMapId.c_str());
    if (!map) return false;
    // Only maps with a term are held to it, while the weekday test below applies to all. A map
    // failing either gets no row.
    if (map->IsTermEnable() && !map->IsTermTime(mTime)) return false;
    if (!map->IsWeekTime(mTime)) return false;
    const char* key = map->NeedKeyId();
    int32_t keys = 0;
    bool open = true;
    if (key) {
        const CUserData* user = User();
        keys = user ? user->mItem.ItemNum(key) : 0;
        const tConstParam* duration = tConstParam::Find(key);
        // A used key keeps the map open for the duration recorded under the key's id. Used at 1000
        // with a duration of 3600, the map is open up to and including 4600 and locked from 4601.
        // Without a duration record the opening ends at the time of use.
        const uint64_t openUntil = static_cast<uint64_t>(entry.mKeyUseTime) +
                                   static_cast<uint64_t>(duration ? duration->Value() : 0);
        open = openUntil >= static_cast<uint64_t>(mTime);
        // A locked map is listed only while the player holds a key for it.
        if (!open && keys <= 0) return false;
    }
    if (map->MapType() == 2 && !CGameTool::MenuData::IsOpneVsBattle()) return false;
    row.mName = entry.mMapId;
    row.mIsNew = entry.mIsNew;
    row.mIsClear = entry.mIsComplete;
    row.mText[0] = Text(map->Name());
    // The row still holds the texts of the map before it, and the branches below fill at most one
    // or two of these, so a key count or term would otherwise carry over.
    row.mText[1].clear();
    row.mText[2].clear();
    row.mText[3].clear();
    row.mTag = kTagNormal;
    if (key) {
        if (open) {
            const tConstParam* duration = tConstParam::Find(key);
            // The key's remaining time takes precedence: a map that needs a key never shows its
            // own term or weekday text.
            SetTermString(&row.mText[3],
                          static_cast<time_t>(entry.mKeyUseTime) + (duration ? duration->Value() : 0));
        } else {
            SetHaveKeyString(&row.mText[1], keys);
            // This tag is what leads the map list to the key confirm instead of the areas.
            row.mTag = kTagKeyLocked;
        }
    } else if (map->IsTermEnable() || (map->WeekKind() >= 1 && map->WeekKind() <= 8)) {
        SetTermString(&row.mText[3], map->GetTermTime(mTime));
    } else if (map->WeekKind() == tMapParam::kWeekEveryDay) {
        row.mText[3] = gQuestList_Text_EvertTerm;
    }
    row.mAttentionText = Text(map->ButtonText());
    row.mIsIconAtlas = true;
    row.mIconPicture = key && !open ? kClosedMapIcon : kMapIcon;
    row.mAttributePicture = AttributePicture(map->AttributeKind());
    return true;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tFriendListOne& player) const {
    row.mName = player.mUserId;
    row.mText[0] = CAppTool::Format(gHelperList_Text_Player, player.mName.c_str(), player.mLevel);
    // A leader level of 0 or below is raised to 1 before the card is made.
    const unsigned level = player.mLeaderCardLevel > 0 ? static_cast<unsigned>(player.mLeaderCardLevel) : 1u;
    CCard* card = CCard::createFromCardId(player.mLeaderCardId.c_str(), level, false, false, false);
    if (!card) {
        // The row stays, without the card and its texts.
        row.mpIconWidget = nullptr;
        row.mIsIconLongTap = false;
        row.mpLongTapTarget = nullptr;
        row.mLongTapHandler = nullptr;
        row.mText[1].clear();
        row.mParamText.clear();
        row.mText[2].clear();
        return true;
    }
    row.SetIconCard(card);
    const tCardParam* param = card->GetParam();
    row.mText[1] = Text(param ? param->Name() : nullptr);
    row.mParamText =
        card->IsLevelMax() ? std::string("Lv.MAX") : CAppTool::Format("Lv.%d", static_cast<int>(level));
    eng::String* login = CGameTool::Data::LonginTimeText(player.mLoginElapsed);
    row.mText[2] = login ? login->getString() : std::string();
    return true;
}

bool CMenuQuestListBase::SetButtonData(tUIScrollButtonItemData& row, const tChoiceHelperOne& helper) const {
    if (!SetButtonData(row, helper.mPlayer)) return false;
    // Must follow the player form, which has just put the login time here; helper rows show the
    // friendship points instead.
    row.mText[2].clear();
    row.mText[3] = CAppTool::Format(gHelperList_Text_Point, helper.mIsFriend ? kFriendPoint : kOtherPoint);
    return true;
}

bool CMenuQuestListBase::SetButtonData2(tUIScrollButtonItemData& row, const tChoiceHelperOne& rival) const {
    if (!SetButtonData(row, rival.mPlayer)) return false;
    // Replaces the card name and login time written by the player form, so it has to come after
    // it. Losses are derived: 10 battles with 4 wins give 6.
    row.mText[1] = CAppTool::Format(gVsUserList_Text_WinNum, static_cast<int>(rival.mPlayer.mVsWinNum));
    row.mText[2] = CAppTool::Format(gVsUserList_Text_LoseNum,
                                    static_cast<int>(rival.mPlayer.mVsBattleNum - rival.mPlayer.mVsWinNum));
    row.mText[3].clear();
    return true;
}

void CMenuQuestListBase::SetHaveKeyString(std::string* text, int32_t count) const {
    if (text) *text = CAppTool::Format(gQuestList_Text_HaveNum, count);
}

void CMenuQuestListBase::SetTermString(std::string* text, time_t endTime) const {
    // The difference is in seconds from the stamp: an end of 4600 seen at 1000 leaves 3600.
    if (text) *text = CAppTool::RemainingTimeBySecond(static_cast<int64_t>(endTime) - mTime, 3);
}

bool CMenuQuestListBase::IsCheckExcessCard() const {
    const CUserData* user = User();
    // A full box is still allowed: 100 cards of 100 pass and 101 do not. Without user data nothing
    // is held back.
    return user && user->mStatus.mCardNum > user->mStatus.mCardMax;
}

void CMenuQuestListBase::ScenePushToExcessCard() const {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kExcessScene, nullptr, true);
}

void CMenuQuestListBase::BackFromBattle() {
    if (CUserData* user = User()) {
        // The helper, rookie and rival data are dropped before the battle is marked as ended, so
        // none of it is carried past this battle. The mark itself is set even without user data.
        user->mFriend.mHelperList.clear();
        user->mFriend.mRookieList.clear();
        user->mFriend.ClearRaivalData();
    }
    CGameTool::MenuData::BattleEnd();
}
