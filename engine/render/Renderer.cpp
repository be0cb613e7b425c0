#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

// The design resolution: the size a renderer made on first use takes.
constexpr int kDefaultWidth = 1136;
constexpr int kDefaultHeight = 640;

// A plain pointer, not an object with a destructor: whatever is released while the statics are being
// destroyed reads "no renderer" here, never a destroyed holder. Owned; deleted only by EndCurrent().
Renderer* gCurrent = nullptr;

uint64_t gContextGeneration = 0;

// Set once the end at exit has run: the caches may be destroyed from then on.
bool gEndedAtExit = false;

// The one shut-down order: what the caches hold goes back to the renderer that made it, then the renderer
// ends and every GL name of it is gone.
void EndCurrent() {
    if (!gCurrent) return;
    // Held quads belong to this renderer: they are dropped, not drawn into the next one.
    QuadDrawer::discard();
    if (!gEndedAtExit) {
        TextureCache::instance().stopLoader();
        SpriteFrameCache::instance().purge();
        TextureCache::instance().removeAllTextures();
        ShaderCache::instance().purge();
    }
    delete gCurrent;
    gCurrent = nullptr;
}

// Ends the renderer at process exit when nothing ended it before.
struct EndAtExit {
    ~EndAtExit() {
        Renderer::terminate();
        gEndedAtExit = true;
    }
};

// Made with the first renderer, after the caches: statics are destroyed in the reverse order of their
// making, so this end runs while the caches still stand.
void ArmEndAtExit() {
    TextureCache::instance();
    SpriteFrameCache::instance();
    ShaderCache::instance();
    GLStateCache::instance();
    QuadDrawer::discard();  // makes the held quads' store, so that it too outlives the end at exit
    static EndAtExit end;
}

void MakeCurrent(std::unique_ptr<Renderer> renderer) {
    ArmEndAtExit();
    gCurrent = renderer.release();
}

}  // namespace

Renderer::~Renderer() = default;

uint64_t Renderer::getContextGeneration() {
    return gContextGeneration;
}

void Renderer::bumpContextGeneration() {
    ++gContextGeneration;
}

bool Renderer::initialize(RendererKind kind, int width, int height) {
    if (gCurrent) terminate();
    if (width <= 0 || height <= 0) {
        LogError("Renderer: bad frame buffer size %d x %d", width, height);
        return false;
    }
    if (kind == RendererKind::Null) {
        MakeCurrent(std::make_unique<NullRenderer>(width, height));
        return true;
    }
    std::unique_ptr<Gles2Renderer> gles2 = Gles2Renderer::create(width, height);
    if (!gles2) return false;
    MakeCurrent(std::move(gles2));
    return true;
}

void Renderer::terminate() {
    EndCurrent();
    bumpContextGeneration();
}

Renderer* Renderer::get() {
    if (sQuadsHeld) QuadDrawer::flush();
    return current();
}

Renderer* Renderer::current() {
    if (!gCurrent) MakeCurrent(std::make_unique<NullRenderer>(kDefaultWidth, kDefaultHeight));
    return gCurrent;
}

bool Renderer::isInitialized() {
    return gCurrent != nullptr;
}

bool Renderer::parseKind(const std::string& text, RendererKind* kind) {
    const std::string name = text.empty() ? "null" : text;
    if (name == "null") {
        *kind = RendererKind::Null;
        return true;
    }
    if (name == "gles2") {
        *kind = RendererKind::Gles2;
        return true;
    }
    return false;
}

const char* Renderer::kindName(RendererKind kind) {
    return kind == RendererKind::Null ? "null" : "gles2";
}

}  // namespace eng
