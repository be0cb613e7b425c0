// A bullet's life: creation along its trajectory, the state table, the fixed-step flight with its sea,
// shield, monster, hull, life and screen rules, the hull hit with its slow-downs and hit effects, and the
// explosions by bomb kind.
#include "battle/CBattleBullet.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppObserver.h"
#include "app/CAppSound.h"
#include "app/CAppSpeed.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleMapScroll.h"
#include "battle/CBattleMoveAction.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleSkills.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "ssplayer/SSPlayer.h"

namespace {

// Lets callers pass a missing buff result straight on. The static default lives until the program
// ends, so the returned reference stays valid.
const tBattleBuffResult& OrNeutral(const tBattleBuffResult* result) {
    static const tBattleBuffResult kNeutral;
    return result ? *result : kNeutral;
}

bool HasFlag(const tBulletParamEx& bullet, uint32_t flag) {
    return bullet.mParam && (bullet.mParam->Flags() & flag) != 0;
}

// Takes a point in world coordinates; a point exactly on an edge still counts as inside.
bool InScreen(const eng::Point& p) {
    return p.x >= CBattleBullet::kScreenLeft && p.x <= CBattleBullet::kScreenRight &&
           p.y >= CBattleBullet::kScreenBottom && p.y <= CBattleBullet::kScreenTop;
}

}  // namespace

// Gives null when the bullet has no record. The retain after autorelease leaves one reference that
// outlives the pool, so whoever holds the returned pointer has to release it.
CBattleBullet* CBattleBullet::create(CBattleDelegate* mediator, const tCardParamEx& card,
                                     const tBulletParamEx& bullet, const tBattleGunPower& power,
                                     const eng::Point& baseL, float delay, float flyWaitRate,
                                     CBattleMoveAction* monster, eng::Sprite* sprite) {
    if (!bullet.mParam) return nullptr;
    auto* self = new CBattleBullet();
    self->autorelease();
    self->retain();
    self->Initialize(mediator, card, bullet, power, baseL, delay, flyWaitRate, monster, sprite);
    return self;
}

CBattleBullet::~CBattleBullet() {
    Terminate();
}

bool CBattleBullet::Initialize(CBattleDelegate* mediator, const tCardParamEx& card,
                               const tBulletParamEx& bullet, const tBattleGunPower& power,
                               const eng::Point& baseL, float delay, float flyWaitRate,
                               CBattleMoveAction* monster, eng::Sprite* sprite) {
    mCard = card;
    mBullet = bullet;
    mPower = power;
    const tBulletParam* row = bullet.mParam;
    mCardAttack = card.Attack();
    mScratchBudget = static_cast<int>(CBattleSetting::EtcParam()->BulletHp());
    mMp.Initialize(bullet, OrNeutral(mediator ? mediator->AttackBuffResult() : nullptr));
    // A skill bullet gets no trajectory, sprite or waiting time: it goes straight to kStateSkill,
    // and mSkill does the work from there.
    if (row && row->Type() == tBulletParam::kTypeSkill) {
        State(kStateSkill, mediator);
        return true;
    }
    mMath.Init(bullet);
    eng::Node* parent = mediator ? mediator->pParentByType(row ? row->Type() : -1) : nullptr;
    eng::Point origin = baseL;
    const eng::Node* mapNode = mediator ? mediator->MapNode() : nullptr;
    // baseL is given in map space, but the sprite hangs under a parent chosen by bullet type, so
    // the point goes through world space into that parent's space before the trajectory is built
    // on it.
    if (parent && mapNode) origin = parent->convertToNodeSpace(mapNode->convertToWorldSpace(baseL));
    mMath.Init2(power, origin);
    mBase = origin;
    // A given sprite wins over the monster's. Such a bullet is visible from the start and has its
    // flyWaitRate zeroed, so it begins at the very start of its path; the others stay hidden until
    // a later state shows them.
    eng::Sprite* picture = sprite ? sprite : monster ? monster->pSprite() : nullptr;
    if (parent) {
        if (picture) {
            mSprite = CBattleBulletSprite::CreateFromSprite(parent, mMath, false, false, picture, picture);
            flyWaitRate = 0.0f;
            if (mSprite) mSprite->Show(true);
        } else {
            mSprite = CBattleBulletSprite::Create(parent, mMath, false, false, 0);
            if (mSprite) mSprite->Show(false);
        }
    }
    const bool left = power.mDirection < 0.0f;
    if (mSprite) {
        if (left && HasFlag(bullet, tBulletParam::kFlagMirrorYLeft) && mSprite->Player()) {
            mSprite->Player()->setFlipY(true);
        }
        mSprite->setAfterUpdateCallback(this, SSPlayerSelector(&CBattleBullet::callbackAfterUpdate));
    }
    // The time needed for the first stretch of the path, scaled by the rate. With a rate of 0.5
    // and 0.4 s for the stretch, the bullet waits 0.2 s in kStateFireWait and starts its path at
    // 0.2 s, already clear of the muzzle point.
    mFireWait = flyWaitRate * mMath.CalcFirstLengthTime(kFirstLength, kFirstLengthStep);
    mTime = mFlightTime = mFireWait;
    if (mSprite) {
        tPosAngle pa = mMath.Calc(mFireWait);
        if (left && HasFlag(bullet, tBulletParam::kFlagTurnLeft)) pa.mAngle += 180.0f;
        mAngle = pa.mAngle;
        mSprite->PosAngleR(pa, HasFlag(bullet, tBulletParam::kFlagMirror), 0.0f);
    }
    mTimer.Initialize(delay);
    mPrevState = kStateNone;
    // Chooses what follows the fire wait: 0 flies, 1 plays its animation in place, and other
    // values open a shield if the record is of the shield type and fly if it is not.
    const int stay = row ? row->StayKind() : 0;
    if (stay == 0) {
        mAfterFire = kStateFly;
    } else if (stay == 1) {
        mAfterFire = kStatePlay;
    } else {
        mAfterFire = row && row->Type() == tBulletParam::kTypeShield ? kStateShield : kStateFly;
    }
    ScaleOverTime();
    mHitRecorded = false;
    // A nonzero mExtraB replaces the given delay with the combo wait and shows the sprite at once.
    // Otherwise the animation may be frozen here; Progress sets its speed back to 1 when
    // kStateWait ends.
    if (bullet.mExtraB != 0) {
        if (mSprite) mSprite->Show(true);
        mTimer.Initialize(CBattleSetting::ComboWait(bullet.mExtraB));
    } else if (mTimer.IsTime() && mSprite) {
        mSprite->Speed(0.0f);
    }
    State(kStateWait, mediator);
    return true;
}

