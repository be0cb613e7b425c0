// The repeatable gem gacha's scratch scene: ten cards, as many to uncover as were drawn, the rate mark of
// the reply. Main thread only.
#pragma once

#include "menu/gacha/CMenuGachaBase.h"

class CMenuGachaGem_Normal : public CMenuGachaBase {
public:
    bool init() override;
    const char* GetClassName() const override { return "CMenuGachaGem_Normal"; }
    void callbackMenu(const char* command) override;
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override;
};
