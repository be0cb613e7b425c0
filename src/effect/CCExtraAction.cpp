/*
 * Supplies actions that move on when a child reports that it is done instead of dividing a
 * duration among children, plus shakes, stretches, jumps, fades and waits. Lists of actions are
 * folded from the left into nested pairs, so the sequence and the spawn each handle just two
 * children. A sequence starts its second child only after the first has finished, while a spawn
 * starts both at once. The node effects write position, scale or opacity directly, and those that
 * move the node work from the position it had when they started. The last functions assemble
 * looping motions from the engine's own timed actions.
 */
#include "effect/CCExtraAction.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Array.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

// The game's own value of pi in its effect formulas.
constexpr float kPi = 3.1415927f;
// The pauses of the ship's rocking, as a share of one move.
constexpr float kShipShakeWaitShare = 0.3f;
// One round is a turn to the first angle, a pause and a turn to the second.
constexpr int kShipRollRounds = 3;

// The arguments must end with a null action pointer, as nothing else stops the loop. Starting and
// ending `args` is the caller's part.
std::vector<eng::FiniteTimeAction*> CollectList(eng::FiniteTimeAction* first, va_list args) {
    std::vector<eng::FiniteTimeAction*> actions;
    for (eng::FiniteTimeAction* action = first; action; action = va_arg(args, eng::FiniteTimeAction*)) {
        actions.push_back(action);
    }
    return actions;
}

// One wrong element, a null one included, empties the whole result. FoldLeft then returns null, so
// the caller gets no action instead of a shortened one. A null array gives an empty list as well.
std::vector<eng::FiniteTimeAction*> CollectArray(const eng::Array* array) {
    std::vector<eng::FiniteTimeAction*> actions;
    if (!array) return actions;
    for (eng::Ref* object : *array) {
        auto* action = dynamic_cast<eng::FiniteTimeAction*>(object);
        if (!action) {
            eng::LogError("extra action list: an element is not a finite-time action");
            return {};
        }
        actions.push_back(action);
    }
    return actions;
}

// create(a) = two(a, filler); create(a, b, c) = two(two(a, b), c).
template <class T>
T* FoldLeft(const std::vector<eng::FiniteTimeAction*>& actions) {
    if (actions.empty() || !actions[0]) return nullptr;
    if (actions.size() == 1) return T::createWithTwoActions(actions[0], ExtraAction0::create());
    T* folded = T::createWithTwoActions(actions[0], actions[1]);
    // Four actions a, b, c, d become two(two(two(a, b), c), d). The loop stops as soon as a pair
    // cannot be made, and null is returned.
    for (size_t i = 2; folded && i < actions.size(); ++i)
        folded = T::createWithTwoActions(folded, actions[i]);
    return folded;
}

// Null stays null, so an empty side of a pair can be copied. The cast relies on clone() returning
// an action of type T.
template <class T>
T* Copied(const T* action) {
    return action ? static_cast<T*>(action->clone()) : nullptr;
}

// Passes null through as Copied does, and relies on reverse() returning a T.
template <class T>
T* Reversed(const T* action) {
    return action ? static_cast<T*>(action->reverse()) : nullptr;
}

}  // namespace

ExtraAction0* ExtraAction0::create() {
    return eng::MakeAutoreleased<ExtraAction0>();
}

// The list ends at the first null, as in the variable-argument form: {a, null, b} keeps only a,
// and a list that starts with null gives null.
CCSequenceEx* CCSequenceEx::create(const std::vector<eng::FiniteTimeAction*>& actions) {
    std::vector<eng::FiniteTimeAction*> upToNull;
    for (eng::FiniteTimeAction* action : actions) {
        if (!action) break;
        upToNull.push_back(action);
    }
    return FoldLeft<CCSequenceEx>(upToNull);
}

// A null, empty or wrongly filled array yields null.
CCSequenceEx* CCSequenceEx::create(const eng::Array* actions) {
    return FoldLeft<CCSequenceEx>(CollectArray(actions));
}

CCSequenceEx* CCSequenceEx::createWithVariableList(eng::FiniteTimeAction* first, va_list args) {
    if (!first) return nullptr;
    return FoldLeft<CCSequenceEx>(CollectList(first, args));
}

// Autorelease is reached only on success, so the failing path has to drop the reference from `new`
// itself.
CCSequenceEx* CCSequenceEx::createWithTwoActions(eng::FiniteTimeAction* first,
                                                 eng::FiniteTimeAction* second) {
    auto* action = new CCSequenceEx;
    if (!action->initWithTwoActions(first, second)) {
        action->release();
        return nullptr;
    }
    action->autorelease();
    return action;
}

