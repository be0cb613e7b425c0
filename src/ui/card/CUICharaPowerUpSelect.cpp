/*
 * Runs the power-up panel as a two-state machine in which mState points to the method that
 * receives the next card. In base wait, AddCard makes the card the base and moves on to food wait;
 * there each card is added to the row, or taken out again if it is already in it.
 * RefreshPowerUpParameter works everything out anew from the cards now in the widgets and leaves
 * mCost and mGoldShort, by which the power-up button decides between doing nothing, the gold
 * dialog and the delegate. Pressing the base card drops it and returns to base wait.
 */
#include "ui/card/CUICharaPowerUpSelect.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CDialogTexts.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaPowerUpSelect";
constexpr const char* kMax = "MAX";

// Capped at 100, and a whole of 0 counts as full: 150 of 200 gives 75, 260 of 200 gives 100.
int Percent(uint64_t part, unsigned whole) {
    if (whole == 0) return 100;
    return static_cast<int>(std::min<uint64_t>(part * 100u / whole, 100u));
}

void SetBar(eng::ui::Widget* widget, int percent) {
    if (auto* bar = eng::ui::WidgetAs<eng::ui::LoadingBar>(widget)) bar->setPercent(percent);
}

void SetNumber(eng::ui::Widget* label, uint64_t n) {
    CAppUIUtil::SetText(label, std::to_string(n).c_str());
}

void SetLevel(eng::ui::Widget* label, unsigned level, bool atMax) {
    if (atMax) {
        CAppUIUtil::SetText(label, kMax);
    } else {
        SetNumber(label, level);
    }
}

}  // namespace

void CUICharaPowerUpSelect::tBaseWidgets::Find(eng::ui::Widget* root) {
    mPanel = FindIn(root, "panel_base", kLayoutFile, kLogTag);
    mNoPanel = FindIn(root, "panel_nobase", kLayoutFile, kLogTag);
    mButton = eng::ui::WidgetAs<eng::ui::Button>(FindIn(root, "button_icon", kLayoutFile, kLogTag));
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = FindIn(root, kLabelNames[i], kLayoutFile, kLogTag);
}

// Enabling the base panel does more than show it: GetBaseCard reports a base only while mPanel is
// enabled.
void CUICharaPowerUpSelect::tBaseWidgets::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

CUICharaPowerUpSelect* CUICharaPowerUpSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUICharaPowerUpSelect();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaPowerUpSelect::~CUICharaPowerUpSelect() {
    Terminate();
}

bool CUICharaPowerUpSelect::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mRoot = BuildPanel(layer, delegate, kLayoutFile, kResolutionType, kLogTag, kButtonNames[0],
                       eng::CallFuncOSelector(&CUICharaPowerUpSelect::CallbackReleaseButton));
    if (!mRoot) return false;
    mImageBase = FindIn(mRoot, "image_base", kLayoutFile, kLogTag);
    mImageNoBase = FindIn(mRoot, "image_nobase", kLayoutFile, kLogTag);
    mImageSelect = FindIn(mRoot, "image_select", kLayoutFile, kLogTag);
    mBase.Find(mRoot);
    mBase.CardPanelEnabel(false);
    mFood.SetUp(mRoot, kLayoutFile, kLogTag, false);
    // The steps from here on write to the widgets, so they follow the lookups above. Entering base
    // wait comes last and sets the handler that AddCard calls.
    ResetSelectSlot();
    RefreshPowerUpParameter();
    SetStateBaseSelectWait();
    return true;
}

// The flag makes a second call, such as the destructor's after an explicit one, do nothing.
// Without a dialog manager the dialog's pointer is simply dropped.
void CUICharaPowerUpSelect::Terminate() {
    if (mTerminated) return;
    mTerminated = true;
    if (mGoldDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance)
            dialogs->DestroyModalUI(mGoldDialog);
        mGoldDialog = nullptr;
    }
}

// Both the base and the food cards come in here; the current state decides which one the card is.
// Nothing happens for a null card or before a state is set.
void CUICharaPowerUpSelect::AddCard(CCard* card, unsigned icon) {
    if (!card || !mState) return;
    mCardInHand = card;
    // Keeps the card alive while the handler runs. When the base handed in is the same object
    // still sitting in the button, the handler first removes it from its parent, which could
    // otherwise destroy it before it is added again.
    card->retain();
    card->SetLeftTopIcon(static_cast<int>(icon));
    (this->*mState)(card);
    mCardInHand = nullptr;
    card->release();
}

