/*
 * Drives the engine one frame at a time and keeps the sizes that map design units to pixels.
 * mainLoop() brings in a waiting scene, works out the delta, feeds the scheduler and the actions,
 * runs posted work, draws, and drains the autorelease pool. A scene is retained when it is handed
 * in and released when it is superseded, replaced or reset. The size setters only store their
 * input; updateSizes() derives the window, scales, viewport, visible part and projection, which
 * the point conversions then use.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/base/NotificationCenter.h"
#include "engine/base/Ref.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Scene.h"

namespace eng {
namespace {

// Depth range of the 2-D projection; nodes draw at z 0.
constexpr float kProjectionNearZ = -1024.0f;
constexpr float kProjectionFarZ = 1024.0f;
// Frame statistics are averaged over this much real time.
constexpr double kStatsPeriodSeconds = 1.0;
// The frame size until the host sets one: the design size at scale 1.
constexpr float kDefaultFrameWidth = 1136.0f;
constexpr float kDefaultFrameHeight = 640.0f;
// A medium-density screen until the host tells the device's.
constexpr float kDefaultScreenDPI = 160.0f;

}  // namespace

Director& Director::instance() {
    // Never destroyed: nodes released during static destruction still reach the scheduler.
    static Director* director = new Director;
    return *director;
}

Director::Director() : mFrameSize(kDefaultFrameWidth, kDefaultFrameHeight), mScreenDPI(kDefaultScreenDPI) {
    updateSizes();
}

TouchDispatcher& Director::getTouchDispatcher() {
    return TouchDispatcher::instance();
}

KeypadDispatcher& Director::getKeypadDispatcher() {
    return KeypadDispatcher::instance();
}

void Director::setScreenDPI(float dpi) {
    if (dpi <= 0.0f) {
        LogError("Director::setScreenDPI: %f refused", dpi);
        return;
    }
    mScreenDPI = dpi;
}

void Director::mainLoop(float dt) {
    // While stopped, a scene given to replaceScene() keeps waiting in mNextScene and the frame
    // count stands still.
    if (!mAnimating) {
        AutoreleasePool::current().drain();
        return;
    }
    MainThreadQueue::instance().markFrameStart();
    // The swap comes before any update, so the new scene gets this whole frame and the old one no
    // part of it.
    setNextScene();
    // A negative dt counts as 0. With dt 0.02 and game speed 0.5 the real delta is 0.02 and the
    // scaled one 0.01; in fixed mode 1/60 takes the place of dt.
    float realDt = mFixedFrameRate ? static_cast<float>(kNominalFrameSeconds) : std::max(dt, 0.0f);
    mRealDeltaTime = realDt;
    mDeltaTime = realDt * mGameSpeed;

    mScheduler.update(mDeltaTime);
    mActionManager.update(mDeltaTime);
    // Runs ahead of drawing, so what the posted work changes shows in this same frame.
    MainThreadQueue::instance().runPostedBeforeFrame();
    drawScene();
    ++mTotalFrames;
    if (mDisplayStats) updateStats(realDt);
    // Last, so that objects autoreleased during the frame live until it has been drawn.
    AutoreleasePool::current().drain();
}

void Director::drawScene() {
    if (mRenderHook) mRenderHook->beginFrame();
    mMatrixStack.reset();
    if (mRunningScene) mRunningScene->visit();
    if (mRenderHook) mRenderHook->endFrame();
}

void Director::updateStats(float realDt) {
    mStatsSeconds += realDt;
    ++mStatsFrames;
    if (mStatsSeconds < kStatsPeriodSeconds) return;
    // Divides by the time actually gathered, which may exceed the period. Four frames of 0.25 s
    // reach 1.0 s and give 4 frames per second, and counting then starts anew.
    mFramesPerSecond = static_cast<float>(mStatsFrames / mStatsSeconds);
    mStatsSeconds = 0.0;
    mStatsFrames = 0;
}

void Director::setDisplayStats(bool on) {
    mDisplayStats = on;
    mStatsSeconds = 0.0;
    mStatsFrames = 0;
    mFramesPerSecond = 0.0f;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        LogError("Director::runWithScene: null scene");
        return;
    }
    if (mRunningScene) {
        LogError("Director::runWithScene: a scene already runs; replacing it at the next frame");
        replaceScene(scene);
        return;
    }
    // This is the director's own reference, given back by setNextScene() or reset().
    scene->retain();
    // Set before onEnter(), so code run from there already finds this scene through
    // getRunningScene().
    mRunningScene = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        LogError("Director::replaceScene: null scene");
        return;
    }
    if (!mRunningScene) {
        runWithScene(scene);
        return;
    }
    // A second request in the same frame supersedes the first.
    scene->retain();
    // The new scene is retained before the earlier request is let go; asking twice for the same
    // scene could otherwise free it in between.
    if (mNextScene) mNextScene->release();
    mNextScene = scene;
}

void Director::setNextScene() {
    if (!mNextScene) return;
    Scene* next = mNextScene;
    // Emptied before the new scene enters, so a replaceScene() made from its onEnter() is kept for
    // the following frame.
    mNextScene = nullptr;
    Scene* old = mRunningScene;
    mRunningScene = nullptr;
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    // The reference taken by replaceScene() passes to mRunningScene, hence no further retain.
    mRunningScene = next;
    next->onEnter();
    next->onEnterTransitionDidFinish();
}

void Director::setGameSpeed(float speed) {
    if (speed < 0.0f) {
        LogError("Director::setGameSpeed: negative speed %f taken as 0", speed);
        speed = 0.0f;
    }
    mGameSpeed = speed;
}

void Director::setAnimationInterval(double seconds) {
    // The animation player advances by it each tick: it must be a real, positive time.
    if (!std::isfinite(seconds) || seconds <= 0.0) {
        LogError("Director::setAnimationInterval: interval %f refused", seconds);
        return;
    }
    mAnimationInterval = seconds;
}

void Director::setGLDefaultValues() {
    if (mRenderHook) mRenderHook->setGLDefaults();
}

void Director::setFrameSize(const Size& pixels) {
    // A zero side would give a zero scale, by which convertToGL() divides.
    if (pixels.width <= 0 || pixels.height <= 0) {
        LogError("Director::setFrameSize: size %.1f x %.1f refused", pixels.width, pixels.height);
        return;
    }
    mFrameSize = pixels;
    updateSizes();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both sides are divisors in updateSizes(), so neither may be zero.
    if (width <= 0 || height <= 0) {
        LogError("Director::setDesignResolutionSize: size %.1f x %.1f refused", width, height);
        return;
    }
    mDesignSize = Size(width, height);
    mPolicy = policy;
    mHasDesignResolution = true;
    updateSizes();
}

void Director::updateSizes() {
    if (!mHasDesignResolution) {
        mWinSize = mFrameSize;
        mVisibleSize = mFrameSize;
        mVisibleOrigin = Point::zero();
        mScaleX = mScaleY = 1.0f;
        mViewport = Rect(0, 0, mFrameSize.width, mFrameSize.height);
    } else {
        // The examples below take a frame of 1200 x 600 and a design of 800 x 600, so sx starts as
        // 1.5 and sy as 1.
        float sx = mFrameSize.width / mDesignSize.width;
        float sy = mFrameSize.height / mDesignSize.height;
        mWinSize = mDesignSize;
        switch (mPolicy) {
            case ResolutionPolicy::ExactFit:
                break;
            case ResolutionPolicy::NoBorder:
                // Both become 1.5: the design covers 1200 x 900 pixels and overflows the height.
                sx = sy = std::max(sx, sy);
                break;
            case ResolutionPolicy::ShowAll:
                // Both become 1: the design covers 800 x 600 pixels and leaves 400 pixels of width
                // for the bars.
                sx = sy = std::min(sx, sy);
                break;
            case ResolutionPolicy::FixedHeight:
                // Both become 1 and the window widens to 1200 / 1 = 1200 units.
                sx = sy;
                mWinSize.width = mFrameSize.width / sx;
                break;
            case ResolutionPolicy::FixedWidth:
                // Both become 1.5 and the window height shrinks to 600 / 1.5 = 400 units.
                sy = sx;
                mWinSize.height = mFrameSize.height / sy;
                break;
        }
        mScaleX = sx;
        mScaleY = sy;
        float viewWidth = mWinSize.width * sx;
        float viewHeight = mWinSize.height * sy;
        // Centres the design in the frame. ShowAll gives x (1200 - 800) / 2 = 200; NoBorder gives
        // y (600 - 900) / 2 = -150, so an origin below zero is normal.
        mViewport = Rect((mFrameSize.width - viewWidth) * 0.5f, (mFrameSize.height - viewHeight) * 0.5f,
                         viewWidth, viewHeight);
        if (mPolicy == ResolutionPolicy::NoBorder) {
            // Cropping hides part of the window: 1200 / 1.5 by 600 / 1.5 leaves 800 x 400 units
            // visible, starting at y (600 - 400) / 2 = 100.
            mVisibleSize = Size(mFrameSize.width / sx, mFrameSize.height / sy);
            mVisibleOrigin = Point((mWinSize.width - mVisibleSize.width) * 0.5f,
                                   (mWinSize.height - mVisibleSize.height) * 0.5f);
        } else {
            mVisibleSize = mWinSize;
            mVisibleOrigin = Point::zero();
        }
    }
    // Built last because it spans mWinSize, which the policy may have changed.
    mProjection =
        Mat4::makeOrthographic(0, mWinSize.width, 0, mWinSize.height, kProjectionNearZ, kProjectionFarZ);
}

Point Director::convertToGL(const Point& viewPoint) const {
    // The flip comes first because the viewport is measured from the bottom. With the ShowAll
    // example, view point (200, 0) flips to y 600 and gives (0, 600), the top left corner of the
    // design.
    float flippedY = mFrameSize.height - viewPoint.y;
    return Point((viewPoint.x - mViewport.origin.x) / mScaleX, (flippedY - mViewport.origin.y) / mScaleY);
}

// Undoes convertToGL() in reverse order: scale, offset, then flip. Design point (0, 600) becomes
// (200, 600) and then (200, 0) again.
Point Director::convertToUI(const Point& glPoint) const {
    float x = glPoint.x * mScaleX + mViewport.origin.x;
    float y = glPoint.y * mScaleY + mViewport.origin.y;
    return Point(x, mFrameSize.height - y);
}

void Director::reset() {
    if (mNextScene) {
        mNextScene->release();
        mNextScene = nullptr;
    }
    // The scene ends before the scheduler, actions and dispatchers are cleared, so its exit code
    // can still unregister from them.
    if (mRunningScene) {
        Scene* scene = mRunningScene;
        mRunningScene = nullptr;
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    mScheduler.unscheduleAll();
    mActionManager.removeAllActions();
    TouchDispatcher::instance().reset();
    KeypadDispatcher::instance().reset();
    NotificationCenter::instance().reset();
    mMatrixStack.reset();
    mRenderHook = nullptr;
    mDeltaTime = mRealDeltaTime = 0.0f;
    mGameSpeed = 1.0f;
    mFixedFrameRate = false;
    mAnimationInterval = kNominalFrameSeconds;
    mAnimating = true;
    mTotalFrames = 0;
    setDisplayStats(false);
    mFrameSize = Size(kDefaultFrameWidth, kDefaultFrameHeight);
    mHasDesignResolution = false;
    mPolicy = ResolutionPolicy::ShowAll;
    mScreenDPI = kDefaultScreenDPI;
    // Needs the default frame size and the cleared design flag from above; the old mDesignSize
    // stays stored but is not used while the flag is off.
    updateSizes();
    // Comes last to free what the teardown itself autoreleased.
    AutoreleasePool::current().drain();
}

}  // namespace eng
