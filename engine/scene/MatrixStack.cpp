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

void MatrixStack::reset() {
    mStack.clear();
    mStack.emplace_back();
}

}  // namespace eng
