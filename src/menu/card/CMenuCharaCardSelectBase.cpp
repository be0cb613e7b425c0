/*
 * Common ground of the card selection screens: it owns the card grid and the deck helper, and
 * sends list and menu commands either to its own sort and back handling or to the subclass.
 * RefreshCard rebuilds the helper's data, then the panels, then the subclass's choice through
 * RefreshSelectUI. SynchronizeCardList turns each card's state into conditions and marks, and two
 * masks from the subclass decide which cards turn grey. Panels are addressed by card serial, so
 * sorting moves them without making them anew. LeaveScreen pops the scene under a fade and, if a
 * deck was changed, opens the deck save.
 */
#include "menu/card/CMenuCharaCardSelectBase.h"

#include <cstring>
#include <vector>

#include "app/CAppSound.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "menu/card/CMenuCharactorDetail.h"
#include "menu/common/CMenuCommon.h"
#include "ui/card/CUICharaCardList.h"

namespace {

constexpr const char* kLogTag = "CMenuCharaCardSelectBase";
// These are list types of CAppCharaCardSort, that is, row numbers of its key and button text
// tables; moving a row there means changing them here.
constexpr unsigned kSortTypeAttack = 1;
constexpr unsigned kSortTypeLevel = 2;
constexpr unsigned kSortTypeBullet = 7;
constexpr unsigned kSortTypeLine = 8;
constexpr unsigned kSortTypePassive = 9;

tSaveData* Save() {
    // Null as long as no save data exists, so each caller checks the result.
    return CSaveData::mpInstance ? &CSaveData::mpInstance->Data() : nullptr;
}

void EnableFrameForTop() {
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}

}  // namespace

CMenuCharaCardSelectBase::CMenuCharaCardSelectBase() {
    // Cleared on entry so that LeaveScreen sees only deck changes made since then.
    if (tUserCard* box = tUserCard::Instance()) box->mIsDeckChanged = false;
}

CMenuCharaCardSelectBase::~CMenuCharaCardSelectBase() {
    // Runs after the subclass destructor, so the panel of the subclass is gone before the list.
    Terminate();
}

bool CMenuCharaCardSelectBase::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    addChild(mLayer);
    mDeckUtil = std::make_unique<CAppCharaCardDeckUtil>(tUserCard::Instance());
    // Restores the sort order the player last used, which ChangeSort stores.
    if (tSaveData* save = Save()) mDeckUtil->SetSortPriority(save->GetCardSortType());
    CreateCardList();
    // Subclasses rely on this: after a successful init they use mCardList unchecked.
    if (!mCardList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the card list could not be made");
        return false;
    }
    mCardList->SetNotSelectPanel(false);
    scheduleUpdate();
    return true;
}

void CMenuCharaCardSelectBase::update(float dt) {
    if (mCardList) mCardList->Update(dt);
}

void CMenuCharaCardSelectBase::CreateCardList() {
    // An existing list gives up its reference before being replaced. If creation fails the pointer
    // is null, which the other methods check for.
    if (mCardList) mCardList->release();
    mCardList = CUICharaCardList::create(mLayer, this);
    if (mCardList) mCardList->retain();
}

void CMenuCharaCardSelectBase::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    // The back key takes the same way out as the back command of the menu.
    callbackMenu(kWordBack);
}

void CMenuCharaCardSelectBase::RefreshCard() {
    if (!mDeckUtil) {
        mDeckUtil = std::make_unique<CAppCharaCardDeckUtil>(tUserCard::Instance());
    } else {
        mDeckUtil->Refresh(tUserCard::Instance());
    }
    // Panels must exist before RefreshSelectUI, as the marks it sets are stored on them.
    RefreshCardList();
    RefreshSelectUI();
}

void CMenuCharaCardSelectBase::RefreshCardList() {
    if (!mCardList || !mDeckUtil) return;
    mCardList->AllCardReset();
    for (const CAppCharaCardSort::tSortNode& node : mDeckUtil->mSortList) {
        if (!node.mCard) continue;
        // The sort node only gives a const card, so the owned record is looked up again by serial
        // to get one that can be changed.
        tUserCardOne* owned = mDeckUtil->GetCardData(node.mCard->mSerial);
        CCard* card = owned ? CCard::create(owned, false, true) : nullptr;
        // One broken record costs only its own panel; the rest of the list is still built.
        if (!card) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag,
                           "card serial %d (%s) has no master record: left out",
                           static_cast<int>(node.mCard->mSerial), node.mCard->mCardId.c_str());
            continue;
        }
        // Brings long taps on the card to callbackLongTapCCard.
        card->SetDelegate(this);
        mCardList->SetCard(owned->mSerial, card);
    }
    // The layout is adjusted once, after the last card, not per card.
    mCardList->CardListAjustment();
}

