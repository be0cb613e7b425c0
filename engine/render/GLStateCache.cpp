/*
 * Filters GL state changes by comparing each request with the last value set and passing on only
 * the differences. The setters first check the context generation, so values remembered from a
 * lost context are reset before any comparison. The remembered values hold only while changes to
 * this state come through here.
 */
#include "engine/render/GLStateCache.h"

namespace eng {

GLStateCache& GLStateCache::instance() {
    static GLStateCache cache;
    return cache;
}

void GLStateCache::invalidate() {
    // Calls the renderer directly: the cache's own setters would find the generation still
    // outdated and call back into this method without end.
    Renderer* renderer = Renderer::get();
    mProgram = 0;
    renderer->useProgram(0);
    mBlendSource = GL_ONE;
    mBlendDestination = GL_ZERO;
    renderer->setBlendEnabled(false);
    renderer->blendFunc(GL_ONE, GL_ZERO);
    for (GLuint unit = 0; unit < Renderer::kTextureUnits; ++unit) {
        mTextures[unit] = 0;
        renderer->bindTexture(unit, 0);
    }
    for (GLuint index = 0; index < kMaxVertexAttribs; ++index) {
        mAttribs[index] = false;
        renderer->setVertexAttribArrayEnabled(index, false);
    }
    mGeneration = Renderer::getContextGeneration();
}

void GLStateCache::useProgram(GLuint program) {
    ensureCurrent();
    if (program == mProgram) return;
    mProgram = program;
    Renderer::get()->useProgram(program);
}

void GLStateCache::blendFunc(GLenum source, GLenum destination) {
    ensureCurrent();
    if (source == mBlendSource && destination == mBlendDestination) return;
    Renderer* renderer = Renderer::get();
    // Blending counts as off exactly for (GL_ONE, GL_ZERO). Going from there to (GL_ONE,
    // GL_ONE_MINUS_SRC_ALPHA) enables it and sets the function; a further change to another
    // blending pair sets the function only.
    bool wasOn = !(mBlendSource == GL_ONE && mBlendDestination == GL_ZERO);
    bool on = !(source == GL_ONE && destination == GL_ZERO);
    if (on != wasOn) renderer->setBlendEnabled(on);
    if (on) renderer->blendFunc(source, destination);
    mBlendSource = source;
    mBlendDestination = destination;
}

void GLStateCache::bindTexture2DN(GLuint unit, GLuint name) {
    ensureCurrent();
    // Units outside the table are not remembered, so each such bind reaches the renderer.
    if (unit >= Renderer::kTextureUnits) {
        Renderer::get()->bindTexture(unit, name);
        return;
    }
    if (mTextures[unit] == name) return;
    mTextures[unit] = name;
    Renderer::get()->bindTexture(unit, name);
}

void GLStateCache::deleteTexture(GLuint name) {
    if (name == 0) return;
    // GL may hand a deleted name out again; an entry left here would make the first bind of the
    // new texture look redundant.
    for (GLuint& bound : mTextures) {
        if (bound == name) bound = 0;
    }
    // With no renderer left the name went with its context; none is made again just to delete it.
    if (!Renderer::isInitialized()) return;
    Renderer::get()->deleteTexture(name);
}

void GLStateCache::enableVertexAttribs(uint32_t flags) {
    // Flags 0b101, for example, switch arrays 0 and 2 on and array 1 off; arrays already in the
    // wanted state cost no GL call.
    setVertexAttribEnabled(0, (flags & kVertexAttribFlagPosition) != 0);
    setVertexAttribEnabled(1, (flags & kVertexAttribFlagColor) != 0);
    setVertexAttribEnabled(2, (flags & kVertexAttribFlagTexCoords) != 0);
}

void GLStateCache::setVertexAttribEnabled(GLuint index, bool enabled) {
    ensureCurrent();
    if (index < kMaxVertexAttribs) {
        if (mAttribs[index] == enabled) return;
        mAttribs[index] = enabled;
    }
    Renderer::get()->setVertexAttribArrayEnabled(index, enabled);
}

}  // namespace eng
