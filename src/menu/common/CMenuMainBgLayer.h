// The menu background layer, made with or without its per-frame update.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuMainBgLayer : public CStandInScreen {
public:
    CMenuMainBgLayer() : CStandInScreen("CMenuMainBgLayer") {}
    // Null (logged) when made to fail.
    static CMenuMainBgLayer* create(bool update) {
        CMenuMainBgLayer* layer = CreateStandIn<CMenuMainBgLayer>(nullptr, update ? "true" : "false");
        if (layer) layer->mUpdate = update;
        return layer;
    }
    bool HasUpdate() const { return mUpdate; }

private:
    bool mUpdate = false;
};
