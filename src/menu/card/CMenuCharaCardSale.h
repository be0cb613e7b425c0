// The card sale selection.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen), with the back key and the two refreshes its scene calls.
#pragma once

#include "ui/CStandInScreen.h"

class CMenuCharaCardSale : public CStandInScreen {
public:
    CMenuCharaCardSale() : CStandInScreen("CMenuCharaCardSale") {}
    bool init() override { return InitStandIn(); }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    // Rebuilds the card list and the selection (re-entry with a parameter).
    void RefreshCard() { Record("RefreshCard"); }
    // Redraws the card marks (re-entry without a parameter).
    void RefreshCardMark() { Record("RefreshCardMark"); }
};