void CCSequenceEx::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // Marks that no child has been started. The first update starts one, so the children are left
    // alone here.
    mCurrentIndex = -1;
}

// Both children receive `t` unscaled, and only isDone() decides when to move on. A child is
// checked before it is stepped, so each handover uses up one update. With two children that are
// done after one step: the first update starts and steps a, the second starts b, the third steps b
// and the fourth finishes the sequence.
void CCSequenceEx::update(float t) {
    if (mFinished) return;
    if (mCurrentIndex < 0) {
        mActions[0]->startWithTarget(mTarget);
        mCurrentIndex = 0;
    }
    if (mActions[mCurrentIndex]->isDone()) {
        ++mCurrentIndex;
        if (mCurrentIndex == 1) {
            // Started only now, so the second child sees the node as the first one left it.
            mActions[1]->startWithTarget(mTarget);
        } else {
            mFinished = true;
            // Brings the index back from 2 to the last valid child.
            mCurrentIndex = 1;
        }
        return;
    }
    mActions[mCurrentIndex]->update(t);
}

CCSequenceEx* CCSequenceEx::clone() const {
    return createWithTwoActions(Copied(mActions[0]), Copied(mActions[1]));
}

// The order is swapped as well as each child reversed, so the last movement is undone first.
CCSequenceEx* CCSequenceEx::reverse() const {
    return createWithTwoActions(Reversed(mActions[1]), Reversed(mActions[0]));
}

// Cut at the first null in the same way as the sequence's list.
CCSpawnEx* CCSpawnEx::create(const std::vector<eng::FiniteTimeAction*>& actions) {
    std::vector<eng::FiniteTimeAction*> upToNull;
    for (eng::FiniteTimeAction* action : actions) {
        if (!action) break;
        upToNull.push_back(action);
    }
    return FoldLeft<CCSpawnEx>(upToNull);
}

CCSpawnEx* CCSpawnEx::create(const eng::Array* actions) {
    return FoldLeft<CCSpawnEx>(CollectArray(actions));
}

CCSpawnEx* CCSpawnEx::createWithVariableList(eng::FiniteTimeAction* first, va_list args) {
    if (!first) return nullptr;
    return FoldLeft<CCSpawnEx>(CollectList(first, args));
}

// Either child may be null, and the spawn is still made.
CCSpawnEx* CCSpawnEx::createWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    CCSpawnEx* action = eng::MakeAutoreleased<CCSpawnEx>();
    action->initWithTwoActions(first, second);
    return action;
}

CCSpawnEx::~CCSpawnEx() {
    if (mFirst) mFirst->release();
    if (mSecond) mSecond->release();
}

// May be called again on a live spawn: the old children are let go and the new ones held. The
// duration is not touched here.
bool CCSpawnEx::initWithTwoActions(eng::FiniteTimeAction* first, eng::FiniteTimeAction* second) {
    // Retain before releasing: the new child may be the one held already.
    if (first) first->retain();
    if (second) second->retain();
    if (mFirst) mFirst->release();
    if (mSecond) mSecond->release();
    mFirst = first;
    mSecond = second;
    return true;
}

// A missing child counts as done, so a spawn without children is done at once.
bool CCSpawnEx::isDone() const {
    if (mFirst && !mFirst->isDone()) return false;
    return mSecond ? mSecond->isDone() : true;
}

// Both children start in the same call, before either has been stepped.
void CCSpawnEx::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    if (mFirst) mFirst->startWithTarget(target);
    if (mSecond) mSecond->startWithTarget(target);
}

void CCSpawnEx::stop() {
    if (mFirst) mFirst->stop();
    if (mSecond) mSecond->stop();
    eng::Action::stop();
}

// A child that is done goes on being stepped while the other still runs, so children have to
// tolerate updates after their end.
void CCSpawnEx::update(float t) {
    if (mFirst) mFirst->update(t);
    if (mSecond) mSecond->update(t);
}

CCSpawnEx* CCSpawnEx::clone() const {
    CCSpawnEx* copy = createWithTwoActions(Copied(mFirst), Copied(mSecond));
    // initWithTwoActions sets no duration, so it is carried over separately.
    copy->setDuration(mDuration);
    return copy;
}

CCSpawnEx* CCSpawnEx::reverse() const {
    return createWithTwoActions(Reversed(mFirst), Reversed(mSecond));
}

CCShakeTo* CCShakeTo::create(float duration, const eng::Point& amplitude) {
    CCShakeTo* action = eng::MakeAutoreleased<CCShakeTo>();
    action->initWithDuration(duration, amplitude);
    return action;
}