void CMenuCharaCardSelectBase::ChangeSortCardList() {
    if (!mCardList || !mDeckUtil) return;
    unsigned index = 0;
    for (const CAppCharaCardSort::tSortNode& node : mDeckUtil->mSortList) {
        // Cards without a panel (no master record) take no place.
        if (!node.mCard || !mCardList->SeekPanel(node.mCard->mSerial)) continue;
        // The index advances only for cards that have a panel: if the second of three has none,
        // the first takes place 0 and the third place 1, without a gap.
        mCardList->ExchangeCard(node.mCard->mSerial, index++);
    }
    mCardList->CardListAjustment();
}

void CMenuCharaCardSelectBase::callbackScrollCardList(const char* command) {
    if (!command) return;
    // The sort button means the same on each screen and ends here; other commands go to the
    // subclass.
    if (std::strcmp(command, CUICharaCardList::kWordPushSort) == 0) {
        ChangeSort();
        return;
    }
    callbackScrollCardListByUnique(command);
}

void CMenuCharaCardSelectBase::ChangeSort() {
    if (!mDeckUtil) return;
    // The new type is chosen and saved before sorting. Then the panels are moved, and last the
    // marks are redrawn, because label, value and icon depend on the type.
    mDeckUtil->SetNextSortPriority();
    if (tSaveData* save = Save()) save->SetCardSortType(mDeckUtil->GetSortPriority());
    mDeckUtil->CardListSort();
    ChangeSortCardList();
    RefreshCardMark();
}

void CMenuCharaCardSelectBase::callbackMenu(const char* command) {
    if (!command) return;
    if (std::strcmp(command, kWordBack) == 0) {
        LeaveScreen();
        return;
    }
    callbackMenuByUnique(command);
}

void CMenuCharaCardSelectBase::LeaveScreen() {
    CFadeST* fade = CFadeST::mpInstance;
    // Nothing of this controller is touched at the end: the pop releases it.
    auto* end = eng::CallFunc::create([] {
        CSceneManager* scenes = CSceneManager::mpInstance;
        // The pop comes first, so a deck save scene opened below lies on top of the scene returned
        // to, not on this one.
        if (scenes) scenes->_PopStable(nullptr);
        tUserCard* box = tUserCard::Instance();
        if (scenes && box && box->mIsDeckChanged) {
            scenes->_State(kDeckSaveKey, nullptr, true);
            // Reset once the save is under way, so the same change is not saved again on the next
            // exit.
            box->mIsDeckChanged = false;
        }
        // Follows the scene changes, since the frame is set by whatever scene is current then.
        EnableFrameForTop();
        if (CFadeST* wipe = CFadeST::mpInstance)
            wipe->Fade(CFade::kColorBlack, CFade::kFadeUncover, CFade::kDefaultTime, nullptr);
    });
    if (fade) {
        fade->Fade(CFade::kColorBlack, CFade::kFadeCover, CFade::kDefaultTime, end);
    } else {
        // Without a fade object the action is run directly, so the screen can still be left.
        end->execute();
    }
}

bool CMenuCharaCardSelectBase::callbackLongTapCCard(CCard* card) {
    if (!card) return false;
    tUserCardOne* owned = card->GetUserCard();
    if (!owned) return false;
    // -1 means the card holds no material slot, which is also assumed without a helper.
    const int material = mDeckUtil ? mDeckUtil->GetSerialNo(owned->mSerial) : -1;
    tSaveData* save = Save();
    // Without save data a card counts as not yet seen, as it does for the new mark in
    // SynchronizeCardList.
    const bool seen = save && save->IsLookCardList(static_cast<uint32_t>(owned->mSerial));
    CMenuCharactorDetail::CDetailData* data =
        CMenuCharactorDetail::CDetailData::create("", 0, owned, material < 0, !seen, 1, 1);
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(CMenuCharactorDetail::kSceneKey, data, true);
    return true;
}

unsigned CMenuCharaCardSelectBase::GetSortCardLabel() const {
    const unsigned type = mDeckUtil ? mDeckUtil->GetSortPriority() : 0;
    // The result is the kind that SynchronizeCardList uses to pick the number under a card: 1 for
    // attack, 2 for passive level, 0 for level.
    if (type == kSortTypeAttack) return 1;
    if (type == kSortTypePassive) return 2;
    return 0;
}

unsigned CMenuCharaCardSelectBase::GetSortLeftTopIconType() const {
    const unsigned type = mDeckUtil ? mDeckUtil->GetSortPriority() : 0;
    if (type == kSortTypeAttack || type == kSortTypeLevel || type == kSortTypeBullet ||
        type == kSortTypePassive)
        return CCard::kLeftTopBullet;
    if (type == kSortTypeLine) return CCard::kLeftTopLine;
    // Also the answer for types without a special icon and when there is no helper.
    return CCard::kLeftTopElement;
}

void CMenuCharaCardSelectBase::CreateSortButtonLabel(std::string* out) const {
    if (!out) return;
    const unsigned type = mDeckUtil ? mDeckUtil->GetSortPriority() : 0;
    const char* text =
        type < CAppCharaCardSort::tSortListType::kTypeNum ? gCharaMenu_SortButton_Text[type] : nullptr;
    *out = text ? text : "";
}