CCard* CUICharaPowerUpSelect::GetBaseCard() const {
    // A dropped base stays a child of the button until the next one replaces it, so the panel's
    // enabled flag, not the child, tells whether there is a base.
    if (!mBase.mPanel || !mBase.mPanel->isEnabled()) return nullptr;
    return CardOf(mBase.mButton);
}

int CUICharaPowerUpSelect::GetBaseCardSlotId() const {
    // mBaseSerial keeps its old value after the base is dropped, so it counts only while
    // GetBaseCard finds a card.
    return GetBaseCard() ? mBaseSerial : kNoSlot;
}

int CUICharaPowerUpSelect::GetFoodCardNum() const {
    return static_cast<int>(FoodPanels().size());
}

int CUICharaPowerUpSelect::GetFoodSerial(int i) const {
    return FoodSerialAt(mFood, i);
}

// Calls the delegate once for each entry in row order, with its 0-based place and its serial.
void CUICharaPowerUpSelect::SeekSerialCards() {
    if (!mDelegate) return;
    for (int i = 0; i < GetFoodCardNum(); ++i)
        mDelegate->callbackCharaCardSerial("powerup", i, GetFoodSerial(i));
}

void CUICharaPowerUpSelect::SetCardLeftTopIconType(unsigned icon) {
    CCard* base = GetBaseCard();
    // Without a base the food cards keep their icons too.
    if (!base) return;
    base->SetLeftTopIcon(static_cast<int>(icon));
    for (eng::ui::Widget* panel : FoodPanels()) {
        if (CCard* card = CardOf(panel->getChildByName("image_icon")))
            card->SetLeftTopIcon(static_cast<int>(icon));
    }
}

// Empties the row but leaves the base alone. The refresh has to follow, because cost and gain were
// worked out from the cards just removed.
void CUICharaPowerUpSelect::AllCardReject() {
    RemoveFoodPanels(mFood);
    RefreshPowerUpParameter();
}

