// The resource-download progress window and the rate it shows.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen); the progress rate is real and shows on the placeholder's panel.
#pragma once

#include "ui/CStandInScreen.h"
#include "ui/CUIDelegate.h"

class CTitleDownloadUpdate : public CStandInScreen, public CUIDelegate {
public:
    static constexpr float kRateMin = 0.0f;
    static constexpr float kRateMax = 100.0f;
    // The placeholder's label that shows the rate.
    static constexpr const char* kProgressLabel = "text_progress";

    CTitleDownloadUpdate() : CStandInScreen("CTitleDownloadUpdate") {}
    bool init() override { return InitStandIn(); }
    void callbackMenu(const char* command) override {
        Record("callbackMenu", nullptr, command ? command : "");
    }

    // Percent, held within 0..100 (a value that is not a number counts as 0); nothing without a panel.
    void SetProgressRate(float percent);
    float GetProgressRate() const { return mProgressRate; }

private:
    float mProgressRate = kRateMin;
};
