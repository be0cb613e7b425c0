// The monster node's motions (engine timed actions on the node and its pivot node) and its reactions
// (on the joint and the picture).
#include "battle/CBattleMoveAction.h"

#include <algorithm>
#include <cmath>

#include "app/CAppTool.h"
#include "effect/CCExtraAction.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/render/Sprite.h"

namespace {

// Half a turn per rotation step.
constexpr float kHalfTurnDegrees = 180.0f;
// Turns the pendulum's angle into its share of a circle; 90 degrees is a quarter.
constexpr float kFullTurnDegrees = 360.0f;
// Reactions.
constexpr float kShakeSeconds = 0.5f;
const eng::Point kShakeAmplitude(6.0f, 6.0f);
constexpr float kBoundSeconds = 1.0f;
constexpr float kBoundFrequency = 4.0f;
constexpr float kBoundAmplitude = 0.5f;
constexpr uint8_t kHideOpacity = 64;
constexpr float kHideFadeSeconds = 0.1f;
constexpr float kHideHoldSeconds = 2.0f;
constexpr float kEraseSeconds = 0.5f;
constexpr float kHitSeconds = 0.2f;
constexpr float kAppearStepSeconds = 0.25f;
constexpr float kAppearOvershootScale = 2.0f;
constexpr uint8_t kOpaque = 255;
// Longest leg a repeated motion runs: the engine's repeat multiplies it by the forever count, which
// must stay inside the float range.
constexpr float kMaxLegSeconds = 1.0e9f;

// A counted repeat with a very large count, so the result has a total length, which is why each
// leg's time is capped.
eng::Action* Forever(eng::FiniteTimeAction* action) {
    return eng::Repeat::create(action, CBattleMoveAction::kForever);
}

}  // namespace

CBattleMoveAction* CBattleMoveAction::create() {
    return eng::CreateInitialized<CBattleMoveAction>();
}

bool CBattleMoveAction::init() {
    return eng::Node::init();
}

// Only stores the values; nothing moves until StartMove or TurnMove reads them. mTime holds
// seconds for the timed kinds and a distance per frame for the speed kinds.
void CBattleMoveAction::SetScript(const tScript& script) {
    mMoveKind = script.mMoveKind;
    mTurnDirection = script.mTurnDirection;
    mTime = script.mTime;
    mAngle = script.mAngle;
    mInfo.mAttackTurn = script.mAttackTurn;
    mInfo.mLevel = script.mLevel;
    mInfo.mAttackSize = script.mAttackSize;
    mInfo.mDefenceSize = script.mDefenceSize;
}

// Refuses zero, negative, infinite and NaN times and leaves *out untouched then, so callers must
// test the result. Other values are held between the shortest and longest leg.
bool CBattleMoveAction::LegTime(float seconds, float* out) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) return false;
    *out = std::clamp(seconds, kMinLegSeconds, kMaxLegSeconds);
    return true;
}

