#include "engine/render/QuadDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/render/GLStateCache.h"
#include "engine/render/RenderState.h"
#include "engine/render/ShaderCache.h"

namespace eng {

namespace {

// Vertices per quad and indices per quad (two triangles).
constexpr size_t kQuadVertices = 4;
constexpr size_t kQuadIndices = 6;
// Vertex alpha of a fully opaque colour.
constexpr uint8_t kOpaqueAlpha = 255;
const Color4B kWhiteColour(255, 255, 255, 255);

// Quads of one program, texture, blend function and matrix, drawn in one go. The program and texture
// are retained until drawn.
struct Run {
    GLProgram* program = nullptr;
    Texture2D* texture = nullptr;
    BlendFunc blend;
    Mat4 modelViewProjection;
    size_t first = 0;
    size_t count = 0;
    double pixels = 0.0;
    // Begun by an opaque quad covering the whole screen: what it draws depends on nothing under it.
    bool cover = false;
};

// What decides the pixels of a screen cover: equal keys, equal pictures.
struct CoverKey {
    GLProgram* program = nullptr;
    GLuint programName = 0;
    uint64_t texture = 0;
    Texture2D::TexParams params;
    BlendFunc blend;
    Mat4 modelViewProjection;
    Quad quad;
    int viewport[4] = {};
    int width = 0;
    int height = 0;
    uint64_t generation = 0;

