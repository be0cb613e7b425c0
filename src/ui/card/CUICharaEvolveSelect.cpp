/*
 * Runs the choice of a base card and its material cards for an evolve as two states held in
 * mState. AddCard passes a card to the current state: the first takes it as the base, shows the
 * card it evolves into and moves on; the second adds it as material. RefreshEvolveParameter
 * recomputes cost, labels and the three ready flags after these changes, and the evolve button
 * reports to the delegate only when the flags all hold. Tapping the base card drops the material
 * and returns to the first state.
 */
#include "ui/card/CUICharaEvolveSelect.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaEvolveSelect";
constexpr const char* kLevelPrefix = "Lv.";
constexpr const char* kLevelMax = "Lv.MAX";

}  // namespace

// The panel has to be found first because both card buttons are looked up inside it, while the
// labels are looked up from the root.
void CUICharaEvolveSelect::tBaseWidgets::Find(eng::ui::Widget* root) {
    mPanel = FindIn(root, "panel_base", kLayoutFile, kLogTag);
    mNoPanel = FindIn(root, "panel_nobase", kLayoutFile, kLogTag);
    mBaseButton = eng::ui::WidgetAs<eng::ui::Button>(FindIn(mPanel, "button_icon_0", kLayoutFile, kLogTag));
    mEvolvedButton =
        eng::ui::WidgetAs<eng::ui::Button>(FindIn(mPanel, "button_icon_1", kLayoutFile, kLogTag));
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = FindIn(root, kLabelNames[i], kLayoutFile, kLogTag);
}

// Switches the two panels opposite to each other. The state of mPanel also decides whether
// GetBaseCard sees a base at all.
void CUICharaEvolveSelect::tBaseWidgets::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

// Joins prefix and number, with two special cases: "Lv." and 35 give "Lv.35", a number of 0 shows
// the text alone, as for "Lv.MAX", and a null text shows the number alone.
void CUICharaEvolveSelect::tBaseWidgets::SetLevelText(int label, const char* text, unsigned number) {
    if (label < 0 || label >= kLabelNum) return;
    std::string shown;
    if (!text) {
        shown = std::to_string(number);
    } else if (number == 0) {
        shown = text;
    } else {
        shown = std::string(text) + std::to_string(number);
    }
    CAppUIUtil::SetText(mLabels[static_cast<size_t>(label)], shown.c_str());
}

void CUICharaEvolveSelect::tFoodWidgets::SetNumberText(int label, unsigned number) {
    if (label < 0 || label >= kLabelNum) return;
    CAppUIUtil::SetText(mLabels[static_cast<size_t>(label)], std::to_string(number).c_str());
}

CUICharaEvolveSelect* CUICharaEvolveSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUICharaEvolveSelect();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// The widgets must be found before the refresh and the first state use them.
// SetStateBaseSelectWait also sets mState; until then AddCard ignores cards.
bool CUICharaEvolveSelect::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mRoot = BuildPanel(layer, delegate, kLayoutFile, kResolutionType, kLogTag, kButtonNames[0],
                       eng::CallFuncOSelector(&CUICharaEvolveSelect::CallbackReleaseButton));
    if (!mRoot) return false;
    mImageBase = FindIn(mRoot, "image_base", kLayoutFile, kLogTag);
    mImageNoBase = FindIn(mRoot, "image_nobase", kLayoutFile, kLogTag);
    mImageSelect = FindIn(mRoot, "image_select", kLayoutFile, kLogTag);
    mBase.Find(mRoot);
    mBase.CardPanelEnabel(false);
    mFood.SetUp(mRoot, kLayoutFile, kLogTag, true);
    ResetSelectSlot();
    RefreshEvolveParameter();
    SetStateBaseSelectWait();
    return true;
}

// Hands the card to whichever state is current; that state may replace mState, so the next card
// can be treated differently. A null card is ignored.
void CUICharaEvolveSelect::AddCard(CCard* card, unsigned icon) {
    if (!card || !mState) return;
    mCardInHand = card;
    // Keeps the card alive while the state runs, even if the state does not take it. The matching
    // release follows the call, after which only a parent or the caller holds it.
    card->retain();
    card->SetLeftTopIcon(static_cast<int>(icon));
    // Must be set before the state runs, as CreateEvolveCard gives the evolved card the same icon.
    mIconKind = icon;
    (this->*mState)(card);
    mCardInHand = nullptr;
    card->release();
}

