/*
 * Implements the renderer on OpenGL ES 2, drawing into an off-screen pbuffer made through EGL.
 * Creation opens a display and picks a config once, then makes the context and surface; a context
 * loss repeats only the second half. Most other methods pass straight to GL and count binds,
 * switches and draws on the way. The class mirrors the bound frame buffer and each unit's texture,
 * so that methods which bind something for their own work can put the earlier binding back. Unit 0
 * is the active unit between calls, and uploads rely on that.
 */
#include "engine/render/Gles2Renderer.h"

#include <EGL/eglext.h>
#include <GLES2/gl2ext.h>

#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/GlesLibrary.h"

namespace eng {

namespace {

// Channel depths of the default frame buffer: RGBA8, so screenshots and read-backs keep alpha.
constexpr EGLint kChannelBits = 8;

// A code without a case comes back as the plain text "EGL error", so its number does not reach the
// log.
const char* EglErrorName(EGLint error) {
    switch (error) {
        case EGL_SUCCESS:
            return "EGL_SUCCESS";
        case EGL_NOT_INITIALIZED:
            return "EGL_NOT_INITIALIZED";
        case EGL_BAD_ALLOC:
            return "EGL_BAD_ALLOC";
        case EGL_BAD_CONFIG:
            return "EGL_BAD_CONFIG";
        case EGL_BAD_DISPLAY:
            return "EGL_BAD_DISPLAY";
        case EGL_BAD_MATCH:
            return "EGL_BAD_MATCH";
        case EGL_BAD_PARAMETER:
            return "EGL_BAD_PARAMETER";
        default:
            return "EGL error";
    }
}

// The libraries' entry points, once a renderer exists (which proves they were opened).
const GlesApi& Gl() {
    return *GlesLibrary();
}

// The info log of a shader or a program, read through that kind's GL getters.
template <class GetParameter, class GetLog>
std::string InfoLog(GLuint object, GetParameter getParameter, GetLog getLog) {
    // Stays 0 if the getter fails, which gives an empty log.
    GLint length = 0;
    getParameter(object, GL_INFO_LOG_LENGTH, &length);
    std::string text(static_cast<size_t>(length > 0 ? length : 0), '\0');
    if (length > 0) getLog(object, length, nullptr, text.data());
    // GL's length counts the closing NUL, so going through c_str() drops it: the log "bad" has
    // length 4 and returns as 3 characters.
    return text.c_str();
}

}  // namespace

std::unique_ptr<Gles2Renderer> Gles2Renderer::create(int width, int height) {
    // Checked before a renderer exists, because all the methods, the destructor included,
    // dereference the library table unchecked.
    if (!GlesLibrary()) {
        LogError("Renderer: no gles2 renderer without EGL and GL ES");
        return nullptr;
    }
    std::unique_ptr<Gles2Renderer> renderer(new Gles2Renderer(width, height));
    // On failure the unique_ptr destroys the half-built renderer, and its destructor releases
    // whatever had been made; the failing step has already logged the reason.
    if (!renderer->openDisplay() || !renderer->makeContext()) return nullptr;
    Log("Renderer: gles2 on %s, %d x %d", renderer->getRendererName().c_str(), width, height);
    return renderer;
}

Gles2Renderer::~Gles2Renderer() {
    dropContext();
    // The display is left initialised: EGL keeps one per process anyway, a later renderer takes it again,
    // and terminating it unloads Mesa's driver, which leaves its start-up allocations unattributable.
    Gl().eglReleaseThread();
}

// Sets the display and the config, which dropContext() leaves alone; that is why recreateContext()
// can go straight to makeContext().
bool Gles2Renderer::openDisplay() {
    // The surfaceless platform needs no display server; the default display is the fallback.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(Gl().eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        mDisplay = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    }
    EGLint major = 0;
    EGLint minor = 0;
    // Covers both a missing extension, where no display was obtained, and a surfaceless display
    // that does not initialise.
    if (mDisplay == EGL_NO_DISPLAY || !Gl().eglInitialize(mDisplay, &major, &minor)) {
        mDisplay = Gl().eglGetDisplay(EGL_DEFAULT_DISPLAY);
        if (mDisplay == EGL_NO_DISPLAY || !Gl().eglInitialize(mDisplay, &major, &minor)) {
            LogError("Renderer: no EGL display (%s)", EglErrorName(Gl().eglGetError()));
            // Marks that there is nothing to release, so dropContext() returns at once.
            mDisplay = EGL_NO_DISPLAY;
            return false;
        }
    }
    // The channel sizes are minimums to EGL, and EGL_NONE ends the list.
    const EGLint attributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,     kChannelBits,    EGL_GREEN_SIZE,      kChannelBits,
                                 EGL_BLUE_SIZE,    kChannelBits,    EGL_ALPHA_SIZE,      kChannelBits,
                                 EGL_NONE};
    EGLint count = 0;
    // EGL reports success even when no config matches, so the count has to be checked too.
    if (!Gl().eglChooseConfig(mDisplay, attributes, &mConfig, 1, &count) || count < 1) {
        LogError("Renderer: no RGBA8 pbuffer config for GL ES 2 (%s)", EglErrorName(Gl().eglGetError()));
        return false;
    }
    // The API bound here decides which kind of context eglCreateContext() makes, so this has to
    // come first.
    if (!Gl().eglBindAPI(EGL_OPENGL_ES_API)) {
        LogError("Renderer: GL ES API not available (%s)", EglErrorName(Gl().eglGetError()));
        return false;
    }
    return true;
}