    bool operator==(const CoverKey& o) const {
        return program == o.program && programName == o.programName && texture == o.texture &&
               params.minFilter == o.params.minFilter && params.magFilter == o.params.magFilter &&
               params.wrapS == o.params.wrapS && params.wrapT == o.params.wrapT && blend == o.blend &&
               modelViewProjection == o.modelViewProjection &&
               std::memcmp(&quad, &o.quad, sizeof quad) == 0 &&
               std::memcmp(viewport, o.viewport, sizeof viewport) == 0 && width == o.width &&
               height == o.height && generation == o.generation;
    }
};

// The last screen cover drawn and, once the same cover came in two frames running, a copy of its
// pixels in a texture of the screen's layout, put back on screen texel for pixel while the cover stays
// the same: a full-screen picture shaded once instead of every frame.
struct KeptCover {
    CoverKey last;
    bool kept = false;
    // Whether the back-end has a layout worth copying through (asked once per context).
    bool supported = true;
    uint64_t targetGeneration = 0;
    GLuint texture = 0;
    GLuint framebuffer = 0;
    int width = 0;
    int height = 0;
};

struct Held {
    std::vector<Quad> quads;
    std::vector<Run> runs;
    // A clear of the whole frame buffer not yet made, and its colour.
    bool clear = false;
    float clearColour[4] = {};
    bool savings = true;
    bool flushing = false;
};

Held& Hold() {
    static Held held;
    return held;
}

KeptCover& Kept() {
    static KeptCover kept;
    return kept;
}

// The pixel rectangle a quad can touch in the current target: its viewport within its scissor.
struct ClipRect {
    float left, bottom, right, top;
    bool empty() const { return right <= left || top <= bottom; }
};

ClipRect CurrentClip() {
    const RenderTarget& target = RenderState::instance().getTarget();
    ClipRect clip{static_cast<float>(target.viewportX), static_cast<float>(target.viewportY),
                  static_cast<float>(target.viewportX + target.viewportWidth),
                  static_cast<float>(target.viewportY + target.viewportHeight)};
    if (target.scissorEnabled) {
        // As RenderState puts the scissor into GL: whole pixels covering the rectangle's edges.
        const Rect& r = target.scissorRect;
        clip.left = std::max(clip.left, std::floor(target.originX + r.getMinX() * target.scaleX + 0.5f));
        clip.bottom = std::max(clip.bottom, std::floor(target.originY + r.getMinY() * target.scaleY + 0.5f));
        clip.right = std::min(clip.right, std::floor(target.originX + r.getMaxX() * target.scaleX + 0.5f));
        clip.top = std::min(clip.top, std::floor(target.originY + r.getMaxY() * target.scaleY + 0.5f));
    }
    return clip;
}

struct PixelPoint {
    float x, y;
};

// Where the quad's corners land in frame-buffer pixels, in the order round its edge (tl, bl, br, tr).
// False when a corner has no place on screen (w not positive: never on the 2-D path).
bool ToPixels(const Quad& quad, const Mat4& mvp, PixelPoint out[4]) {
    const RenderTarget& target = RenderState::instance().getTarget();
    const QuadVertex* corners[4] = {&quad.tl, &quad.bl, &quad.br, &quad.tr};
    const float* m = mvp.m;
    for (int i = 0; i < 4; ++i) {
        const Vertex3F& v = corners[i]->vertices;
        const float x = m[0] * v.x + m[4] * v.y + m[8] * v.z + m[12];
        const float y = m[1] * v.x + m[5] * v.y + m[9] * v.z + m[13];
        const float w = m[3] * v.x + m[7] * v.y + m[11] * v.z + m[15];
        if (!(w > 0.0f)) return false;
        out[i].x = static_cast<float>(target.viewportX) + (x / w + 1.0f) * 0.5f * target.viewportWidth;
        out[i].y = static_cast<float>(target.viewportY) + (y / w + 1.0f) * 0.5f * target.viewportHeight;
    }
    return true;
}

// Area of the convex polygon `points` clipped to the rectangle (Sutherland-Hodgman, one edge at a time;
// a line crosses at most four edges of a quad, so 16 corners are room enough).
double ClippedArea(const PixelPoint* points, int count, const ClipRect& clip) {
    constexpr int kMaxCorners = 16;
    PixelPoint polygon[kMaxCorners];
    PixelPoint next[kMaxCorners];
    int size = count;
    std::copy(points, points + count, polygon);
    // Keeps the side of the line `axis` (0: x, 1: y) = `at` where `keepAbove` says.
    auto clipEdge = [&](int axis, float at, bool keepAbove) {
        auto coord = [axis](const PixelPoint& p) { return axis == 0 ? p.x : p.y; };
        auto inside = [&](const PixelPoint& p) { return keepAbove ? coord(p) >= at : coord(p) <= at; };
        int out = 0;
        for (int i = 0; i < size; ++i) {
            const PixelPoint& a = polygon[i];
            const PixelPoint& b = polygon[(i + 1) % size];
            if (inside(a)) next[out++] = a;
            if (inside(a) != inside(b)) {
                const float t = (at - coord(a)) / (coord(b) - coord(a));
                next[out++] =
                    axis == 0 ? PixelPoint{at, a.y + t * (b.y - a.y)} : PixelPoint{a.x + t * (b.x - a.x), at};
            }
        }
        size = out;
        std::copy(next, next + out, polygon);
    };
    clipEdge(0, clip.left, true);
    clipEdge(0, clip.right, false);
    clipEdge(1, clip.bottom, true);
    clipEdge(1, clip.top, false);
    double twice = 0.0;
    for (int i = 0; i < size; ++i) {
        const PixelPoint& a = polygon[i];
        const PixelPoint& b = polygon[(i + 1) % size];
        twice += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    }
    return std::fabs(twice) / 2.0;
}

// Whether every point of the rectangle lies inside the (convex) quad or on its edge.
bool Contains(const PixelPoint p[4], const ClipRect& clip) {
    const PixelPoint corners[4] = {
        {clip.left, clip.bottom}, {clip.right, clip.bottom}, {clip.right, clip.top}, {clip.left, clip.top}};
    double sign = 0.0;
    for (int i = 0; i < 4; ++i) {
        const PixelPoint& a = p[i];
        const PixelPoint& b = p[(i + 1) % 4];
        for (const PixelPoint& c : corners) {
            const double cross =
                static_cast<double>(b.x - a.x) * (c.y - a.y) - static_cast<double>(b.y - a.y) * (c.x - a.x);
            if (cross == 0.0) continue;
            if (sign == 0.0) sign = cross;
            if ((cross > 0.0) != (sign > 0.0)) return false;
        }
    }
    return sign != 0.0;
}

enum class Program { kTextureColor, kColor, kOther };

Program KindOf(GLProgram* program) {
    ShaderCache& shaders = ShaderCache::instance();
    if (program == shaders.getProgram(ShaderCache::kPositionTextureColor)) return Program::kTextureColor;
    if (program == shaders.getProgram(ShaderCache::kPositionColor)) return Program::kColor;
    return Program::kOther;
}

// Whether drawing the quad leaves every pixel as it was: the standard programs write the vertex colour
// (times the texel); a fragment of all zeros, or of zero alpha weighted by its alpha, adds nothing, and
// the destination keeps itself when its factor is one or one minus the (zero) source alpha.
bool LeavesPixels(const Quad& quad, Program kind, const Texture2D* texture, const BlendFunc& blend) {
    if (kind == Program::kOther) return false;
    if (blend == BlendFunc::disable()) return false;
    if (blend.dst != GL_ONE && blend.dst != GL_ONE_MINUS_SRC_ALPHA) return false;
    const QuadVertex* corners[4] = {&quad.tl, &quad.bl, &quad.tr, &quad.br};
    bool colourZero = true;
    bool alphaZero = true;
    for (const QuadVertex* v : corners) {
        const Color4B& c = v->colors;
        alphaZero = alphaZero && c.a == 0;
        colourZero = colourZero && c.a == 0 && c.r == 0 && c.g == 0 && c.b == 0;
    }
    const bool textured = kind == Program::kTextureColor && texture;
    if (colourZero || (textured && texture->isAllZero())) return true;
    const bool alphaWeighted = blend.src == GL_SRC_ALPHA || blend.src == GL_ZERO;
    return alphaWeighted && (alphaZero || (textured && texture->isAllAlphaZero()));
}

// Whether the quad replaces every pixel it covers: opaque fragments under a blend that then keeps only
// the source.
bool ReplacesPixels(const Quad& quad, Program kind, const Texture2D* texture, const BlendFunc& blend) {
    if (kind == Program::kOther) return false;
    if (kind == Program::kTextureColor && !(texture && texture->isOpaque())) return false;
    if (!(blend == BlendFunc::disable() || blend == BlendFunc::alphaPremultiplied() ||
          blend == BlendFunc::alphaNonPremultiplied())) {
        return false;
    }
    for (const QuadVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
        if (v->colors.a != kOpaqueAlpha) return false;
    }
    return true;
}

bool IsWhite(const Quad& quad) {
    return quad.tl.colors == kWhiteColour && quad.bl.colors == kWhiteColour &&
           quad.tr.colors == kWhiteColour && quad.br.colors == kWhiteColour;
}

void ReleaseRun(Run& run) {
    if (run.program) run.program->release();
    if (run.texture) run.texture->release();
    run.program = nullptr;
    run.texture = nullptr;
}

void DrawRun(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend, GLProgram* program,
             const Mat4& modelViewProjection) {
    program->use();
    program->setUniformsForBuiltins(modelViewProjection);
    GLStateCache& cache = GLStateCache::instance();
    cache.blendFunc(blend.src, blend.dst);
    cache.bindTexture2D(texture ? texture->getName() : 0);
    Renderer* renderer = Renderer::current();
    for (size_t first = 0; first < count; first += QuadDrawer::kMaxQuadsPerDraw) {
        size_t run = std::min(count - first, QuadDrawer::kMaxQuadsPerDraw);
        QuadDrawer::setQuadAttributes(&quads[first].tl);
        renderer->drawElements(GL_TRIANGLES, static_cast<GLsizei>(run * kQuadIndices),
                               QuadDrawer::getIndices(run));
    }
}

// Makes (or remakes, for a new context or screen size) the texture and frame buffer the cover is copied
// into; false when the back-end has no layout worth it.
bool EnsureCoverTarget(KeptCover& kept, Renderer* renderer) {
    const uint64_t generation = Renderer::getContextGeneration();
    if (kept.targetGeneration != generation) {
        // Names of an older context are gone with it.
        kept.texture = kept.framebuffer = 0;
        kept.supported = true;
        kept.targetGeneration = generation;
    }
    if (!kept.supported) return false;
    if (kept.texture != 0 && kept.width == renderer->getWidth() && kept.height == renderer->getHeight()) {
        return true;
    }
    if (kept.framebuffer != 0) renderer->deleteFramebuffer(kept.framebuffer);
    if (kept.texture != 0) GLStateCache::instance().deleteTexture(kept.texture);
    kept.texture = kept.framebuffer = 0;
    GLuint texture = renderer->createTexture();
    if (!renderer->texImage2DScreenLayout(texture, renderer->getWidth(), renderer->getHeight())) {
        renderer->deleteTexture(texture);
        kept.supported = false;
        return false;
    }
    renderer->texParameters(texture, GL_NEAREST, GL_NEAREST, GL_CLAMP_TO_EDGE, GL_CLAMP_TO_EDGE);
    const GLuint framebuffer = renderer->createFramebuffer(texture);
    if (framebuffer == 0) {
        renderer->deleteTexture(texture);
        kept.supported = false;
        return false;
    }
    kept.texture = texture;
    kept.framebuffer = framebuffer;
    kept.width = renderer->getWidth();
    kept.height = renderer->getHeight();
    return true;
}

// Puts the kept copy on the whole screen, texel for pixel, replacing what is there.
bool DrawKeptCover(const KeptCover& kept) {
    GLProgram* copy = ShaderCache::instance().getProgram(ShaderCache::kPositionTextureCopy);
    if (!copy) return false;
    const Color4B white(255, 255, 255, 255);
    Quad quad;
    quad.tl = {{-1.0f, 1.0f, 0.0f}, white, {0.0f, 1.0f}};
    quad.bl = {{-1.0f, -1.0f, 0.0f}, white, {0.0f, 0.0f}};
    quad.tr = {{1.0f, 1.0f, 0.0f}, white, {1.0f, 1.0f}};
    quad.br = {{1.0f, -1.0f, 0.0f}, white, {1.0f, 0.0f}};
    copy->use();
    copy->setUniformsForBuiltins(Mat4::identity());
    GLStateCache& cache = GLStateCache::instance();
    const BlendFunc replace = BlendFunc::disable();
    cache.blendFunc(replace.src, replace.dst);
    cache.bindTexture2D(kept.texture);
    QuadDrawer::setQuadAttributes(&quad.tl);
    Renderer::current()->drawElements(GL_TRIANGLES, static_cast<GLsizei>(kQuadIndices),
                                      QuadDrawer::getIndices(1));
    return true;
}

// Draws a run begun by a screen cover from the kept copy when the cover is the one kept, or when it came
// last frame too (shading it into the copy first); false when the caller must draw it itself.
bool DrawCover(const Run& run, const Quad& quad) {
    KeptCover& kept = Kept();
    Renderer* renderer = Renderer::current();
    CoverKey key;
    key.program = run.program;
    key.programName = run.program->getProgram();
    key.texture = run.texture ? run.texture->getContentSerial() : 0;
    if (run.texture) key.params = run.texture->getTexParams();
    key.blend = run.blend;
    key.modelViewProjection = run.modelViewProjection;
    key.quad = quad;
    const RenderTarget& target = RenderState::instance().getTarget();
    key.viewport[0] = target.viewportX;
    key.viewport[1] = target.viewportY;
    key.viewport[2] = target.viewportWidth;
    key.viewport[3] = target.viewportHeight;
    key.width = renderer->getWidth();
    key.height = renderer->getHeight();
    key.generation = Renderer::getContextGeneration();
    const bool same = key == kept.last;
    if (!same) {
        kept.last = key;
        kept.kept = false;
        return false;
    }
    if (!kept.kept) {
        if (!EnsureCoverTarget(kept, renderer)) return false;
        const GLuint screen = renderer->getBoundFramebuffer();
        renderer->bindFramebuffer(kept.framebuffer);
        DrawRun(&quad, 1, run.texture, run.blend, run.program, run.modelViewProjection);
        renderer->bindFramebuffer(screen);
        kept.kept = true;
    }
    if (!DrawKeptCover(kept)) {
        kept.kept = false;
        kept.last = CoverKey();
        return false;
    }
    ++renderer->editStats().coversCopied;
    return true;
}

}  // namespace

const GLushort* QuadDrawer::getIndices(size_t count) {
    static std::vector<GLushort> indices;
    size_t have = indices.size() / kQuadIndices;
    if (count > have) {
        indices.resize(count * kQuadIndices);
        for (size_t i = have; i < count; ++i) {
            // Corners tl 0, bl 1, tr 2, br 3: triangles (tl, bl, tr) and (tr, bl, br).
            GLushort base = static_cast<GLushort>(i * kQuadVertices);
            GLushort* out = &indices[i * kQuadIndices];
            out[0] = base;
            out[1] = static_cast<GLushort>(base + 1);
            out[2] = static_cast<GLushort>(base + 2);
            out[3] = static_cast<GLushort>(base + 2);
            out[4] = static_cast<GLushort>(base + 1);
            out[5] = static_cast<GLushort>(base + 3);
        }
    }
    return indices.data();
}

void QuadDrawer::setQuadAttributes(const QuadVertex* vertices) {
    GLStateCache::instance().enableVertexAttribs(GLStateCache::kVertexAttribFlagPosColorTex);
    Renderer* renderer = Renderer::current();
    constexpr GLsizei kStride = sizeof(QuadVertex);
    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    renderer->vertexAttribPointer(GLProgram::kVertexAttribPosition, 3, GL_FLOAT, false, kStride,
                                  base + offsetof(QuadVertex, vertices));
    renderer->vertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, true, kStride,
                                  base + offsetof(QuadVertex, colors));
    renderer->vertexAttribPointer(GLProgram::kVertexAttribTexCoords, 2, GL_FLOAT, false, kStride,
                                  base + offsetof(QuadVertex, texCoords));
}

