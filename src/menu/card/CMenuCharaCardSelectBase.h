// The base of the card selection screens (deck editing, power-up, evolve, sale): the back key and the
// two refreshes their scenes call on re-entry.
// A stand-in until the card screens are built: it records what the scenes call on it (CStandInScreen).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaCardSelectBase : public CStandInScreen {
public:
    bool init() override { return InitStandIn(); }
    virtual void KeyBackClicked() { Record("KeyBackClicked"); }
    // Rebuilds the card list and the selection (re-entry with a parameter).
    virtual void RefreshCard() { Record("RefreshCard"); }
    // Redraws the card marks (re-entry without a parameter).
    virtual void RefreshCardMark() { Record("RefreshCardMark"); }

protected:
    explicit CMenuCharaCardSelectBase(const char* className) : CStandInScreen(className) {}
};
