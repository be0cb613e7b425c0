// The model-view stack: the affine product a visit applies must keep the bits of the row-by-row form
// (x * a + y * b, then + translation), whichever way it is computed, since frames and their traces are
// compared exactly.
#include "engine/scene/MatrixStack.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(MatrixStackTest, AffineProductKeepsTheBitsOfTheRowByRowForm) {
    // Values whose products round, and a negative zero, so that another order or a fused step shows.
    eng::Mat4 top;
    const float values[16] = {0.1f, -1.3f, 7.0f, 1e-7f, 3.3f, 0.7f,  -2.0f, -0.0f,
                              5.0f, 6.0f,  7.0f, 8.0f,  1.1f, -9.9f, 0.3f,  1.0f};
    std::memcpy(top.m, values, sizeof values);
    const eng::AffineTransform t(0.9f, -0.45f, 0.3f, 1.7f, 123.456f, -0.001f);

    eng::MatrixStack stack;
    stack.load(top);
    stack.push();
    stack.multiplyAffine(t);

    eng::Mat4 expected = top;
    for (int row = 0; row < 4; ++row) {
        const float x = top.m[row];
        const float y = top.m[4 + row];
        expected.m[row] = x * t.a + y * t.b;
        expected.m[4 + row] = x * t.c + y * t.d;
        expected.m[12 + row] = x * t.tx + y * t.ty + top.m[12 + row];
    }
    EXPECT_EQ(std::memcmp(stack.top().m, expected.m, sizeof expected.m), 0);
    // The pushed copy is what changed; the matrix below is as loaded.
    stack.pop();
    EXPECT_EQ(std::memcmp(stack.top().m, top.m, sizeof top.m), 0);
}

}  // namespace
