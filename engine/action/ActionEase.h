// Easing wrappers: run an interval action with its progress reshaped. EaseIn/EaseOut/EaseInOut take a
// rate (the power of the curve); the sine, exponential and back families take none.
#pragma once

#include "engine/action/Action.h"

namespace eng {

class ActionEase : public ActionInterval {
public:
    ~ActionEase() override;
    // Takes the inner action's duration and retains it.
    virtual bool initWithAction(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    // The reshaped progress.
    virtual float ease(float t) const = 0;
    ActionInterval* getInnerAction() const { return mInner; }

protected:
    ActionInterval* mInner = nullptr;
};

// Base of the eases with a rate.
class EaseRateAction : public ActionEase {
public:
    float getRate() const { return mRate; }

protected:
    float mRate = 1.0f;
};

#define ENG_DECLARE_RATE_EASE(Name)                              \
    class Name : public EaseRateAction {                         \
    public:                                                      \
        static Name* create(ActionInterval* action, float rate); \
        float ease(float t) const override;                      \
        Name* clone() const override;                            \
        ActionInterval* reverse() const override;                \
    };

#define ENG_DECLARE_EASE(Name)                       \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        float ease(float t) const override;          \
        Name* clone() const override;                \
        ActionInterval* reverse() const override;    \
    };

// t^rate.
ENG_DECLARE_RATE_EASE(EaseIn)
// t^(1/rate).
ENG_DECLARE_RATE_EASE(EaseOut)
// t^rate on the first half, mirrored on the second.
ENG_DECLARE_RATE_EASE(EaseInOut)
ENG_DECLARE_EASE(EaseSineIn)
ENG_DECLARE_EASE(EaseSineOut)
ENG_DECLARE_EASE(EaseSineInOut)
ENG_DECLARE_EASE(EaseExponentialIn)
ENG_DECLARE_EASE(EaseExponentialOut)
ENG_DECLARE_EASE(EaseExponentialInOut)
// Overshooting backwards at the start / past the end at the finish.
ENG_DECLARE_EASE(EaseBackIn)
ENG_DECLARE_EASE(EaseBackOut)
ENG_DECLARE_EASE(EaseBackInOut)

#undef ENG_DECLARE_RATE_EASE
#undef ENG_DECLARE_EASE

}  // namespace eng
