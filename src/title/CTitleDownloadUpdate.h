// The resource-download progress window: the rate it shows, and the error dialog through which the
// player retries a failed download step.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen); the progress rate and the error dialog with its retry are real.
#pragma once

#include "data/CResourceManager.h"
#include "ui/CStandInScreen.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

// The failed download's text: the error number, then the message (UTF-8).
extern const char* const gNetworkText_Error_Download;

class CTitleDownloadUpdate : public CStandInScreen, public CUIDelegate, public IDownloadErrorView {
public:
    static constexpr float kRateMin = 0.0f;
    static constexpr float kRateMax = 100.0f;
    // The placeholder's label that shows the rate.
    static constexpr const char* kProgressLabel = "text_progress";
    static constexpr float kErrorLabelScale = 0.85f;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    CTitleDownloadUpdate() : CStandInScreen("CTitleDownloadUpdate") {}
    // Destroys an open error dialog and lets go of the retry it holds.
    ~CTitleDownloadUpdate() override;
    bool init() override { return InitStandIn(); }
    void callbackMenu(const char* command) override {
        Record("callbackMenu", nullptr, command ? command : "");
    }

    // Percent, held within 0..100 (a value that is not a number counts as 0); nothing without a panel.
    void SetProgressRate(float percent);
    float GetProgressRate() const { return mProgressRate; }

    // Keeps `retry` and opens the error dialog (a dialog still open is replaced).
    void DownloadError(eng::CallFunc* retry, const char* status, const char* detail) override;
    // The dialog's button: runs the kept retry once and closes the dialog.
    void callbackReleaseButton_Retry(eng::Ref* sender);
    CAppModalUI2* GetErrorDialog() const { return mErrorDialog; }

private:
    void DestroyErrorDialog();

    float mProgressRate = kRateMin;
    CAppModalUI2* mErrorDialog = nullptr;
    eng::CallFunc* mRetry = nullptr;
};
