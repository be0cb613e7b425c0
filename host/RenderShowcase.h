// A scene that shows what the renderer draws, made from pictures generated in memory: colour layers,
// sprites with each blend function, flips and rotation, a batch, a nine-slice panel, a render texture
// with an erased stroke, labels and a particle system. The host shows it (--scene showcase) without a game.
#pragma once

#include "engine/scene/Scene.h"

namespace host {

// A new autoreleased scene laid out over the director's window size.
eng::Scene* CreateRenderShowcaseScene();

}  // namespace host
