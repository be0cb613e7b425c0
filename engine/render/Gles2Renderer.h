// The `gles2` back-end: an EGL context of OpenGL ES 2.0 on Mesa's software renderer, on the surfaceless
// platform with a pbuffer as the default frame buffer (no display server). Owns the EGL display,
// context and surface; every call goes to GL on the calling (main) thread. Engine-internal.
#pragma once

#include <EGL/egl.h>

#include "engine/render/Renderer.h"

namespace eng {

class Gles2Renderer : public Renderer {
public:
    // A current context with a width x height pbuffer, or null (with a logged error) when EGL fails.
    static std::unique_ptr<Gles2Renderer> create(int width, int height);
    ~Gles2Renderer() override;

    RendererKind getKind() const override { return RendererKind::Gles2; }
    // GL_RENDERER of the context (for logs and benchmark labels).
    std::string getRendererName() const;

    GLuint createTexture() override;
    void deleteTexture(GLuint name) override;
    void texImage2D(GLuint name, int width, int height, const void* rgba) override;
    void texSubImage2D(GLuint name, int x, int y, int width, int height, const void* rgba) override;
    void texParameters(GLuint name, GLenum minFilter, GLenum magFilter, GLenum wrapS, GLenum wrapT) override;
    bool texImage2DScreenLayout(GLuint name, int width, int height) override;

    GLuint compileShader(GLenum type, const std::string& source, std::string* log) override;
    void deleteShader(GLuint shader) override;
    GLuint createProgram(GLuint vertexShader, GLuint fragmentShader) override;
    void bindAttribLocation(GLuint program, GLuint index, const std::string& name) override;
    bool linkProgram(GLuint program, std::string* log) override;
    void deleteProgram(GLuint program) override;
    GLint getUniformLocation(GLuint program, const std::string& name) override;
    void useProgram(GLuint program) override;
    void uniform1i(GLint location, GLint value) override;
    void uniform1f(GLint location, GLfloat value) override;
    void uniform2f(GLint location, GLfloat x, GLfloat y) override;
    void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) override;
    void uniformMatrix4fv(GLint location, const GLfloat* columnMajor16) override;

    void setBlendEnabled(bool enabled) override;
    void blendFunc(GLenum source, GLenum destination) override;
    void bindTexture(GLuint unit, GLuint name) override;
    void setVertexAttribArrayEnabled(GLuint index, bool enabled) override;
    void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                             const void* pointer) override;
    void drawArrays(GLenum mode, GLint first, GLsizei count) override;
    void drawElements(GLenum mode, GLsizei count, const GLushort* indices) override;
    void viewport(int x, int y, int width, int height) override;
    void clear(float red, float green, float blue, float alpha) override;
    void setScissorEnabled(bool enabled) override;
    void scissor(int x, int y, int width, int height) override;
    GLenum takeError() override;

    GLuint createFramebuffer(GLuint texture) override;
    void deleteFramebuffer(GLuint framebuffer) override;
    void bindFramebuffer(GLuint framebuffer) override;
    bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) override;
    void finish() override;

    bool recreateContext() override;

private:
    Gles2Renderer(int width, int height) : Renderer(width, height) {}
    bool openDisplay();
    bool makeContext();
    void dropContext();

    EGLDisplay mDisplay = EGL_NO_DISPLAY;
    EGLConfig mConfig = nullptr;
    EGLContext mContext = EGL_NO_CONTEXT;
    EGLSurface mSurface = EGL_NO_SURFACE;
    GLuint mUnitTextures[kTextureUnits] = {};
    // The default frame buffer is BGRA8 and textures can be too (GL_EXT_texture_format_BGRA8888).
    bool mBgraScreen = false;
};

}  // namespace eng
