#include "menu/common/CMenuCommon.h"

CMenuCommon::CMenuCommon() { TSingleton<CMenuCommon>::mpInstance = this; }

CMenuCommon::~CMenuCommon() {
    if (TSingleton<CMenuCommon>::mpInstance == this) TSingleton<CMenuCommon>::mpInstance = nullptr;
}

void CMenuCommon::SetStatusPanel(bool shown, int nowAp, int nowBp) {
    mHasStatusPanel = shown;
    mNowAp = nowAp;
    mNowBp = nowBp;
}
