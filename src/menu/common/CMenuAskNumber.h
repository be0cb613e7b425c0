// The inquiry dialog of the scene "asknumberdialogscene", after a fatal server error: the error title,
// the inquiry message and a button that leaves the dialog and opens the inquiry page in the web view.
// Lives inside its scene; Terminate (also from the destructor) destroys the dialog.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuAskNumber : public eng::Node {
public:
    static constexpr const char* kWebViewScene = "menuwebview";
    // "UI/dialog_noiconbutton1.json".
    static constexpr int kDialogType = 10;
    static constexpr const char* kAtlasPlist = "UI/pack.plist";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    ~CMenuAskNumber() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuAskNumber"; }
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    // Shown again: the scene leaves. (Its scene forwards no re-entry, so nothing calls it today.)
    void ReInitialize();
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CallbackReleaseButton_Ask(eng::Ref* sender);

    CAppModalUI2* mDialog = nullptr;
};
