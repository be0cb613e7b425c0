#include "engine/scene/MatrixStack.h"

#include "engine/base/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // Columns 0, 1 and 3 of top * fromAffine(t); column 2 (z) is unchanged. Each row is
    // x * t.a + y * t.b (and so on), in that order, so the four-wide form gives the scalar one's bits.
    float* m = mStack.back().m;
#if defined(__SSE2__)
    const __m128 x = _mm_loadu_ps(m);
    const __m128 y = _mm_loadu_ps(m + 4);
    const __m128 w = _mm_loadu_ps(m + 12);
    _mm_storeu_ps(m, _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.a)), _mm_mul_ps(y, _mm_set1_ps(t.b))));
    _mm_storeu_ps(m + 4, _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.c)), _mm_mul_ps(y, _mm_set1_ps(t.d))));
    _mm_storeu_ps(
        m + 12,
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.tx)), _mm_mul_ps(y, _mm_set1_ps(t.ty))), w));
#else
    const AffineTransform local = t;  // not re-read after each store
    for (int row = 0; row < 4; ++row) {
        const float x = m[row];
        const float y = m[4 + row];
        m[row] = x * local.a + y * local.b;
        m[4 + row] = x * local.c + y * local.d;
        m[12 + row] = x * local.tx + y * local.ty + m[12 + row];
    }
#endif
}

void MatrixStack::reset() {
    mStack.clear();
    mStack.emplace_back();
}

}  // namespace eng