// Must run after each change to the base or the row. The gain is summed in 64 bits over the food
// cards, each asked for its worth at its own level and for the base's element; level, cost,
// labels, bars and button then follow from that sum.
void CUICharaPowerUpSelect::RefreshPowerUpParameter() {
    CCard* base = GetBaseCard();
    const tCardParam* baseParam = base ? base->GetParam() : nullptr;
    const nElement element = baseParam ? baseParam->Element() : static_cast<nElement>(0);
    uint64_t gain = 0;
    unsigned count = 0;
    for (eng::ui::Widget* panel : FoodPanels()) {
        CCard* card = CardOf(panel->getChildByName("image_icon"));
        // The count ends at the first entry without a card, so entries behind it add neither gain
        // nor cost.
        if (!card) break;
        const tUserCardOne* owned = card->GetUserCard();
        if (card->GetParam() && owned)
            gain += card->GetParam()->FoodExp(static_cast<unsigned>(owned->mLevel), element);
        ++count;
    }
    // CompositeLevel is given a 32-bit gain, so a larger sum is held at UINT32_MAX instead of
    // wrapping round to a small one.
    const unsigned gained = static_cast<unsigned>(std::min<uint64_t>(gain, UINT32_MAX));
    auto& labels = mBase.mLabels;
    const tUserStatus* status = tUserStatus::Instance();
    // Negative money counts as 0; converted directly to unsigned it would look like a huge
    // fortune.
    const unsigned gold = status ? static_cast<unsigned>(std::max(status->mMoney, 0)) : 0u;
    unsigned level = 0;
    unsigned after = 0;
    // Stays 0 unless there is a base with parameters and an owned record, and a cost of 0 keeps
    // the power-up button off.
    mCost = 0;
    const tUserCardOne* owned = base ? base->GetUserCard() : nullptr;
    if (base && baseParam && owned) {
        level = static_cast<unsigned>(std::max(owned->mLevel, 0));
        const unsigned exp = static_cast<unsigned>(std::max(owned->mExp, 0));
        after = baseParam->CompositeLevel(level, exp, gained);
        const unsigned max = base->GetMaxLevel();
        mCost = tCardParam::CompositePrice(level, count);
        // At the maximum there is no next level to ask for, so the experience labels show 0 and
        // both bars are full.
        if (level >= max) {
            CAppUIUtil::SetText(labels[tBaseWidgets::kLevelNow], kMax);
            SetLevel(labels[tBaseWidgets::kLevelAfter], after, after >= max);
            CAppUIUtil::SetText(labels[tBaseWidgets::kExpAfter], "0");
            CAppUIUtil::SetText(labels[tBaseWidgets::kExpNeed], "0");
            SetBar(labels[tBaseWidgets::kBarNow], 100);
            SetBar(labels[tBaseWidgets::kBarAfter], 100);
        } else {
            // Experience needed for the next level: a base at level 5 asks for level 6. With 40
            // exp, a gain of 90 and a need of 100, the label shows 130 while the bars show 40 and
            // 100.
            const unsigned need = baseParam->NeedExp(level + 1);
            SetLevel(labels[tBaseWidgets::kLevelNow], level, false);
            SetLevel(labels[tBaseWidgets::kLevelAfter], after, after >= max);
            SetNumber(labels[tBaseWidgets::kExpAfter],
                      static_cast<unsigned>(std::min<uint64_t>(exp + gain, UINT32_MAX)));
            SetNumber(labels[tBaseWidgets::kExpNeed], need);
            SetBar(labels[tBaseWidgets::kBarNow], Percent(exp, need));
            SetBar(labels[tBaseWidgets::kBarAfter], Percent(exp + gain, need));
        }
    } else {
        CAppUIUtil::SetText(labels[tBaseWidgets::kLevelNow], "0");
        CAppUIUtil::SetText(labels[tBaseWidgets::kLevelAfter], kMax);
        SetNumber(labels[tBaseWidgets::kExpAfter], gained);
        CAppUIUtil::SetText(labels[tBaseWidgets::kExpNeed], "0");
        SetBar(labels[tBaseWidgets::kBarNow], 100);
        SetBar(labels[tBaseWidgets::kBarAfter], 100);
    }
    SetNumber(mFood.mLabels[tFoodWidgets::kCount], count);
    SetNumber(mFood.mLabels[tFoodWidgets::kLimit], static_cast<unsigned>(kFoodMax));
    SetNumber(mFood.mLabels[tFoodWidgets::kPay], mCost);
    SetNumber(mFood.mLabels[tFoodWidgets::kGold], gold);
    if (mFood.mButton) {
        // The button follows the cost alone and stays bright when gold is short, so that pressing
        // it can open the gold dialog.
        mFood.mButton->setTouchEnabled(mCost != 0);
        CAppUIUtil::SetButtonBright(mFood.mButton, mCost != 0);
    }
    // Gold equal to the cost is enough: with a cost of 500, 500 gold is not short and 499 is.
    mGoldShort = mCost != 0 && gold < mCost;
    CAppUIUtil::SetWidgetColor(mFood.mLabels[tFoodWidgets::kGold],
                               mGoldShort ? CAppUIUtil::kColorYellow : CAppUIUtil::kColorButtonBright);
    mLevelBefore = level;
    mLevelAfter = after;
}

void CUICharaPowerUpSelect::SetStateBaseSelectWait() {
    // Has to come before AllCardReject: with the base panel off GetBaseCard returns null, so the
    // refresh in there shows the figures for no base and sets the cost to 0.
    mBase.CardPanelEnabel(false);
    mFood.AllPanelEnabel(false);
    EnableWidget(mImageBase, false);
    EnableWidget(mImageNoBase, true);
    EnableWidget(mImageSelect, false);
    AllCardReject();
    mState = &CUICharaPowerUpSelect::StateBaseSelectWait;
}

void CUICharaPowerUpSelect::StateBaseSelectWait(CCard* card) {
    if (!mBase.mButton) return;
    // Removes the previous base, which SetStateBaseSelectWait leaves in the button.
    if (CCard* old = CardOf(mBase.mButton)) old->removeFromParent();
    mBase.mButton->addChild(card);
    FitCard(card, mBase.mButton);
    card->setTouchEnables(false, false, false);
    // A card without an owned record can still be the base, but its serial is then kNoSlot and the
    // refresh gives it no cost.
    mBaseSerial = card->GetUserCard() ? card->GetUserCard()->mSerial : kNoSlot;
    mBase.mButton->setTouchEnabled(true);
    mBase.mButton->addReleaseEvent(
        this, eng::CallFuncOSelector(&CUICharaPowerUpSelect::CallbackReleaseBaseCardButton));
    // The panel must be on before the refresh, or GetBaseCard would not find the card just added.
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    RefreshPowerUpParameter();
    SetStateFoodSelectWait();
}

