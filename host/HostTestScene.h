// The host's own test scene (--scene test): plain colour blocks at known places, so that a screenshot
// shows whether the surface, the fit and the drawing line up, and whether an injected tap arrived (the
// red block turns yellow on a tap and back on the next). Test equipment, not part of the game.
#pragma once

#include "engine/scene/Scene.h"

namespace host {

// A scene of the window's size: a dark blue background, a red square of kBlockSize at the bottom-left
// corner (it takes taps) and a green one at the top-right corner of the design area.
eng::Scene* CreateHostTestScene();

constexpr float kBlockSize = 100.0f;

}  // namespace host
