#include "engine/render/QuadDrawer.h"

#include <vector>

#include "engine/render/GLStateCache.h"
#include "engine/render/ShaderCache.h"

namespace eng {

namespace {

// Vertices per quad and indices per quad (two triangles).
constexpr size_t kQuadVertices = 4;
constexpr size_t kQuadIndices = 6;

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
    Renderer* renderer = Renderer::get();
    constexpr GLsizei kStride = sizeof(QuadVertex);
    const auto* base = reinterpret_cast<const uint8_t*>(vertices);
    renderer->vertexAttribPointer(GLProgram::kVertexAttribPosition, 3, GL_FLOAT, false, kStride,
                                  base + offsetof(QuadVertex, vertices));
    renderer->vertexAttribPointer(GLProgram::kVertexAttribColor, 4, GL_UNSIGNED_BYTE, true, kStride,
                                  base + offsetof(QuadVertex, colors));
    renderer->vertexAttribPointer(GLProgram::kVertexAttribTexCoords, 2, GL_FLOAT, false, kStride,
                                  base + offsetof(QuadVertex, texCoords));
}

void QuadDrawer::drawQuads(const Quad* quads, size_t count, Texture2D* texture, const BlendFunc& blend,
                           GLProgram* program, const Mat4& modelViewProjection) {
    if (!quads || count == 0) return;
    if (!program) program = ShaderCache::instance().getProgram(ShaderCache::kPositionTextureColor);
    if (!program) return;
    program->use();
    program->setUniformsForBuiltins(modelViewProjection);
    GLStateCache& cache = GLStateCache::instance();
    cache.blendFunc(blend.src, blend.dst);
    cache.bindTexture2D(texture ? texture->getName() : 0);
    Renderer* renderer = Renderer::get();
    for (size_t first = 0; first < count; first += kMaxQuadsPerDraw) {
        size_t run = count - first < kMaxQuadsPerDraw ? count - first : kMaxQuadsPerDraw;
        setQuadAttributes(&quads[first].tl);
        renderer->drawElements(GL_TRIANGLES, static_cast<GLsizei>(run * kQuadIndices), getIndices(run));
    }
}

}  // namespace eng
