#include "engine/scene/MatrixStack.h"

#include "engine/base/Log.h"

namespace eng {
namespace {

// Levels made at the start: deep enough for any scene tree; a deeper one doubles them.
constexpr size_t kReservedDepth = 64;

}  // namespace

MatrixStack::MatrixStack() : mStack(kReservedDepth) {}

void MatrixStack::grow() {
    mStack.resize(2 * mStack.size());
}

void MatrixStack::refusePop() {
    LogError("MatrixStack: pop of the last matrix refused");
}

void MatrixStack::load(const Mat4& matrix) {
    mStack[mTop] = matrix;
}

void MatrixStack::multiply(const Mat4& matrix) {
    mStack[mTop] = mStack[mTop] * matrix;
}

void MatrixStack::multiplyAffine(const AffineTransform& t) {
    AffineProduct(mStack[mTop].m, t, mStack[mTop].m);
}

void MatrixStack::reset() {
    mTop = 0;
    mStack[0] = Mat4::identity();
}

}  // namespace eng
