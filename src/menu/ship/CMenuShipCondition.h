// The notice that the ship menu is still locked: the story quest that opens it. OK pops it and opens the
// ship menu's tutorial.
// Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuShipCondition : public eng::Node {
public:
    static constexpr int kDialogType = 28;
    static constexpr const char* kQuestId = "qu00012";
    static constexpr int kTutorial = 15;

    CMenuShipCondition() = default;
    ~CMenuShipCondition() override;
    // Without its data it closes itself on its first frame on top (logged).
    bool init() override;
    void update(float dt) override;
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CMenuShipCondition"; }

    CAppModalUI2* GetDialog() const { return mDialog; }

    bool IsLeaving() const { return mLeaving; }

private:
    CAppModalUI2* mDialog = nullptr;
    bool mLeaving = false;
};