// The order of the tests is the precedence: shield type first, then sticking to the hull, and the
// bomb kind last. A shield with BomKind 1 therefore still becomes a shield and does not fade.
CBattleBullet::nState CBattleBullet::FirstBomState() const {
    const tBulletParam* row = mBullet.mParam;
    if (!row) return kStateBom;
    if (row->Type() == tBulletParam::kTypeShield) return row->Take(0) == 2 ? kStateBoundShield : kStateShield;
    if (row->StickKind() == 1) return kStateStay;
    return row->BomKind() == 1 ? kStateFade : kStateBom;
}

// Hides the player after its own update, so that the update cannot bring it back while kFlagHide
// is set. _UpdateBullet sets and clears that flag for bullets that pass through things.
void CBattleBullet::callbackAfterUpdate(SSPlayer* player) {
    if (player && IsFlag(kFlagHide)) player->setVisible(false);
}

// States.

void CBattleBullet::State(nState state, CBattleDelegate* mediator) {
    // The state before the end is remembered only on the first entry, so a repeated end does not
    // overwrite it with kStateEnd. The releases behind it cope with being run again.
    if (state == kStateEnd) {
        if (mState != kStateEnd) mPrevState = mState;
        mState = kStateEnd;
        StartStateEnd();
        return;
    }
    mState = state;
    // Running sounds stop at each change of state made through here. This has to come before the
    // switch, or it would cut off the flight sound that kStateFly starts.
    StopSounds();
    const tBulletParam* row = mBullet.mParam;
    switch (state) {
        case kStateFireWait:
            CAppObserver::Notification(kFireNotification);
            break;
        case kStatePlay:
        case kStateShield:
            if (mSprite) mSprite->Show(true);
            break;
        case kStateBoundShield:
            if (mSprite) mSprite->Show(true);
            // IsFlag with a second argument sets or clears the flag; with one argument it reads
            // it.
            IsFlag(kFlagBoundShield, true);
            break;
        case kStateFly: {
            // Read before Show(true) below, because the flight sound belongs to the moment a
            // hidden bullet appears. Bullets already visible, such as those made from a given
            // picture, start flying without it.
            const bool hidden = mSprite && !mSprite->IsShow();
            if (CBattleCalc::IsEffect() && row && row->Type() == tBulletParam::kTypeAttack && row->Trail() &&
                *row->Trail() && mediator && mediator->Map() && !mTrail.IsExist()) {
                mTrail.Initialize(mediator->Map()->pNode(), row->Trail(), kTrailZ, false);
                if (mSprite) mTrail.Scale(mSprite->Scale());
            }
            if (mSprite) mSprite->Show(true);
            if (hidden) {
                if (const char* se = CBattleCalc::SeFly(mBullet.mElement))
                    mFlySe = CAppSound::PlaySE(se, false);
            }
            break;
        }
        case kStateStay: {
            if (!mSprite) break;
            mSprite->Show(true);
            CEffectManager* effects = CEffectManager::mpInstance;
            if (CBattleCalc::IsEffect() && effects && row && row->StayEffect() && *row->StayEffect() &&
                row->Move() != tBulletParam::kMove1) {
                effects->Create(row->StayEffect(), CEffectManager::kNodeTypeMap,
                                effects->toMapNode(mSprite->PositionW()), kStayEffectScale, kStayEffectZ,
                                nullptr, nullptr, false, false);
            }
            // Trail and hit effects go before the sprite changes its parent. The sprite is then
            // hung under the defender's node at its present world position, so it stays where it
            // struck and follows the ship from then on.
            ReleaseEffects();
            if (mediator && mediator->Defender() && mediator->Defender()->pNodeT()) {
                mSprite->Replace(mediator->Defender()->pNodeT(), mSprite->PositionW(), false);
                if (HasFlag(mBullet, tBulletParam::kFlagStickTurn)) mSprite->AddRotation(90.0f);
            }
            mCtrl = mediator ? mediator->RegistBomCtrl(row ? row->Type() : -1, this) : nullptr;
            // Set directly, without State, so no entry work runs. Progress does nothing in
            // kStateHeld: the bullet lies there until a call such as StateChainBom,
            // StateShieldBreak or StateEnd moves it on.
            mState = kStateHeld;
            break;
        }
        case kStateBom:
            StartStateBom(mediator, false);
            break;
        case kStateChainBom:
            StartStateBom(mediator, true);
            break;
        case kStateFade:
            StartFade(mediator, true, false);
            break;
        case kStateFadeMonster:
            StartFade(mediator, false, true);
            break;
        case kStateShieldBreak:
            StartFade(mediator, false, false);
            break;
        case kStateBoundShieldHit:
            // A struck bound shield loses its flag, gets sprite number 1 and carries on as a plain
            // shield, which plays its animation again before it is held.
            IsFlag(kFlagBoundShield, false);
            ReCreateSprite(1);
            State(kStateShield, mediator);
            break;
        case kStateErase:
            ReleaseSprite();
            State(kStateEnd, mediator);
            break;
        case kStateSink:
            // The sinking time is not set here: _UpdateBullet loads mTimer just before it enters
            // this state, and Progress ends the bullet when it runs out.
            mTrail.Terminate();
            if (mSprite) mSprite->Show(true);
            break;
        case kStateSkill:
            // A skill left from before is dropped first. The retain below is paired with the
            // release in ReleaseSkill.
            ReleaseSkill();
            mSkill = CBattleSpecialSkill::Create(row ? row->SubId() : nullptr, mediator, this);
            if (mSkill) mSkill->retain();
            break;
        default:
            break;
    }
}

