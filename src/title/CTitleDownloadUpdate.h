// The resource-download window: a touch-swallowing window over the screen, its panel (bar, percentage
// and tips) and the error dialog through which the player retries a failed download step. The resource
// manager reports errors to it on the main thread.
#pragma once

#include "app/CAppModalWindow.h"
#include "data/CResourceManager.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIDownloadUpdate;

namespace eng::ui {
class TouchGroup;
}

// The failed download's text: the error number, then the message (UTF-8).
extern const char* const gNetworkText_Error_Download;

class CTitleDownloadUpdate : public CAppModalWindow, public CUIDelegate, public IDownloadErrorView {
public:
    static constexpr float kRateMin = 0.0f;
    static constexpr float kRateMax = 100.0f;
    // The window swallows what its panel's layer (one ahead) does not take.
    static constexpr int kWindowPriority = -1000;
    static constexpr float kErrorLabelScale = 0.85f;
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";

    CTitleDownloadUpdate() = default;
    // Destroys an open error dialog and lets go of the retry it holds.
    ~CTitleDownloadUpdate() override;
    bool init() override;
    // The panel's report: "finish" goes on to SetNextScene.
    void callbackMenu(const char* command) override;
    // The hosting scene goes on by itself when the download ends.
    void SetNextScene() {}
    void Terminate();

    // Percent, held within 0..100 (a value that is not a number counts as 0); nothing without a panel.
    void SetProgressRate(float percent);
    float GetProgressRate() const { return mProgressRate; }

    // Keeps `retry` and opens the error dialog (a dialog still open is replaced).
    void DownloadError(eng::CallFunc* retry, const char* status, const char* detail) override;
    // The dialog's button: runs the kept retry once and closes the dialog.
    void callbackReleaseButton_Retry(eng::Ref* sender);
    CAppModalUI2* GetErrorDialog() const { return mErrorDialog; }
    CUIDownloadUpdate* GetPanel() const { return mPanel; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    int GetFinishCount() const { return mFinishCount; }
    const char* GetClassName() const { return "CTitleDownloadUpdate"; }

private:
    void DestroyErrorDialog();

    float mProgressRate = kRateMin;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIDownloadUpdate* mPanel = nullptr;
    CAppModalUI2* mErrorDialog = nullptr;
    eng::CallFunc* mRetry = nullptr;
    int mFinishCount = 0;
};
