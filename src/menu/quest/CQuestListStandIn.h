// The list screens not built yet on the quest list base (the helper and rival choices, the duel area
// list, the friend lists): the re-entry and back key their scenes forward, recorded (CStandInScreen).
#pragma once

#include "menu/quest/CMenuQuestListBase.h"
#include "ui/CStandInScreen.h"

class CQuestListStandIn : public CStandInScreen {
public:
    // False, and nothing else, for a to-battle parameter.
    virtual bool ReInitialize(eng::Ref* param) {
        Record("ReInitialize", param);
        return dynamic_cast<CMenuQuestListBase::CToBattleParam*>(param) == nullptr;
    }
    virtual void KeyBackClicked() { Record("KeyBackClicked"); }

protected:
    explicit CQuestListStandIn(const char* className) : CStandInScreen(className) {}
};
