// Places and scales nodes relative to the screen edges and to each other, with anchor corrections
// computed from the node's scaled content size. Main thread only.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class CAppPosUtil {
public:
    CAppPosUtil() = delete;

    // nScreenOffset bits: where a point is measured from, and (1, 0x10) which anchor rules apply.
    enum nScreenOffset {
        kOffsetLeftRule = 0x01,
        kOffsetRight = 0x02,
        kOffsetCenterX = 0x04,
        kOffsetTop = 0x08,
        kOffsetBottomRule = 0x10,
        kOffsetCenterY = 0x20,
    };
    // nContentSizeUse bits: how much of the content size corrects the position on each axis.
    enum nContentSizeUse {
        kUseX1 = 0x01,
        kUseX2 = 0x02,
        kUseX4 = 0x04,
        kUseY2 = 0x08,
        kUseY1 = 0x10,
        kUseY4 = 0x20,
    };

    // Places `node` at `point` measured as `offset` says from the window's edges or centre, corrected
    // by CalcAnchorOffset(node, offset, use).
    static void Pos(eng::Node* node, const eng::Point& point, int offset, int use);
    // Places `node` at other's position + point, corrected by CalcAnchorOffset(node, 0x11, use).
    static void Pos(eng::Node* node, const eng::Point& point, const eng::Node* other, int use);
    // Scales `node` so that its content fills `size`; an axis whose sizes are not positive keeps 1.
    static void Scl(eng::Node* node, const eng::Size& size);
    // The correction of a position for the node's scaled content size; (0, 0) when use is 0.
    static eng::Point CalcAnchorOffset(const eng::Node* node, int offset, int use);
};
