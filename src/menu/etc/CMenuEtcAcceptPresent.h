// The receive notice "menuetcacceptpresentscene": holds its dialog panel (CUIEtcAcceptPresent).
// Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

// Only pointers to the panel and the layer are held here, so forward declarations are enough and
// includers need not pull in the UI headers.
class CUIEtcAcceptPresent;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcAcceptPresent : public eng::Node, public CUIDelegate {
public:
    CMenuEtcAcceptPresent() = default;
    ~CMenuEtcAcceptPresent() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcAcceptPresent"; }

    void Terminate();
    // Words reported to this delegate are ignored, known or not.
    void callbackMenu(const char* word) override {}

    CUIEtcAcceptPresent* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcAcceptPresent* mPanel = nullptr;
};
