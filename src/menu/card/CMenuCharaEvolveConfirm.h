// The evolve confirm "menucharacardevolveconfirm", pushed over the evolve selection after it wrote the
// composite record: the base card and the card it becomes, the number of materials and the gold. OK
// builds the evolve effect's data and goes on to the request, CLOSE back to the selection. A base card
// missing from the card box, or one that does not evolve, is logged and the scene goes back to a rebuilt
// selection. Lives inside its scene. Main thread only.
#pragma once

#include "menu/card/CMenuCharaConfirmBase.h"

class CUICharaCompositeConfirm;

class CMenuCharaEvolveConfirm : public CMenuCharaConfirmBase {
public:
    static constexpr const char* kRequestKey = "menucharacardevolveeffect_t";

    CMenuCharaEvolveConfirm() : CMenuCharaConfirmBase(kRequestKey) {}
    ~CMenuCharaEvolveConfirm() override;

    bool init() override;
    const char* GetClassName() const { return "CMenuCharaEvolveConfirm"; }

    CUICharaCompositeConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel() override;
    void OnOk(CSceneManager& scenes) override;

    CUICharaCompositeConfirm* mPanel = nullptr;
};