// Needs the display and config from openDisplay(). A failure returns with the objects made so far
// still held; dropContext() releases them.
bool Gles2Renderer::makeContext() {
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    // Shares with no other context, so textures, shaders and programs of an earlier one do not
    // exist here and their owners have to build them again.
    mContext = Gl().eglCreateContext(mDisplay, mConfig, EGL_NO_CONTEXT, contextAttributes);
    if (mContext == EGL_NO_CONTEXT) {
        LogError("Renderer: cannot create a GL ES 2 context (%s)", EglErrorName(Gl().eglGetError()));
        return false;
    }
    // Mesa makes pbuffers past the size it advertises, but the advertised size is the driver's promise.
    EGLint largestWidth = 0;
    EGLint largestHeight = 0;
    // The limit counts only when both queries succeed with positive values; otherwise the size
    // check after creation decides. With a limit of 4096 x 4096, a 5000 x 100 surface is refused
    // for its width alone.
    if (Gl().eglGetConfigAttrib(mDisplay, mConfig, EGL_MAX_PBUFFER_WIDTH, &largestWidth) &&
        Gl().eglGetConfigAttrib(mDisplay, mConfig, EGL_MAX_PBUFFER_HEIGHT, &largestHeight) &&
        largestWidth > 0 && largestHeight > 0 && (mWidth > largestWidth || mHeight > largestHeight)) {
        LogError("Renderer: the driver makes surfaces of at most %d x %d, not %d x %d", largestWidth,
                 largestHeight, mWidth, mHeight);
        return false;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, mWidth, EGL_HEIGHT, mHeight, EGL_NONE};
    mSurface = Gl().eglCreatePbufferSurface(mDisplay, mConfig, surfaceAttributes);
    if (mSurface == EGL_NO_SURFACE) {
        LogError("Renderer: cannot create a %d x %d pbuffer (%s)", mWidth, mHeight,
                 EglErrorName(Gl().eglGetError()));
        return false;
    }
    // The GL calls from here on need a current context, so the viewport limit cannot be checked
    // any earlier.
    if (!Gl().eglMakeCurrent(mDisplay, mSurface, mSurface, mContext)) {
        LogError("Renderer: cannot make the context current (%s)", EglErrorName(Gl().eglGetError()));
        return false;
    }
    // A frame larger than the viewport can reach would be drawn only in part.
    GLint viewportLimit[2] = {0, 0};
    Gl().glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    // Starting from 0 makes a failed size query count as a mismatch below.
    EGLint madeWidth = 0;
    EGLint madeHeight = 0;
    Gl().eglQuerySurface(mDisplay, mSurface, EGL_WIDTH, &madeWidth);
    Gl().eglQuerySurface(mDisplay, mSurface, EGL_HEIGHT, &madeHeight);
    if (madeWidth != mWidth || madeHeight != mHeight || mWidth > viewportLimit[0] ||
        mHeight > viewportLimit[1]) {
        LogError("Renderer: the driver cannot draw a %d x %d surface (made %d x %d, viewport up to %d x %d)",
                 mWidth, mHeight, madeWidth, madeHeight, viewportLimit[0], viewportLimit[1]);
        return false;
    }
    // A new context starts on the default frame buffer with no textures bound; the mirrors must
    // say the same, or a later restore would bind names from the old context.
    mFramebuffer = 0;
    for (GLuint& bound : mUnitTextures) bound = 0;
    Gl().glViewport(0, 0, mWidth, mHeight);
    // Rows are then taken as tightly packed in both directions. Under GL's default alignment of 4,
    // a 3-byte row would be expected to carry one byte of padding.
    Gl().glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    Gl().glPixelStorei(GL_PACK_ALIGNMENT, 1);
    // GL ES reports the layout its frame buffer reads fastest in: its own.
    const GLubyte* extensions = Gl().glGetString(GL_EXTENSIONS);
    GLint readFormat = 0;
    Gl().glGetIntegerv(GL_IMPLEMENTATION_COLOR_READ_FORMAT, &readFormat);
    // Both conditions are needed: the extension allows BGRA textures, and the read format shows
    // that the frame buffer itself is BGRA.
    mBgraScreen = extensions &&
                  std::strstr(reinterpret_cast<const char*>(extensions), "GL_EXT_texture_format_BGRA8888") &&
                  readFormat == GL_BGRA_EXT;
    return true;
}

