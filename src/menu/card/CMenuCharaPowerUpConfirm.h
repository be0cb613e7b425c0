// The power-up confirm "menucharacardpowerupconfirm", pushed over the selection after it wrote the
// composite record: the base card before and after, the materials, the cost and the parting gift. OK
// goes on to the request, CLOSE back to the selection. A base card missing from the card box is logged
// and the scene leaves. Lives inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUICharaCompositeConfirm;

class CMenuCharaPowerUpConfirm : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kRequestKey = "menucharacardpowerupeffect_t";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuCharaPowerUpConfirm() = default;
    ~CMenuCharaPowerUpConfirm() override;

    bool init() override;
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaPowerUpConfirm"; }
    void callbackMenu(const char* command) override;
    void KeyBackClicked();

    CUICharaCompositeConfirm* GetPanel() const { return mPanel; }

private:
    void ReleasePanel();

    CUICharaCompositeConfirm* mPanel = nullptr;
    bool mLeaving = false;
};
