// Plain 2-D value types of the engine: points (vectors), sizes and axis-aligned rectangles, in float units
// with y upward. No ownership, no allocation; every operation is a pure function of its arguments.
#pragma once

namespace eng {

struct Point {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Point() = default;
    constexpr Point(float px, float py) : x(px), y(py) {}

    constexpr Point operator+(const Point& o) const { return {x + o.x, y + o.y}; }
    constexpr Point operator-(const Point& o) const { return {x - o.x, y - o.y}; }
    constexpr Point operator-() const { return {-x, -y}; }
    constexpr Point operator*(float s) const { return {x * s, y * s}; }
    constexpr Point operator/(float s) const { return {x / s, y / s}; }
    Point& operator+=(const Point& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Point& operator-=(const Point& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    Point& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(const Point& o) const { return !(*this == o); }

    // Equal within `epsilon` on each axis.
    bool fuzzyEquals(const Point& o, float epsilon) const;
    float length() const;
    constexpr float lengthSquared() const { return x * x + y * y; }
    float distance(const Point& o) const { return (*this - o).length(); }
    constexpr float dot(const Point& o) const { return x * o.x + y * o.y; }
    // z of the 3-D cross product: positive when `o` is counter-clockwise from this.
    constexpr float cross(const Point& o) const { return x * o.y - y * o.x; }
    // Unit vector in the same direction; the zero vector stays zero.
    Point normalized() const;
    // Angle from the +x axis in radians, counter-clockwise positive.
    float angle() const;
    // Linear interpolation: t = 0 gives this, t = 1 gives `o`.
    constexpr Point lerp(const Point& o, float t) const { return *this + (o - *this) * t; }
    // Rotated counter-clockwise by `radians` about the origin.
    Point rotated(float radians) const;

    static constexpr Point zero() { return {0.0f, 0.0f}; }
};

using Vec2 = Point;

constexpr Point operator*(float s, const Point& p) {
    return p * s;
}

struct Size {
    float width = 0.0f;
    float height = 0.0f;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}

    constexpr Size operator*(float s) const { return {width * s, height * s}; }
    constexpr Size operator/(float s) const { return {width / s, height / s}; }
    constexpr Size operator+(const Size& o) const { return {width + o.width, height + o.height}; }
    constexpr Size operator-(const Size& o) const { return {width - o.width, height - o.height}; }
    constexpr bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(const Size& o) const { return !(*this == o); }

    static constexpr Size zero() { return {0.0f, 0.0f}; }
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Point& o, const Size& s) : origin(o), size(s) {}

    constexpr float getMinX() const { return origin.x; }
    constexpr float getMidX() const { return origin.x + size.width * 0.5f; }
    constexpr float getMaxX() const { return origin.x + size.width; }
    constexpr float getMinY() const { return origin.y; }
    constexpr float getMidY() const { return origin.y + size.height * 0.5f; }
    constexpr float getMaxY() const { return origin.y + size.height; }
    constexpr Point getCenter() const { return {getMidX(), getMidY()}; }

    constexpr bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    constexpr bool operator!=(const Rect& o) const { return !(*this == o); }

    // Inside or on the edge (the edges count, as a touch on a border hits).
    bool containsPoint(const Point& p) const;
    // The two share some area or an edge.
    bool intersectsRect(const Rect& o) const;
    // Smallest rectangle that holds both; an empty-sized operand still counts with its origin.
    Rect unionWithRect(const Rect& o) const;
    // Common part; a zero rectangle when they do not meet.
    Rect intersection(const Rect& o) const;
    // Rectangle with non-negative width and height covering the same area.
    Rect standardized() const;

    static constexpr Rect zero() { return {}; }
};

}  // namespace eng