void Gles2Renderer::dropContext() {
    if (mDisplay == EGL_NO_DISPLAY) return;
    // Released from the thread first, because EGL puts off destroying a context or surface that is
    // still current.
    Gl().eglMakeCurrent(mDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (mSurface != EGL_NO_SURFACE) Gl().eglDestroySurface(mDisplay, mSurface);
    if (mContext != EGL_NO_CONTEXT) Gl().eglDestroyContext(mDisplay, mContext);
    // Cleared handles make a second call harmless, as when the destructor runs after a failed
    // recreateContext().
    mSurface = EGL_NO_SURFACE;
    mContext = EGL_NO_CONTEXT;
}

bool Gles2Renderer::recreateContext() {
    dropContext();
    // Raised even if the new context then fails. Holders of GL names compare this number with
    // their own, so they drop the old names instead of using or deleting them.
    bumpContextGeneration();
    return makeContext();
}

std::string Gles2Renderer::getRendererName() const {
    const GLubyte* name = Gl().glGetString(GL_RENDERER);
    // GL returns null when no context is current.
    return name ? reinterpret_cast<const char*>(name) : "unknown";
}

// Only reserves a name; the storage comes from texImage2D() and the sampling rules from
// texParameters().
GLuint Gles2Renderer::createTexture() {
    GLuint name = 0;
    Gl().glGenTextures(1, &name);
    return name;
}

void Gles2Renderer::deleteTexture(GLuint name) {
    if (name == 0) return;
    Gl().glDeleteTextures(1, &name);
    // GL unbinds a deleted texture from every unit.
    for (GLuint& bound : mUnitTextures) {
        // A deleted name left for unit 0 would be bound again after the next upload, and GL ES 2
        // creates a new texture when an unused name is bound.
        if (bound == name) bound = 0;
    }
}

// Uploads and parameters bind on unit 0 (always the active unit) and put its binding back afterwards,
// so the state cache's view of the bound textures stays true.
void Gles2Renderer::texImage2D(GLuint name, int width, int height, const void* rgba) {
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    // Replaces the whole of level 0, so a new size is allowed. Null pixels allocate storage with
    // undefined contents.
    Gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Gl().glBindTexture(GL_TEXTURE_2D, mUnitTextures[0]);
}

void Gles2Renderer::texSubImage2D(GLuint name, int x, int y, int width, int height, const void* rgba) {
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    // Overwrites part of existing storage: the rectangle must lie inside the size given to
    // texImage2D(), or GL records an error and changes nothing.
    Gl().glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    Gl().glBindTexture(GL_TEXTURE_2D, mUnitTextures[0]);
}

// GL's default minifying filter wants mipmaps, and the uploads here fill only level 0, so a
// texture needs a non-mipmap filter from this call before it can be sampled. In core GL ES 2,
// sizes that are not powers of two also need clamped wrapping.
void Gles2Renderer::texParameters(GLuint name, GLenum minFilter, GLenum magFilter, GLenum wrapS,
                                  GLenum wrapT) {
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    Gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(minFilter));
    Gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(magFilter));
    Gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, static_cast<GLint>(wrapS));
    Gl().glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, static_cast<GLint>(wrapT));
    Gl().glBindTexture(GL_TEXTURE_2D, mUnitTextures[0]);
}

// Mesa's software renderer copies a BGRA8 texture onto a BGRA8 frame buffer a row at a time, several
// times faster than it shades, when the program is a plain full-precision texture fetch.
bool Gles2Renderer::texImage2DScreenLayout(GLuint name, int width, int height) {
    // False means the texture was not touched, so the caller still has to give it storage in the
    // usual RGBA layout.
    if (!mBgraScreen) return false;
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    // Null pixels: the contents are undefined until something is drawn or copied into the texture.
    Gl().glTexImage2D(GL_TEXTURE_2D, 0, GL_BGRA_EXT, width, height, 0, GL_BGRA_EXT, GL_UNSIGNED_BYTE,
                      nullptr);
    Gl().glBindTexture(GL_TEXTURE_2D, mUnitTextures[0]);
    return true;
}

