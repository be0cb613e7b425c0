// The title menu, pushed over the title: a layer that takes every touch, so nothing under it reacts,
// hosting the title menu's panel.
#pragma once

#include "engine/scene/Layer.h"

namespace eng::ui {
class TouchGroup;
}

class CUITitleMenu;

class CTitleMenu : public eng::Layer {
public:
    CTitleMenu() = default;
    ~CTitleMenu() override;
    bool init() override;
    bool touchBegan(eng::Touch* touch) override { return true; }
    void ReInitialize() {}
    void Terminate();
    const char* GetClassName() const { return "CTitleMenu"; }
    CUITitleMenu* GetPanel() const { return mPanel; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUITitleMenu* mPanel = nullptr;
};
