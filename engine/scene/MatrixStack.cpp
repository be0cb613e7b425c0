#include "engine/scene/MatrixStack.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

// Deep enough for any scene tree without reallocating during a visit.
constexpr size_t kReservedDepth = 64;

}  // namespace

MatrixStack::MatrixStack() {
    mStack.reserve(kReservedDepth);
    mStack.emplace_back();
}

void MatrixStack::push() {
    Mat4 top = mStack.back();
    mStack.push_back(top);
}

void MatrixStack::pop() {
    if (mStack.size() <= 1) {
        LogError("MatrixStack: pop of the last matrix refused");
        return;
    }
    mStack.pop_back();
}

void MatrixStack::load(const Mat4& matrix) {
    mStack.back() = matrix;
}

void MatrixStack::multiply(const Mat4& matrix) {
    mStack.back() = mStack.back() * matrix;
}

void MatrixStack::multiplyAffine(const AffineTransform& t) {
    // Columns 0, 1 and 3 of top * fromAffine(t); column 2 (z) is unchanged.
    float* m = mStack.back().m;
    for (int row = 0; row < 4; ++row) {
        const float x = m[row];
        const float y = m[4 + row];
        m[row] = x * t.a + y * t.b;
        m[4 + row] = x * t.c + y * t.d;
        m[12 + row] = x * t.tx + y * t.ty + m[12 + row];
    }
}

void MatrixStack::reset() {
    mStack.clear();
    mStack.emplace_back();
}

}  // namespace eng
