// The friend-point and weekday gachas' scratch scene: ten cards, as many to uncover as were drawn, the
// drawn cards in reply order as the seals break. Main thread only.
#pragma once

#include "menu/gacha/CMenuGachaBase.h"

class CMenuGachaFree : public CMenuGachaBase {
public:
    bool init() override;
    const char* GetClassName() const override { return "CMenuGachaFree"; }
    void callbackMenu(const char* command) override;
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override;
};
