/*
 * Implements the out-of-line maths for points and rectangles. The rectangle tests and combinations
 * first pass their operands through standardized(), so a negative width or height is put right
 * before edges are compared. intersection() also relies on intersectsRect() to rule out separate
 * rectangles before it subtracts edges.
 */
#include "engine/base/Geometry.h"

#include <algorithm>
#include <cmath>

namespace eng {

bool Point::fuzzyEquals(const Point& o, float epsilon) const {
    return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
}

float Point::length() const {
    return std::sqrt(lengthSquared());
}

Point Point::normalized() const {
    float len = length();
    // Only an exact zero length is caught here; dividing by it would make both coordinates NaN.
    if (len == 0.0f) return *this;
    return {x / len, y / len};
}

float Point::angle() const {
    return std::atan2(y, x);
}

Point Point::rotated(float radians) const {
    float c = std::cos(radians);
    float s = std::sin(radians);
    return {x * c - y * s, x * s + y * c};
}

bool Rect::containsPoint(const Point& p) const {
    Rect r = standardized();
    return p.x >= r.getMinX() && p.x <= r.getMaxX() && p.y >= r.getMinY() && p.y <= r.getMaxY();
}

bool Rect::intersectsRect(const Rect& o) const {
    Rect a = standardized();
    Rect b = o.standardized();
    return !(a.getMaxX() < b.getMinX() || b.getMaxX() < a.getMinX() || a.getMaxY() < b.getMinY() ||
             b.getMaxY() < a.getMinY());
}

Rect Rect::unionWithRect(const Rect& o) const {
    Rect a = standardized();
    Rect b = o.standardized();
    float minX = std::min(a.getMinX(), b.getMinX());
    float minY = std::min(a.getMinY(), b.getMinY());
    float maxX = std::max(a.getMaxX(), b.getMaxX());
    float maxY = std::max(a.getMaxY(), b.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::intersection(const Rect& o) const {
    // Without this test, separate rectangles would give a negative size below. Rectangles that
    // only touch pass it and yield zero width or height at the shared edge.
    if (!intersectsRect(o)) return zero();
    Rect a = standardized();
    Rect b = o.standardized();
    float minX = std::max(a.getMinX(), b.getMinX());
    float minY = std::max(a.getMinY(), b.getMinY());
    float maxX = std::min(a.getMaxX(), b.getMaxX());
    float maxY = std::min(a.getMaxY(), b.getMaxY());
    return {minX, minY, maxX - minX, maxY - minY};
}

Rect Rect::standardized() const {
    Rect r = *this;
    // The origin moves before the width changes sign: x 10 with width -4 becomes x 6 with width 4.
    if (r.size.width < 0) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    return r;
}

}  // namespace eng
