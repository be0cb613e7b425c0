// The start-up benchmark's anchor: a program that does nothing but is linked to the same libraries as
// brivel-host, so that starting it costs what the loader and the libraries' own start-up cost. With
// --gles2 it also does what the host's gles2 renderer does first: opens EGL and GL ES at run time, as
// the host does, and makes a surfaceless display, a GL ES 2 context and a 1136 x 640 pbuffer, current.
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstring>

namespace {

constexpr EGLint kWidth = 1136;
constexpr EGLint kHeight = 640;

// Looks the symbol up with dlsym and casts it unchecked, so Fn must match the function's real
// signature. A missing name gives null, which the caller has to test before calling.
template <class Fn>
Fn Find(void* library, const char* name) {
    return reinterpret_cast<Fn>(dlsym(library, name));
}

// Returns the process exit status: 0 once the context has been current and is torn down again, 1
// at the first step that fails. The early returns release nothing; the process ends right after
// them.
int MakeContext() {
    void* egl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    // The GL ES library is opened for the cost of loading it: its handle is only tested, and no
    // symbol is looked up in it. RTLD_NOW resolves the undefined symbols here rather than at first
    // call.
    if (!egl || !dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL)) return 1;
    auto eglGetProcAddress = Find<PFNEGLGETPROCADDRESSPROC>(egl, "eglGetProcAddress");
    auto eglGetDisplay = Find<PFNEGLGETDISPLAYPROC>(egl, "eglGetDisplay");
    auto eglInitialize = Find<PFNEGLINITIALIZEPROC>(egl, "eglInitialize");
    auto eglChooseConfig = Find<PFNEGLCHOOSECONFIGPROC>(egl, "eglChooseConfig");
    auto eglBindAPI = Find<PFNEGLBINDAPIPROC>(egl, "eglBindAPI");
    auto eglCreateContext = Find<PFNEGLCREATECONTEXTPROC>(egl, "eglCreateContext");
    auto eglCreatePbufferSurface = Find<PFNEGLCREATEPBUFFERSURFACEPROC>(egl, "eglCreatePbufferSurface");
    auto eglMakeCurrent = Find<PFNEGLMAKECURRENTPROC>(egl, "eglMakeCurrent");
    auto eglDestroySurface = Find<PFNEGLDESTROYSURFACEPROC>(egl, "eglDestroySurface");
    auto eglDestroyContext = Find<PFNEGLDESTROYCONTEXTPROC>(egl, "eglDestroyContext");
    auto eglReleaseThread = Find<PFNEGLRELEASETHREADPROC>(egl, "eglReleaseThread");
    if (!eglGetProcAddress || !eglGetDisplay || !eglInitialize || !eglChooseConfig || !eglBindAPI ||
        !eglCreateContext || !eglCreatePbufferSurface || !eglMakeCurrent || !eglDestroySurface ||
        !eglDestroyContext || !eglReleaseThread) {
        return 1;
    }
    // An extension function, so it is asked for through eglGetProcAddress instead of dlsym. If
    // that gives null, the default display is used.
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    EGLDisplay display = getPlatformDisplay
                             ? getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                             : eglGetDisplay(EGL_DEFAULT_DISPLAY);
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, nullptr, nullptr)) return 1;
    // Name and value pairs ended by EGL_NONE. The colour sizes are minimums, so a config with more
    // than 8 bits a channel can match too.
    const EGLint attributes[] = {EGL_SURFACE_TYPE,
                                 EGL_PBUFFER_BIT,
                                 EGL_RENDERABLE_TYPE,
                                 EGL_OPENGL_ES2_BIT,
                                 EGL_RED_SIZE,
                                 8,
                                 EGL_GREEN_SIZE,
                                 8,
                                 EGL_BLUE_SIZE,
                                 8,
                                 EGL_ALPHA_SIZE,
                                 8,
                                 EGL_NONE};
    EGLConfig config = nullptr;
    EGLint count = 0;
    // eglChooseConfig also succeeds when nothing matches, leaving count at 0 and config null,
    // hence the second test.
    if (!eglChooseConfig(display, attributes, &config, 1, &count) || count < 1) return 1;
    // Comes before eglCreateContext, which makes a context for the API bound at that moment.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) return 1;
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttributes);
    const EGLint surfaceAttributes[] = {EGL_WIDTH, kWidth, EGL_HEIGHT, kHeight, EGL_NONE};
    EGLSurface surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (context == EGL_NO_CONTEXT || surface == EGL_NO_SURFACE) return 1;
    if (!eglMakeCurrent(display, surface, surface, context)) return 1;
    // Unbinds first, because EGL puts off destroying a surface or context while it is current.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroySurface(display, surface);
    eglDestroyContext(display, context);
    eglReleaseThread();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument is looked at.
    if (argc > 1 && std::strcmp(argv[1], "--gles2") == 0) return MakeContext();
    return 0;
}
