// "debugdialog": a development scene that no screen enters. It hosts CDebugDialogLayer, which makes the
// save-parts dialog hidden, binds its close button to nothing and turns two sprites, so that a developer
// can see a dialog and running actions side by side. The layer destroys its dialog with itself.
#pragma once

#include "scene/THostScene.h"

class CAppModalUI2;

class CDebugDialogLayer : public eng::Node {
public:
    // The save-parts dialog ("UI/dialog_saveparts.json").
    static constexpr int kDialogType = 54;
    static constexpr const char* kTurningSprite = "UI/w4.png";
    static constexpr const char* kChildSprite = "UI/pull.png";
    // Where the sprites sit: the turning one in the layer, the child relative to it (points).
    static constexpr float kTurningX = 500.0f;
    static constexpr float kTurningY = 320.0f;
    static constexpr float kChildX = 0.0f;
    static constexpr float kChildY = -200.0f;
    // The swing: a first turn, then a back-and-forth repeated for as long as the scene lives.
    static constexpr float kFirstTurnSeconds = 1.0f;
    static constexpr float kFirstTurnDegrees = 135.0f;
    static constexpr float kFirstTurnEaseRate = 1.0f;
    static constexpr float kSwingSeconds = 2.0f;
    static constexpr float kSwingDegrees = 270.0f;
    static constexpr float kSwingEaseRate = 2.0f;
    static constexpr unsigned kSwingRepeats = 2147483647u;

    ~CDebugDialogLayer() override;
    bool init() override;
    void update(float dt) override {}

    // The dialog's close button: nothing happens.
    void CallbackClose(eng::Ref* sender) {}
    // Destroys the dialog (also done when the layer goes).
    void terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};

class CDebugDialogScene : public THostScene<CDebugDialogLayer> {
public:
    static constexpr char kSceneKey[] = "debugdialog";
};
