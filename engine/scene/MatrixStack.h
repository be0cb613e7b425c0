// The model-view matrix stack that node visits push, multiply and pop. The renderer reads Top() in a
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
    void Push();
    // Drops the top; popping the last matrix is refused with a logged error.
    void Pop();
    // Replaces the top.
    void Load(const Mat4& matrix);
    void LoadIdentity() { Load(Mat4::Identity()); }
    // top = top * matrix (the matrix applies to a vertex first).
    void Multiply(const Mat4& matrix);
    const Mat4& Top() const { return mStack.back(); }
    size_t GetDepth() const { return mStack.size(); }
    // Back to a single identity matrix.
    void Reset();

private:
    std::vector<Mat4> mStack;
};

}  // namespace eng
