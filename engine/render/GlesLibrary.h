// EGL and OpenGL ES 2, opened when the first gles2 renderer starts rather than mapped at every program
// start (a run with the null renderer never needs them): the entry points the renderer uses, bound once
// from the libraries the build found.
#pragma once

#include <EGL/egl.h>
#include <GLES2/gl2.h>

// The renderer's EGL and GL entry points, each as X(name).
// clang-format off
#define BRIVEL_EGL_ENTRIES(X) \
    X(eglBindAPI) \
    X(eglChooseConfig) \
    X(eglCreateContext) \
    X(eglCreatePbufferSurface) \
    X(eglDestroyContext) \
    X(eglDestroySurface) \
    X(eglGetConfigAttrib) \
    X(eglGetDisplay) \
    X(eglGetError) \
    X(eglGetProcAddress) \
    X(eglInitialize) \
    X(eglMakeCurrent) \
    X(eglQuerySurface) \
    X(eglReleaseThread)
#define BRIVEL_GLES_ENTRIES(X) \
    X(glActiveTexture) \
    X(glAttachShader) \
    X(glBindAttribLocation) \
    X(glBindFramebuffer) \
    X(glBindTexture) \
    X(glBlendFunc) \
    X(glCheckFramebufferStatus) \
    X(glClear) \
    X(glClearColor) \
    X(glCompileShader) \
    X(glCreateProgram) \
    X(glCreateShader) \
    X(glDeleteFramebuffers) \
    X(glDeleteProgram) \
    X(glDeleteShader) \
    X(glDeleteTextures) \
    X(glDisable) \
    X(glDisableVertexAttribArray) \
    X(glDrawArrays) \
    X(glDrawElements) \
    X(glEnable) \
    X(glEnableVertexAttribArray) \
    X(glFinish) \
    X(glFramebufferTexture2D) \
    X(glGenFramebuffers) \
    X(glGenTextures) \
    X(glGetError) \
    X(glGetIntegerv) \
    X(glGetProgramInfoLog) \
    X(glGetProgramiv) \
    X(glGetShaderInfoLog) \
    X(glGetShaderiv) \
    X(glGetString) \
    X(glGetUniformLocation) \
    X(glLinkProgram) \
    X(glPixelStorei) \
    X(glReadPixels) \
    X(glScissor) \
    X(glShaderSource) \
    X(glTexImage2D) \
    X(glTexParameteri) \
    X(glTexSubImage2D) \
    X(glUniform1f) \
    X(glUniform1i) \
    X(glUniform2f) \
    X(glUniform4f) \
    X(glUniformMatrix4fv) \
    X(glUseProgram) \
    X(glVertexAttribPointer) \
    X(glViewport)
// clang-format on

namespace eng {

struct GlesApi {
#define BRIVEL_GLES_ENTRY(name) decltype(&::name) name;
    BRIVEL_EGL_ENTRIES(BRIVEL_GLES_ENTRY)
    BRIVEL_GLES_ENTRIES(BRIVEL_GLES_ENTRY)
#undef BRIVEL_GLES_ENTRY
};

// The build's EGL and GL ES libraries, opened on the first call (thread-safe); null, with the failure
// logged once, when either cannot be opened or lacks an entry point.
const GlesApi* GlesLibrary();

// Opens `eglFile` and `glesFile` (names the loader searches, or paths) and binds their entry points into
// `api`; false with a logged error when it cannot. Each call is a new attempt; libraries opened stay
// loaded (as the libcurl loader does).
bool OpenGlesLibrary(const char* eglFile, const char* glesFile, GlesApi* api);

}  // namespace eng
