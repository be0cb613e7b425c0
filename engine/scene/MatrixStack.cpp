#include "engine/scene/MatrixStack.h"

#include "engine/base/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {
namespace {

// Levels made at the start: deep enough for any scene tree; a deeper one doubles them.
constexpr size_t kReservedDepth = 64;

}  // namespace

void MatrixStack::AffineProduct(const float* from, const AffineTransform& t, float* to) {
    // Each row is x * t.a + y * t.b (and so on), in that order, so the four-wide form gives the scalar
    // one's bits.
#if defined(__SSE2__)
    const __m128 x = _mm_loadu_ps(from);
    const __m128 y = _mm_loadu_ps(from + 4);
    const __m128 z = _mm_loadu_ps(from + 8);
    const __m128 w = _mm_loadu_ps(from + 12);
    _mm_storeu_ps(to, _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.a)), _mm_mul_ps(y, _mm_set1_ps(t.b))));
    _mm_storeu_ps(to + 4, _mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.c)), _mm_mul_ps(y, _mm_set1_ps(t.d))));
    _mm_storeu_ps(to + 8, z);
    _mm_storeu_ps(
        to + 12,
        _mm_add_ps(_mm_add_ps(_mm_mul_ps(x, _mm_set1_ps(t.tx)), _mm_mul_ps(y, _mm_set1_ps(t.ty))), w));
#else
    const AffineTransform local = t;  // not re-read after each store
    float column[16];
    for (int row = 0; row < 4; ++row) {
        const float x = from[row];
        const float y = from[4 + row];
        column[row] = x * local.a + y * local.b;
        column[4 + row] = x * local.c + y * local.d;
        column[8 + row] = from[8 + row];
        column[12 + row] = x * local.tx + y * local.ty + from[12 + row];
    }
    for (int i = 0; i < 16; ++i) to[i] = column[i];
#endif
}

MatrixStack::MatrixStack() : mStack(kReservedDepth) {}

void MatrixStack::grow() {
    mStack.resize(2 * mStack.size());
}

void MatrixStack::pop() {
    if (mTop == 0) {
        LogError("MatrixStack: pop of the last matrix refused");
        return;
    }
    --mTop;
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