bool CCShakeTo::initWithDuration(float duration, const eng::Point& amplitude) {
    eng::ActionInterval::initWithDuration(duration);
    mAmplitude = amplitude;
    // The first swing goes along the amplitude, the second against it.
    mSign = true;
    return true;
}

void CCShakeTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    // The swings are offsets from this point and not from the current position, so they do not add
    // up to a drift.
    mHome = target ? target->getPosition() : eng::Point();
}

// Swings to alternating sides with a reach that shrinks as `t` grows. With home (100, 50) and
// amplitude (10, 0), t = 0.2 gives (108, 50) and the next call at t = 0.4 gives (94, 50); t = 1
// puts the node back home. Returns false if nothing was moved, in which case the side is not
// switched either.
bool CCShakeTo::Swing(float t) {
    if (!mTarget || CAppSpeed::IsSpeedZero()) return false;
    const bool positive = mSign;
    mSign = !mSign;
    float k = std::max(0.0f, 1.0f - t);
    if (!positive) k = -k;
    mTarget->setPosition(mHome + mAmplitude * k);
    return true;
}

void CCShakeTo::update(float t) {
    Swing(t);
}

CCShakeRandTo* CCShakeRandTo::create(float duration, const eng::Point& amplitude) {
    CCShakeRandTo* action = eng::MakeAutoreleased<CCShakeRandTo>();
    action->initWithDuration(duration, amplitude);
    return action;
}

void CCShakeRandTo::update(float t) {
    // Swing has already flipped the sign, so false here means that the positive half has just run
    // and its opposite still needs the same amplitude.
    if (!Swing(t) || !mSign) return;
    // The negative swing is over: the next pair swings in a new direction of the same length.
    const float length = std::sqrt(mAmplitude.x * mAmplitude.x + mAmplitude.y * mAmplitude.y);
    // Replaces the direction but keeps the length: an amplitude of (3, 4) has length 5, and an
    // angle of a quarter turn makes it about (0, 5).
    const float theta = CAppTool::Rand() * 2.0f * kPi;
    mAmplitude = eng::Point(std::cos(theta), std::sin(theta)) * length;
}

CCBoundTo* CCBoundTo::create(float duration, float count, float amplitude) {
    CCBoundTo* action = eng::MakeAutoreleased<CCBoundTo>();
    action->initWithDuration(duration, count, amplitude);
    return action;
}

bool CCBoundTo::initWithDuration(float duration, float count, float amplitude) {
    eng::ActionInterval::initWithDuration(duration);
    mCount = count;
    mAmplitude = amplitude;
    return true;
}

void CCBoundTo::update(float t) {
    if (!mTarget) return;
    // The count is in half waves, so 4 gives two full swings between wide and tall.
    const double wave = std::sin(static_cast<double>(mCount * kPi * t));
    // With count 1, amplitude 0.2 and t = 0.5 the wave is 1 and the factor 1.1, so the node is 1.1
    // wide and about 0.909 high, its area unchanged. The factor is a divisor below; an amplitude
    // between -1 and 1 keeps it above zero. These are absolute scales that replace the node's own,
    // and they end at 1.
    const float a = static_cast<float>(1.0 + mAmplitude * std::max(0.0f, 1.0f - t) * wave);
    mTarget->setScaleX(a);
    mTarget->setScaleY(1.0f / a);
}

CCSlipTo* CCSlipTo::create(float duration, const eng::Point& offset) {
    CCSlipTo* action = eng::MakeAutoreleased<CCSlipTo>();
    action->initWithDuration(duration, offset);
    return action;
}

bool CCSlipTo::initWithDuration(float duration, const eng::Point& offset) {
    eng::ActionInterval::initWithDuration(duration);
    mOffset = offset;
    mPending = true;
    return true;
}

void CCSlipTo::startWithTarget(eng::Node* target) {
    eng::ActionInterval::startWithTarget(target);
    mHome = target ? target->getPosition() : eng::Point();
}

// A single jump on the first update, whatever `t` is. Later updates leave the position alone, so
// other code can move the node meanwhile.
void CCSlipTo::update(float t) {
    if (!mTarget || !mPending) return;
    mPending = false;
    mTarget->setPosition(mHome + mOffset);
}

CCFadeLoopTo* CCFadeLoopTo::create(float duration, uint8_t fromOpacity, uint8_t toOpacity) {
    CCFadeLoopTo* action = eng::MakeAutoreleased<CCFadeLoopTo>();
    action->initWithDuration(duration, fromOpacity, toOpacity);
    return action;
}

