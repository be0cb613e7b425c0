// The announcement that a ship-base extension has become available. OK pops it. Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuShipPowerUpNewOpen : public eng::Node {
public:
    static constexpr int kDialogType = 10;

    CMenuShipPowerUpNewOpen() = default;
    ~CMenuShipPowerUpNewOpen() override;
    bool init() override;
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPowerUpNewOpen"; }

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
