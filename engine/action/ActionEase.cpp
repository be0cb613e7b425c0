/*
 * Wraps an interval action and bends its progress: update() passes t through the virtual ease()
 * and hands the result to the child, which otherwise runs as usual. Each ease has the child's
 * duration and retains the child. Two macros generate create(), clone() and reverse() for the
 * concrete eases, and the curves follow as ease() overrides. The child has to be set before start,
 * stop or update, and the generated create() methods see to that by refusing null.
 */
#include "engine/action/ActionEase.h"

#include <cmath>

#include "engine/base/Log.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the back eases (about 10 %), and its stretch for the in-out form.
constexpr float kBackOvershoot = 1.70158f;
constexpr float kBackInOutStretch = 1.525f;
// Exponential eases: 2^(10 (t - 1)), offset so that 0 maps to 0.
constexpr float kExponent = 10.0f;
constexpr float kExponentialOffset = 0.001f;
// Whole-number rates up to this one are raised by multiplying, which is what powf gives for them
// (to its last bit for a square) at a fraction of its cost.
constexpr float kLargestMultipliedRate = 16.0f;

// Computes t to the power of rate, by multiplication for whole rates from 1 to 16 and by std::pow
// for the rest, such as 2.5 or 0.5.
float RatePower(float t, float rate) {
    // The usual rates, multiplied as the loop below does.
    if (rate == 2.0f) return t * t;
    // Grouped as the loop would do it, t times the square, so that rounding is the same on both
    // paths.
    if (rate == 3.0f) return t * (t * t);
    // The range is tested before the cast, so the conversion to int cannot overflow.
    if (rate < 1.0f || rate > kLargestMultipliedRate || rate != static_cast<float>(static_cast<int>(rate)))
        return std::pow(t, rate);
    float result = 1.0f;
    float square = t;
    // Goes through the bits of the rate while squaring t. For 5, binary 101, the result takes t,
    // skips t^2 and takes t^4, giving t^5. It returns as soon as no bits are left.
    for (int n = static_cast<int>(rate);; square *= square) {
        if (n & 1) result *= square;
        n >>= 1;
        if (n == 0) return result;
    }
}

}  // namespace

ActionEase::~ActionEase() {
    if (mInner) mInner->release();
}

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    initWithDuration(action->getDuration());
    // Retained before the old child is released, so passing the child already held does not
    // destroy it.
    action->retain();
    if (mInner) mInner->release();
    mInner = action;
    return true;
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mInner->startWithTarget(target);
}

void ActionEase::stop() {
    mInner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The eased value may leave the range 0 to 1, as the back eases do, so a child must cope with
    // progress slightly below 0 or above 1.
    mInner->update(ease(t));
}