// A disabled panel counts as having no base, although the card may still hang in the button. Going
// back to the first state relies on this: it disables the panel and leaves the card for the next
// one to replace.
CCard* CUICharaEvolveSelect::GetBaseCard() const {
    if (!mBase.mPanel || !mBase.mPanel->isEnabled()) return nullptr;
    return CardOf(mBase.mBaseButton);
}

CCard* CUICharaEvolveSelect::GetEvolvedCard() const {
    return CardOf(mBase.mEvolvedButton);
}

int CUICharaEvolveSelect::GetBaseCardSlotId() const {
    return GetBaseCard() ? mBaseSerial : kNoSlot;
}

// Stops at the first panel without a card, so the result is the unbroken run from the front, in
// panel order.
std::vector<CCard*> CUICharaEvolveSelect::GetFoodCards() const {
    std::vector<CCard*> cards;
    for (eng::ui::Widget* panel : FoodPanels()) {
        CCard* card = CardOf(panel->getChildByName("image_icon"));
        if (!card) break;
        cards.push_back(card);
    }
    return cards;
}

void CUICharaEvolveSelect::SetCardLeftTopIconType(unsigned icon) {
    CCard* base = GetBaseCard();
    if (!base) return;
    base->SetLeftTopIcon(static_cast<int>(icon));
    if (CCard* evolved = GetEvolvedCard()) evolved->SetLeftTopIcon(static_cast<int>(icon));
    for (CCard* card : GetFoodCards()) card->SetLeftTopIcon(static_cast<int>(icon));
}

void CUICharaEvolveSelect::SetCardToBasePenel(bool evolved, CCard* card) {
    eng::ui::Button* button = evolved ? mBase.mEvolvedButton : mBase.mBaseButton;
    if (!button || !card) return;
    if (CCard* old = CardOf(button)) old->removeFromParent();
    button->addChild(card);
    FitCard(card, button);
}

// Takes the old preview away first, so a base that cannot evolve, or whose evolved card cannot be
// made, leaves the second button empty. The preview takes no touches.
void CUICharaEvolveSelect::CreateEvolveCard(CCard* base) {
    if (CCard* old = GetEvolvedCard()) old->removeFromParent();
    const tCardParam* param = base ? base->GetParam() : nullptr;
    if (!param || !param->IsEvolution()) return;
    CCard* evolved = CCard::createFromCardId(param->EvolutionId(), 1, false, false, false);
    if (!evolved) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s evolves into %s, which has no master record",
                       param->Id(), param->EvolutionId());
        return;
    }
    SetCardToBasePenel(true, evolved);
    evolved->setTouchEnables(false, false, false);
    if (mBase.mEvolvedButton) mBase.mEvolvedButton->setTouchEnabled(false);
    evolved->SetLeftTopIcon(static_cast<int>(mIconKind));
}

// Works everything out from the cards now in the panel, so it has to run after each change of base
// or material.
void CUICharaEvolveSelect::RefreshEvolveParameter() {
    unsigned found = 0;
    unsigned required = 0;
    for (CCard* card : GetFoodCards()) {
        // A material card without a user record is required but not owned. With three cards of
        // which two have a record, found is 2 and required 3, so mFoodOk is false; with no cards
        // both are 0 and it is true.
        if (card->GetUserCard()) ++found;
        ++required;
    }
    mFoodOk = found >= required;
    const tUserStatus* status = tUserStatus::Instance();
    // A missing status or a negative amount counts as 0, which also keeps the cast from producing
    // a huge number.
    const unsigned gold = status ? static_cast<unsigned>(std::max(status->mMoney, 0)) : 0u;
    eng::ui::Widget* baseLevel = mBase.mLabels[tBaseWidgets::kLevelBase];
    CCard* base = GetBaseCard();
    if (base) {
        const unsigned level = base->GetLevel();
        const unsigned max = base->GetMaxLevel();
        // The price depends on the base's maximum level, not its present one, and on the owned
        // materials only.
        mCost = tCardParam::CompositePrice(max, found);
        mEvolvedLevelShown = !base->GetParam() || !base->GetParam()->IsItemCard();
        // A cost of 0 never counts as payable, so the button stays off in that case whatever the
        // gold.
        mGoldOk = mCost != 0 && gold >= mCost;
        mLevelOk = level >= max;
        if (mLevelOk) {
            mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelMax, 0);
        } else {
            mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelPrefix, level);
        }
        CAppUIUtil::SetWidgetColor(baseLevel,
                                   mLevelOk ? CAppUIUtil::kColorButtonBright : CAppUIUtil::kColorYellow);
    } else {
        // Without a base, mGoldOk alone keeps the button off; the level flag is true so that its
        // label shows the normal colour.
        mCost = 0;
        mEvolvedLevelShown = true;
        mGoldOk = false;
        mLevelOk = true;
        mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelMax, 0);
        CAppUIUtil::SetWidgetColor(baseLevel, CAppUIUtil::kColorButtonBright);
    }
    if (mEvolvedLevelShown) {
        mBase.SetLevelText(tBaseWidgets::kLevelEvolved, kLevelPrefix, 1);
    } else {
        mBase.SetLevelText(tBaseWidgets::kLevelEvolved, kLevelMax, 0);
    }
    mFood.SetNumberText(tFoodWidgets::kFound, found);
    mFood.SetNumberText(tFoodWidgets::kRequired, required);
    mFood.SetNumberText(tFoodWidgets::kPay, mCost);
    mFood.SetNumberText(tFoodWidgets::kGold, gold);
    const bool ready = mLevelOk && mFoodOk && mGoldOk;
    if (mFood.mButton) {
        mFood.mButton->setTouchEnabled(ready);
        CAppUIUtil::SetButtonBright(mFood.mButton, ready);
    }
    // The gold turns yellow only for a real shortage: 3000 against a cost of 5000 does, while a
    // cost of 0 leaves it bright even though mGoldOk is false.
    CAppUIUtil::SetWidgetColor(mFood.mLabels[tFoodWidgets::kGold], !mGoldOk && mCost != 0
                                                                       ? CAppUIUtil::kColorYellow
                                                                       : CAppUIUtil::kColorButtonBright);
}