void CUICharaPowerUpSelect::SetStateFoodSelectWait() {
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    EnableWidget(mImageBase, true);
    EnableWidget(mImageNoBase, false);
    EnableWidget(mImageSelect, true);
    // Food is always chosen from an empty row, so nothing picked for an earlier base carries over.
    AllCardReject();
    mState = &CUICharaPowerUpSelect::StateFoodSelectWait;
}

// Works as a toggle on the card's serial: the first hand-in adds an entry and the next one for the
// same serial removes it. Cards without an owned record are ignored, as they have no serial to be
// told apart by.
void CUICharaPowerUpSelect::StateFoodSelectWait(CCard* card) {
    const tUserCardOne* owned = card->GetUserCard();
    if (!owned || !mFood.mPanel || !mFood.mTemplate) return;
    const int serial = owned->mSerial;
    if (eng::ui::Widget* panel = FindFoodPanel(serial)) {
        // Erased while the pointer is still valid; removeFromParent may destroy the panel, and a
        // stale key would stay in the map. Because this branch is tried before the limit, a card
        // can be taken out of a full row.
        mFoodSerials.erase(panel);
        panel->removeFromParent();
    } else if (IsFoodCardMax()) {
        if (mDelegate) mDelegate->callbackMenu(kWordFoodMax);
        return;
    } else {
        // The tag carries only the low 16 bits of the serial, so 70000 and 4464 would get the same
        // one. The full serial goes into mFoodSerials, which is what lookups use.
        eng::ui::Widget* panel = AddFoodPanel(mFood, card, kFoodTagBits | (serial & 0xFFFF));
        if (!panel) return;
        mFoodSerials[panel] = serial;
        mBase.CardPanelEnabel(true);
        mFood.CardPanelEnabel(true);
    }
    // Removing the last entry brings back the panel for an empty row.
    if (GetFoodCardNum() == 0) mFood.CardPanelEnabel(false);
    CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshPowerUpParameter();
}

void CUICharaPowerUpSelect::AttentionDialogIn() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    // Built on first use and then kept: AttentionDialogOut only hides it, and Terminate destroys
    // it.
    if (!mGoldDialog) {
        mGoldDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kGoldDialogType),
                                             CAppModalUI2::kZorderNormal, true, nullptr);
        if (!mGoldDialog) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the gold dialog could not be made");
            return;
        }
        mGoldDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
        mGoldDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
        mGoldDialog->SetLabelText(CAppModalUI2::kLabel1, kWarningMoney);
        // With the close button off, the dialog is left through its OK button, which leads to
        // CallbackReleaseGoldDialog.
        mGoldDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
        mGoldDialog->SetReleaseDelegate(
            CAppModalUI2::kButton1, this,
            eng::CallFuncOSelector(&CUICharaPowerUpSelect::CallbackReleaseGoldDialog));
    }
    dialogs->show(mGoldDialog, true, true);
}

void CUICharaPowerUpSelect::AttentionDialogOut() {
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance; dialogs && mGoldDialog)
        dialogs->show(mGoldDialog, false, false);
}

void CUICharaPowerUpSelect::CallbackReleaseGoldDialog(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    AttentionDialogOut();
}

// Handles both buttons that BuildPanel wired and tells them apart by widget name, so a button
// renamed in the layout would do nothing here.
void CUICharaPowerUpSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (name == "button_1") {
        // The cost is 0 without a usable base, so nothing is sent even if a release still arrives.
        // mCost and mGoldShort are those of the last refresh.
        if (mCost == 0) return;
        CAppSound::PlaySE(kSoundOk, false);
        if (mGoldShort) {
            AttentionDialogIn();
        } else if (mDelegate) {
            mDelegate->callbackMenu(kWordPowerUp);
        }
    }
}

void CUICharaPowerUpSelect::CallbackReleaseBaseCardButton(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    // The state changes before the delegate hears of it, so a delegate that asks during the
    // callback finds no base and an empty row.
    SetStateBaseSelectWait();
    if (mDelegate) mDelegate->callbackMenu(kWordCardPush);
}
