// The one path that puts engine quads on screen: program, built-in uniforms, blend function, texture,
// the three standard attribute arrays pointed into the quads, and one draw call per run of quads.
// Sprites, batch nodes, labels and particles all draw through it. Main thread only.
#pragma once

#include <cstddef>

#include "engine/base/Mat4.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace eng {

class QuadDrawer {
public:
    // Draws `count` quads with `program` (the position-texture-colour program when null); texture null
    // draws with no texture bound. One draw call per 16,383 quads (16-bit indices).
    static void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                          GLProgram* program, const Mat4& modelViewProjection);
    // Points the three standard attributes into `vertices` (stride 24) and enables them.
    static void setQuadAttributes(const QuadVertex* vertices);
    // Indices of two triangles per quad, for `count` quads (grown on demand, shared).
    static const GLushort* getIndices(size_t count);
    // The most quads one indexed draw can take.
    static constexpr size_t kMaxQuadsPerDraw = 65535 / 4;
};

}  // namespace eng