void CBattleMoveAction::StartMove() {
    // Speeds are per frame: a length takes length / v / 60 seconds. A speed that is not above 0 (the
    // layout reader warned of it) leaves the monster standing.
    const auto speedTime = [this](float length, float* out) {
        // The test for a speed above 0 comes first and so guards the division. A length of 300 at
        // speed 5 is 300 / 5 / 60 = 1 s; a length of 0 is refused by LegTime and the monster
        // stands.
        return mTime > 0.0f && LegTime(length / mTime / kFramesPerSecond, out);
    };
    float t = 0.0f;
    switch (mMoveKind) {
        case kMoveLineTime:
        case kMoveLineSpeed:
        case kMoveLineEase: {
            // The first leg therefore runs from the origin to mEndPoint in time t; after that the
            // node goes between the two points.
            setPosition(eng::Point::zero());
            const bool usable = mMoveKind == kMoveLineSpeed ? speedTime(mEndPoint.distance(mStartPoint), &t)
                                                            : LegTime(mTime, &t);
            if (!usable) return;
            eng::ActionInterval* out = eng::MoveTo::create(t, mEndPoint);
            eng::ActionInterval* back = eng::MoveTo::create(t, mStartPoint);
            if (mMoveKind == kMoveLineEase) {
                out = eng::EaseInOut::create(out, t);
                back = eng::EaseInOut::create(back, t);
            }
            runAction(Forever(eng::Sequence::create(out, back, nullptr)));
            return;
        }
        case kMoveRotateTime:
        case kMoveRotateSpeed: {
            eng::Node* pivot = pJoint();
            setRotation(0.0f);
            // Node and pivot both start from 0, because their equal and opposite turns cancel only
            // when the starting angles do.
            if (pivot) pivot->setRotation(0.0f);
            if (mMoveKind == kMoveRotateTime) {
                if (!LegTime(mTime, &t)) return;
            } else {
                // The node's place in the monster layer against the pivot's in the node, as the layouts
                // were tuned with.
                const float d = pivot ? getPosition().distance(pivot->getPosition()) : 0.0f;
                // Without a pivot d is 0, the length is 0 and no rotation starts.
                if (!speedTime((d + d) * kPi, &t)) return;
            }
            StartRotation(t);
            return;
        }
        case kMovePendulumTime:
        case kMovePendulumSpeed: {
            setRotation(0.0f);
            if (mMoveKind == kMovePendulumTime) {
                if (!LegTime(mTime, &t)) return;
            } else {
                eng::Node* pivot = pJoint();
                // The node swings about its own origin, so the pivot's distance from there is the
                // radius. With radius 100, angle 90 and speed 2 the arc is about 157 units and one
                // swing takes about 1.3 s.
                const float d = pivot ? pivot->getPosition().length() : 0.0f;
                // The arc of one swing; a negative angle swings the other way over the same arc.
                if (!speedTime((d + d) * kPi * (std::fabs(mAngle) / kFullTurnDegrees), &t)) return;
            }
            StartPendulum(t);
            return;
        }
        case kMoveTripTime:
        case kMoveTripSpeed:
            // The trip kinds start no action here. The node waits at mEndPoint, and the cleared
            // toggle makes the first TurnMove travel from there to mStartPoint.
            mTripToggle = false;
            setPosition(mEndPoint);
            return;
        case kMoveNone:
            return;
    }
}

void CBattleMoveAction::StartRotation(float legSeconds) {
    // Any other direction leaves r at 0, so the action runs but nothing turns.
    float r = 0.0f;
    if (mTurnDirection == kTurnForward) r = kHalfTurnDegrees;
    if (mTurnDirection == kTurnReverse) r = -kHalfTurnDegrees;
    eng::Repeat* turn = eng::Repeat::create(eng::RotateBy::create(legSeconds, r), kForever);
    // The pivot turns back as much as the node turns, so the picture stays upright.
    eng::ActionInterval* upright = turn->reverse();
    runAction(turn);
    if (eng::Node* pivot = pJoint()) pivot->runAction(upright);
}

void CBattleMoveAction::StartPendulum(float swingSeconds) {
    const float half = swingSeconds / 2.0f;
    // A half swing in half the time brings the node from rest to one end, so the full swings stay
    // centred: with mAngle 60 it goes from 0 to 30, then -30, then 30 again.
    eng::ActionInterval* first = eng::EaseInOut::create(eng::RotateBy::create(half, mAngle / 2.0f), half);
    eng::FiniteTimeAction* swings = eng::Repeat::create(
        eng::Sequence::create(
            eng::EaseInOut::create(eng::RotateBy::create(swingSeconds, -mAngle), swingSeconds),
            eng::EaseInOut::create(eng::RotateBy::create(swingSeconds, mAngle), swingSeconds), nullptr),
        kForever);
    runAction(eng::Sequence::create(first, swings, nullptr));
}

