/*
 * Animates a node's opacity, colour or visibility from a progress value t. The fades and tints
 * record the node's value when they start, then compute each new value from that record and t, not
 * from the last value written, so uneven or repeated updates do not accumulate errors. Blink works
 * from t alone and records the visibility only to put it back in stop(). Updates without a target
 * change nothing.
 */
#include "engine/action/ActionColor.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace eng {
namespace {

constexpr int kMaxChannel = 255;

// Drops the fraction first, then limits the range: 127.9 gives 127, -3.2 gives 0 and 300 gives
// 255. Without the limit the narrowing to uint8_t would wrap 300 to 44.
uint8_t ClampChannel(float value) {
    return static_cast<uint8_t>(std::clamp(static_cast<int>(value), 0, kMaxChannel));
}

// Bytes are promoted to int, so the difference may be negative: from 200 to 100 at t = 0.25 gives
// 200 - 25 = 175. A t outside 0 to 1 is allowed; the result is still held to 0..255.
uint8_t Lerp(uint8_t from, uint8_t to, float t) {
    return ClampChannel(from + (to - from) * t);
}

}  // namespace

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    FadeTo* action = MakeAutoreleased<FadeTo>();
    action->initWithDuration(duration, opacity);
    return action;
}

bool FadeTo::initWithDuration(float duration, uint8_t opacity) {
    ActionInterval::initWithDuration(duration);
    mTo = opacity;
    return true;
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at the start rather than in create(), so a fade that follows another action begins from
    // the opacity that one left behind.
    if (target) mFrom = target->getOpacity();
}

void FadeTo::update(float t) {
    if (mTarget) mTarget->setOpacity(Lerp(mFrom, mTo, t));
}

FadeIn* FadeIn::create(float duration) {
    FadeIn* action = MakeAutoreleased<FadeIn>();
    action->initWithDuration(duration, static_cast<uint8_t>(kMaxChannel));
    return action;
}

ActionInterval* FadeIn::reverse() const {
    // Leads to opacity 0, not back to the opacity recorded in mFrom.
    return FadeOut::create(mDuration);
}

FadeOut* FadeOut::create(float duration) {
    FadeOut* action = MakeAutoreleased<FadeOut>();
    action->initWithDuration(duration, static_cast<uint8_t>(0));
    return action;
}

ActionInterval* FadeOut::reverse() const {
    return FadeIn::create(mDuration);
}

TintTo* TintTo::create(float duration, uint8_t red, uint8_t green, uint8_t blue) {
    TintTo* action = MakeAutoreleased<TintTo>();
    action->initWithDuration(duration);
    action->mTo = Color3B(red, green, blue);
    return action;
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mFrom = target->getColor();
}

void TintTo::update(float t) {
    if (!mTarget) return;
    mTarget->setColor(Color3B(Lerp(mFrom.r, mTo.r, t), Lerp(mFrom.g, mTo.g, t), Lerp(mFrom.b, mTo.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    TintBy* action = MakeAutoreleased<TintBy>();
    action->initWithDuration(duration);
    action->mDeltaR = deltaRed;
    action->mDeltaG = deltaGreen;
    action->mDeltaB = deltaBlue;
    return action;
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mFrom = target->getColor();
}

void TintBy::update(float t) {
    if (!mTarget) return;
    // The whole delta is scaled before clamping: from 200 with a delta of 100, t = 0.5 gives 250
    // and t = 1 gives 255.
    mTarget->setColor(Color3B(ClampChannel(mFrom.r + mDeltaR * t), ClampChannel(mFrom.g + mDeltaG * t),
                              ClampChannel(mFrom.b + mDeltaB * t)));
}

ActionInterval* TintBy::reverse() const {
    return create(mDuration, static_cast<int16_t>(-mDeltaR), static_cast<int16_t>(-mDeltaG),
                  static_cast<int16_t>(-mDeltaB));
}

Blink* Blink::create(float duration, unsigned blinks) {
    Blink* action = MakeAutoreleased<Blink>();
    action->initWithDuration(duration);
    action->mBlinks = blinks;
    return action;
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) mOriginalVisible = target->isVisible();
}

void Blink::stop() {
    // Done before the base stop(), so the restore does not depend on what the base does with
    // mTarget.
    if (mTarget) mTarget->setVisible(mOriginalVisible);
    ActionInterval::stop();
}

void Blink::update(float t) {
    // Zero blinks would make the division below meaningless. At t = 1 the node is left as it is,
    // and stop() sets the final visibility.
    if (!mTarget || mBlinks == 0 || t >= 1.0f) return;
    // Each blink is a hidden first half and a shown second half.
    float slice = 1.0f / static_cast<float>(mBlinks);
    float within = std::fmod(t, slice);
    // With 2 blinks the slice is 0.5: t = 0.6 lies 0.1 into its slice and hides the node, t = 0.9
    // lies 0.4 into it and shows the node.
    mTarget->setVisible(within > slice * 0.5f);
}

}  // namespace eng
