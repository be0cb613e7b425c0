/*
 * Keeps the row of cards picked for sale and works out the gold they bring. AddCard is the way in:
 * it hands the card to the current state handler, which adds or removes a panel and then calls
 * RefreshSaleParameter to recount everything from the panels on screen. The panels are thus the
 * source of the totals, while mFoodSerials ties each panel to its card's serial.
 * SetStateFoodSelectWait has to run before cards are accepted, and Init does that last.
 */
#include "ui/card/CUICharaSaleSelect.h"

#include <algorithm>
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

constexpr const char* kLogTag = "CUICharaSaleSelect";

void SetNumber(eng::ui::Widget* label, uint64_t n) {
    CAppUIUtil::SetText(label, std::to_string(n).c_str());
}

}  // namespace

CUICharaSaleSelect* CUICharaSaleSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUICharaSaleSelect();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CUICharaSaleSelect::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mRoot = BuildPanel(layer, delegate, kLayoutFile, kResolutionType, kLogTag, kButtonNames[0],
                       eng::CallFuncOSelector(&CUICharaSaleSelect::CallbackReleaseButton));
    if (!mRoot) return false;
    // The row's widgets are set up first because the refresh and the state change below write to
    // its labels and button.
    mFood.SetUp(mRoot, kLayoutFile, kLogTag, true);
    ResetSelectSlot();
    RefreshSaleParameter();
    SetStateFoodSelectWait();
    return true;
}

void CUICharaSaleSelect::AddCard(CCard* card, unsigned icon) {
    if (!card || !mState) return;
    mCardInHand = card;
    // The extra reference keeps the card alive until the handler is done, even if the handler
    // drops the panel that holds it.
    card->retain();
    card->SetLeftTopIcon(static_cast<int>(icon));
    (this->*mState)(card);
    mCardInHand = nullptr;
    card->release();
}

int CUICharaSaleSelect::GetFoodCardNum() const {
    return static_cast<int>(FoodPanels().size());
}

int CUICharaSaleSelect::GetFoodSerial(int i) const {
    return FoodSerialAt(mFood, i);
}

// Answers through the delegate, one call per chosen card with its 0-based position and serial.
void CUICharaSaleSelect::SeekSerialCards() {
    if (!mDelegate) return;
    for (int i = 0; i < GetFoodCardNum(); ++i)
        mDelegate->callbackCharaCardSerial("serial", i, GetFoodSerial(i));
}

void CUICharaSaleSelect::SetCardLeftTopIconType(unsigned icon) {
    for (eng::ui::Widget* panel : FoodPanels()) {
        if (CCard* card = CardOf(panel->getChildByName("image_icon")))
            card->SetLeftTopIcon(static_cast<int>(icon));
    }
}

// The refresh after the removal brings the count and the gain back to 0 and turns the sale button
// off.
void CUICharaSaleSelect::AllCardReject() {
    RemoveFoodPanels(mFood);
    RefreshSaleParameter();
}

// Entering this state starts from an empty row, so calling it discards whatever was chosen before.
void CUICharaSaleSelect::SetStateFoodSelectWait() {
    mFood.CardPanelEnabel(false);
    AllCardReject();
    mState = &CUICharaSaleSelect::StateFoodSelectWait;
}

void CUICharaSaleSelect::PurgeAllCard() {
    AllCardReject();
    SetStateFoodSelectWait();
}

void CUICharaSaleSelect::StateFoodSelectWait(CCard* card) {
    const tUserCardOne* owned = card->GetUserCard();
    if (!owned || !mFood.mPanel || !mFood.mTemplate) return;
    const int serial = owned->mSerial;
    // The search for an existing panel comes before the limit check, so a card can still be taken
    // out of a full row.
    if (eng::ui::Widget* panel = FindFoodPanel(serial)) {
        // The map entry is erased while the panel pointer is still valid as a key, before the
        // panel leaves the row.
        mFoodSerials.erase(panel);
        panel->removeFromParent();
    } else if (IsFoodCardMax()) {
        if (mDelegate) mDelegate->callbackMenu(kWordFoodMax);
        return;
    } else {
        // The tag holds only the low 16 bits of the serial: 0x12345 gives 0xF00D2345. Serials that
        // differ only above those bits share a tag, so the full serial is kept in mFoodSerials.
        eng::ui::Widget* panel = AddFoodPanel(mFood, card, kFoodTagBits | (serial & 0xFFFF));
        if (!panel) return;
        mFoodSerials[panel] = serial;
    }
    mFood.CardPanelEnabel(GetFoodCardNum() != 0);
    CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshSaleParameter();
}

void CUICharaSaleSelect::RefreshSaleParameter() {
    uint64_t gain = 0;
    unsigned count = 0;
    for (eng::ui::Widget* panel : FoodPanels()) {
        CCard* card = CardOf(panel->getChildByName("image_icon"));
        const tUserCardOne* owned = card ? card->GetUserCard() : nullptr;
        // A card without parameters or an owned record adds no gold but still counts in the row. A
        // negative level is treated as 0.
        if (card && card->GetParam() && owned)
            gain += card->GetParam()->SellGainMoney(static_cast<unsigned>(std::max(owned->mLevel, 0)));
        ++count;
    }
    // The sum runs in 64 bits and is capped, not wrapped, when narrowed: 5,000,000,000 becomes
    // 4,294,967,295.
    const unsigned gained = static_cast<unsigned>(std::min<uint64_t>(gain, UINT32_MAX));
    const tUserStatus* status = tUserStatus::Instance();
    const unsigned gold = status ? static_cast<unsigned>(std::max(status->mMoney, 0)) : 0u;
    SetNumber(mFood.mLabels[tFoodWidgets::kCount], count);
    SetNumber(mFood.mLabels[tFoodWidgets::kLimit], static_cast<unsigned>(kFoodMax));
    SetNumber(mFood.mLabels[tFoodWidgets::kPay], gained);
    SetNumber(mFood.mLabels[tFoodWidgets::kGold], gold);
    if (mFood.mButton) {
        mFood.mButton->setTouchEnabled(gained != 0);
        CAppUIUtil::SetButtonBright(mFood.mButton, gained != 0);
    }
    CAppUIUtil::SetWidgetColor(mFood.mLabels[tFoodWidgets::kPay],
                               gained != 0 ? CAppUIUtil::kColorYellow : CAppUIUtil::kColorButtonBright);
    // The button handler and GetGainMoney read this capped figure, so it has to be refreshed after
    // every change to the row.
    mGainMoney = gained;
}

void CUICharaSaleSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (name == "button_1") {
        // Repeats the condition that darkens the button, so a release event that still arrives
        // with no gain is ignored without a sound.
        if (mGainMoney == 0) return;
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordSale);
    }
}
