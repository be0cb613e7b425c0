/*
 * Turns a point measured from a window edge, the window centre or another node into a position,
 * then shifts it by a share of the node's size. Both Pos overloads take that shift from
 * CalcAnchorOffset, which works on each axis separately through AxisOffset. The shift uses the
 * node's current scale, so Scl has to run before Pos.
 */
#include "app/CAppPosUtil.h"

#include "app/CAppTool.h"
#include "engine/scene/Node.h"

namespace {

// The anchor rules of both axes: which offset bit picks the rule and which use bits give 1, 1/2 and
// the whole of the length.
struct AxisBits {
    int offsetFirst;
    int offsetSecond;
    int useNone;
    int useHalf;
    int useWhole;
};
constexpr AxisBits kAxisX = {CAppPosUtil::kOffsetLeftRule, CAppPosUtil::kOffsetRight, CAppPosUtil::kUseX1,
                             CAppPosUtil::kUseX4, CAppPosUtil::kUseX2};
// The y bits do not follow the x order (kUseY2 is 0x08, kUseY1 is 0x10), so the fields must be
// matched by name.
constexpr AxisBits kAxisY = {CAppPosUtil::kOffsetBottomRule, CAppPosUtil::kOffsetTop, CAppPosUtil::kUseY1,
                             CAppPosUtil::kUseY4, CAppPosUtil::kUseY2};
constexpr int kOffsetOtherNode = CAppPosUtil::kOffsetLeftRule | CAppPosUtil::kOffsetBottomRule;

// For a length of 80 the first rule gives 0, 40 or 80, and the second gives -80 or -40. The first
// rule wins when both offset bits are set.
float AxisOffset(float length, int offset, int use, const AxisBits& bits) {
    if (offset & bits.offsetFirst) {
        if (use & bits.useNone) return 0.0f;
        if (use & bits.useHalf) return length / 2.0f;
        if (use & bits.useWhole) return length;
        return 0.0f;
    }
    if (offset & bits.offsetSecond) {
        if (use & bits.useNone) return -length;
        if (use & bits.useHalf) return -length / 2.0f;
    }
    return 0.0f;
}

}  // namespace

eng::Point CAppPosUtil::CalcAnchorOffset(const eng::Node* node, int offset, int use) {
    if (!node || use == 0) return eng::Point(0.0f, 0.0f);
    const eng::Size content = node->getContentSize();
    return eng::Point(AxisOffset(content.width * node->getScaleX(), offset, use, kAxisX),
                      AxisOffset(content.height * node->getScaleY(), offset, use, kAxisY));
}

void CAppPosUtil::Pos(eng::Node* node, const eng::Point& point, int offset, int use) {
    if (!node) return;
    const eng::Size win = CAppTool::WinSize();
    float x = point.x;
    // The far edge wins over the centre bit: in a window 960 wide, a point at 10 lands at 950.
    if (offset & kOffsetRight) {
        x = win.width - point.x;
    } else if (offset & kOffsetCenterX) {
        x = point.x + win.width / 2.0f;
    }
    float y = point.y;
    if (offset & kOffsetTop) {
        y = win.height - point.y;
    } else if (offset & kOffsetCenterY) {
        y = point.y + win.height / 2.0f;
    }
    const eng::Point correction = CalcAnchorOffset(node, offset, use);
    node->setPosition(eng::Point(x + correction.x, y + correction.y));
}

void CAppPosUtil::Pos(eng::Node* node, const eng::Point& point, const eng::Node* other, int use) {
    if (!node || !other) return;
    const eng::Point base = other->getPosition();
    const eng::Point correction = CalcAnchorOffset(node, kOffsetOtherNode, use);
    node->setPosition(eng::Point(base.x + point.x + correction.x, base.y + point.y + correction.y));
}

void CAppPosUtil::Scl(eng::Node* node, const eng::Size& size) {
    if (!node) return;
    const eng::Size content = node->getContentSize();
    // Testing both sizes avoids a division by zero; content 50 wide for a target of 100 gives 2.
    const float sx = size.width > 0.0f && content.width > 0.0f ? size.width / content.width : 1.0f;
    const float sy = size.height > 0.0f && content.height > 0.0f ? size.height / content.height : 1.0f;
    node->setScaleX(sx);
    node->setScaleY(sy);
}