bool QuadDrawer::countQuad(const Quad& quad, const Mat4& modelViewProjection) {
    const ClipRect clip = CurrentClip();
    RendererStats& stats = Renderer::current()->editStats();
    ++stats.quadsSubmitted;
    PixelPoint corners[4];
    if (!ToPixels(quad, modelViewProjection, corners)) {
        stats.pixelsShaded += static_cast<double>(clip.right - clip.left) * (clip.top - clip.bottom);
        return true;
    }
    float left = corners[0].x, right = corners[0].x, bottom = corners[0].y, top = corners[0].y;
    for (const PixelPoint& p : corners) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    if (clip.empty() || right <= clip.left || left >= clip.right || top <= clip.bottom ||
        bottom >= clip.top) {
        ++stats.quadsOffScreen;
        return false;
    }
    stats.pixelsShaded += ClippedArea(corners, 4, clip);
    return true;
}

void QuadDrawer::drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                           GLProgram* program, const Mat4& modelViewProjection) {
    if (!quads || count == 0) return;
    if (!program) program = ShaderCache::instance().getProgram(ShaderCache::kPositionTextureColor);
    if (!program) return;
    Held& held = Hold();
    if (!held.savings || held.flushing) {
        for (size_t i = 0; i < count; ++i) {
            // Counted only: every quad is drawn as given.
            RendererStats& stats = Renderer::current()->editStats();
            const uint64_t offScreen = stats.quadsOffScreen;
            if (!countQuad(quads[i], modelViewProjection)) stats.quadsOffScreen = offScreen;
        }
        DrawRun(quads, count, texture, blend, program, modelViewProjection);
        return;
    }
    const Program kind = KindOf(program);
    const ClipRect clip = CurrentClip();
    RendererStats& stats = Renderer::current()->editStats();
    GLProgram* textureOnly = nullptr;
    for (size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        const double before = stats.pixelsShaded;
        if (LeavesPixels(quad, kind, texture, blend)) {
            ++stats.quadsSubmitted;
            ++stats.quadsTransparent;
            continue;
        }
        if (!countQuad(quad, modelViewProjection)) continue;
        const double pixels = stats.pixelsShaded - before;
        PixelPoint corners[4];
        bool screenCover = false;
        if (ReplacesPixels(quad, kind, texture, blend) && ToPixels(quad, modelViewProjection, corners) &&
            Contains(corners, clip)) {
            // Everything held lies in this target under this scissor (changing either draws it first),
            // so all of it is hidden.
            for (Run& run : held.runs) {
                stats.quadsCovered += run.count;
                stats.pixelsShaded -= run.pixels;
                ReleaseRun(run);
            }
            held.runs.clear();
            held.quads.clear();
            const Renderer* renderer = Renderer::current();
            if (clip.left <= 0.0f && clip.bottom <= 0.0f &&
                clip.right >= static_cast<float>(renderer->getWidth()) &&
                clip.top >= static_cast<float>(renderer->getHeight())) {
                held.clear = false;
                screenCover = renderer->getBoundFramebuffer() == 0;
            }
        }
        // White opaque vertices leave the texel as it is: the program without the product draws the same
        // pixels, and Mesa's software renderer has a much faster path for it.
        GLProgram* drawProgram = program;
        if (kind == Program::kTextureColor && IsWhite(quad)) {
            if (!textureOnly) textureOnly = ShaderCache::instance().getProgram(ShaderCache::kPositionTexture);
            if (textureOnly) drawProgram = textureOnly;
        }
        Run* last = held.runs.empty() ? nullptr : &held.runs.back();
        if (!last || screenCover || last->program != drawProgram || last->texture != texture ||
            last->blend != blend || last->modelViewProjection != modelViewProjection ||
            last->count >= kMaxQuadsPerDraw) {
            Run run;
            run.cover = screenCover;
            run.program = drawProgram;
            run.texture = texture;
            drawProgram->retain();
            if (texture) texture->retain();
            run.blend = blend;
            run.modelViewProjection = modelViewProjection;
            run.first = held.quads.size();
            held.runs.push_back(run);
            last = &held.runs.back();
        }
        held.quads.push_back(quad);
        ++last->count;
        last->pixels += pixels;
    }
    Renderer::setQuadsHeld(held.clear || !held.runs.empty());
}

