// The per-frame entry that the stable node's update calls: the lifecycle hub's first frame after a
// return, the per-frame call list, then the music fade. The two hooks the start-up calls are empty.
#pragma once

namespace eng {
class Node;
}

class CAppMainScene {
public:
    CAppMainScene() = delete;

    static void Initialize(eng::Node* debugMenu, int value) {}
    static void Changed(eng::Node* node, eng::Node* previous) {}
    static void Update();
};
