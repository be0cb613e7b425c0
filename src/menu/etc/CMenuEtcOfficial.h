// The official links page "menuetcofficialscene": holds the links panel (CUIEtcOfficial) on a layer of its
// own. Lives inside its scene; the back key does nothing here. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcOfficial;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcOfficial : public eng::Node, public CUIDelegate {
public:
    CMenuEtcOfficial() = default;
    ~CMenuEtcOfficial() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcOfficial"; }

    void callbackMenu(const char* word) override {}
    void Terminate();

    CUIEtcOfficial* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcOfficial* mPanel = nullptr;
};
