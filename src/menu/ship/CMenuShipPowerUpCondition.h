// The ship-base shop while the next extension is locked: the story quest that opens it, or, at the
// largest ship base, that it is the largest. OK pops it. Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;
class tShipbaseParam;

class CMenuShipPowerUpCondition : public eng::Node {
public:
    static constexpr int kDialogType = 28;

    CMenuShipPowerUpCondition() = default;
    ~CMenuShipPowerUpCondition() override;
    bool init() override;
    void InitializeToNextOpen(const tShipbaseParam* next);
    void InitializeToFullOpen();
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CMenuShipPowerUpCondition"; }

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
