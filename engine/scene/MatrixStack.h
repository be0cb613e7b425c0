// The model-view matrix stack that node visits push, multiply and pop. The renderer reads top() in a
// node's draw() as that node's model-view matrix. Main thread only.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/base/Mat4.h"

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
    void pop();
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
    // Columns 0, 1 and 3 of from * Mat4::fromAffine(t) into `to`, column 2 (z) copied; `from` and `to`
    // may be the same matrix.
    static void AffineProduct(const float* from, const AffineTransform& t, float* to);

    // Levels up to mTop are in use; the vector only grows, so a push writes into storage already there.
    std::vector<Mat4> mStack;
    size_t mTop = 0;
};

}  // namespace eng
