// The stable node: the root under which every scene and global overlay hangs, held by the one engine
// scene the director runs. Its per-frame update, at the engine's root priority, is the first thing each
// frame runs: the worker hand-off, the effects, then the main-scene update.
#pragma once

#include "engine/scene/Node.h"

class CStable : public eng::Node {
public:
    // Initialised and autoreleased; null when the initialisation fails.
    static CStable* create();

    // Schedules the per-frame update at the root priority (before every default-priority update).
    void start();
    void update(float dt) override;
};
