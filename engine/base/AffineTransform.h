// 2-D affine transform (a, b, c, d, tx, ty) mapping (x, y) to (a x + c y + tx, b x + d y + ty).
// translate/rotate/scale apply the step before the existing transform (in its local space), so a chain
// t.translate(..).rotate(..).scale(..) reads as the usual parent-to-child order. Angles in radians.
#pragma once

#include "engine/base/Geometry.h"

namespace eng {

struct AffineTransform {
    float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
    float tx = 0.0f, ty = 0.0f;

    constexpr AffineTransform() = default;
    constexpr AffineTransform(float pa, float pb, float pc, float pd, float ptx, float pty)
        : a(pa), b(pb), c(pc), d(pd), tx(ptx), ty(pty) {}

    static constexpr AffineTransform identity() { return {}; }
    static constexpr AffineTransform makeTranslation(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr AffineTransform makeScale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Counter-clockwise by `radians` (y upward).
    static AffineTransform makeRotation(float radians);

    // This transform preceded by a translation by (x, y).
    AffineTransform translate(float x, float y) const;
    // This transform preceded by a counter-clockwise rotation of `radians`.
    AffineTransform rotate(float radians) const;
    // This transform preceded by a scale of (sx, sy).
    AffineTransform scale(float sx, float sy) const;
    // This transform followed by `then` (a point goes through this first).
    AffineTransform concat(const AffineTransform& then) const;
    // Inverse; a singular transform gives the identity (there is nothing sound to return).
    AffineTransform invert() const;

    Point apply(const Point& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Linear part only (no translation).
    Size apply(const Size& s) const { return {a * s.width + c * s.height, b * s.width + d * s.height}; }
    // Bounding box of the transformed corners.
    Rect apply(const Rect& r) const;

    bool isIdentity() const { return *this == identity(); }
    constexpr bool operator==(const AffineTransform& o) const {
        return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
    }
    constexpr bool operator!=(const AffineTransform& o) const { return !(*this == o); }
};

}  // namespace eng
