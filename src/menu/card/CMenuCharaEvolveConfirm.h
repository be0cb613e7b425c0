// The evolve confirm "menucharacardevolveconfirm", pushed over the evolve selection after it wrote the
// composite record: the base card and the card it becomes, the number of materials and the gold. OK
// builds the evolve effect's data and goes on to the request, CLOSE back to the selection. A base card
// missing from the card box, or one that does not evolve, is logged and the scene goes back to a rebuilt
// selection. Lives inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharaCompositeConfirm;

class CMenuCharaEvolveConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kRequestKey = "menucharacardevolveeffect_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuCharaEvolveConfirm() = default;
    ~CMenuCharaEvolveConfirm() override;

    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaEvolveConfirm"; }
    void callbackMenu(const char* command) override;
    void KeyBackClicked();

    CUICharaCompositeConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel();

    CUICharaCompositeConfirm* mPanel = nullptr;
    bool mLeaving = false;
};
