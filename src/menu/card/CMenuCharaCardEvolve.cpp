/*
 * Drives the choice of a card to evolve. A tap in the grid reaches callbackScrollCardListByUnique,
 * which hands a card to the panel or takes the base away, copies the panel's base serial into the
 * deck helper and synchronizes. SynchronizeCardList then looks up the materials, rebuilds the
 * panel's row, computes the grey masks, redraws the grid marks and raises a warning if a condition
 * is unmet, in that order, since each step reads what the earlier ones left. The panel's evolve
 * command copies the choice into the shared composite record and opens the confirm scene.
 */
#include "menu/card/CMenuCharaCardEvolve.h"

#include <cstring>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CDialogTexts.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaEvolveSelect.h"

namespace {
constexpr const char* kLogTag = "CMenuCharaCardEvolve";
constexpr int kAllBits = ~0;
// Conditions that keep a card bright once a base is chosen, while any other condition greys it.
constexpr int kBaseAndMaterials = 0x028;
}  // namespace

CMenuCharaCardEvolve::~CMenuCharaCardEvolve() {
    // The dialog has this object as the target of its OK button, so it goes before the object
    // does. The base class destructor, which ends the card list, runs after this body.
    DestroyWarningDialog();
    if (mEvolve) {
        mEvolve->Terminate();
        mEvolve->release();
        mEvolve = nullptr;
    }
}

bool CMenuCharaCardEvolve::init() {
    if (!CMenuCharaCardSelectBase::init()) return false;
    // A successful base init guarantees the card list, so it is used without a check.
    mCardList->SetTouchBlockMask(kTouchBlock);
    CreateEvolve();
    if (!mEvolve) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the evolve panel could not be made");
        return false;
    }
    // Comes after CreateEvolve because it ends in RefreshSelectUI, which does nothing while
    // mEvolve is null.
    RefreshCard();
    return true;
}

void CMenuCharaCardEvolve::CreateEvolve() {
    mEvolve = CUICharaEvolveSelect::create(mLayer, this);
    // The reference taken here is given back by the release in the destructor.
    if (mEvolve) mEvolve->retain();
}

void CMenuCharaCardEvolve::RefreshSelectUI() {
    if (!mEvolve || !mCardList || !mDeckUtil) return;
    mEvolve->SetStateBaseSelectWait();
    mCardList->SetTouchBlockMask(kTouchBlock);
    // Read after the panel's state has been reset, so that the helper holds the same base as the
    // panel when the lookup of materials starts.
    mDeckUtil->mBaseCardSerial = mEvolve->GetBaseCardSlotId();
    SynchronizeCardList();
}

void CMenuCharaCardEvolve::SynchronizeCardList() {
    if (!mEvolve || !mDeckUtil) return;
    // The slots must be filled before the marks are drawn: the base class asks the helper for each
    // card's slot to decide whether it is a material.
    SynchronizeSerialCard();
    // kRuleAnyDeck does double duty: besides the deck mark it also switches on the material marks
    // in the base class.
    SetMarkRules(kRuleAnyDeck | kRuleBase | kRuleLock | kRuleNew | kRuleEvolve);
    SynchronizeBlackOutBit();
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
    // Last, because the level, material and gold checks are asked of the panel after its row has
    // been rebuilt.
    CreateWarningDialog();
}

