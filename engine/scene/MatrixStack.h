// The model-view matrix stack that node visits push, multiply and pop. The renderer reads top() in a
// node's draw() as that node's model-view matrix. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Mat4.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace eng {

class MatrixStack {
public:
    MatrixStack();

    // Duplicates the top.
    void push() {
        reserveNext();
        mStack[mTop + 1] = mStack[mTop];
        ++mTop;
    }
    // Drops the top; popping the last matrix is refused with a logged error.
    void pop() {
        if (mTop == 0) {
            refusePop();
            return;
        }
        --mTop;
    }
    // Replaces the top.
    void load(const Mat4& matrix);
    void loadIdentity() { load(Mat4::identity()); }
    // top = top * matrix (the matrix applies to a vertex first).
    void multiply(const Mat4& matrix);
    // The same for a 2-D affine transform (as Mat4::fromAffine gives it), without the zero terms.
    void multiplyAffine(const AffineTransform& transform);
    // push() then multiplyAffine(transform), written straight into the new top: a visit does this for
    // every node, and copying the top first only to read it back at once stalls on the copy.
    void pushAffine(const AffineTransform& transform) {
        reserveNext();
        AffineProduct(mStack[mTop].m, transform, mStack[mTop + 1].m);
        ++mTop;
    }
    const Mat4& top() const { return mStack[mTop]; }
    size_t getDepth() const { return mTop + 1; }
    // Back to a single identity matrix.
    void reset();

private:
    // Room for the level above the top.
    void reserveNext() {
        if (mTop + 1 == mStack.size()) grow();
    }
    void grow();
    static void refusePop();
    // Columns 0, 1 and 3 of from * Mat4::fromAffine(t) into `to`, column 2 (z) copied; `from` and `to`
    // may be the same matrix. Inline: the visit does it for every node.
    static void AffineProduct(const float* from, const AffineTransform& t, float* to) {
        // Each row is x * t.a + y * t.b (and so on), in that order, so the four-wide form gives the
        // scalar one's bits.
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

    // Levels up to mTop are in use; the vector only grows, so a push writes into storage already there.
    std::vector<Mat4> mStack;
    size_t mTop = 0;
};

}  // namespace eng
