// The first-run terms consent dialog, pushed by the title while the save record holds no agreement:
// OK records the agreement and returns to the title (which then starts play), Cancel boots the title
// again, the third button opens the terms of service in the web view.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuFirstPolicy : public eng::Node {
public:
    static constexpr int kDialogType = 50;
    static constexpr const char* kWebViewScene = "menuwebview";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    CMenuFirstPolicy() = default;
    ~CMenuFirstPolicy() override;
    // False when the dialog cannot be made.
    bool init() override;
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void CallbackReleaseButton_Policy(eng::Ref* sender);
    void ReInitialize() {}
    void Terminate();
    const char* GetClassName() const { return "CMenuFirstPolicy"; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
