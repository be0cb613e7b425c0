/*
 * Lets a node receive touches and keys while it is on stage, and adds a variant that fills its
 * area with one colour. The setters record what is wanted, while mTouchRegistered and
 * mKeypadRegistered record what the dispatchers have been told. onEnter() brings the two into line
 * and onExit() withdraws both registrations but keeps the wishes, so a layer that enters again is
 * registered again. LayerColor draws through the director's render hook.
 */
#include "engine/scene/Layer.h"

#include <vector>

#include "engine/scene/Director.h"

namespace eng {

Layer* Layer::create() {
    return CreateInitialized<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    ignoreAnchorPointForPosition(true);
    setAnchorPoint(Point(0.5f, 0.5f));
    // The window size is read once, here; nothing in this class follows a later change of it.
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer::~Layer() {
    // onExit() has normally cleared both registrations; this covers a layer destroyed without it,
    // which must not stay listed with the dispatchers.
    unregisterWithTouchDispatcher();
    if (mKeypadRegistered) KeypadDispatcher::instance().removeDelegate(this);
}

void Layer::registerWithTouchDispatcher() {
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    if (mTouchMode == TouchMode::OneByOne) {
        dispatcher.addTargetedDelegate(this, mTouchPriority, mSwallowsTouches);
    } else {
        dispatcher.addStandardDelegate(this, mTouchPriority);
    }
    mTouchRegistered = true;
}

void Layer::unregisterWithTouchDispatcher() {
    if (!mTouchRegistered) return;
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    // Removed as both kinds of delegate because setTouchMode() has already stored the new mode by
    // now, so mTouchMode cannot tell which kind was added.
    dispatcher.removeDelegate(static_cast<TargetedTouchDelegate*>(this));
    dispatcher.removeDelegate(static_cast<StandardTouchDelegate*>(this));
    mTouchRegistered = false;
}

void Layer::refreshTouchRegistration() {
    // A touch held across the change would never hear its end: a gesture would stay half done and
    // take the next finger for a second one. Its cancel comes after the change, so the handler sees the
    // layer as it now is.
    std::vector<Touch*> held;
    if (mTouchRegistered && mTouchMode == TouchMode::OneByOne)
        held = TouchDispatcher::instance().takeClaims(this);
    unregisterWithTouchDispatcher();
    // Adds the layer back with its current mode, priority and swallowing; one that is disabled or
    // off stage stays out.
    if (mTouchEnabled && isRunning()) registerWithTouchDispatcher();
    if (held.empty()) return;
    // A cancel may let go of this layer's last holder.
    retain();
    for (Touch* touch : held) {
        touchCancelled(touch);
        touch->release();
    }
    // May destroy the layer, so nothing after it may use a member.
    release();
}

void Layer::setTouchEnabled(bool enabled) {
    // An unchanged value must stop here, since a refresh would cancel touches in progress.
    if (mTouchEnabled == enabled) return;
    mTouchEnabled = enabled;
    refreshTouchRegistration();
}

void Layer::setTouchMode(TouchMode mode) {
    if (mTouchMode == mode) return;
    mTouchMode = mode;
    // A layer not yet registered needs nothing more: registration reads the mode when it happens.
    if (mTouchRegistered) refreshTouchRegistration();
}

void Layer::setTouchPriority(int priority) {
    if (mTouchPriority == priority) return;
    mTouchPriority = priority;
    if (!mTouchRegistered) return;
    TouchDispatcher& dispatcher = TouchDispatcher::instance();
    if (mTouchMode == TouchMode::OneByOne) {
        // The priority is changed in place, without registering again, so held touches are not
        // cancelled as they are by a refresh.
        dispatcher.setPriority(static_cast<TargetedTouchDelegate*>(this), priority);
    } else {
        dispatcher.setPriority(static_cast<StandardTouchDelegate*>(this), priority);
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    if (mSwallowsTouches == swallows) return;
    mSwallowsTouches = swallows;
    // Swallowing is passed on only at registration, so a change means registering again.
    if (mTouchRegistered) refreshTouchRegistration();
}

void Layer::setKeypadEnabled(bool enabled) {
    mKeypadEnabled = enabled;
    // Enabled off stage, the layer wants no registration yet: the wish is kept in mKeypadEnabled
    // and onEnter() acts on it.
    bool want = enabled && isRunning();
    if (want == mKeypadRegistered) return;
    if (want) {
        KeypadDispatcher::instance().addDelegate(this);
    } else {
        KeypadDispatcher::instance().removeDelegate(this);
    }
    mKeypadRegistered = want;
}

void Layer::onEnter() {
    // Registered before the children enter, as a parent's handlers come first among equals.
    if (mTouchEnabled && !mTouchRegistered) registerWithTouchDispatcher();
    if (mKeypadEnabled && !mKeypadRegistered) {
        KeypadDispatcher::instance().addDelegate(this);
        mKeypadRegistered = true;
    }
    Node::onEnter();
}

void Layer::onExit() {
    // Input is withdrawn before Node::onExit() runs, the reverse of the order in onEnter().
    unregisterWithTouchDispatcher();
    if (mKeypadRegistered) {
        KeypadDispatcher::instance().removeDelegate(this);
        mKeypadRegistered = false;
    }
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size& win = Director::instance().getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return MakeInitialized<LayerColor>(
        [&](LayerColor* layer) { return layer->initWithColor(color, width, height); });
}

bool LayerColor::init() {
    const Size& win = Director::instance().getWinSize();
    // Plain init() gives a fully transparent layer the size of the window.
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    // The colour is split, with alpha stored as the node's opacity; draw() joins the displayed
    // values of both again.
    setColor(color.rgb());
    setOpacity(color.a);
    // Has to follow Layer::init(), which sets the window size.
    setContentSize(Size(width, height));
    return true;
}

void LayerColor::draw() {
    RenderHook* hook = Director::instance().getRenderHook();
    // Without a renderer the layer is still visited but has nothing to draw with.
    if (!hook) return;
    const Size& size = getContentSize();
    // The rectangle starts at (0, 0) because it is given in the layer's own space.
    hook->drawSolidRect(Rect(0, 0, size.width, size.height),
                        Color4B(getDisplayedColor(), getDisplayedOpacity()));
}

}  // namespace eng
