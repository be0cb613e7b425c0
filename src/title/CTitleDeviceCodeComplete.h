// The account transfer's completion notice, shown once the transfer request succeeded; its OK returns to
// the title, whose next tap starts play as the transferred account.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;

extern const char* const gDeviceChangeCode_Complete_Text;

class CTitleDeviceCodeComplete : public eng::Node {
public:
    static constexpr int kDialogType = 14;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    CTitleDeviceCodeComplete() = default;
    ~CTitleDeviceCodeComplete() override;
    // False when the dialog cannot be made.
    bool init() override;
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CTitleDeviceCodeComplete"; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
