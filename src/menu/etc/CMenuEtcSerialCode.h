// The gift-code page "menuetcserialcodescene": holds its panel on its own UI layer. No screen enters
// it (gift codes go through a web page). Lives inside its scene; main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcSerialCode;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcSerialCode : public eng::Node, public CUIDelegate {
public:
    CMenuEtcSerialCode() = default;
    ~CMenuEtcSerialCode() override;
    bool init() override;
    void Terminate();
    void callbackMenu(const char* word) override {}
    const char* GetClassName() const { return "CMenuEtcSerialCode"; }

    CUIEtcSerialCode* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIEtcSerialCode* mPanel = nullptr;
};