void CMenuCharaCardEvolve::SynchronizeSerialCard() {
    // The lookup runs before the base record and the slots are read below. Without a base serial,
    // a base record or a base card on the panel, the row is left alone.
    mDeckUtil->SeekEvolveFoodCard();
    const tCardParam* base = mDeckUtil->mpBaseCardParam;
    if (mDeckUtil->mBaseCardSerial == CAppCharaCardDeckUtil::kEmptySerial || !base || !mEvolve->GetBaseCard())
        return;
    // The panel's material row is rebuilt from the slots every time.
    mEvolve->SetStateFoodSelectWait();
    // Slot i belongs to material i of the recipe. With three materials and slot 1 empty, the row
    // becomes an owned card, a grey placeholder and an owned card.
    for (int i = 0; i < base->NumEvolutionCard(); ++i) {
        const int serial = mDeckUtil->GetSerialSlotNo(static_cast<unsigned>(i));
        CCard* card = nullptr;
        if (serial == CAppCharaCardDeckUtil::kEmptySerial) {
            // A missing material has no owned card to draw, so its picture is made from the master
            // id in the recipe.
            card = CCard::createFromCardId(base->MaterialId(i), 1, false, false, false);
            if (card) {
                const eng::Color3B grey = CAppUIUtil::GetColor(CAppUIUtil::kColorGray);
                card->SetColor(grey);
                // A widget's colour reaches its own drawing only: the art is tinted too, so that the
                // placeholder looks grey.
                if (card->GetCardButton()) card->GetCardButton()->setColor(grey);
            }
        } else if (tUserCardOne* owned = mDeckUtil->GetCardData(serial)) {
            card = CCard::create(owned, false, false);
        }
        // Reached when the serial is no longer in the box or the card could not be made. The row
        // then ends up one card shorter. The log replaces a null id, since printing null through
        // %s is undefined.
        if (!card) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "material %d (%s) of %s cannot be shown", i,
                           base->MaterialId(i) ? base->MaterialId(i) : "(none)", base->Id());
            continue;
        }
        mEvolve->AddCard(card, GetSortLeftTopIconType());
    }
}

void CMenuCharaCardEvolve::SynchronizeBlackOutBit() {
    if (!mEvolve) return;
    // Without a base, the cards that cannot evolve turn grey. With one, all bits are set, and
    // since even an ordinary card carries kCondPlain, the whole grid turns grey except for the
    // cards named by the keep-bright mask.
    if (!mEvolve->GetBaseCard()) {
        mGreyMask = kCondNoEvolve;
        mKeepBrightMask = kCondBase;
    } else {
        mGreyMask = kAllBits;
        mKeepBrightMask = kBaseAndMaterials;
    }
}

void CMenuCharaCardEvolve::RefreshCardMark() {
    // Runs after a change of sort order. The choice is unchanged, so the masks of the last
    // synchronization are reused, and neither the material lookup nor the warning is repeated.
    if (mEvolve) mEvolve->SetCardLeftTopIconType(GetSortLeftTopIconType());
    CMenuCharaCardSelectBase::SynchronizeCardList(mGreyMask, mKeepBrightMask);
}

void CMenuCharaCardEvolve::callbackCharaCardSerial(const char*, int index, int serial) {
    // Stores the serial under its slot index in the helper, where the material row, the marks and
    // the confirm record look it up.
    if (mDeckUtil) mDeckUtil->SetSerialCardSlotNo(index, serial);
}

void CMenuCharaCardEvolve::callbackScrollCardListByUnique(const char* command) {
    if (!command || std::strcmp(command, kWordCardPush) != 0 || !mCardList || !mEvolve || !mDeckUtil) return;
    const int serial = mCardList->GetSelectSlot();
    // Cleared right after reading, so the early returns below leave no old selection in the list.
    mCardList->ResetSelectSlot();
    // Tapping the base again takes it back, and the screen waits for a new one.
    if (serial == mEvolve->GetBaseCardSlotId()) {
        mEvolve->SetStateBaseSelectWait();
        mCardList->SetTouchBlockMask(kTouchBlock);
    } else if (mEvolve->GetBaseCard()) {
        // Materials are chosen by the screen, never by hand.
        return;
    } else {
        tUserCardOne* owned = mDeckUtil->GetCardData(serial);
        CCard* card = owned ? CCard::create(owned, false, false) : nullptr;
        if (!card) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "card serial %d cannot be shown: not taken",
                           serial);
            // Leaves without synchronizing, as neither the panel nor the helper has changed.
            return;
        }
        mEvolve->AddCard(card, GetSortLeftTopIconType());
    }
    // Taken from the panel, not from the tapped serial, so one line serves both the removed and
    // the newly set base.
    mDeckUtil->mBaseCardSerial = mEvolve->GetBaseCardSlotId();
    SynchronizeCardList();
}

