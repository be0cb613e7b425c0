// The `null` back-end: takes every call, keeps the names and states a caller can ask about, and draws
// nothing (read-backs fail with a logged error). For tests that never read pixels. Engine-internal.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/render/Renderer.h"

namespace eng {

class NullRenderer : public Renderer {
public:
    NullRenderer(int width, int height) : Renderer(width, height) {}

    RendererKind getKind() const override { return RendererKind::Null; }
    // Names of live textures and programs (tests check that nothing leaks).
    size_t getLiveTextureCount() const { return mLiveTextures; }
    size_t getLiveProgramCount() const { return mPrograms.size(); }

    GLuint createTexture() override;
    void deleteTexture(GLuint name) override;
    void texImage2D(GLuint, int, int, const void*) override {}
    void texSubImage2D(GLuint, int, int, int, int, const void*) override {}
    void texParameters(GLuint, GLenum, GLenum, GLenum, GLenum) override {}
    // Nothing is drawn, so a copy saves nothing.
    bool texImage2DScreenLayout(GLuint, int, int) override { return false; }

    GLuint compileShader(GLenum type, const std::string& source, std::string* log) override;
    void deleteShader(GLuint) override {}
    GLuint createProgram(GLuint vertexShader, GLuint fragmentShader) override;
    void bindAttribLocation(GLuint, GLuint, const std::string&) override {}
    bool linkProgram(GLuint program, std::string* log) override;
    void deleteProgram(GLuint program) override;
    GLint getUniformLocation(GLuint program, const std::string& name) override;
    void useProgram(GLuint program) override;
    void uniform1i(GLint, GLint) override {}
    void uniform1f(GLint, GLfloat) override {}
    void uniform2f(GLint, GLfloat, GLfloat) override {}
    void uniform4f(GLint, GLfloat, GLfloat, GLfloat, GLfloat) override {}
    void uniformMatrix4fv(GLint, const GLfloat*) override {}

    void setBlendEnabled(bool) override {}
    void blendFunc(GLenum, GLenum) override { ++mStats.blendChanges; }
    void bindTexture(GLuint, GLuint) override { ++mStats.textureBinds; }
    void setVertexAttribArrayEnabled(GLuint, bool) override {}
    void vertexAttribPointer(GLuint, GLint, GLenum, bool, GLsizei, const void*) override {}
    void drawArrays(GLenum mode, GLint first, GLsizei count) override;
    void drawElements(GLenum mode, GLsizei count, const GLushort* indices) override;
    void viewport(int, int, int, int) override {}
    void clear(float, float, float, float) override {}
    void setScissorEnabled(bool) override {}
    void scissor(int, int, int, int) override {}
    GLenum takeError() override { return GL_NO_ERROR; }

    GLuint createFramebuffer(GLuint texture) override;
    void deleteFramebuffer(GLuint framebuffer) override;
    void bindFramebuffer(GLuint framebuffer) override { mFramebuffer = framebuffer; }
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) override;
    void finish() override {}

    bool recreateContext() override;

private:
    bool isTexture(GLuint name) const;

    GLuint mNextName = 1;
    // Live texture names, indexed by name (names are handed out in order): a label makes one per text.
    std::vector<bool> mTextures;
    size_t mLiveTextures = 0;
    std::set<GLuint> mPrograms;
    std::set<GLuint> mFramebuffers;
    std::map<std::pair<GLuint, std::string>, GLint> mUniforms;
};

}  // namespace eng