// Shared by three states: the plain fade adds a hit effect, the monster fade drops the trail, and
// the shield break does neither. The sprite is frozen on its finish frame and blinks while
// Progress counts mFadeTime down; the bullet ends once it falls below zero.
void CBattleBullet::StartFade(CBattleDelegate* mediator, bool hitEffect, bool removeTrail) {
    if (mSprite) {
        mSprite->SetFinishFrame();
        mSprite->Speed(0.0f);
    }
    mFadeTime = kFadeSeconds;
    if (hitEffect) HitEffect(mediator, "ef760", "pe00_00");
    if (removeTrail) mTrail.Terminate();
    if (mSprite) mSprite->AnimeBlink(mFadeTime, kFadeBlinks);
}

// Leaves the bomb controller at once instead of at the end of the fade, so the controller no
// longer holds a shield that is already breaking.
void CBattleBullet::StateShieldBreak(CBattleDelegate* mediator, nElement) {
    State(kStateShieldBreak, mediator);
    LeaveCtrl();
}

void CBattleBullet::StateChainBom(CBattleDelegate* mediator) {
    State(kStateChainBom, mediator);
}

// Ends the bullet for callers that have no mediator at hand, such as the callback of the healing
// bomb. A bullet that has already ended is left alone.
void CBattleBullet::StateEnd() {
    if (mState == kStateEnd) return;
    State(kStateEnd, TSingleton<CBattleDelegate>::mpInstance);
}