GLuint Gles2Renderer::compileShader(GLenum type, const std::string& source, std::string* log) {
    GLuint shader = Gl().glCreateShader(type);
    const GLchar* text = source.c_str();
    // With null lengths GL reads the source up to its first NUL.
    Gl().glShaderSource(shader, 1, &text, nullptr);
    Gl().glCompileShader(shader);
    GLint compiled = GL_FALSE;
    Gl().glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE) return shader;
    // Read before the shader is deleted, since the log goes with it. It replaces the former text
    // of the string, and a null pointer skips it.
    if (log) *log = InfoLog(shader, Gl().glGetShaderiv, Gl().glGetShaderInfoLog);
    Gl().glDeleteShader(shader);
    return 0;
}

void Gles2Renderer::deleteShader(GLuint shader) {
    if (shader != 0) Gl().glDeleteShader(shader);
}

GLuint Gles2Renderer::createProgram(GLuint vertexShader, GLuint fragmentShader) {
    // Passes an earlier compile failure on as 0, the value GLProgram takes to mean no program.
    if (vertexShader == 0 || fragmentShader == 0) return 0;
    GLuint program = Gl().glCreateProgram();
    Gl().glAttachShader(program, vertexShader);
    Gl().glAttachShader(program, fragmentShader);
    // Returned unlinked, so that attribute names can still be bound before linkProgram().
    return program;
}

void Gles2Renderer::bindAttribLocation(GLuint program, GLuint index, const std::string& name) {
    Gl().glBindAttribLocation(program, index, name.c_str());
}

bool Gles2Renderer::linkProgram(GLuint program, std::string* log) {
    Gl().glLinkProgram(program);
    GLint linked = GL_FALSE;
    Gl().glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (linked == GL_TRUE) return true;
    if (log) *log = InfoLog(program, Gl().glGetProgramiv, Gl().glGetProgramInfoLog);
    // The failed program is not deleted; it stays with the caller.
    return false;
}

void Gles2Renderer::deleteProgram(GLuint program) {
    if (program != 0) Gl().glDeleteProgram(program);
}

GLint Gles2Renderer::getUniformLocation(GLuint program, const std::string& name) {
    // Locations exist only after a successful link; -1 means no active uniform has that name.
    return Gl().glGetUniformLocation(program, name.c_str());
}

void Gles2Renderer::useProgram(GLuint program) {
    // Counts the calls that arrive here; repeats that the state cache filters out are not
    // included.
    ++mStats.programSwitches;
    Gl().glUseProgram(program);
}

void Gles2Renderer::uniform1i(GLint location, GLint value) {
    // Like the other uniform calls, this writes to whichever program is in use.
    Gl().glUniform1i(location, value);
}
void Gles2Renderer::uniform1f(GLint location, GLfloat value) {
    Gl().glUniform1f(location, value);
}
void Gles2Renderer::uniform2f(GLint location, GLfloat x, GLfloat y) {
    Gl().glUniform2f(location, x, y);
}
void Gles2Renderer::uniform4f(GLint location, GLfloat x, GLfloat y, GLfloat z, GLfloat w) {
    Gl().glUniform4f(location, x, y, z, w);
}
void Gles2Renderer::uniformMatrix4fv(GLint location, const GLfloat* columnMajor16) {
    // GL ES 2 accepts only GL_FALSE for transposing, so the 16 floats must already be column by
    // column, with a translation in elements 12 to 14.
    Gl().glUniformMatrix4fv(location, 1, GL_FALSE, columnMajor16);
}

void Gles2Renderer::setBlendEnabled(bool enabled) {
    // Not counted in the statistics; blendFunc() alone raises blendChanges.
    enabled ? Gl().glEnable(GL_BLEND) : Gl().glDisable(GL_BLEND);
}

void Gles2Renderer::blendFunc(GLenum source, GLenum destination) {
    ++mStats.blendChanges;
    Gl().glBlendFunc(source, destination);
}

void Gles2Renderer::bindTexture(GLuint unit, GLuint name) {
    ++mStats.textureBinds;
    // A unit past the table is still bound in GL but not mirrored. Only unit 0's entry is ever
    // bound again, after uploads.
    if (unit < kTextureUnits) mUnitTextures[unit] = name;
    Gl().glActiveTexture(GL_TEXTURE0 + unit);
    Gl().glBindTexture(GL_TEXTURE_2D, name);
    // Texture uploads bind on unit 0; leave it active so they never disturb another unit's binding.
    if (unit != 0) Gl().glActiveTexture(GL_TEXTURE0);
}

