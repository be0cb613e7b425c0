// The rival list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuDuelRivalList : public CStandInScreen {
public:
    // The re-entry parameter of the way into a duel battle: the list is left as it is.
    class CToBattleParam : public eng::Ref {
    public:
        // Autoreleased.
        static CToBattleParam* create() {
            auto* param = eng::MakeAutoreleased<CToBattleParam>();
            return param;
        }
    };

    CMenuDuelRivalList() : CStandInScreen("CMenuDuelRivalList") {}
    bool init() override { return InitStandIn(); }
    void ReInitialize(eng::Ref* param) { Record("ReInitialize", param); }
};