void CBattleBullet::StartStateEnd() {
    StopSounds();
    ReleaseSprite();
    ReleaseEffects();
    LeaveCtrl();
    ReleaseSkill();
}

void CBattleBullet::StartStateBom(CBattleDelegate* mediator, bool chained) {
    const tBulletParam* row = mBullet.mParam;
    const int kind = row ? row->BomKind() : 0;
    switch (kind) {
        case 0:
            if (mediator && mSprite && mediator->Map()) {
                // The explosion point is taken from the sprite, so it must be read before
                // ReleaseSprite.
                const eng::Point at = mediator->Map()->pNode()->convertToNodeSpace(mSprite->ClipPositionW());
                tDefenceParam defence;
                if (mediator->Defender()) defence = mediator->Defender()->DefenceParam();
                // Passes on the bits that were given but not taken: a give mask of 6 and a take
                // mask of 2 leave 4.
                mediator->Bom(at, mAngle, mPower.mDirection, mBullet, defence, chained,
                              mGiveMask & ~mTakeMask);
            }
            ReleaseSprite();
            State(kStateEnd, mediator);
            break;
        case 1:
            ReleaseSprite();
            State(kStateEnd, mediator);
            break;
        case 2:
            if (mediator && mSprite && mediator->Shell() && mediator->Map()) {
                const eng::Point at = mSprite->PositionN(mediator->Map()->pNode());
                // This kind does not explode but fires the card again from where the bullet is,
                // along the sprite's negated rotation and with the same strength and direction.
                const tBattleGunPower power{-mSprite->Rotation(), mPower.mStrength, mPower.mDirection};
                mediator->Shell()->Fire(mediator, mCard, 1, power, at, nullptr, nullptr, 0, 0, nullptr);
            }
            ReleaseSprite();
            State(kStateEnd, mediator);
            break;
        case 3: {
            const eng::Point at = mSprite ? mSprite->PositionW() : eng::Point();
            ReleaseSprite();
            // The state is set before Heal starts, and Progress leaves it alone. The retain keeps
            // this object alive until the callback has run; the callback ends the bullet and then
            // gives that reference back, so the release has to be its last step.
            mState = kStateHealWait;
            if (mediator) {
                retain();
                mediator->Heal(at, mBullet, eng::CallFunc::create([this] {
                                   StateEnd();
                                   release();
                               }));
            } else {
                State(kStateEnd, mediator);
            }
            break;
        }
        default:
            break;
    }
}

// Steps.

void CBattleBullet::Progress(float dt, CBattleDelegate* mediator) {
    // Tells what this step did to the hull: 0 for nothing, 1 for contact, 2 when the bullet was
    // stopped. HitShip fills it in, so it is cleared before each step.
    mStepHit = 0;
    switch (mState) {
        case kStateWait:
            if (!mTimer.Update(dt)) {
                // One timer serves both waits: once the start delay is over it is loaded again
                // with the fire wait, and the frozen animation starts to run.
                mTimer.Initialize(mFireWait);
                if (mSprite) mSprite->Speed(1.0f);
                State(kStateFireWait, mediator);
            }
            break;
        case kStateFireWait:
            if (!mTimer.Update(dt)) State(mAfterFire, mediator);
            break;
        case kStatePlay:
            if (!mSprite || mSprite->IsPlayEnd()) _StateFirstBom(mediator);
            break;
        case kStateFly:
            // Flight ignores dt: each call moves the bullet on by kStep, so the distance covered
            // depends on the number of calls.
            _UpdateBullet(mediator);
            break;
        case kStateShield:
        case kStateBoundShield:
            // A shield first plays its opening animation and is handed to the bomb controller only
            // when that has ended.
            if (!mSprite || mSprite->IsPlayEnd()) {
                mCtrl = mediator ? mediator->RegistBomCtrl(mBullet.mParam ? mBullet.mParam->Type() : -1, this)
                                 : nullptr;
                mState = kStateHeld;
            }
            break;
        case kStateFade:
        case kStateFadeMonster:
        case kStateShieldBreak:
            mFadeTime -= dt;
            if (mFadeTime < 0.0f) State(kStateEnd, mediator);
            break;
        case kStateSink:
            if (!mTimer.Update(dt)) State(kStateEnd, mediator);
            break;
        case kStateSkill:
            if (!mSkill || !mSkill->Update(dt, mediator, this)) State(kStateEnd, mediator);
            break;
        case kStateMonster:
            // The reaction to a monster waits for a step in which the battle is running and long
            // enough, so nothing happens while the speed is 0. mReaction, set before this state
            // was entered, then decides between a plain end and a bomb or fade.
            if (CAppSpeed::Speed() == 0.0f || dt < kReactionMinDt) break;
            if (mReaction == kReactionEnd) {
                State(kStateEnd, mediator);
            } else {
                State(mBullet.mParam && mBullet.mParam->BomKind() == 1 ? kStateFadeMonster : kStateBom,
                      mediator);
            }
            break;
        default:
            break;
    }
}

