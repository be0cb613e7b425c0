// Opening EGL and GL ES at run time: the gles2 renderer's entry points, bound from the libraries the
// build found.
#include "engine/render/GlesLibrary.h"

#include <dlfcn.h>

#include <type_traits>

#include "engine/base/Log.h"

namespace eng {
namespace {

// By their versioned names, as the build found them: the link names are in development packages only.
constexpr const char* kEglLibrary = BRIVEL_EGL_LIBRARY;
constexpr const char* kGlesLibrary = BRIVEL_GLES_LIBRARY;

}  // namespace

bool OpenGlesLibrary(const char* eglFile, const char* glesFile, GlesApi* api) {
    void* egl = dlopen(eglFile, RTLD_NOW | RTLD_LOCAL);
    void* gles = egl ? dlopen(glesFile, RTLD_NOW | RTLD_LOCAL) : nullptr;
    if (!gles) {
        LogError("Renderer: EGL and GL ES are not available: %s", dlerror());
        return false;
    }
    bool complete = true;
    auto bind = [&](void* library, auto& entry, const char* name) {
        entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(dlsym(library, name));
        complete = complete && entry != nullptr;
    };
#define BRIVEL_BIND_EGL(name) bind(egl, api->name, #name);
#define BRIVEL_BIND_GLES(name) bind(gles, api->name, #name);
    BRIVEL_EGL_ENTRIES(BRIVEL_BIND_EGL)
    BRIVEL_GLES_ENTRIES(BRIVEL_BIND_GLES)
#undef BRIVEL_BIND_EGL
#undef BRIVEL_BIND_GLES
    if (!complete) {
        LogError("Renderer: \"%s\" and \"%s\" lack entry points the renderer uses", eglFile, glesFile);
        return false;
    }
    return true;
}

const GlesApi* GlesLibrary() {
    // Mesa's driver stays loaded to the end anyway (the renderer never terminates its display).
    static GlesApi api;
    static const bool opened = OpenGlesLibrary(kEglLibrary, kGlesLibrary, &api);
    return opened ? &api : nullptr;
}

}  // namespace eng
