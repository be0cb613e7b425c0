// The director: owns the running scene, the scheduler, the model-view stack and the frame. The host (or
// a test) calls mainLoop(dt) once per frame; nothing runs on a timer of its own. One frame:
//   1. a pending scene replacement takes effect;
//   2. scheduled updates (ascending priority) and timers, with the scaled delta;
//   3. actions, with the scaled delta;
//   4. MainThreadQueue::runPending() (worker completions);
//   5. drawing: RenderHook::beginFrame(), visit of the running scene (each node's draw()), endFrame();
//      with no hook the scene is still visited and transformed;
//   6. the autorelease pool is drained.
// Every engine method uses the lower-camel names the game overrides (singletons: instance()). Main
// thread only.
#pragma once

#include <cstdint>

#include "engine/action/ActionManager.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"
#include "engine/scene/MatrixStack.h"
#include "engine/scene/RenderHook.h"
#include "engine/scene/Scheduler.h"

namespace eng {

class Scene;
class TouchDispatcher;
class KeypadDispatcher;

// How the design resolution is fitted to the frame (the numbers are the modes callers store).
enum class ResolutionPolicy {
    ExactFit = 0,     // both axes stretched independently
    NoBorder = 1,     // uniform, fills the frame, crops the overflow
    ShowAll = 2,      // uniform, whole design visible, bars on the short axis
    FixedHeight = 3,  // design height kept; the width in design units follows the frame's aspect
    FixedWidth = 4,   // design width kept; the height follows the frame's aspect
};

class Director {
public:
    // Nominal frame time: the default animation interval and the step of fixed-frame mode.
    static constexpr double kNominalFrameSeconds = 1.0 / 60.0;

    static Director& instance();
    Director(const Director&) = delete;
    Director& operator=(const Director&) = delete;

    // Runs one frame of `dt` measured seconds (see the file comment for the order).
    void mainLoop(float dt);

    // Scenes. runWithScene starts the first scene at once; replaceScene takes effect at the start of
    // the next frame (the old scene exits and is cleaned up and released).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return mRunningScene; }

    // Delta of the current frame in seconds: scaled by the game speed (what updates and actions got)
    // and real (after the fixed-frame switch, before the game speed).
    float getDeltaTime() const { return mDeltaTime; }
    float getRealDeltaTime() const { return mRealDeltaTime; }
    // Game speed: multiplies the delta given to scheduled updates and actions. 0 freezes them (they are
    // still called, with dt 0) while the real delta goes on.
    void setGameSpeed(float speed);
    float getGameSpeed() const { return mGameSpeed; }
    // While on, every frame advances by kNominalFrameSeconds whatever dt mainLoop was given.
    void setFixedFrameRate(bool on) { mFixedFrameRate = on; }
    bool isFixedFrameRate() const { return mFixedFrameRate; }
    // The nominal time of one frame (1/60 s until set): what one tick of frame-by-frame animation
    // advances. Not finite or not positive is refused (logged). It does not change the frame time.
    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return mAnimationInterval; }
    // Stopped: mainLoop only drains the autorelease pool (nothing updates or draws; queued worker calls
    // wait) until started again.
    void stopAnimation() { mAnimating = false; }
    void startAnimation() { mAnimating = true; }
    bool isAnimating() const { return mAnimating; }
    uint64_t getTotalFrames() const { return mTotalFrames; }

    // Frame statistics: when on, frames per second are measured over each second of real time.
    void setDisplayStats(bool on);
    bool isDisplayStats() const { return mDisplayStats; }
    float getFramesPerSecond() const { return mFramesPerSecond; }

    // Sizes. The frame size is the view's in pixels; the window size is in design units.
    void setFrameSize(const Size& pixels);
    const Size& getFrameSize() const { return mFrameSize; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return mDesignSize; }
    ResolutionPolicy getResolutionPolicy() const { return mPolicy; }
    const Size& getWinSize() const { return mWinSize; }
    // The part of the design space that is on screen, and its origin.
    const Size& getVisibleSize() const { return mVisibleSize; }
    const Point& getVisibleOrigin() const { return mVisibleOrigin; }
    // Pixels per design unit on each axis.
    float getScaleX() const { return mScaleX; }
    float getScaleY() const { return mScaleY; }
    // Where the design space lands in the frame, in pixels (bottom-left origin).
    const Rect& getViewportRect() const { return mViewport; }
    float getContentScaleFactor() const { return 1.0f; }
    // Dots per inch of the screen, for distances measured in inches (the host sets the device's).
    void setScreenDPI(float dpi);
    float getScreenDPI() const { return mScreenDPI; }
    // A view point (pixels, top-left origin, y down) in design coordinates (y up), and back.
    Point convertToGL(const Point& viewPoint) const;
    Point convertToUI(const Point& glPoint) const;

    // Drawing.
    MatrixStack& getMatrixStack() { return mMatrixStack; }
    // Orthographic projection of the window (design units, origin bottom-left).
    const Mat4& getProjectionMatrix() const { return mProjection; }
    // After a GL context loss: the renderer hook puts the GL state frames rely on to its defaults.
    void setGLDefaultValues();
    // The renderer's entry into the frame (not owned; null for the null path).
    void setRenderHook(RenderHook* hook) { mRenderHook = hook; }
    RenderHook* getRenderHook() const { return mRenderHook; }

    Scheduler& getScheduler() { return mScheduler; }
    // The input dispatchers (process-wide; here for callers that reach input through the director).
    TouchDispatcher& getTouchDispatcher();
    KeypadDispatcher& getKeypadDispatcher();
    ActionManager& getActionManager() { return mActionManager; }
    // Drops every running action (the purge of the shared action manager).
    void purgeActions() { mActionManager.removeAllActions(); }

    // Back to the start-up state: the scene is ended and released, schedules, actions, touch and key
    // handlers and observers cleared, settings at their defaults, the pool drained. For tests and a
    // restarted host.
    void reset();

private:
    Director();
    ~Director() = default;

    void setNextScene();
    void drawScene();
    void updateSizes();
    void updateStats(float realDt);

    Scheduler mScheduler;
    ActionManager mActionManager;
    MatrixStack mMatrixStack;
    Mat4 mProjection;
    RenderHook* mRenderHook = nullptr;

    Scene* mRunningScene = nullptr;
    Scene* mNextScene = nullptr;

    float mDeltaTime = 0.0f;
    float mRealDeltaTime = 0.0f;
    float mGameSpeed = 1.0f;
    bool mFixedFrameRate = false;
    double mAnimationInterval = kNominalFrameSeconds;
    bool mAnimating = true;
    uint64_t mTotalFrames = 0;

    bool mDisplayStats = false;
    float mFramesPerSecond = 0.0f;
    double mStatsSeconds = 0.0;
    unsigned mStatsFrames = 0;

    Size mFrameSize;
    Size mDesignSize;
    ResolutionPolicy mPolicy = ResolutionPolicy::ShowAll;
    bool mHasDesignResolution = false;
    Size mWinSize;
    Size mVisibleSize;
    Point mVisibleOrigin;
    Rect mViewport;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mScreenDPI;
};

}  // namespace eng
