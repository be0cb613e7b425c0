/*
 * Fills axis-aligned rectangles by building one quad and passing it to the quad drawer. The
 * program comes from the shader cache on each draw, so a rebuilt one is picked up without any
 * state here.
 */
#include "engine/render/DrawPrimitives.h"

#include "engine/base/Log.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/ShaderCache.h"

namespace eng {

bool DrawPrimitives::init() {
    GLProgram* program = ShaderCache::instance().getProgram(ShaderCache::kPositionColor);
    if (!program || !program->isLinked()) {
        LogError("DrawPrimitives: the position-colour program is not ready");
        return false;
    }
    return true;
}

void DrawPrimitives::drawSolidRect(const Rect& rect, const Color4B& color) {
    GLProgram* program = ShaderCache::instance().getProgram(ShaderCache::kPositionColor);
    // Without a program the rectangle is skipped silently; init() is the call that logs.
    if (!program) return;
    // The blend function below expects colour already multiplied by alpha; straight colour would
    // come out too bright wherever alpha is below full.
    Color4B premultiplied = Premultiplied(color);
    Quad quad;
    quad.tl.vertices = {rect.getMinX(), rect.getMaxY(), 0.0f};
    quad.bl.vertices = {rect.getMinX(), rect.getMinY(), 0.0f};
    quad.tr.vertices = {rect.getMaxX(), rect.getMaxY(), 0.0f};
    quad.br.vertices = {rect.getMaxX(), rect.getMinY(), 0.0f};
    quad.tl.colors = quad.bl.colors = quad.tr.colors = quad.br.colors = premultiplied;
    QuadDrawer::drawQuads(&quad, 1, nullptr, BlendFunc::alphaPremultiplied(), program,
                          RenderState::instance().getModelViewProjection());
}

}  // namespace eng
