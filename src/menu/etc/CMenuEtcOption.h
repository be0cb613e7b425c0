// The options page "menuetcoptionscene": holds the options panel on its own UI layer and, when the menu
// frame is there, lets the frame show what belongs to this page. Lives inside its scene; main thread
// only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcOption;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcOption : public eng::Node, public CUIDelegate {
public:
    CMenuEtcOption() = default;
    ~CMenuEtcOption() override;
    bool init() override;
    void Terminate();
    void callbackMenu(const char* word) override {}
    const char* GetClassName() const { return "CMenuEtcOption"; }

    CUIEtcOption* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcOption* mPanel = nullptr;
};