void CBattleBullet::ScaleOverTime() {
    const tBulletParam* row = mBullet.mParam;
    if (!row || row->ScaleKind() != 1 || !mSprite) return;
    const float duration = row->ScaleTime();
    // Blends from start to end scale and then holds the end. From 1 to 2 over 4 s, a flight time
    // of 1 s gives t = 0.25 and a scale of 1.25. A duration of zero or less gives the end scale at
    // once.
    const float t = duration > 0.0f ? std::clamp(mFlightTime / duration, 0.0f, 1.0f) : 1.0f;
    mSprite->AddScale(row->ScaleStart() + (row->ScaleEnd() - row->ScaleStart()) * t);
}

void CBattleBullet::_UpdateBullet(CBattleDelegate* mediator) {
    const tBulletParam* row = mBullet.mParam;
    if (!row || !mSprite) {
        State(kStateEnd, mediator);
        return;
    }
    const float dt = kStep;
    // 1. Time and slow-down.
    mTime += dt * mSpeedRate;
    // Both clocks slow down together, but they are not the same: BoundBullet sets mTime back to 0
    // for the new path, while mFlightTime runs on, so life, end rule and scaling cover the whole
    // flight, bounces included.
    mFlightTime += dt * mSpeedRate;
    // The slow-down itself is counted in full steps, not slowed ones. A negative mSlowDown means
    // that none is active.
    if (mSlowDown >= 0.0f) {
        mSlowDown -= dt;
        if (mSlowDown < 0.0f) {
            mSpeedRate = 1.0f;
            mSprite->Speed(1.0f);
        }
    }
    // 2. Trajectory.
    bool rising = false;
    bool falling = false;
    tPosAngle pa;
    // A reversed path reports neither rising nor falling, so both stay false and end rule 2 cannot
    // fire on it.
    if (mMath.IsReverse()) {
        pa = mMath.CalcReverse(mTime);
    } else {
        pa = mMath.Calc(mTime, nullptr, &rising, &falling);
    }
    const bool left = mPower.mDirection < 0.0f;
    if (left && (row->Flags() & tBulletParam::kFlagTurnLeft)) pa.mAngle += 180.0f;
    mAngle = pa.mAngle;
    mSprite->PosAngleR(pa, (row->Flags() & tBulletParam::kFlagMirror) != 0,
                       mPower.mDirection * dt * row->Spin());
    // With a strong upward acceleration the bullet no longer counts as rising, which makes the
    // screen rule at the end apply to it even on its way up.
    if (row->VerticalAccel() > kRisingAccel) rising = false;
    // 3. Scale over time.
    ScaleOverTime();
    // 4. End rule.
    if ((row->EndRule() == 1 && mFlightTime >= row->EndValue()) || (row->EndRule() == 2 && falling)) {
        _StateFirstBom(mediator);
        return;
    }
    const eng::Node* mapNode = mediator ? mediator->MapNode() : nullptr;
    // 5. Sea.
    const eng::Point head = mSprite->HeadPosition(mapNode);
    // A hull may reach below the sea line (the player's does): a bullet over the defender's hull is
    // on the hull, not in the sea.
    const bool overHull = mediator && mediator->ShipColRect(1).containsPoint(head);
    // Below kSeaLow the bullet is always in the water. Between the two heights it counts only if
    // it was above the surface before or is falling, so a bullet launched from below the surface
    // can climb out.
    if (!overHull && (head.y < kSeaLow || (head.y < kSeaHigh && (mAboveSea || falling)))) {
        if (mediator) {
            // The path position is in the space of the sprite's parent and the splash in map
            // space, hence the conversion. Its height is then pinned to the surface.
            eng::Point splash = pa.mPos;
            if (mSprite->pNode() && mSprite->pNode()->getParent() && mapNode) {
                splash =
                    mapNode->convertToNodeSpace(mSprite->pNode()->getParent()->convertToWorldSpace(pa.mPos));
            }
            splash.y = kSeaHigh;
            mediator->Hazard(splash, nullptr, false);
        }
        mTimer.Initialize(kSinkSeconds);
        State(kStateSink, mediator);
        return;
    }
    if (head.y >= kSeaHigh) mAboveSea = true;
    const bool pass = (row->Flags() & tBulletParam::kFlagPassThrough) != 0;
    const bool noContact = (row->Flags() & tBulletParam::kFlagNoContact) != 0;
    bool touched = false;
    // 6. Shields.
    if (mediator) {
        int give = -1;
        eng::Point direction(1.0f, 0.0f);
        if (mediator->HitShield(mSprite.get(), mBullet, &give, &direction)) {
            touched = true;
            // A give value of 2 is a reflecting shield: the bullet takes its new path and this
            // step ends, so it cannot also meet a monster or the hull. Other shields break the
            // bullet unless its flags let it through.
            if (give == 2) {
                if (!pass) {
                    BoundBullet(direction);
                    MemHit(mSprite->HeadPosition(mapNode));
                    return;
                }
            } else if (!noContact && !pass) {
                State(kStateShieldBreak, nullptr);
                return;
            }
        }
    }
    // 7. Monsters.
    if (mediator) {
        eng::Point direction(1.0f, 0.0f);
        const int result = mediator->HitMonster(mSprite.get(), mBullet, &mGiveMask, &mTakeMask, &direction);
        // Results 0 and -1 mean no contact, 1 ends the bullet, 2 reflects it, and other values set
        // off its bomb. Unlike at a shield, a reflected bullet still goes through the hull check
        // in this step.
        if (result != 0 && result != -1) touched = true;
        if (result == 1) {
            if (!noContact && !pass) {
                mReaction = kReactionEnd;
                mMonsterDir = direction;
                State(kStateMonster, mediator);
                return;
            }
        } else if (result == 2) {
            if (!pass) BoundBullet(direction);
        } else if (result != 0 && result != -1) {
            if (!noContact && !pass) {
                mReaction = kReactionBom;
                mMonsterDir = direction;
                State(kStateMonster, mediator);
                return;
            }
        }
    }
    // 8. Hull and trail.
    bool scratched = false;
    const bool done = mediator && HitShip(mediator, &scratched);
    if (mTrail.IsExist()) mTrail.SourcePosition(mSprite->PositionN(mediator ? mediator->MapNode() : nullptr));
    // A bullet that passes through is hidden while it overlaps a shield or monster and appears
    // again in the first step without contact. Touching the hull does not count here.
    if (pass) {
        IsFlag(kFlagHide, touched);
        if (mSprite && mSprite->Player() && !touched) mSprite->Player()->setVisible(true);
    }
    // 9. The bullet's work ended on the hull.
    if (done) {
        MemHit(mSprite ? mSprite->HeadPosition(mapNode) : eng::Point());
        return;
    }
    if (mState != kStateFly || !mSprite) return;
    // 10. Life.
    if (row->LifeTime() >= kMinLife && mFlightTime > row->LifeTime()) {
        State(kStateEnd, mediator);
        return;
    }
    // 11. Leaving the screen.
    if (rising) return;
    const eng::Rect world = mSprite->CollRect(nullptr);
    // Only the two upper corners are tested, in world space. Being outside counts only once the
    // bullet has been seen, so one fired from off screen is not erased before it arrives.
    const bool inside = InScreen(eng::Point(world.getMinX(), world.getMaxY())) ||
                        InScreen(eng::Point(world.getMaxX(), world.getMaxY()));
    bool out = false;
    if (inside) {
        mSeen = true;
    } else if (mSeen) {
        out = true;
    }
    if (!out && mediator && mediator->MapScroll() && mapNode) {
        // The margin follows the direction: for direction 1 it is taken off x, for -1 it is added.
        const float x = mSprite->CollRect(mapNode).getMinX() - kLeftMargin * mPower.mDirection;
        out = mediator->MapScroll()->IsOverLX(x);
    }
    if (out) State(kStateErase, mediator);
}