void Gles2Renderer::setVertexAttribArrayEnabled(GLuint index, bool enabled) {
    enabled ? Gl().glEnableVertexAttribArray(index) : Gl().glDisableVertexAttribArray(index);
}

void Gles2Renderer::vertexAttribPointer(GLuint index, GLint size, GLenum type, bool normalized,
                                        GLsizei stride, const void* pointer) {
    // No buffer object is bound in this code, so GL treats the pointer as client memory and reads
    // it at draw time: the vertices must stay valid until the draw call has returned.
    Gl().glVertexAttribPointer(index, size, type, normalized ? GL_TRUE : GL_FALSE, stride, pointer);
}

void Gles2Renderer::drawArrays(GLenum mode, GLint first, GLsizei count) {
    ++mStats.drawCalls;
    mStats.verticesDrawn += static_cast<uint64_t>(count);
    Gl().glDrawArrays(mode, first, count);
}

void Gles2Renderer::drawElements(GLenum mode, GLsizei count, const GLushort* indices) {
    ++mStats.drawCalls;
    // Counts indices, not distinct vertices: a quad drawn as two triangles adds 6, though it has 4
    // corners.
    mStats.verticesDrawn += static_cast<uint64_t>(count);
    Gl().glDrawElements(mode, count, GL_UNSIGNED_SHORT, indices);
}

void Gles2Renderer::viewport(int x, int y, int width, int height) {
    Gl().glViewport(x, y, width, height);
}

void Gles2Renderer::clear(float red, float green, float blue, float alpha) {
    Gl().glClearColor(red, green, blue, alpha);
    // An enabled scissor test limits the clear to its box, so a full clear needs the test off.
    Gl().glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void Gles2Renderer::setScissorEnabled(bool enabled) {
    enabled ? Gl().glEnable(GL_SCISSOR_TEST) : Gl().glDisable(GL_SCISSOR_TEST);
}

void Gles2Renderer::scissor(int x, int y, int width, int height) {
    // GL measures the box in pixels from the lower left corner of the frame buffer.
    Gl().glScissor(x, y, width, height);
}

GLenum Gles2Renderer::takeError() {
    // GL can hold several error flags at once and each call clears one; only the first one
    // returned is reported.
    GLenum first = Gl().glGetError();
    // Drain the rest so that the next caller sees only its own errors.
    while (first != GL_NO_ERROR && Gl().glGetError() != GL_NO_ERROR) {
    }
    return first;
}

GLuint Gles2Renderer::createFramebuffer(GLuint texture) {
    GLuint framebuffer = 0;
    Gl().glGenFramebuffers(1, &framebuffer);
    Gl().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    // The frame buffer only refers to the texture: deleting it later leaves the texture to its
    // owner.
    Gl().glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    GLenum status = Gl().glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // Puts the earlier target back before the status is judged, so drawing is not redirected on
    // success or failure.
    Gl().glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        LogError("Renderer: frame buffer incomplete (0x%x)", status);
        Gl().glDeleteFramebuffers(1, &framebuffer);
        // 0 is also the name of the default frame buffer, so a caller that bound it unchecked
        // would draw onto the main surface.
        return 0;
    }
    return framebuffer;
}

void Gles2Renderer::deleteFramebuffer(GLuint framebuffer) {
    if (framebuffer == 0) return;
    // Going back to the default one keeps the mirror from holding a deleted name, which
    // createFramebuffer() would otherwise bind again.
    if (mFramebuffer == framebuffer) bindFramebuffer(0);
    Gl().glDeleteFramebuffers(1, &framebuffer);
}

void Gles2Renderer::bindFramebuffer(GLuint framebuffer) {
    mFramebuffer = framebuffer;
    Gl().glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
}

bool Gles2Renderer::readPixels(int x, int y, int width, int height, std::vector<uint8_t>* out) {
    // Tested before the sizes are converted: a negative width would turn into a huge unsigned one
    // in the resize below.
    if (width <= 0 || height <= 0) {
        LogError("Renderer: read-back of (%d, %d, %d, %d) has no pixels", x, y, width, height);
        out->clear();
        return false;
    }
    // Widened before multiplying, because 30000 x 30000 x 4 is 3.6 billion bytes, past a 32-bit
    // int. A 2 x 3 area takes 24 bytes.
    out->resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Reads from the frame buffer bound at the moment, with the bottom row first. Pixels outside
    // it come back undefined.
    Gl().glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out->data());
    return true;
}

void Gles2Renderer::finish() {
    // Blocks until GL has carried out all the commands issued so far.
    Gl().glFinish();
}

}  // namespace eng
