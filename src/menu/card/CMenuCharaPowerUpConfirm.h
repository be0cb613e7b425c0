// The power-up confirm "menucharacardpowerupconfirm", pushed over the selection after it wrote the
// composite record: the base card before and after, the materials, the cost and the parting gift. OK
// goes on to the request, CLOSE back to the selection. A base card missing from the card box is logged
// and the scene leaves. Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaConfirmBase.h"

class CUICharaCompositeConfirm;

class CMenuCharaPowerUpConfirm : public CMenuCharaConfirmBase {
public:
    static constexpr const char* kRequestKey = "menucharacardpowerupeffect_t";

    CMenuCharaPowerUpConfirm() : CMenuCharaConfirmBase(kRequestKey) {}
    ~CMenuCharaPowerUpConfirm() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaPowerUpConfirm"; }

    CUICharaCompositeConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel() override;

    CUICharaCompositeConfirm* mPanel = nullptr;
};
