// The root node of a tree the director runs. It spans the window (content size = window size) and its
// anchor is the centre, ignored for positioning, so its origin is the window's bottom-left corner.
#pragma once

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace eng