bool CCFadeLoopTo::initWithDuration(float duration, uint8_t fromOpacity, uint8_t toOpacity) {
    eng::ActionInterval::initWithDuration(duration);
    mFrom = fromOpacity;
    mTo = toOpacity;
    return true;
}

void CCFadeLoopTo::update(float t) {
    if (!mTarget) return;
    // Computed in floats because the difference is negative when fading out: from 255 to 55 at t =
    // 0.5 gives 155.
    const float value = static_cast<float>(mFrom) + (static_cast<float>(mTo) - static_cast<float>(mFrom)) * t;
    // Held at zero first, since a negative float has no defined conversion to an unsigned type.
    mTarget->setOpacity(static_cast<uint8_t>(static_cast<unsigned>(std::max(value, 0.0f))));
}

CBCWait* CBCWait::create(float seconds) {
    auto* wait = new CBCWait;
    wait->Initialize(seconds);
    return wait;
}

// Hands the object to the autorelease pool, so it must run exactly once for each `new`.
void CBCWait::Initialize(float seconds) {
    mWaitTime = seconds;
    mElapsed = 0.0f;
    autorelease();
}

void CBCWait::update(float t) {
    // Keeps its own time from the game's frame step and ignores `t`. The step is added before the
    // check, so the end is noticed in the same update.
    mElapsed += CAppTool::dt();
    if (isDone()) Finished();
}

CBCWaitOnce* CBCWaitOnce::create() {
    auto* wait = new CBCWaitOnce;
    wait->Initialize();
    return wait;
}

// Autoreleases as well, so it belongs to creation and must not be used to start the wait again.
void CBCWaitOnce::Initialize() {
    mDone = false;
    autorelease();
}

void CBCWaitOnce::update(float t) {
    // Checked before the mark is set, so an update does not react to its own mark.
    if (isDone()) Finished();
    mDone = true;
}

// The duration is that of one leg, so a round takes twice as long. The first leg starts wherever
// the node stands; when repeated, later rounds run between b and a.
eng::ActionInterval* CInstantActionTool::RangeMoveTo(float duration, const eng::Point& a, const eng::Point& b,
                                                     bool repeat) {
    eng::Sequence* sequence =
        eng::Sequence::create({eng::MoveTo::create(duration, a), eng::MoveTo::create(duration, b)});
    if (!repeat) return sequence;
    return eng::RepeatForever::create(sequence);
}

// Goes to scale2 first and ends at scale1, the reverse of the argument order.
eng::ActionInterval* CInstantActionTool::RangeScaleTo(float duration, float scale1, float scale2,
                                                      bool repeat) {
    eng::Sequence* sequence = eng::Sequence::create(
        {eng::ScaleTo::create(duration, scale2), eng::ScaleTo::create(duration, scale1)});
    if (!repeat) return sequence;
    return eng::RepeatForever::create(sequence);
}

// Positions and angles are absolute targets. The movement heads for positionB first, while the
// turning starts towards angleA.
eng::ActionInterval* CInstantActionTool::ShipShakeByHome(float duration, const eng::Point& positionA,
                                                         const eng::Point& positionB, float angleA,
                                                         float angleB) {
    const float wait = kShipShakeWaitShare * duration;
    auto move = [duration](const eng::Point& to) {
        return eng::EaseSineInOut::create(eng::MoveTo::create(duration, to));
    };
    auto rotate = [duration](float degrees) {
        return eng::EaseSineInOut::create(eng::RotateTo::create(duration, degrees));
    };
    // Two pauses in a row at positionA double the rest there, halfway through the sway.
    eng::Sequence* sway = eng::Sequence::create(
        {move(positionB), eng::DelayTime::create(wait), move(positionA), eng::DelayTime::create(wait),
         eng::DelayTime::create(wait), move(positionB), eng::DelayTime::create(wait), move(positionA)});
    std::vector<eng::FiniteTimeAction*> roll;
    for (int i = 0; i < kShipRollRounds; ++i) {
        roll.push_back(rotate(angleA));
        roll.push_back(eng::DelayTime::create(wait));
        roll.push_back(rotate(angleB));
    }
    // The two parts differ in length. The sway has four moves and four pauses, 5.2 times the
    // duration, and the roll six turns and three pauses, 6.9 times. For a duration of 2 that is
    // 10.4 and 13.8 seconds, so the ship is still turning after its sway has ended.
    return eng::RepeatForever::create(eng::Spawn::createWithTwoActions(sway, eng::Sequence::create(roll)));
}
