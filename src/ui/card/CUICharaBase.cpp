/*
 * Stores the delegate and slots for the card panels and gives them two helpers for cards inside
 * holder widgets.
 */
#include "ui/card/CUICharaBase.h"

#include "effect/CCard.h"
#include "engine/ui/Widget.h"

bool CUICharaBase::Init(eng::ui::TouchGroup*, CUIDelegate* delegate) {
    mDelegate = delegate;
    return true;
}

void CUICharaBase::ResetSelectSlot() {
    mSelectSlot = kNoSlot;
    mPrevSelectSlot = kNoSlot;
}

CCard* CUICharaBase::CardOf(const eng::ui::Widget* holder) {
    if (!holder) return nullptr;
    // Looks at direct children only and returns the first card found.
    for (eng::Node* child : holder->getChildren()) {
        if (auto* card = dynamic_cast<CCard*>(child)) return card;
    }
    return nullptr;
}

// A holder of 100 by 140 puts the card at (50, 70). A null card or holder is ignored.
void CUICharaBase::FitCard(CCard* card, const eng::ui::Widget* holder) {
    if (!card || !holder) return;
    const eng::Size size = holder->getSize();
    card->SetReductionCardSize(size);
    card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
}
