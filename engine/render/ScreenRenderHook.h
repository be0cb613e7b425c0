// The renderer's entry into the director's frame: at the start of the drawing part it makes the screen
// the render target (viewport and design-unit mapping from the director's fit, its projection) and clears
// it; at the end it finishes the GL work; colour layers fill through it. install() picks the back-end at
// start-up and hooks it into the director. Main thread only.
#pragma once

#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/RenderHook.h"

namespace eng {

class ScreenRenderHook : public RenderHook {
public:
    static ScreenRenderHook& instance();

    // Starts `kind` with a frame buffer of the director's frame size (width x height when it has none
    // yet) and hooks the renderer into the director's frame. False when the back-end cannot start.
    static bool install(RendererKind kind, int width, int height);
    // Unhooks and ends the renderer (Renderer::terminate: the caches are emptied first).
    static void uninstall();

    void beginFrame() override;
    void endFrame() override;
    void drawSolidRect(const Rect& rect, const Color4B& color) override;
    // Premultiplied alpha blending on, scissor off, the screen target of the director's fit.
    void setGLDefaults() override;

    // The colour the screen is cleared to at the start of each frame (0..1 channels).
    void setClearColor(float red, float green, float blue, float alpha);

    // The default frame buffer as an opaque PNG file (what the last frame showed). False when it cannot
    // be read (the null renderer) or written.
    bool saveScreenshot(const std::string& path);

    // Makes the screen target from the director's viewport, scale and projection (beginFrame does this).
    void applyScreenTarget();

private:
    ScreenRenderHook() = default;

    float mClear[4] = {0.0f, 0.0f, 0.0f, 1.0f};
};

}  // namespace eng
