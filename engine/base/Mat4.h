// 4x4 float matrix for GL, column-major as GL expects (m[column * 4 + row]). Used by the model-view stack
// and the projection; a 2-D affine transform converts exactly into one.
#pragma once

#include "engine/base/AffineTransform.h"

namespace eng {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 identity() { return {}; }
    static Mat4 makeTranslation(float x, float y, float z);
    static Mat4 makeScale(float x, float y, float z);
    // Counter-clockwise about +z by `radians`.
    static Mat4 makeRotationZ(float radians);
    // GL's glOrtho projection of the box [left, right] x [bottom, top] x [near, far].
    static Mat4 makeOrthographic(float left, float right, float bottom, float top, float nearZ, float farZ);
    // The affine transform as a matrix acting on (x, y, z, 1); z passes unchanged.
    static Mat4 fromAffine(const AffineTransform& t);

    // this * o: `o` applies to a point first.
    Mat4 operator*(const Mat4& o) const;
    Mat4& operator*=(const Mat4& o) { return *this = *this * o; }
    bool operator==(const Mat4& o) const;
    bool operator!=(const Mat4& o) const { return !(*this == o); }

    // Transforms (x, y, 0, 1) and returns x, y (the 2-D path never has a perspective divide).
    Point transformPoint(const Point& p) const;
    float at(int row, int column) const { return m[column * 4 + row]; }
};

}  // namespace eng