// The null test comes first because the result of initWithAction() is not checked. reverseRate is
// pasted into reverse() as an expression, which is why the uses below can refer to mRate.
#define ENG_DEFINE_RATE_EASE(Name, ReverseName, reverseRate)              \
    Name* Name::create(ActionInterval* action, float rate) {              \
        if (!action) {                                                    \
            LogError(#Name ": null action");                              \
            return nullptr;                                               \
        }                                                                 \
        Name* ease = MakeAutoreleased<Name>();                            \
        ease->initWithAction(action);                                     \
        ease->mRate = rate;                                               \
        return ease;                                                      \
    }                                                                     \
    Name* Name::clone() const {                                           \
        ActionInterval* inner = mInner->clone();                          \
        return inner ? create(inner, mRate) : nullptr;                    \
    }                                                                     \
    ActionInterval* Name::reverse() const {                               \
        ActionInterval* inner = mInner->reverse();                        \
        return inner ? ReverseName::create(inner, reverseRate) : nullptr; \
    }

// The same three methods for eases without a rate.
#define ENG_DEFINE_EASE(Name, ReverseName)                   \
    Name* Name::create(ActionInterval* action) {             \
        if (!action) {                                       \
            LogError(#Name ": null action");                 \
            return nullptr;                                  \
        }                                                    \
        Name* ease = MakeAutoreleased<Name>();               \
        ease->initWithAction(action);                        \
        return ease;                                         \
    }                                                        \
    Name* Name::clone() const {                              \
        ActionInterval* inner = mInner->clone();             \
        return inner ? create(inner) : nullptr;              \
    }                                                        \
    ActionInterval* Name::reverse() const {                  \
        ActionInterval* inner = mInner->reverse();           \
        return inner ? ReverseName::create(inner) : nullptr; \
    }

// The second name is the ease put around the reversed child. An In curve pairs with its Out curve
// and the symmetric InOut forms with themselves, while EaseIn and EaseOut keep their type and
// invert the rate, 2 becoming 0.5.
ENG_DEFINE_RATE_EASE(EaseIn, EaseIn, 1.0f / mRate)
ENG_DEFINE_RATE_EASE(EaseOut, EaseOut, 1.0f / mRate)
ENG_DEFINE_RATE_EASE(EaseInOut, EaseInOut, mRate)
ENG_DEFINE_EASE(EaseSineIn, EaseSineOut)
ENG_DEFINE_EASE(EaseSineOut, EaseSineIn)
ENG_DEFINE_EASE(EaseSineInOut, EaseSineInOut)
ENG_DEFINE_EASE(EaseExponentialIn, EaseExponentialOut)
ENG_DEFINE_EASE(EaseExponentialOut, EaseExponentialIn)
ENG_DEFINE_EASE(EaseExponentialInOut, EaseExponentialInOut)
ENG_DEFINE_EASE(EaseBackIn, EaseBackOut)
ENG_DEFINE_EASE(EaseBackOut, EaseBackIn)
ENG_DEFINE_EASE(EaseBackInOut, EaseBackInOut)

#undef ENG_DEFINE_RATE_EASE
#undef ENG_DEFINE_EASE

float EaseIn::ease(float t) const {
    return RatePower(t, mRate);
}

float EaseOut::ease(float t) const {
    // The inverse of EaseIn's curve: with rate 2, t = 0.25 gives 0.5.
    return std::pow(t, 1.0f / mRate);
}

// Two half-size curves, the second mirrored so that they meet at 0.5. With rate 2, t = 0.25 gives
// 0.125 and t = 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * RatePower(t, mRate);
    return 1.0f - 0.5f * RatePower(2.0f - t, mRate);
}

float EaseSineIn::ease(float t) const {
    return 1.0f - std::cos(t * kPi * 0.5f);
}

float EaseSineOut::ease(float t) const {
    return std::sin(t * kPi * 0.5f);
}

float EaseSineInOut::ease(float t) const {
    return -0.5f * (std::cos(kPi * t) - 1.0f);
}

float EaseExponentialIn::ease(float t) const {
    // The formula alone would give about -0.00002 at t = 0, so the start is set to exactly 0.
    return t <= 0.0f ? 0.0f : std::pow(2.0f, kExponent * (t - 1.0f)) - kExponentialOffset;
}

float EaseExponentialOut::ease(float t) const {
    // Without the special case the end would be 1 - 2^-10, about 0.999, and the child would stop
    // just short of its goal.
    return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -kExponent * t);
}

float EaseExponentialInOut::ease(float t) const {
    // Both ends are returned exactly because the halves below only come close to 0 and 1.
    if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * std::pow(2.0f, kExponent * (t - 1.0f));
    return 0.5f * (2.0f - std::pow(2.0f, -kExponent * (t - 1.0f)));
}

float EaseBackIn::ease(float t) const {
    // Negative for small t, which makes the child pull back first: t = 0.5 gives about -0.088.
    return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
}

float EaseBackOut::ease(float t) const {
    // Shifts t to -1..0 to mirror EaseBackIn, so the curve passes its goal and returns: t = 0.5
    // gives about 1.088.
    t -= 1.0f;
    return t * t * ((kBackOvershoot + 1.0f) * t + kBackOvershoot) + 1.0f;
}

float EaseBackInOut::ease(float t) const {
    // About 2.595. Each half is scaled by 0.5, so the larger value keeps the swing visible: t =
    // 0.25 gives about -0.1 and t = 0.75 about 1.1.
    const float s = kBackOvershoot * kBackInOutStretch;
    t *= 2.0f;
    if (t < 1.0f) return 0.5f * (t * t * ((s + 1.0f) * t - s));
    t -= 2.0f;
    return 0.5f * (t * t * ((s + 1.0f) * t + s) + 2.0f);
}

}  // namespace eng
