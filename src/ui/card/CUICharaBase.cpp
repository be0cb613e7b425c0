#include "ui/card/CUICharaBase.h"

bool CUICharaBase::Init(eng::ui::TouchGroup*, CUIDelegate* delegate) {
    mDelegate = delegate;
    return true;
}

void CUICharaBase::ResetSelectSlot() {
    mSelectSlot = kNoSlot;
    mPrevSelectSlot = kNoSlot;
}
