// The transfer-code page "menuetcdevicecodescene", shown after the server was asked for a code: the
// player's id and the new code, or, when the server gave none, the local time from which a code can
// be issued. The code is a secret: it is shown in its dialog only, never logged, and taken out of the
// player status when the page goes. Owns its dialog; main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/scene/Node.h"

class CAppModalUI2;

class CMenuEtcDeviceCode : public eng::Node {
public:
    static constexpr int kCodeDialog = 3;
    static constexpr int kNotifyDialog = 14;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kButtonOK = "OK";

    CMenuEtcDeviceCode() = default;
    ~CMenuEtcDeviceCode() override;
    bool init() override;
    void Terminate();
    const char* GetClassName() const { return "CMenuEtcDeviceCode"; }

    void CreateModal_IssueSuccess();
    void CreateModal_IssueFailed();
    virtual void CallbackReleaseButton_OK(eng::Ref* sender);

    // The next-issue notice for a time in seconds since the epoch, in local time.
    static std::string IssueFailedText(uint32_t nextIssue);
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};

extern const char* const gDeviceChangeCode_IssueFailed_Text;
