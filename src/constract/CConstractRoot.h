// The ship construction editor's root layer.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CConstractRoot : public CStandInScreen {
public:
    // The re-entry parameter that leaves the editor as it is.
    class CReInitParam : public eng::Ref {
    public:
        // Autoreleased.
        static CReInitParam* create() {
            auto* param = eng::MakeAutoreleased<CReInitParam>();
            return param;
        }
    };

    CConstractRoot() : CStandInScreen("CConstractRoot") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize(eng::Ref* param) { Record("ReInitialize", param); }
};
