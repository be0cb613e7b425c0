// The node half of CAppTool's geometry: conversions between node, parent and world spaces.
#include "app/CAppTool.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

constexpr const char* kLogTag = "CAppTool";

// Lets the conversions carry on after a null node: they log it and hand back their input or zero,
// so callers get no failure signal except the log.
bool Present(const eng::Node* node) {
    if (node != nullptr) return true;
    eng::LogTagged(eng::LogLevel::Error, kLogTag, "space conversion without a node");
    return false;
}

// From node's parent space to world space; a node without a parent is at the root already.
eng::Point ParentToWorld(const eng::Node* node, const eng::Point& point) {
    const eng::Node* parent = node->getParent();
    return parent != nullptr ? parent->convertToWorldSpace(point) : point;
}

}  // namespace

// Only the origin is converted. The size stays in the node's own units, so a scaled or rotated
// node does not give a true world rectangle.
eng::Rect CAppTool::toWorld(const eng::Node* node, const eng::Rect& rect) {
    return {toWorld(node, rect.origin), rect.size};
}

eng::Rect CAppTool::toLocal(const eng::Node* node, const eng::Rect& rect) {
    return {toLocal(node, rect.origin), rect.size};
}

eng::Point CAppTool::toWorld(const eng::Node* node, const eng::Point& point) {
    // The point is in the node's own space here, unlike in toNode, which takes it in the space of
    // the node's parent.
    if (!Present(node)) return point;
    return node->convertToWorldSpace(point);
}

eng::Point CAppTool::toLocal(const eng::Node* node, const eng::Point& point) {
    if (!Present(node)) return point;
    return node->convertToNodeSpace(point);
}

eng::Point CAppTool::toWorld(const eng::Node* node) {
    if (!Present(node)) return eng::Point::zero();
    // A node's position is given in its parent's space, so the parent does the conversion; using
    // the node itself would apply its own transform on top.
    return ParentToWorld(node, node->getPosition());
}

eng::Point CAppTool::toNode(const eng::Node* node, const eng::Point& point, const eng::Node* other) {
    if (!Present(node) || !Present(other)) return point;
    // World space is the meeting point of the two trees. If node's parent only shifts by (100,
    // 50), point (5, 5) becomes (105, 55) in the world, and other then maps that into its own
    // space.
    return other->convertToNodeSpace(ParentToWorld(node, point));
}

eng::Rect CAppTool::toNode(const eng::Node* node, const eng::Rect& rect, const eng::Node* other) {
    return {toNode(node, rect.origin, other), rect.size};
}

eng::Point CAppTool::toNode(const eng::Node* node, const eng::Node* other) {
    // Checked here as well because getPosition is called before the inner toNode can test the
    // node. A null other is left to that call, which returns the position unconverted.
    if (!Present(node)) return eng::Point::zero();
    return toNode(node, node->getPosition(), other);
}

void CAppTool::SpriteScale(eng::Node* sprite, float w, float h) {
    if (!Present(sprite)) return;
    const eng::Size& content = sprite->getContentSize();
    float scaleX = w / content.width;
    float scaleY = h / content.height;
    // A side given as 0 follows the other one and keeps the proportions: content 200 by 100 with w
    // 50 and h 0 gives 0.25 for both. The negated comparison also catches NaN. If both sides are
    // 0, both scales end up 0.
    if (!(scaleX > 0.0f)) {
        scaleX = scaleY;
    } else if (!(scaleY > 0.0f)) {
        scaleY = scaleX;
    }
    sprite->setScaleX(scaleX);
    sprite->setScaleY(scaleY);
}

void CAppTool::PrintHierarchy(const eng::Node*) {}