void CUICharaEvolveSelect::AllCardReject() {
    RemoveFoodPanels(mFood);
    RefreshEvolveParameter();
}

// The base panel is disabled before AllCardReject, whose refresh then finds no base and sets the
// cost to 0.
void CUICharaEvolveSelect::SetStateBaseSelectWait() {
    mBase.CardPanelEnabel(false);
    mFood.AllPanelEnabel(false);
    EnableWidget(mImageBase, false);
    EnableWidget(mImageNoBase, true);
    EnableWidget(mImageSelect, false);
    AllCardReject();
    mState = &CUICharaEvolveSelect::StateBaseSelectWait;
}

void CUICharaEvolveSelect::StateBaseSelectWait(CCard* card) {
    if (!mBase.mBaseButton) return;
    SetCardToBasePenel(false, card);
    CreateEvolveCard(card);
    card->setTouchEnables(false, false, false);
    // Kept for GetBaseCardSlotId; a card without a user record has no serial and gives kNoSlot.
    mBaseSerial = card->GetUserCard() ? card->GetUserCard()->mSerial : kNoSlot;
    mBase.mBaseButton->setTouchEnabled(true);
    mBase.mBaseButton->addReleaseEvent(
        this, eng::CallFuncOSelector(&CUICharaEvolveSelect::CallbackReleaseBaseCardButton));
    // Has to come before the refresh, since GetBaseCard returns null while the panel is disabled.
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    RefreshEvolveParameter();
    SetStateFoodSelectWait();
}

// Starts with no material: AllCardReject clears the material panels but leaves the base, so its
// refresh shows the base's level.
void CUICharaEvolveSelect::SetStateFoodSelectWait() {
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    EnableWidget(mImageBase, true);
    EnableWidget(mImageNoBase, false);
    EnableWidget(mImageSelect, true);
    AllCardReject();
    mState = &CUICharaEvolveSelect::StateFoodSelectWait;
}

void CUICharaEvolveSelect::StateFoodSelectWait(CCard* card) {
    // A refused card changes nothing, and the panel goes on waiting for material.
    if (!AddFoodPanel(mFood, card, kFoodTag)) return;
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(true);
    CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshEvolveParameter();
}

void CUICharaEvolveSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (name == "button_1") {
        // Tests the flags again before reporting, so the word is sent only if the last refresh
        // found level, material and gold sufficient.
        if (!(mLevelOk && mFoodOk && mGoldOk)) return;
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordEvolve);
    }
}

void CUICharaEvolveSelect::CallbackReleaseBaseCardButton(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    // Done before the delegate is told, so inside that call GetBaseCard is already null and
    // GetBaseCardSlotId gives kNoSlot.
    SetStateBaseSelectWait();
    if (mDelegate) mDelegate->callbackMenu(kWordCardPush);
}
