// The card-limit dialog of the scene "menuexcesscharacard": the card box is over its limit, and three
// buttons lead, under a black wipe, to the card-slot shop, the card sale or the power-up, each pushed
// over the menu frame with its parent screen. Lives inside its scene; Terminate (also from the
// destructor) destroys the dialog.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuExcessCharaCard : public eng::Node {
public:
    // "UI/dialog_noiconbutton3.json".
    static constexpr int kDialogType = 12;
    static constexpr float kWipeSeconds = 0.5f;
    static constexpr const char* kMenuScene = "menu";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    // The two scenes each button pushes over the menu frame, by button 1 to 3.
    static constexpr int kChoiceNum = 3;
    static const char* const kChoiceScenes[kChoiceNum][2];

    ~CMenuExcessCharaCard() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuExcessCharaCard"; }
    // As the close button, unless the dialog is already being left.
    void KeyBackClicked();
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    bool IsLeaving() const { return mLeaving; }

private:
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackReleaseButton_1(eng::Ref* sender);
    void CallbackReleaseButton_2(eng::Ref* sender);
    void CallbackReleaseButton_3(eng::Ref* sender);
    void Choose(int choice);
    // At the cover's end: the frame, the two scenes of the choice, the uncover. Runs after this node is
    // gone, so it takes nothing of it.
    static void ChangeScenes(int choice);

    CAppModalUI2* mDialog = nullptr;
    bool mLeaving = false;
};
