/*
 * Ties the renderer to the director's frame through one shared hook object. install() starts the
 * renderer and registers the hook; beginFrame() then binds and clears the screen and publishes its
 * render target, and endFrame() finishes the GL work. beginFrame(), endFrame() and
 * saveScreenshot() use Renderer::get() without a null check, so they need a successful install()
 * first.
 */
#include "engine/render/ScreenRenderHook.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/render/DrawPrimitives.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Director.h"

namespace eng {

ScreenRenderHook& ScreenRenderHook::instance() {
    static ScreenRenderHook hook;
    return hook;
}

bool ScreenRenderHook::install(RendererKind kind, int width, int height) {
    Director& director = Director::instance();
    const Size& frame = director.getFrameSize();
    // A frame size of at least one pixel each way overrides the arguments, with fractions cut off:
    // 1280.7 becomes 1280.
    if (frame.width >= 1.0f && frame.height >= 1.0f) {
        width = static_cast<int>(frame.width);
        height = static_cast<int>(frame.height);
    }
    if (!Renderer::initialize(kind, width, height)) return false;
    // State remembered from before need not match the renderer just started, so it is dropped
    // before anything draws.
    GLStateCache::instance().invalidate();
    director.setRenderHook(&instance());
    return true;
}

void ScreenRenderHook::uninstall() {
    Director& director = Director::instance();
    // A different hook set in the meantime is left in place. Ours is detached before the renderer
    // ends, so the director cannot call into it afterwards.
    if (director.getRenderHook() == &instance()) director.setRenderHook(nullptr);
    Renderer::terminate();
}

void ScreenRenderHook::applyScreenTarget() {
    Director& director = Director::instance();
    RenderTarget target;
    target.projection = director.getProjectionMatrix();
    const Rect& viewport = director.getViewportRect();
    Renderer* renderer = Renderer::get();
    // A viewport under one pixel in either direction counts as not set, and the target then takes
    // the renderer's full size.
    if (viewport.size.width >= 1.0f && viewport.size.height >= 1.0f) {
        target.viewportX = static_cast<int>(viewport.origin.x);
        target.viewportY = static_cast<int>(viewport.origin.y);
        target.viewportWidth = static_cast<int>(viewport.size.width);
        target.viewportHeight = static_cast<int>(viewport.size.height);
    } else {
        target.viewportWidth = renderer->getWidth();
        target.viewportHeight = renderer->getHeight();
    }
    target.scaleX = director.getScaleX();
    target.scaleY = director.getScaleY();
    target.originX = viewport.origin.x;
    target.originY = viewport.origin.y;
    RenderState::instance().setScreenTarget(target);
}

void ScreenRenderHook::beginFrame() {
    Renderer* renderer = Renderer::get();
    renderer->bindFramebuffer(0);
    applyScreenTarget();
    const RenderTarget& target = RenderState::instance().getScreenTarget();
    // The clear covers the whole frame, bars included.
    renderer->setScissorEnabled(false);
    renderer->viewport(0, 0, renderer->getWidth(), renderer->getHeight());
    QuadDrawer::clear(mClear[0], mClear[1], mClear[2], mClear[3]);
    // Back to the fitted viewport after the full-size clear; otherwise the scene would be
    // stretched across the bars.
    renderer->viewport(target.viewportX, target.viewportY, target.viewportWidth, target.viewportHeight);
}

void ScreenRenderHook::endFrame() {
    // A depth of 1 means that only the screen target is left. Any other depth is logged, and the
    // frame is still finished.
    if (RenderState::instance().getTargetDepth() != 1) {
        LogError("ScreenRenderHook: a render texture was left begun at the end of the frame");
    }
    Renderer::get()->finish();
}

void ScreenRenderHook::drawSolidRect(const Rect& rect, const Color4B& color) {
    DrawPrimitives::drawSolidRect(rect, color);
}

void ScreenRenderHook::setGLDefaults() {
    const BlendFunc alpha = BlendFunc::alphaPremultiplied();
    // The blend function goes through the state cache, so that its record and the real GL state
    // stay in step.
    GLStateCache::instance().blendFunc(alpha.src, alpha.dst);
    Renderer::get()->setScissorEnabled(false);
    applyScreenTarget();
}

void ScreenRenderHook::setClearColor(float red, float green, float blue, float alpha) {
    mClear[0] = red;
    mClear[1] = green;
    mClear[2] = blue;
    mClear[3] = alpha;
}

bool ScreenRenderHook::saveScreenshot(const std::string& path) {
    Renderer* renderer = Renderer::get();
    GLuint previous = renderer->getBoundFramebuffer();
    renderer->bindFramebuffer(0);
    std::vector<uint8_t> pixels;
    bool read = renderer->readPixels(0, 0, renderer->getWidth(), renderer->getHeight(), &pixels);
    // The earlier binding is restored before the result is checked, so a failed read does not
    // leave the screen bound in the middle of a render texture.
    renderer->bindFramebuffer(previous);
    if (!read) return false;
    // GL returns rows from the bottom up, while the picture is stored from the top down.
    Image::flipRows(&pixels, renderer->getWidth(), renderer->getHeight());
    // A screen shows the colour whatever the frame buffer's alpha: the picture is opaque.
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    Image image;
    if (!image.initWithRgba(renderer->getWidth(), renderer->getHeight(), std::move(pixels), false))
        return false;
    if (!image.saveToPng(path)) return false;
    Log("ScreenRenderHook: screenshot %s (%d x %d)", path.c_str(), renderer->getWidth(),
        renderer->getHeight());
    return true;
}

}  // namespace eng
