// The small base of the card-selection panels (the card grid, the deck editor and the power-up, evolve
// and sale panels): the delegate that hears the panel's command words and the selected and previous
// slot (a card serial in the grid, a deck slot in the deck editor; -1 when none). Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CCard;
class CUIDelegate;
namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUICharaBase : public CWidgetBase {
public:
    static constexpr int kNoSlot = -1;

    // Keeps the delegate (not owned; may be null); always succeeds.
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    virtual void Terminate() {}
    // Both slots back to -1.
    virtual void ResetSelectSlot();

    CUIDelegate* GetDelegate() const { return mDelegate; }
    int GetSelectSlot() const { return mSelectSlot; }
    int GetPrevSelectSlot() const { return mPrevSelectSlot; }

protected:
    // The card widget among the holder's children, or null.
    static CCard* CardOf(const eng::ui::Widget* holder);
    // Sizes the card to the holder and centres it in it.
    static void FitCard(CCard* card, const eng::ui::Widget* holder);

    CUIDelegate* mDelegate = nullptr;
    int mSelectSlot = kNoSlot;
    int mPrevSelectSlot = kNoSlot;
};
