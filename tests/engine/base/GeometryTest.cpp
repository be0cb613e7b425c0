/*
 * Checks rectangle, affine, matrix and colour arithmetic against values worked out by hand.
 * Transformed points go through one tolerance helper, since rotations by an approximate pi leave
 * rounding error, while the rectangles built from whole numbers are compared exactly. The affine
 * transform is checked first on its own and then serves as the reference for the 4x4 matrix.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/AffineTransform.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Mat4.h"

namespace {

using eng::AffineTransform;
using eng::Mat4;
using eng::Point;
using eng::Rect;

constexpr float kEpsilon = 1e-4f;
constexpr float kPi = 3.14159265f;

void ExpectNear(const Point& actual, const Point& expected) {
    EXPECT_NEAR(actual.x, expected.x, kEpsilon);
    EXPECT_NEAR(actual.y, expected.y, kEpsilon);
}

TEST(GeometryTest, RectEdgesContainmentUnionAndIntersection) {
    Rect r(10, 20, 30, 40);
    EXPECT_TRUE(r.containsPoint({10, 20}));  // edges count
    EXPECT_TRUE(r.containsPoint({40, 60}));
    EXPECT_FALSE(r.containsPoint({40.5f, 30}));
    EXPECT_TRUE(r.intersectsRect(Rect(40, 60, 5, 5)));  // touching corner
    EXPECT_FALSE(r.intersectsRect(Rect(41, 20, 5, 5)));
    EXPECT_EQ(r.unionWithRect(Rect(0, 0, 5, 5)), Rect(0, 0, 40, 60));
    // The first rectangle spans x 10..40 and y 20..60, so from (30, 50) there remain 40 - 30 = 10
    // and 60 - 50 = 10.
    EXPECT_EQ(r.intersection(Rect(30, 50, 100, 100)), Rect(30, 50, 10, 10));
    EXPECT_EQ(r.intersection(Rect(100, 100, 1, 1)), Rect::zero());
    EXPECT_TRUE(Rect(10, 10, -5, -5).containsPoint({7, 7}));  // negative sizes are standardized
}

TEST(GeometryTest, AffineChainAppliesInParentToChildOrder) {
    // Parent at (100, 50), rotated 90 degrees counter-clockwise, scaled 2: child point (1, 0).
    AffineTransform t = AffineTransform::identity().translate(100, 50).rotate(kPi / 2).scale(2, 2);
    // Read from the last call back: (1, 0) scales to (2, 0), turns to (0, 2), then moves to (100,
    // 52).
    ExpectNear(t.apply(Point(1, 0)), Point(100, 52));
    ExpectNear(t.invert().apply(Point(100, 52)), Point(1, 0));
    // concat: the first transform applies first.
    AffineTransform s = AffineTransform::makeScale(3, 3).concat(AffineTransform::makeTranslation(1, 0));
    // (1, 1) triples to (3, 3), then shifts to (4, 3); the opposite order would give (6, 3).
    ExpectNear(s.apply(Point(1, 1)), Point(4, 3));
    // A zero determinant has no inverse, and the fallback is the plain identity, with the
    // translation (1, 1) dropped too.
    EXPECT_EQ(AffineTransform(0, 0, 0, 0, 1, 1).invert(), AffineTransform::identity());
    // A quarter turn maps (x, y) to (-y, x), so the result is the bounding box x -20..0, y 0..10,
    // with width and height swapped.
    Rect box = AffineTransform::makeRotation(kPi / 2).apply(Rect(0, 0, 10, 20));
    EXPECT_NEAR(box.origin.x, -20, kEpsilon);
    EXPECT_NEAR(box.size.width, 20, kEpsilon);
    EXPECT_NEAR(box.size.height, 10, kEpsilon);
}

TEST(GeometryTest, Mat4MatchesTheAffineItCameFrom) {
    AffineTransform t = AffineTransform::makeTranslation(5, 6).rotate(0.3f).scale(2, 0.5f);
    Mat4 m = Mat4::fromAffine(t);
    ExpectNear(m.transformPoint({3, 4}), t.apply(Point(3, 4)));
    // The rightmost factor acts first, which matches the chained calls that built the affine.
    Mat4 composed = Mat4::makeTranslation(5, 6, 0) * Mat4::makeRotationZ(0.3f) * Mat4::makeScale(2, 0.5f, 1);
    ExpectNear(composed.transformPoint({3, 4}), t.apply(Point(3, 4)));
    Mat4 ortho = Mat4::makeOrthographic(0, 1136, 0, 640, -1024, 1024);
    ExpectNear(ortho.transformPoint({0, 0}), Point(-1, -1));
    ExpectNear(ortho.transformPoint({1136, 640}), Point(1, 1));
}

TEST(GeometryTest, ColourConversions) {
    eng::Color4F f(eng::Color4B(255, 0, 51, 255));
    EXPECT_FLOAT_EQ(f.r, 1.0f);
    // 51 / 255 = 0.2.
    EXPECT_FLOAT_EQ(f.b, 0.2f);
    EXPECT_EQ(eng::Color4B(eng::Color3B(1, 2, 3), 4).rgb(), eng::Color3B(1, 2, 3));
}

}  // namespace
