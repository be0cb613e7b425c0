// The present box "menuetcpresentscene": holds its dialog panel (CUIEtcPresent), which rebuilds its
// grid whenever the scene is on top again (after a receive). Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcPresent;

class CMenuEtcPresent : public eng::Node, public CUIDelegate {
public:
    CMenuEtcPresent() = default;
    ~CMenuEtcPresent() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcPresent"; }

    void ReInitialize();
    void Terminate();
    void callbackMenu(const char* word) override {}

    CUIEtcPresent* GetPanel() const { return mPanel; }

private:
    CUIEtcPresent* mPanel = nullptr;
};