// Returns true only when the bullet's work is over. A scratch or a hit that leaves power over
// returns false, and the flight goes on.
bool CBattleBullet::HitShip(CBattleDelegate* mediator, bool* scratched) {
    CBattleShip* defender = mediator->Defender();
    const eng::Node* mapNode = mediator->MapNode();
    if (!defender || !mSprite || !mapNode) return false;
    // 1. Overlap.
    if (!mSprite->CollRect(mapNode).intersectsRect(mediator->ShipColRect(1))) return false;
    const bool noContact = HasFlag(mBullet, tBulletParam::kFlagNoContact);
    // 2. Lying bombs of other volleys.
    if (mediator->ChainBom(mSprite.get(), mTag) && !noContact) {
        State(kStateBom, mediator);
        return true;
    }
    // 3. Scratch.
    const int before = mScratchBudget;
    const bool hit = defender->Hit(mSprite.get(), &mScratchBudget);
    // Hit lowers the budget by what was scratched, and the difference is this step's area: from
    // 500 to 460 gives 40. Without a drop the area is 0, which also keeps the unsigned value from
    // wrapping.
    const unsigned area = before > mScratchBudget ? static_cast<unsigned>(before - mScratchBudget) : 0;
    const bool any = hit || area > 0;
    if (any && mScratchSe == 0) {
        if (const char* se = CBattleCalc::SeScratch(mBullet.mElement))
            mScratchSe = CAppSound::PlaySE(se, true);
    } else if (!any && mSlowDown < 0.0f && mScratchSe != 0) {
        CAppSound::StopSE(mScratchSe);
        mScratchSe = 0;
    }
    // 4.
    if (!any) return false;
    if (scratched) *scratched = true;
    if (mStepHit == 0) mStepHit = 1;
    mediator->ShakeUI(mPower.mDirection >= 0.0f ? 1 : 0);
    // 5. Scratch check.
    int index = -1;
    const int check = mediator->ScratchCheck(&index);
    // Check 2 is the strong reaction, the rest of 0 to 4 the light one, and values outside that
    // range give none. SpeedDown comes before HitEffect because the particles take their life from
    // mSlowDown.
    if (check == 2) {
        SpeedDown(kHitStrong);
        HitEffect(mediator, "ef762", "pe00_02");
    } else if (check >= 0 && check <= 4) {
        SpeedDown(kHitLight);
        HitEffect(mediator, "ef761", "pe00_01");
    }
    // 6.
    if (!hit) return false;
    // 7. First hull hit.
    if (!mFirstHullHit) {
        mFirstHullHit = true;
        SpeedDown(kHitFirst);
        HitEffect(mediator, "ef760", "pe00_00");
    }
    // 8. Power.
    mMp.Update(area, defender->DefenceParam(), OrNeutral(mediator->DefenceBuffResult()));
    // While power is left the bullet goes on through the hull, and each further step with a hit
    // takes more of it.
    if (!mMp.IsStopped()) return false;
    _StateFirstBom(mediator);
    mStepHit = 2;
    return true;
}

