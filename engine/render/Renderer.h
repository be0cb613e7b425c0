// The one drawing back-end of the process, chosen at start-up: `null` (everything is built, nothing drawn)
// or `gles2` (EGL on Mesa's software renderer, no display). Engine code reaches GL only through here.
// Main thread only. The interface mirrors the few GL ES 2.0 calls the engine uses, so both back-ends
// take the same calls in the same order and the node tree draws alike through either.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace eng {

enum class RendererKind { Null, Gles2 };

// Counters of one back-end, for tests and the frame statistics.
struct RendererStats {
    uint64_t drawCalls = 0;
    uint64_t verticesDrawn = 0;
    uint64_t blendChanges = 0;
    uint64_t textureBinds = 0;
    uint64_t programSwitches = 0;
    // Quads given to the quad drawer, and those it left out: outside the viewport or scissor, fully
    // transparent, or under a later opaque quad covering the viewport.
    uint64_t quadsSubmitted = 0;
    uint64_t quadsOffScreen = 0;
    uint64_t quadsTransparent = 0;
    uint64_t quadsCovered = 0;
    // Opaque pictures covering the whole screen put on screen from the copy kept of an earlier frame.
    uint64_t coversCopied = 0;
    // Pixels of the quads drawn, after clipping to the viewport and scissor (their overlaps counted again).
    double pixelsShaded = 0.0;
};

class Renderer {
public:
    // Texture units the engine uses (GL ES 2.0 guarantees 8 for fragment shaders).
    static constexpr GLuint kTextureUnits = 8;

    virtual ~Renderer();

    // Makes the process's renderer with a default frame buffer of width x height pixels; an earlier one
    // ends first as terminate() ends it. Returns false (and keeps none) when the back-end cannot start.
    static bool initialize(RendererKind kind, int width, int height);
    // Ends the process's renderer: the caches release their sprite frames, textures and programs first,
    // then the GL context goes. Runs by itself at process exit, before the caches are destroyed, when
    // nothing ended the renderer earlier.
    static void terminate();
    // The process's renderer; a null renderer of 1136 x 640 is made on first use when none was chosen.
    // Quads the quad drawer holds back are drawn first, so what the caller does next follows them.
    static Renderer* get();
    // The renderer without drawing held quads: for the quad drawer itself.
    static Renderer* current();
    // Set by the quad drawer while it holds quads back.
    static void setQuadsHeld(bool held) { sQuadsHeld = held; }
    static bool isInitialized();
    // "null" (also for an empty `text`) or "gles2"; false for anything else.
    static bool parseKind(const std::string& text, RendererKind* kind);
    static const char* kindName(RendererKind kind);
    // Grows whenever a renderer or GL context is made: GL names and cached state of an older
    // generation are gone.
    static uint64_t getContextGeneration();

    virtual RendererKind getKind() const = 0;
    bool isNull() const { return getKind() == RendererKind::Null; }
    // Size of the default frame buffer, in pixels.
    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    const RendererStats& getStats() const { return mStats; }
    RendererStats& editStats() { return mStats; }
    void resetStats() { mStats = RendererStats(); }

    // Textures: RGBA8 pixels, rows bottom first as GL takes them (null data leaves them undefined).
    virtual GLuint createTexture() = 0;
    virtual void deleteTexture(GLuint name) = 0;
    virtual void texImage2D(GLuint name, int width, int height, const void* rgba) = 0;
    virtual void texSubImage2D(GLuint name, int x, int y, int width, int height, const void* rgba) = 0;
    virtual void texParameters(GLuint name, GLenum minFilter, GLenum magFilter, GLenum wrapS,
                               GLenum wrapT) = 0;
    // Gives the texture width x height undefined texels in the frame buffer's own layout, for copies of
    // the screen that go back onto it texel for pixel; false (texture untouched) when the back-end has no
    // such layout or copies no faster through it.
    virtual bool texImage2DScreenLayout(GLuint name, int width, int height) = 0;

    // Programs. Compile and link report failure through the return value and `log`.
    virtual GLuint compileShader(GLenum type, const std::string& source, std::string* log) = 0;
    virtual void deleteShader(GLuint shader) = 0;
    virtual GLuint createProgram(GLuint vertexShader, GLuint fragmentShader) = 0;
    virtual void bindAttribLocation(GLuint program, GLuint index, const std::string& name) = 0;
    virtual bool linkProgram(GLuint program, std::string* log) = 0;
    virtual void deleteProgram(GLuint program) = 0;
    virtual GLint getUniformLocation(GLuint program, const std::string& name) = 0;
    virtual void useProgram(GLuint program) = 0;
    virtual void uniform1i(GLint location, GLint value) = 0;
    virtual void uniform1f(GLint location, GLfloat value) = 0;
    virtual void uniform2f(GLint location, GLfloat x, GLfloat y) = 0;
    virtual void uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) = 0;
    virtual void uniformMatrix4fv(GLint location, const GLfloat* columnMajor16) = 0;

    // State and drawing. Vertex data are client-side arrays, as GL ES 2.0 allows.
    virtual void setBlendEnabled(bool enabled) = 0;
    virtual void blendFunc(GLenum source, GLenum destination) = 0;
    virtual void bindTexture(GLuint unit, GLuint name) = 0;
    virtual void setVertexAttribArrayEnabled(GLuint index, bool enabled) = 0;
    virtual void vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized, GLsizei stride,
                                     const void* pointer) = 0;
    virtual void drawArrays(GLenum mode, GLint first, GLsizei count) = 0;
    virtual void drawElements(GLenum mode, GLsizei count, const GLushort* indices) = 0;
    virtual void viewport(int x, int y, int width, int height) = 0;
    virtual void clear(float red, float green, float blue, float alpha) = 0;
    virtual void setScissorEnabled(bool enabled) = 0;
    virtual void scissor(int x, int y, int width, int height) = 0;
    // Clears the pending GL error, returning it (GL_NO_ERROR when none).
    virtual GLenum takeError() = 0;

    // Frame buffers drawing into a texture; 0 is the default frame buffer.
    virtual GLuint createFramebuffer(GLuint texture) = 0;
    virtual void deleteFramebuffer(GLuint framebuffer) = 0;
    virtual void bindFramebuffer(GLuint framebuffer) = 0;
    GLuint getBoundFramebuffer() const { return mFramebuffer; }
    // RGBA8 rows bottom first from the bound frame buffer into `out` (resized to width x height x 4).
    // False (logged, `out` emptied) when there are no pixels to read: always under the null back-end,
    // whose zeros would pass for a cleared picture.
    virtual bool readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) = 0;
    // Ends the frame (glFinish under gles2: read-backs and timings then see finished work).
    virtual void finish() = 0;

    // Drops the GL context and makes a fresh one: every GL name made before is gone. The engine then
    // rebuilds programs and reloads textures through its context-loss path. False when it cannot.
    virtual bool recreateContext() = 0;

protected:
    Renderer(int width, int height) : mWidth(width), mHeight(height) { bumpContextGeneration(); }
    static void bumpContextGeneration();
    static inline bool sQuadsHeld = false;

    int mWidth;
    int mHeight;
    GLuint mFramebuffer = 0;
    RendererStats mStats;
};

}  // namespace eng
