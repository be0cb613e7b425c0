// The title screen layer: a touch on it starts play with the server start-up request ("startup_t"),
// whose success takes the player to the resource download; a request given up lets the next touch
// start again.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen); its start of play is real.
#pragma once

#include "ui/CStandInScreen.h"

class CTitleLogo : public CStandInScreen {
public:
    static constexpr const char* kStartUpScene = "startup_t";

    CTitleLogo() : CStandInScreen("CTitleLogo") {}
    // The placeholder and the full-screen touch area.
    bool init() override;
    void ReInitialize() { Record("ReInitialize"); }

    // A touch began on the title while its scene is on top.
    void TouchBegan();
    // Pushes the start-up request with the two callbacks below; nothing while one is under way.
    void GamePlayStart();
    // The start-up succeeded (the wipe covers the screen): on to the download.
    void callbackNetworkSuccess();
    // The start-up was given up: the next touch starts again.
    void callbackNetworkFailed();
    bool IsStarted() const { return mStarted; }

private:
    class CTouchArea;

    bool mStarted = false;
};
