// The one path that puts engine quads on screen: program, built-in uniforms, blend function, texture,
// the three standard attribute arrays pointed into the quads, and draw calls. Sprites, batch nodes,
// labels and particles all draw through it. Quads are held back and drawn together: consecutive quads
// of one program, texture, blend function and matrix go in one draw call, and a quad that changes no
// pixel (outside the viewport and scissor, fully transparent, or under a later opaque quad covering the
// whole viewport) is not drawn; a quad of white opaque vertices under the standard program is drawn
// with the texture-only program, which gives the same pixels faster. An opaque quad covering the whole
// screen that comes unchanged in two frames running is shaded once into a texture of the screen's layout
// and copied back from then on, texel for pixel. Anything reaching GL through Renderer::get() first
// draws what is held, so GL sees every call in the order the engine made it. Main thread only.
#pragma once

#include <cstddef>

#include "engine/base/Mat4.h"
#include "engine/render/GLProgram.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture2D.h"

namespace eng {

class QuadDrawer {
public:
    // Draws `count` quads with `program` (the position-texture-colour program when null) and the matrix;
    // texture null draws with no texture bound. One draw call per 16,383 quads (16-bit indices).
    static void drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                          GLProgram* program, const Mat4& modelViewProjection);
    // Clears the whole bound frame buffer (screen only, scissor off: otherwise at once), held back like
    // the quads: needless when an opaque quad covering the whole frame buffer comes before any other.
    static void clear(float red, float green, float blue, float alpha);
    // Draws the quads held back (Renderer::get() does this before handing out the renderer).
    static void flush();
    // Forgets the quads held back without drawing them (their context is gone).
    static void discard();
    // Whether quads that change no pixel are left out, runs of them share a draw call and an unchanged
    // screen cover is copied (on by default); off, every drawQuads call is drawn as given (for comparing
    // pictures both ways).
    static void setSavingsEnabled(bool enabled);
    static bool isSavingsEnabled();
    // Whether the quad, drawn with `modelViewProjection` into the current target, touches a pixel of its
    // viewport and scissor; adds its area to the renderer's pixels shaded when it does. For custom
    // draws that put a quad on screen themselves.
    static bool countQuad(const Quad& quad, const Mat4& modelViewProjection);
    // Points the three standard attributes into `vertices` (stride 24) and enables them.
    static void setQuadAttributes(const QuadVertex* vertices);
    // Indices of two triangles per quad, for `count` quads (grown on demand, shared).
    static const GLushort* getIndices(size_t count);
    // The most quads one indexed draw can take.
    static constexpr size_t kMaxQuadsPerDraw = 65535 / 4;
};

}  // namespace eng
