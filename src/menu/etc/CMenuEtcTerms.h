// The terms page "menuetctermscene": holds the terms panel (CUIEtcTerms) on a layer of its own. Lives inside
// its scene; the back key does nothing here. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcTerms;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcTerms : public eng::Node, public CUIDelegate {
public:
    CMenuEtcTerms() = default;
    ~CMenuEtcTerms() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcTerms"; }

    void callbackMenu(const char* word) override {}
    void Terminate();

    CUIEtcTerms* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcTerms* mPanel = nullptr;
};