void QuadDrawer::clear(float red, float green, float blue, float alpha) {
    Held& held = Hold();
    if (!held.savings || held.flushing || RenderState::instance().isScissorEnabled() ||
        Renderer::current()->getBoundFramebuffer() != 0) {
        Renderer::get()->clear(red, green, blue, alpha);
        return;
    }
    flush();
    held.clear = true;
    held.clearColour[0] = red;
    held.clearColour[1] = green;
    held.clearColour[2] = blue;
    held.clearColour[3] = alpha;
    Renderer::setQuadsHeld(true);
}

void QuadDrawer::flush() {
    Held& held = Hold();
    Renderer::setQuadsHeld(false);
    if (held.flushing) return;
    if (held.clear) {
        held.clear = false;
        const float* c = held.clearColour;
        Renderer::current()->clear(c[0], c[1], c[2], c[3]);
    }
    if (held.runs.empty()) return;
    held.flushing = true;
    // Code that set state through the cache without a GL call yet still expects it after the draws.
    GLStateCache& cache = GLStateCache::instance();
    const GLuint program = cache.getProgram();
    const GLenum blendSource = cache.getBlendSource();
    const GLenum blendDestination = cache.getBlendDestination();
    const GLuint texture = cache.getBoundTexture(0);
    bool attribs[3];
    for (GLuint i = 0; i < 3; ++i) attribs[i] = cache.isVertexAttribEnabled(i);
    for (const Run& run : held.runs) {
        if (run.cover && run.count == 1 && DrawCover(run, held.quads[run.first])) continue;
        DrawRun(&held.quads[run.first], run.count, run.texture, run.blend, run.program,
                run.modelViewProjection);
    }
    cache.useProgram(program);
    cache.blendFunc(blendSource, blendDestination);
    cache.bindTexture2D(texture);
    for (GLuint i = 0; i < 3; ++i) cache.setVertexAttribEnabled(i, attribs[i]);
    std::vector<Run> runs;
    runs.swap(held.runs);
    held.quads.clear();
    held.flushing = false;
    // Last: a release may delete a texture, which reaches GL again.
    for (Run& run : runs) ReleaseRun(run);
}

void QuadDrawer::discard() {
    Held& held = Hold();
    Renderer::setQuadsHeld(false);
    held.clear = false;
    std::vector<Run> runs;
    runs.swap(held.runs);
    held.quads.clear();
    for (Run& run : runs) ReleaseRun(run);
}

void QuadDrawer::setSavingsEnabled(bool enabled) {
    flush();
    Hold().savings = enabled;
}

bool QuadDrawer::isSavingsEnabled() {
    return Hold().savings;
}

}  // namespace eng
