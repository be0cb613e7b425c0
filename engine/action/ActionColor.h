// Interval actions on opacity, colour and visibility: FadeTo/FadeIn/FadeOut (from the target's opacity
// at start), TintTo/TintBy, and Blink (n blinks over the duration; the visibility of the start is put
// back when it stops).
#pragma once

#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Color.h"

namespace eng {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    // Declaring this overload hides the base's one-argument form. The using-declaration below
    // brings that form back as protected, so code holding a FadeTo has to give an opacity too.
    virtual bool initWithDuration(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    // Carries over the settings but not mFrom, which the copy reads from its own target when it
    // starts.
    FadeTo* clone() const override { return create(mDuration, mTo); }

protected:
    using ActionInterval::initWithDuration;
    uint8_t mTo = 255;
    uint8_t mFrom = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Overridden so that the copy stays a FadeIn and keeps its reverse(); the inherited clone()
    // would return a plain FadeTo.
    FadeIn* clone() const override { return create(mDuration); }
    ActionInterval* reverse() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override { return create(mDuration); }
    ActionInterval* reverse() const override;
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintTo* clone() const override { return create(mDuration, mTo.r, mTo.g, mTo.b); }

private:
    Color3B mTo;
    // Set in startWithTarget() and left alone when the target is null.
    Color3B mFrom;
};

// Unlike TintTo, the end colour depends on the colour found at the start, so one action can give
// different results on different nodes.
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    TintBy* clone() const override { return create(mDuration, mDeltaR, mDeltaG, mDeltaB); }
    ActionInterval* reverse() const override;

private:
    // Signed and wider than a channel, because a change can run from -255 to 255.
    int16_t mDeltaR = 0, mDeltaG = 0, mDeltaB = 0;
    Color3B mFrom;
};

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Blink* clone() const override { return create(mDuration, mBlinks); }
    // The reverse is a plain copy: it has the same number of blinks and also hides the node first
    // in each slice.
    ActionInterval* reverse() const override { return create(mDuration, mBlinks); }

private:
    unsigned mBlinks = 1;
    // Written at the start and read in stop().
    bool mOriginalVisible = true;
};

}  // namespace eng
