// The menu background layer, made with or without its per-frame update; it makes the menu frame
// CMenuCommon and owns it, so the frame exists exactly while "menubg" is up.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <memory>

#include "menu/common/CMenuCommon.h"
#include "ui/CStandInScreen.h"

class CMenuMainBgLayer : public CStandInScreen {
public:
    CMenuMainBgLayer() : CStandInScreen("CMenuMainBgLayer") {}
    // Null (logged) when made to fail; the menu frame is made only with the layer.
    static CMenuMainBgLayer* create(bool update) {
        CMenuMainBgLayer* layer = CreateStandIn<CMenuMainBgLayer>(nullptr, update ? "true" : "false");
        if (!layer) return nullptr;
        layer->mUpdate = update;
        layer->mMenuCommon = std::make_unique<CMenuCommon>();
        return layer;
    }
    bool HasUpdate() const { return mUpdate; }
    CMenuCommon* GetMenuCommon() const { return mMenuCommon.get(); }

private:
    bool mUpdate = false;
    std::unique_ptr<CMenuCommon> mMenuCommon;
};
