// The engine's view of GL state, so that repeated settings cost no GL call: the program in use, the
// blend function, the texture bound on each unit and the enabled vertex attribute arrays. Every engine
// draw goes through it; code that touches GL around it calls invalidate(). Main thread only.
#pragma once

#include <cstdint>

#include "engine/render/Renderer.h"

namespace eng {

class GLStateCache {
public:
    // Flags of the three standard attribute arrays for enableVertexAttribs.
    enum VertexAttribFlag : uint32_t {
        kVertexAttribFlagNone = 0,
        kVertexAttribFlagPosition = 1u << 0,
        kVertexAttribFlagColor = 1u << 1,
        kVertexAttribFlagTexCoords = 1u << 2,
        kVertexAttribFlagPosColorTex =
            kVertexAttribFlagPosition | kVertexAttribFlagColor | kVertexAttribFlagTexCoords,
    };

    static GLStateCache& instance();

    // Forgets everything known and puts GL back to the engine's defaults (after a context change or
    // foreign GL calls).
    void invalidate();
    void useProgram(GLuint program);
    GLuint getProgram() const { return mProgram; }
    // (GL_ONE, GL_ZERO) switches blending off; anything else switches it on with that function.
    void blendFunc(GLenum source, GLenum destination);
    GLenum getBlendSource() const { return mBlendSource; }
    GLenum getBlendDestination() const { return mBlendDestination; }
    // Binds `name` on unit 0.
    void bindTexture2D(GLuint name) { bindTexture2DN(0, name); }
    void bindTexture2DN(GLuint unit, GLuint name);
    GLuint getBoundTexture(GLuint unit) const { return unit < Renderer::kTextureUnits ? mTextures[unit] : 0; }
    // Deletes the texture and forgets every binding of it; with no renderer left, only forgets.
    void deleteTexture(GLuint name);
    // Enables exactly the flagged standard arrays (attributes 0, 1, 2); other indices are untouched.
    void enableVertexAttribs(uint32_t flags);
    // Raw switch of one attribute array (the second texture coordinates at index 3).
    void setVertexAttribEnabled(GLuint index, bool enabled);
    bool isVertexAttribEnabled(GLuint index) const { return index < kMaxVertexAttribs && mAttribs[index]; }

private:
    GLStateCache() = default;
    // Starts afresh when the context changed under the cache.
    void ensureCurrent() {
        if (mGeneration != Renderer::getContextGeneration()) invalidate();
    }
    // Indices beyond what the engine's programs bind are never cached.
    static constexpr GLuint kMaxVertexAttribs = 16;

    GLuint mProgram = 0;
    uint64_t mGeneration = 0;  // the context the cached values belong to; 0 = none yet
    GLenum mBlendSource = GL_ONE;
    GLenum mBlendDestination = GL_ZERO;
    GLuint mTextures[Renderer::kTextureUnits] = {};
    bool mAttribs[kMaxVertexAttribs] = {};
};

}  // namespace eng