void CMenuCharaCardSelectBase::SynchronizeCardList(int greyMask, int keepBrightMask) {
    tUserCard* box = tUserCard::Instance();
    if (!mCardList || !mDeckUtil || !box) return;
    tSaveData* save = Save();
    const unsigned kind = GetSortCardLabel();
    const unsigned icon = GetSortLeftTopIconType();
    const int currentDeck = mDeckUtil->GetCurrentDeckNo();
    // Walks the box in its own order, which is enough because panels are found by serial.
    for (const tUserCardOne& card : box->mCardList) {
        const int serial = card.mSerial;
        const tCardParam* master = tCardParam::Find(card.mCardId.c_str());
        // Its panel was never made; nothing here may read the record.
        if (!master) continue;
        // Fetched before anything is changed, so that SetSelectType can be skipped when the marks
        // come out the same.
        const int old = mCardList->GetSelectTypeTag(serial);
        // Each card starts as an item; the bit is removed further down once the master record says
        // otherwise.
        int condition = kCondItem;
        int marks = 0;
        if (((mMarkRules & kRuleCurrentDeck) && card.GetDeckNo(currentDeck) != tUserCardOne::kNotInDeck) ||
            ((mMarkRules & kRuleAnyDeck) && card.IsInDeckCard())) {
            condition |= kCondDeck;
            marks |= CUICharaCardList::kBitDeck;
        }
        if ((mMarkRules & kRuleBase) && serial == mDeckUtil->mBaseCardSerial) {
            condition |= kCondBase;
            marks |= CUICharaCardList::kBitBase;
        }
        if ((mMarkRules & kRuleLock) && card.mIsLock) {
            condition |= kCondLock;
            marks |= CUICharaCardList::kBitStar;
        }
        const int material = mDeckUtil->GetSerialNo(serial);
        // Materials have no rule bit of their own and depend on kRuleAnyDeck. A screen that sets
        // only kRuleCurrentDeck gets no order numbers.
        const bool isMaterial = (mMarkRules & kRuleAnyDeck) && material != -1;
        if (isMaterial) {
            condition |= kCondMaterial;
            marks |= CUICharaCardList::kBitSelect | CUICharaCardList::kBitOrder;
        }
        if ((mMarkRules & kRuleNew) && !(save && save->IsLookCardList(static_cast<uint32_t>(serial))))
            marks |= CUICharaCardList::kBitNew;
        marks |= CUICharaCardList::kBitValue;
        mCardList->AddSlectType(serial, CUICharaCardList::kBitValue);
        const unsigned level = static_cast<unsigned>(card.mLevel);
        // The number follows the sort: attack at the card's present level, its passive level, or
        // the level itself.
        const unsigned value = kind == 1   ? master->Attack(level)
                               : kind == 2 ? static_cast<unsigned>(card.mPassiveLevel)
                                           : level;
        mCardList->SetSortCardParam(serial, kind, value, icon);
        if ((mMarkRules & kRuleEvolve) && !master->IsEvolution()) condition |= kCondNoEvolve;
        if (!master->IsItemCard()) {
            condition &= ~kCondItem;
            // Only a card that is no item and met no other condition is plain. As a result no card
            // is left without a condition, and a grey mask with all bits set reaches each of them.
            if (condition == 0) {
                condition = kCondPlain;
                marks |= CUICharaCardList::kBitPlain;
            }
        }
        // The keep-bright mask wins over the grey mask. A base card in a deck, with kCondDeck in
        // one and kCondBase in the other, stays bright.
        if ((condition & greyMask) && !(condition & keepBrightMask)) marks |= CUICharaCardList::kBitGray;
        if (marks != old) mCardList->SetSelectType(serial, marks);
        // Slots count from 0 and the display from 1, so slot 0 shows 1. It is written even when
        // the marks are unchanged, since a card can move to another slot.
        if (isMaterial) mCardList->SetLabelTextByNumber(serial, CUICharaCardList::kBitOrder, material + 1);
    }
    const tUserStatus* status = tUserStatus::Instance();
    // Without a user status the limit is shown as 0.
    mCardList->SetCardListNum(static_cast<unsigned>(box->mCardList.size()),
                              status ? static_cast<unsigned>(status->mCardMax) : 0u);
    std::string label;
    CreateSortButtonLabel(&label);
    mCardList->SetSortTypeLabel(label.c_str());
}

void CMenuCharaCardSelectBase::Terminate() {
    // The destructor calls this too, so the flag keeps an earlier explicit call from being
    // repeated, including the emptying of the save's list at the end.
    if (mTerminated) return;
    mTerminated = true;
    if (mCardList) {
        mCardList->Terminate();
        mCardList->release();
        mCardList = nullptr;
    }
    mDeckUtil.reset();
    if (tSaveData* save = Save()) save->SetLookCardListEmpty();
}
