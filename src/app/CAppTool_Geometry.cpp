// The geometry half of CAppTool: angles, 2-D vectors, segment and circle tests, rectangle helpers.
#include <algorithm>
#include <cmath>

#include "app/CAppTool.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr float kDegreesToRadians = kPi / 180.0f;
// Projections below this count as "behind" an end point of the segment.
constexpr float kBehindEndEpsilon = 0.001f;
}  // namespace

// Takes off or adds a single turn, so the result lies within -pi to pi only for inputs from -3 pi
// to 3 pi. For example, 4.0 becomes about -2.283.
float CAppTool::FixAngle(float x) {
    if (x > kPi) return x - kTwoPi;
    if (x < -kPi) return x + kTwoPi;
    return x;
}

eng::Point CAppTool::Rotate(const eng::Point& v, float degrees) {
    return RotateD(v, degrees * kDegreesToRadians);
}

// With y pointing up, a positive angle turns clockwise: (1, 0) by 90 degrees gives (0, -1).
eng::Point CAppTool::RotateD(const eng::Point& v, float radians) {
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c + v.y * s, v.y * c - v.x * s};
}

float CAppTool::Dot(const eng::Point& a, const eng::Point& b) {
    return a.x * b.x + a.y * b.y;
}

float CAppTool::Cross(const eng::Point& a, const eng::Point& b) {
    return a.x * b.y - b.x * a.y;
}

float CAppTool::Distance(const eng::Point& a, const eng::Point& b) {
    const eng::Point d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

eng::Point CAppTool::Normalize(const eng::Point& v) {
    return v / std::sqrt(v.x * v.x + v.y * v.y);
}

// Both vectors are normalized first, so the result is a unit direction and the length of v is
// lost. For v (1, -1) and n (0, 1) it is about (0.707, 0.707). Neither may have zero length.
eng::Point CAppTool::Reflect(const eng::Point& v, const eng::Point& n) {
    const eng::Point vu = Normalize(v);
    const eng::Point nu = Normalize(n);
    return vu + nu * (2.0f * -Dot(vu, nu));
}

float CAppTool::DistanceLsP(const eng::Point& a, const eng::Point& b, const eng::Point& p) {
    // A zero-length segment has a dot product of 0 and leaves here, so the division below never
    // sees it.
    if (Dot(p - a, b - a) < kBehindEndEpsilon) return Distance(p, a);
    if (Dot(p - b, a - b) < kBehindEndEpsilon) return Distance(p, b);
    // The cross product is the area of the parallelogram, and dividing by the base leaves its
    // height. For a (0, 0), b (10, 0), p (3, 4) that is 40 / 10 = 4.
    return std::fabs(Cross(b - a, p - a)) / Distance(b, a);
}

bool CAppTool::IsHitCircleByLine(const eng::Point& a, const eng::Point& b, const eng::Point& centre,
                                 float radiusSquared, eng::Point* out) {
    // An end point inside or on the circle wins, with a tested before b, so contact need not be
    // where the line enters the circle.
    eng::Point contact;
    if ((a - centre).lengthSquared() <= radiusSquared) {
        contact = a;
    } else if ((b - centre).lengthSquared() <= radiusSquared) {
        contact = b;
    } else {
        const eng::Point d = b - a;
        const float t = Dot(centre - a, d) / d.lengthSquared();
        // A zero-length segment gives a non-finite t and no hit here: its end point was tested above.
        if (!(t >= 0.0f && t <= 1.0f)) return false;
        // The point of the segment nearest the centre. For a (0, 0), b (10, 0), centre (4, 3), t
        // is 0.4 and contact is (4, 0), 9 away squared: a hit for radiusSquared 16 but not for 9,
        // as the comparison is strict.
        contact = a + d * t;
        if (!((centre - contact).lengthSquared() < radiusSquared)) return false;
    }
    // Written on a hit only; after a miss the caller's value is unchanged.
    if (out != nullptr) *out = contact;
    return true;
}

eng::Point CAppTool::RectCenter(const eng::Rect& rect) {
    return {rect.origin.x + rect.size.width / 2.0f, rect.origin.y + rect.size.height / 2.0f};
}

eng::Point CAppTool::RectDir(const eng::Rect& a, const eng::Rect& b) {
    return Normalize(RectCenter(b) - RectCenter(a));
}

void CAppTool::RectMerge(eng::Rect& r, const eng::Rect& other) {
    const float minX = std::min(r.getMinX(), other.getMinX());
    const float minY = std::min(r.getMinY(), other.getMinY());
    const float maxX = std::max(r.getMaxX(), other.getMaxX());
    const float maxY = std::max(r.getMaxY(), other.getMaxY());
    // All four edges are read before r is overwritten, because r is also an input.
    r = eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

void CAppTool::Scale(eng::Size& size, float f) {
    size.width *= f;
    size.height *= f;
}