// A new slow-down replaces the running one; times do not add up. The path slows by the configured
// rate, the animation by the fixed kSlowAnimeSpeed, and _UpdateBullet sets both back to 1.
void CBattleBullet::SpeedDown(nHitTimer timer) {
    const CBattleSetting::tEtc& etc = *CBattleSetting::EtcParam();
    switch (timer) {
        case kHitFirst:
            mSlowDown = etc.mHitSlowTime0;
            mSpeedRate = etc.mHitSlowRate0;
            break;
        case kHitLight:
            mSlowDown = etc.mHitSlowTime1;
            mSpeedRate = etc.mHitSlowRate1;
            break;
        case kHitStrong:
            mSlowDown = etc.mHitSlowTime2;
            mSpeedRate = etc.mHitSlowRate2;
            break;
    }
    if (mSprite) mSprite->Speed(kSlowAnimeSpeed);
}

void CBattleBullet::HitEffect(CBattleDelegate* mediator, const char* effect, const char* particle) {
    if (!CBattleCalc::IsEffect() || !mSprite || !mSprite->pNode()) return;
    // With a mediator the hit shows three particles, so "pe00_00" becomes "pe00_00a", "pe00_00b"
    // and "pe00_00c", and the effect name goes unused. They last a little less than the slow-down
    // but at least kMinHitParticle, which also covers a slow-down that is already over.
    if (mediator) {
        const float life = std::max(mSlowDown - kHitParticleShorter, kMinHitParticle);
        static const char* const kSuffix[3] = {"a", "b", "c"};
        for (int i = 0; i < 3; ++i) {
            const std::string name = std::string(particle) + kSuffix[i];
            mHitParticles[i].Terminate();
            mHitParticles[i].Initialize(mSprite->pNode(), name.c_str(), kHitParticleZ, true);
            mHitParticles[i].Scale(1.0f);
            mHitParticles[i].Duration(life);
        }
        return;
    }
    if (CEffectManager* effects = CEffectManager::mpInstance) {
        if (mHitEffect) effects->Remove(mHitEffect);
        mHitEffect = effects->Create(effect, mSprite->pNode(), eng::Point(), 1.0f, kHitEffectZ, nullptr,
                                     nullptr, false, false);
    }
}

