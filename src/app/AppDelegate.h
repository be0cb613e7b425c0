// The application delegate: the launch (design resolution and its fit, frame interval, the start-up)
// and the brackets around every background/foreground change. One instance, made by the renderer's
// native initialisation, lives as long as the process. All calls on the GL thread (the game thread).
#pragma once

class AppDelegate {
public:
    // The design resolution every layout is made for.
    static constexpr float kDesignWidth = 1136.0f;
    static constexpr float kDesignHeight = 640.0f;
    // Long side over short side from which the fixed-height fit is chosen.
    static constexpr float kFixedHeightAspect = 1.5f;
    static constexpr double kFrameInterval = 1.0 / 60.0;

    AppDelegate() = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Fits the design resolution to the frame size, sets the frame interval and runs the start-up.
    bool applicationDidFinishLaunching();
    // Touch and animation off, the lifecycle hub's background, music paused.
    void applicationDidEnterBackground();
    // The lifecycle hub's foreground, animation and music back, touch on.
    void applicationWillEnterForeground();

    // The resolution mode for a frame: 2 (show-all) below the aspect limit, 3 (fixed height) from it.
    static int ResolutionModeFor(float width, float height);
};