// Runs one leg per call and flips the toggle, so calls alternate between the two directions. A
// speed of 0 or less returns before the flip and changes nothing.
void CBattleMoveAction::TurnMove() {
    if (!IsTurnMove()) return;
    float t = mTime;
    if (mMoveKind == kMoveTripSpeed) {
        if (mTime <= 0.0f) return;
        t = mEndPoint.distance(mStartPoint) / mTime / kFramesPerSecond;
    }
    // Unlike LegTime this accepts 0, and turns a time that is not finite into 0, so the leg still
    // happens as a jump.
    t = std::isfinite(t) ? std::clamp(t, 0.0f, kMaxLegSeconds) : 0.0f;
    if (!mTripToggle) {
        setPosition(mEndPoint);
        runAction(eng::MoveTo::create(t, mStartPoint));
    } else {
        setPosition(mStartPoint);
        runAction(eng::MoveTo::create(t, mEndPoint));
    }
    mTripToggle = !mTripToggle;
}

void CBattleMoveAction::AnimeTurnMove() {
    if (IsTurnMove()) TurnMove();
}

// Does nothing when the flag already matches. The pivot is included for the rotation kinds alone,
// as only they run a motion on it. The joint is not paused, so reactions can play while the motion
// is held.
void CBattleMoveAction::PauseMove(bool pause) {
    if (IsFlag(kFlagPause) == pause) return;
    IsFlag(kFlagPause, pause);
    const bool rotation = mMoveKind == kMoveRotateTime || mMoveKind == kMoveRotateSpeed;
    eng::Node* pivot = rotation ? pJoint() : nullptr;
    if (pause) {
        pauseSchedulerAndActions();
        if (pivot) pivot->pauseSchedulerAndActions();
    } else {
        resumeSchedulerAndActions();
        if (pivot) pivot->resumeSchedulerAndActions();
    }
}

// StopAnime goes first: it lifts a pause and clears the reactions while the joint exists, and then
// the motions themselves are removed.
void CBattleMoveAction::EndMove() {
    StopAnime();
    stopAllActions();
    if (eng::Node* pivot = pJoint()) pivot->stopAllActions();
}

void CBattleMoveAction::StopAnime() {
    if (!mJoint) return;
    mJoint->stopAllActions();
    // A reaction may be cut off halfway, so the joint's position and scale are put back by hand.
    mJoint->setPosition(eng::Point::zero());
    mJoint->setScale(1.0f);
    // Must come before the flags are cleared: PauseMove compares with kFlagPause, and with the bit
    // already gone it would return early and leave the actions paused.
    PauseMove(false);
    IsFlag(kFlagPause | kFlagHide | kFlagShake, false);
    if (mSprite) {
        mSprite->setOpacity(kOpaque);
        mSprite->stopActionByTag(kTagHide);
    }
}

void CBattleMoveAction::AnimeShake(bool on) {
    if (!mJoint || IsFlag(kFlagShake) == on) return;
    StopAnime();
    // Set after StopAnime, which clears this bit. The flag makes a repeated call with the same
    // value return early instead of restarting the shake.
    IsFlag(kFlagShake, on);
    if (on) mJoint->runAction(Forever(CCShakeRandTo::create(kShakeSeconds, kShakeAmplitude)));
}

void CBattleMoveAction::AnimeBound(bool on) {
    if (!mJoint) return;
    StopAnime();
    if (on) mJoint->runAction(CCBoundTo::create(kBoundSeconds, kBoundFrequency, kBoundAmplitude));
}

void CBattleMoveAction::AnimeHide(bool on) {
    if (!mJoint || !mSprite || IsFlag(kFlagHide) == on) return;
    StopAnime();
    IsFlag(kFlagHide, on);
    if (on) {
        // The whole sequence lasts 0.1 + 2 + 0.1 = 2.2 s. Its last step clears kFlagHide, without
        // which a later AnimeHide(true) would be ignored as already running.
        eng::Action* hide = eng::Sequence::create(
            eng::FadeTo::create(kHideFadeSeconds, kHideOpacity), eng::DelayTime::create(kHideHoldSeconds),
            eng::FadeTo::create(kHideFadeSeconds, kOpaque),
            eng::CallFunc::create(this, static_cast<eng::SEL_CallFunc>(&CBattleMoveAction::_AnimeHideEnd)),
            nullptr);
        // The tag lets StopAnime end this one action on the picture.
        hide->setTag(kTagHide);
        mSprite->runAction(hide);
    } else {
        mSprite->setOpacity(kOpaque);
        mSprite->stopActionByTag(kTagHide);
    }
}

