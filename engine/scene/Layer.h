// Layers: a plain full-window layer (the base of screens and touch layers) and a colour layer that
// fills its content with a colour at an opacity. A layer takes touches and keys once switched on: while
// it is running it is registered with the touch dispatcher (one-by-one by default: targeted, swallowing,
// at its touch priority) and, for keys, with the keypad dispatcher.
#pragma once

#include "engine/base/Color.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/scene/Node.h"

namespace eng {

class Layer : public Node, public TargetedTouchDelegate, public StandardTouchDelegate, public KeypadDelegate {
public:
    enum class TouchMode { AllAtOnce, OneByOne };

    Layer() = default;
    ~Layer() override;
    static Layer* create();
    // Content size = window size, anchor the centre, ignored for positioning (like a scene).
    bool init() override;

    // Touch switch (off by default); takes effect at once while running. Switched off (or re-registered
    // in another mode) mid-touch, the layer hears the touches it held cancelled, after the change.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return mTouchEnabled; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return mTouchMode; }
    // Lower numbers receive touches first; changing it while registered re-sorts the layer.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return mTouchPriority; }
    // One-by-one mode: a claimed touch is hidden from later handlers (on by default).
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return mSwallowsTouches; }
    // Registers with the dispatcher in the current mode; called while running and touch-enabled.
    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    // Keys (back, menu) while running; off by default.
    virtual void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return mKeypadEnabled; }

    void onEnter() override;
    void onExit() override;

private:
    void refreshTouchRegistration();

    bool mTouchEnabled = false;
    TouchMode mTouchMode = TouchMode::OneByOne;
    int mTouchPriority = 0;
    bool mSwallowsTouches = true;
    bool mKeypadEnabled = false;
    bool mTouchRegistered = false;
    bool mKeypadRegistered = false;
};

class LayerColor : public Layer {
public:
    // A window-sized layer of `color` (its alpha is the layer's opacity).
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    // Fills the content rectangle through the renderer hook with the displayed colour and opacity.
    void draw() override;
};

}  // namespace eng
