// The base of the scroll-list screens (the quest lists and the friend lists): the back key and the
// re-entry every list shares, and the re-entry parameter of the way into a battle.
// A stand-in until the list screens are built: it records what the scenes call on it (CStandInScreen).
#pragma once

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuQuestListBase : public CStandInScreen {
public:
    // The re-entry parameter of the way into a battle: the list is left as it is.
    class CToBattleParam : public eng::Ref {
    public:
        // Autoreleased.
        static CToBattleParam* create() {
            auto* param = eng::MakeAutoreleased<CToBattleParam>();
            return param;
        }
    };

    bool init() override { return InitStandIn(); }
    // False, and nothing else, for a to-battle parameter.
    virtual bool ReInitialize(eng::Ref* param) {
        Record("ReInitialize", param);
        return dynamic_cast<CToBattleParam*>(param) == nullptr;
    }
    virtual void KeyBackClicked() { Record("KeyBackClicked"); }

protected:
    explicit CMenuQuestListBase(const char* className) : CStandInScreen(className) {}
};
