#include "app/AppDelegate.h"

#include <algorithm>

#include "app/CAppDelegate.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CStartup.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Director.h"

int AppDelegate::ResolutionModeFor(float width, float height) {
    // Each side is cut to a whole number first, as the device reports whole pixels.
    const auto longSide = static_cast<unsigned>(std::max(width, height));
    const auto shortSide = static_cast<unsigned>(std::min(width, height));
    const float aspect = shortSide == 0 ? 0.0f : static_cast<float>(longSide) / static_cast<float>(shortSide);
    return static_cast<int>(aspect < kFixedHeightAspect ? eng::ResolutionPolicy::ShowAll
                                                        : eng::ResolutionPolicy::FixedHeight);
}

bool AppDelegate::applicationDidFinishLaunching() {
    eng::Director& director = eng::Director::instance();
    // Before the design resolution is set the window is the frame.
    const eng::Size& frame = director.getFrameSize();
    const int mode = ResolutionModeFor(frame.width, frame.height);
    CAppTool::WidgetResolutionMode(mode);
    director.setDesignResolutionSize(kDesignWidth, kDesignHeight, static_cast<eng::ResolutionPolicy>(mode));
    director.setAnimationInterval(kFrameInterval);
    CStartup::create();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    // Touch begins and moves stop reaching handlers; ends still reach the one that claimed a touch.
    eng::TouchDispatcher::instance().setDispatchEvents(false);
    eng::Director::instance().stopAnimation();
    if (CAppDelegateST::mpInstance) CAppDelegateST::mpInstance->applicationDidEnterBackground();
    CStartup::applicationDidEnterBackground();
    CAppSound::pause();
}

void AppDelegate::applicationWillEnterForeground() {
    CStartup::applicationWillEnterForeground();
    if (CAppDelegateST::mpInstance) CAppDelegateST::mpInstance->applicationWillEnterForeground();
    eng::Director::instance().startAnimation();
    CAppSound::resume();
    eng::TouchDispatcher::instance().setDispatchEvents(true);
}