void CBattleMoveAction::_AnimeHideEnd() {
    IsFlag(kFlagHide, false);
}

void CBattleMoveAction::AnimeErase(bool on) {
    if (!mJoint || !mSprite) return;
    StopAnime();
    if (on) {
        eng::Action* erase = eng::FadeTo::create(kEraseSeconds, 0);
        erase->setTag(kTagErase);
        mSprite->runAction(erase);
    } else {
        mSprite->setOpacity(kOpaque);
        mSprite->stopActionByTag(kTagErase);
    }
}

void CBattleMoveAction::AnimeHit(bool on, const eng::Point& offset) {
    if (!mJoint) return;
    StopAnime();
    if (!on) return;
    // Comes after StopAnime, which would lift the pause again. The end of the slip does not resume
    // the motion; that takes a later StopAnime or PauseMove(false).
    PauseMove(true);
    mJoint->runAction(CCSlipTo::create(kHitSeconds, offset));
}

void CBattleMoveAction::AnimeAppear(float delay, bool resume) {
    if (!mJoint) return;
    StopAnime();
    PauseMove(true);
    mJoint->setScale(0.0f);
    // Without resume this is null and ends the sequence's argument list early, so the motion stays
    // paused after the monster has appeared. The scaling runs from 0 to 2 and back to 1 in 0.5 s
    // after the delay.
    eng::FiniteTimeAction* end =
        resume ? eng::CallFunc::create(this, static_cast<eng::SEL_CallFunc>(&CBattleMoveAction::_PauseEnd))
               : nullptr;
    mJoint->runAction(eng::Sequence::create(eng::DelayTime::create(std::max(delay, 0.0f)),
                                            eng::ScaleTo::create(kAppearStepSeconds, kAppearOvershootScale),
                                            eng::ScaleTo::create(kAppearStepSeconds, 1.0f), end, nullptr));
}

// bit may combine several flags, as in StopAnime; the others keep their state.
void CBattleMoveAction::IsFlag(uint32_t bit, bool value) {
    mFlags = value ? (mFlags | bit) : (mFlags & ~bit);
}

// Looks at the node's own actions, so a reaction on the joint or the picture does not count as
// moving.
bool CBattleMoveAction::IsMoving() const {
    return numberOfRunningActions() > 0;
}

// Makes the joint once: later calls return the first one, even for another parent. The parent
// given here becomes the pivot that pJoint returns.
eng::Node* CBattleMoveAction::createJoint(eng::Node* parent) {
    if (mJoint) return mJoint;
    if (!parent) return nullptr;
    mJoint = eng::Node::create();
    parent->addChild(mJoint);
    return mJoint;
}

// Returns the joint's parent, the pivot, not the joint itself.
eng::Node* CBattleMoveAction::pJoint() const {
    return mJoint ? mJoint->getParent() : nullptr;
}

// Measured from the picture, so a shift of the joint by a reaction shows in it. A null node gives
// world coordinates; without a picture the result is zero.
eng::Point CBattleMoveAction::PositionN(const eng::Node* node) const {
    if (!mSprite) return eng::Point::zero();
    const eng::Point world = CAppTool::toWorld(mSprite);
    return node ? CAppTool::toLocal(node, world) : world;
}

// Measured from the pivot, so reactions on the joint do not disturb it. The pivot's position is in
// this node's space, hence the conversion through this node.
eng::Point CBattleMoveAction::JointPositionN(const eng::Node* node) const {
    const eng::Node* pivot = pJoint();
    if (!pivot) return eng::Point::zero();
    const eng::Point world = convertToWorldSpace(pivot->getPosition());
    return node ? CAppTool::toLocal(node, world) : world;
}