// Bullet services.

eng::Rect CBattleBullet::CollRect(const eng::Node* node) const {
    // Without a sprite this and the two position getters return empty values, so a caller cannot
    // tell a released bullet from one at the origin.
    return mSprite ? mSprite->CollRect(node) : eng::Rect();
}

eng::Point CBattleBullet::HeadPosition(const eng::Node* node) const {
    return mSprite ? mSprite->HeadPosition(node) : eng::Point();
}

eng::Point CBattleBullet::PositionL() const {
    return mSprite ? mSprite->Position() : eng::Point();
}

// Keeps the first point only; later hits, for example after a bounce, do not move it.
void CBattleBullet::MemHit(const eng::Point& point) {
    if (mHitRecorded) return;
    mHitRecorded = true;
    mHit = point;
}

// Leaves out untouched when no hit was recorded, so the return value has to be checked first.
bool CBattleBullet::HitPoint(eng::Point* out) const {
    if (mHitRecorded && out) *out = mHit;
    return mHitRecorded;
}

void CBattleBullet::BoundBullet(const eng::Point& direction) {
    // Reflect needs the time on the old path to find the turning point, so mTime may be cleared
    // only afterwards.
    mMath.Reflect(mTime, direction);
    mTime = 0.0f;
}

void CBattleBullet::ReCreateSprite(unsigned index) {
    if (!mSprite || !mSprite->pNode()) return;
    // The parent is fetched first because the old node goes away with the sprite. The new one is
    // put where Initialize placed the bullet, which suits a shield that has not flown, and needs
    // the callback registered again. If creation fails, mSprite stays empty.
    eng::Node* parent = mSprite->pNode()->getParent();
    const bool shown = mSprite->IsShow();
    mSprite.reset();
    if (!parent) return;
    mSprite = CBattleBulletSprite::Create(parent, mMath, false, false, index);
    if (!mSprite) return;
    mSprite->PosAngle(mMath.Calc(mFireWait));
    mSprite->Show(shown);
    mSprite->setAfterUpdateCallback(this, SSPlayerSelector(&CBattleBullet::callbackAfterUpdate));
}

void CBattleBullet::StopSounds() {
    // An id of 0 means that no sound is running, so clearing both makes a second call harmless.
    if (mFlySe) CAppSound::StopSE(mFlySe);
    if (mScratchSe) CAppSound::StopSE(mScratchSe);
    mFlySe = 0;
    mScratchSe = 0;
}

void CBattleBullet::ReleaseSprite() {
    mSprite.reset();
}

void CBattleBullet::ReleaseEffects() {
    mTrail.Terminate();
    for (CBattleParticle& particle : mHitParticles) particle.Terminate();
    // The effect may have finished by itself, so the manager is asked whether it still plays
    // before it is told to remove it.
    if (mHitEffect && CEffectManager::mpInstance && CEffectManager::mpInstance->IsPlaying(mHitEffect)) {
        CEffectManager::mpInstance->Remove(mHitEffect);
    }
    mHitEffect = nullptr;
}

void CBattleBullet::LeaveCtrl() {
    // The member is cleared before the call, so if RemoveBullet leads back here, the second pass
    // finds nothing to do.
    CBattleBomCtrl* ctrl = mCtrl;
    mCtrl = nullptr;
    if (ctrl) ctrl->RemoveBullet(this);
}

void CBattleBullet::ReleaseSkill() {
    CBattleSpecialSkillBase* skill = mSkill;
    mSkill = nullptr;
    if (skill) skill->release();
}

void CBattleBullet::Terminate() {
    // The same releases as at the end state, but without a change of state, so a bullet destroyed
    // in mid-flight also stops its sounds and leaves the controller.
    StopSounds();
    ReleaseSprite();
    ReleaseEffects();
    LeaveCtrl();
    ReleaseSkill();
}
