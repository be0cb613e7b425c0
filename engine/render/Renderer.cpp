#include "engine/render/Renderer.h"

#include "engine/base/Log.h"
#include "engine/render/Gles2Renderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/QuadDrawer.h"

namespace eng {

namespace {

// The design resolution: the size a renderer made on first use takes.
constexpr int kDefaultWidth = 1136;
constexpr int kDefaultHeight = 640;

std::unique_ptr<Renderer>& Current() {
    static std::unique_ptr<Renderer> renderer;
    return renderer;
}

uint64_t gContextGeneration = 0;

}  // namespace

Renderer::~Renderer() = default;

uint64_t Renderer::getContextGeneration() {
    return gContextGeneration;
}

void Renderer::bumpContextGeneration() {
    ++gContextGeneration;
}

bool Renderer::initialize(RendererKind kind, int width, int height) {
    QuadDrawer::discard();
    Current().reset();
    if (width <= 0 || height <= 0) {
        LogError("Renderer: bad frame buffer size %d x %d", width, height);
        return false;
    }
    if (kind == RendererKind::Null) {
        Current() = std::make_unique<NullRenderer>(width, height);
        return true;
    }
    std::unique_ptr<Gles2Renderer> gles2 = Gles2Renderer::create(width, height);
    if (!gles2) return false;
    Current() = std::move(gles2);
    return true;
}

void Renderer::terminate() {
    QuadDrawer::discard();
    Current().reset();
    bumpContextGeneration();
}

Renderer* Renderer::get() {
    if (sQuadsHeld) QuadDrawer::flush();
    return current();
}

Renderer* Renderer::current() {
    if (!Current()) Current() = std::make_unique<NullRenderer>(kDefaultWidth, kDefaultHeight);
    return Current().get();
}

bool Renderer::isInitialized() {
    return Current() != nullptr;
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