void CMenuCharaCardEvolve::callbackMenuByUnique(const char* command) {
    if (!command || !mEvolve || !mDeckUtil || !mCardList) return;
    if (std::strcmp(command, CUICharaEvolveSelect::kWordCardPush) == 0) {
        // A push on the panel may have changed its base, so the helper is brought into line before
        // everything derived from it is rebuilt.
        mDeckUtil->mBaseCardSerial = mEvolve->GetBaseCardSlotId();
        mCardList->SetTouchBlockMask(kTouchBlock);
        SynchronizeCardList();
    } else if (std::strcmp(command, CUICharaEvolveSelect::kWordEvolve) == 0) {
        SceneChangeToEvolveCofirm();
    }
}

void CMenuCharaCardEvolve::CreateWarningDialog() {
    // One warning at a time: an earlier one would otherwise stay on screen behind the new one.
    DestroyWarningDialog();
    // Tested after the old dialog is gone, so taking the base away also takes its warning away.
    if (!mEvolve || !mEvolve->GetBaseCard()) return;
    // The first unmet condition wins: if materials and gold are both lacking but the level is
    // enough, only the material text appears. This runs on each synchronization, so a closed
    // warning returns while its condition stays unmet.
    const char* text = !mEvolve->IsLevelOk()  ? kWarningLevel
                       : !mEvolve->IsFoodOk() ? kWarningFood
                       : !mEvolve->IsGoldOk() ? kWarningMoney
                                              : nullptr;
    if (!text) return;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    mWarningDialog =
        dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kWarningDialogType),
                                         CAppModalUI2::kZorderNormal, true, nullptr)
                : nullptr;
    // Without a manager the dialog is null too, so past this check dialogs can be used unchecked.
    if (!mWarningDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the warning dialog could not be made");
        return;
    }
    dialogs->show(mWarningDialog, true, true);
    mWarningDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mWarningDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
    mWarningDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    // With the close button off, the player answers with OK, whose callback also clears
    // mWarningDialog.
    mWarningDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mWarningDialog->SetReleaseDelegate(
        CAppModalUI2::kButton1, this,
        eng::CallFuncOSelector(&CMenuCharaCardEvolve::callbackMenuWarningDialog));
}

void CMenuCharaCardEvolve::DestroyWarningDialog() {
    if (!mWarningDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mWarningDialog);
    // The null makes a second call do nothing, for instance from the destructor after OK was
    // pressed.
    mWarningDialog = nullptr;
}

void CMenuCharaCardEvolve::callbackMenuWarningDialog(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    DestroyWarningDialog();
}

void CMenuCharaCardEvolve::SceneChangeToEvolveCofirm() {
    // The record is shared with the confirm, so it is reset as a whole before filling; values not
    // set below stay at their defaults instead of coming from an earlier composition.
    tCompositeData* record = tCompositeData::Instance();
    if (!record || !mDeckUtil || !mEvolve) return;
    *record = tCompositeData();
    record->mBaseSerial = mDeckUtil->mBaseCardSerial;
    // -1 shows "MAX" on the confirm.
    record->mViewValue[tCompositeData::kLevelBefore] = -1;
    // An evolved card is shown at level 1, or as "MAX" when the panel does not show the level.
    record->mViewValue[tCompositeData::kLevelAfter] = mEvolve->IsEvolvedLevelShown() ? 1 : -1;
    // All kFoodNum slots are copied, the empty ones with their empty serial. Rarities are not
    // looked up on this screen and stay 0.
    for (int i = 0; i < tCompositeData::kFoodNum; ++i) {
        record->mFoodSerial[static_cast<size_t>(i)] = mDeckUtil->GetSerialSlotNo(static_cast<unsigned>(i));
        record->mFoodRare[static_cast<size_t>(i)] = 0;
    }
    record->mCost = static_cast<int32_t>(mEvolve->GetCost());
    const tUserStatus* status = tUserStatus::Instance();
    record->mMoneyBefore = status ? status->mMoney : 0;
    // The scene changes only after the record is complete.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmKey, nullptr, true);
}
