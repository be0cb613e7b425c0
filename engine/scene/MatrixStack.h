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
    void push();
    // Drops the top; popping the last matrix is refused with a logged error.
    void pop();
    // Replaces the top.
    void load(const Mat4& matrix);
    void loadIdentity() { load(Mat4::identity()); }
    // top = top * matrix (the matrix applies to a vertex first).
    void multiply(const Mat4& matrix);
    // The same for a 2-D affine transform (as Mat4::fromAffine gives it), without the zero terms.
    void multiplyAffine(const AffineTransform& transform);
    const Mat4& top() const { return mStack.back(); }
    size_t getDepth() const { return mStack.size(); }
    // Back to a single identity matrix.
    void reset();

private:
    std::vector<Mat4> mStack;
};

}  // namespace eng
