// The layer of the scene "menubg": it makes the menu frame CMenuCommon as its child and gives it this
// layer for the background picture, so the frame lives exactly as long as "menubg". Made with
// `enterMenu`, it enters the scene "menu" on its first frame. Main thread only.
#pragma once

#include "engine/ui/TouchGroup.h"
#include "menu/common/CMenuCommonDelegate.h"

class CMenuCommon;

class CMenuMainBgLayer : public eng::ui::TouchGroup, public CMenuCommonDelegate {
public:
    static constexpr const char* kMenuScene = "menu";

    // Null (logged) when the layer or the frame cannot be made.
    static CMenuMainBgLayer* create(bool enterMenu);
    ~CMenuMainBgLayer() override;
    bool init(bool enterMenu);
    void update(float dt) override;

    const char* GetClassName() const { return "CMenuMainBgLayer"; }
    // Tab presses go to the "menu" layer, never here.
    void callbackGlobalButtonRelease(const char* sceneKey) override {}

    CMenuCommon* GetMenuCommon() const { return mMenuCommon; }
    bool HasUpdate() const { return mEnterMenu; }

private:
    CMenuCommon* mMenuCommon = nullptr;
    bool mEnterMenu = false;
};
