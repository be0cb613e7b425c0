// The ship's gun: node tree, turning, pull measure, states and their
// animations, effects and sounds.
#include "battle/CBattleGun.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "battle/CBattleCalc.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"

namespace {
// Builds the gun's node tree, turns its barrel and plays its state animations. State records the
// new state and calls PlayAnime, which starts effects, swaps the animation and keeps the caller's
// done action in mPending until endCallback runs it. A gun without animation runs the action at
// once. Each update reapplies the base position and the stored angle. mTurnEnabled gates the
// turning: set-up and rest clear it, and endCallback sets it again.
constexpr float kPi = std::numbers::pi_v<float>;

// The initialiser runs during static initialisation and fills the gun slot of the maker table, so
// ship code can build a gun without naming this class.
[[maybe_unused]] const bool kShipGunRegistered = [] {
    tBattleShipPartMakers::Get().mGun = &CBattleGun::MakeForShip;
    return true;
}();
}  // namespace

IBattleShipGun* CBattleGun::MakeForShip(const IBattleShipGun::tRequest& request) {
    tGunParam param{request.mName, {}};
    // The parameter's array must be at least as long as the request's, because the copy is sized
    // by the source alone.
    std::copy(std::begin(request.mValues), std::end(request.mValues), param.mValue.begin());
    return Create(param, request.mParent, request.mBase, request.mFacesLeft, request.mScale, request.mOffset,
                  request.mAnimated, request.mZ);
}

// A returned gun is already autoreleased, so the caller owns no reference; with a null parent it
// must be retained to outlive the pool. When Initialize fails, autorelease has not been reached,
// and the release here frees the gun.
CBattleGun* CBattleGun::Create(const tGunParam& param, eng::Node* parent, const eng::Point& base,
                               bool facingLeft, float f, const eng::Point& p, bool animated, int n) {
    CBattleGun* gun = new CBattleGun();
    if (!gun->Initialize(param, parent, base, facingLeft, f, p, animated, n)) {
        gun->release();
        return nullptr;
    }
    return gun;
}

bool CBattleGun::Initialize(const tGunParam& param, eng::Node* parent, const eng::Point& base,
                            bool facingLeft, float, const eng::Point&, bool animated, int) {
    mBase = base;
    if (!init()) return false;
    mParam = param;
    mSetupEffect = 0;
    mAnimated = animated;
    mTurnEnabled = true;
    mFacingLeft = facingLeft;

    if (parent) parent->addChild(this);
    const float scaleX = facingLeft ? -1.0f : 1.0f;
    mMirror = eng::Node::create();
    mMirror->setScaleX(scaleX);
    addChild(mMirror);
    mBody = eng::Node::create();
    // The base lies inside the mirrored node, so for a left-facing gun a base x of 10 is drawn at
    // -10.
    mBody->setPosition(base);
    mMirror->addChild(mBody);
    mMuzzle = eng::Node::create();
    mBody->addChild(mMuzzle, kMuzzleZ);
    mTurn = eng::Node::create();
    mMuzzle->addChild(mTurn);
    mEffectNode = eng::Node::create();
    // The same scale as the mirror cancels it: -1 times -1 is 1, so effects under this node are
    // not flipped.
    mEffectNode->setScaleX(scaleX);
    mBody->addChild(mEffectNode, kMuzzleZ);

    if (animated) {
        // Only set 0 puts a player in the tree. Sets 1 and 2 are loaded as data, which PlayAnime
        // later runs on that player.
        mAnime[0] = CSSUtil::Load(kAnimeFiles[0], kImageFolder, true, false);
        mAnime[0].UnionVisibleUpdate(true);
        CSSUtil::Start(mAnime[0].mpPlayer, false);
        if (mAnime[0].mpPlayer) mBody->addChild(mAnime[0].mpPlayer, kPlayerZ);
        // The finder is given the address of mBarrel to fill in, so the pointer can be null and is
        // tested before use.
        mBarrelFinder.Initialize(&mAnime[0], kBarrelPart, &mBarrel, false);
        mAnime[1] = CSSUtil::LoadData(kAnimeFiles[1], kImageFolder, false, false);
        mAnime[2] = CSSUtil::LoadData(kAnimeFiles[2], kImageFolder, false, false);
        mMuzzle->setPosition(mAnime[0].PositionL(kMuzzlePart));
    }

    mPending = nullptr;
    mAngle = 0.0f;
    mDirection = facingLeft ? -1.0f : 1.0f;
    scheduleUpdateWithPriority(kUpdatePriority);
    autorelease();
    return true;
}

CBattleGun::~CBattleGun() {
    Terminate();
}

// The position is rewritten every frame, so a lasting move has to go through mBase. The finder
// runs before the rotation so that a newly found barrel gets the angle in the same frame.
void CBattleGun::update(float) {
    if (mBody) mBody->setPosition(mBase);
    mBarrelFinder.Update();
    UpdateRotate();
}

// The angle is stored even while turning is disabled; it reaches the nodes at the first update
// after turning is enabled, unless a state change has reset it.
void CBattleGun::Rotate(float degrees) {
    mAngle = degrees;
    UpdateRotate();
}

void CBattleGun::UpdateRotate() {
    if (!mTurnEnabled) return;
    if (mBarrel) mBarrel->setRotation(mAngle);
    if (mTurn) mTurn->setRotation(mAngle);
}

float CBattleGun::CalcRotate(float degrees) const {
    if (!mFacingLeft) return degrees;
    // For a left-facing gun, -150 becomes -30 and -180 becomes 0, measured from its own side,
    // while positive angles are held at 0.
    return degrees > 0.0f ? 0.0f : -180.0f - degrees;
}

void CBattleGun::Pull(float radians, float) {
    // The division by -kPi flips the sign as well as converting: a quarter of pi gives -45, which
    // a right-facing gun uses as it is and a left-facing one turns into -135.
    Rotate(CalcRotate(radians * 180.0f / -kPi));
}

void CBattleGun::PullEnd(bool rest) {
    if (rest) Rotate(0.0f);
}

tBattleGunPull CBattleGun::GetPullDistance(const eng::Point& touch, const eng::Point& reference) const {
    const float distance = CAppTool::Distance(touch, reference);
    // A touch too close to the reference counts as no pull at all, with both angle and distance 0.
    // Beyond that, the angle points from the touch to the reference, so dragging straight left
    // aims at 0, to the right.
    if (distance < kMinPullDistance) return {0.0f, 0.0f, mDirection};
    return {std::atan2(reference.y - touch.y, reference.x - touch.x), distance, mDirection};
}

tBattleGunPull CBattleGun::GetPullDistance(const eng::Point& touch) const {
    return GetPullDistance(touch, GunHeadW());
}

eng::Point CBattleGun::GunHeadW() const {
    if (!mTurn || !mMuzzle) return eng::Point();
    return mMuzzle->convertToWorldSpace(eng::Point());
}

void CBattleGun::Show(bool show) {
    if (mBody) mBody->setVisible(show);
    CSSUtil::Show(mAnime[0].mpPlayer, show);
}

bool CBattleGun::IsShow() const {
    return mBody && mBody->isVisible();
}

void CBattleGun::RunAction(eng::FiniteTimeAction* action) {
    if (!action) return;
    action->retain();
    action->update(1.0f);
    action->release();
}

// Drops the waiting action without running it, so an animation cut short by another does not
// report its end.
void CBattleGun::ReleasePending() {
    if (mPending) mPending->release();
    mPending = nullptr;
}

void CBattleGun::State(nState state, eng::FiniteTimeAction* done, bool force) {
    // Asking for the current state does not restart its animation, but the caller's action still
    // completes.
    if (!force && state == mState) {
        RunAction(done);
        return;
    }
    // The state is stored first: a done action run at once may change it again.
    const nState previous = mState;
    switch (state) {
        case kStateSetup:
            mState = state;
            mTurnEnabled = false;
            PlayAnime(kStateSetup, done);
            break;
        case kStateShot:
        case kStateShot2:
        case kStateHide:
            mState = state;
            mTurnEnabled = true;
            PlayAnime(state, done);
            break;
        case kStateRest:
            mState = state;
            mTurnEnabled = false;
            mAngle = 0.0f;
            PlayAnime(kStateRest, done);
            break;
        // This request is stored as kStateSetup, never as itself. A gun already in set-up does not
        // replay the animation; it only zeroes the angle and finishes the action.
        case kStateBack:
            mState = kStateSetup;
            mTurnEnabled = false;
            if (previous != kStateSetup) {
                PlayAnime(kStateSetup, done);
            } else {
                mAngle = 0.0f;
                RunAction(done);
            }
            break;
        default:
            mState = state;
            RunAction(done);
            break;
    }
}

void CBattleGun::PlayAnime(int state, eng::FiniteTimeAction* done) {
    if (state < 0) {
        mAngle = 0.0f;
        Show(false);
        // No animation index matches -1, so the next one is started by a full swap rather than a
        // restart.
        mCurrentAnime = -1;
        ReleasePending();
        RunAction(done);
        return;
    }
    if (state == kStateSetup) mAngle = 0.0f;
    if (!mAnimated) {
        mCurrentAnime = state;
        RunAction(done);
        return;
    }

    CEffectManager* effects = CEffectManager::mpInstance;
    // A set-up effect still running is removed before the next animation; a handle of 0 means
    // there is none.
    if (effects && mSetupEffect) effects->RemoveByHndl(mSetupEffect);
    mSetupEffect = 0;
    int index = state;
    switch (state) {
        case kStateShot:
            if (effects)
                effects->Create(kEffectShot, mTurn, eng::Point(), 1.0f, kEffectZ, kSeShot, nullptr, false,
                                false);
            break;
        case kStateShot2:
            if (effects)
                effects->Create(kEffectShot2, mTurn, eng::Point(), 1.0f, kEffectZ, kSeShot, nullptr, false,
                                false);
            // The second shot has its own effect but takes animation set 1 instead of the set
            // numbered after its state.
            index = 1;
            break;
        case kStateSetup:
            // A left-facing gun plays the set-up sound alone; a right-facing one gets it along
            // with the effect.
            if (mFacingLeft) {
                CAppSound::PlaySE(kSeSetup, false);
            } else if (effects) {
                CEffect* effect = effects->Create(kEffectSetup, mMuzzle, eng::Point(0.0f, kSetupEffectY),
                                                  1.0f, kEffectZ, kSeSetup, nullptr, false, false);
                mSetupEffect = effect ? effect->GetHandle() : 0;
            }
            break;
        default:
            break;
    }
    // States numbered past the loaded sets share the last one: with three sets, a state of 5 would
    // play set 2.
    if (index >= static_cast<int>(mAnime.size())) index = static_cast<int>(mAnime.size()) - 1;

    // The barrel of the new animation is found again.
    mBarrelFinder.ResetSrc();
    SSPlayer* player = mAnime[0].mpPlayer;
    if (index == mCurrentAnime) {
        CSSUtil::Start(player, false);
    } else {
        CSSUtil::Start(mAnime[0], mAnime[index], false);
    }
    mCurrentAnime = index;
    ReleasePending();
    mPending = done;
    if (mPending) mPending->retain();
    if (player) player->setEndDelegate(eng::CallFunc::create([this] { endCallback(); }));
    Show(true);
}

void CBattleGun::endCallback() {
    mTurnEnabled = true;
    eng::FiniteTimeAction* pending = mPending;
    // Cleared before the action runs, because the action may call State and store a new pending
    // one, which clearing afterwards would lose. The reference moves to the local pointer and is
    // released once the action is done.
    mPending = nullptr;
    if (!pending) return;
    pending->update(1.0f);
    pending->release();
}

void CBattleGun::EffectDon() {
    CEffectManager* effects = CEffectManager::mpInstance;
    if (!effects || !CBattleCalc::IsEffect()) return;
    // The effect hangs on the map at the muzzle's converted position, so it does not follow the
    // gun afterwards.
    effects->Create(kEffectDon, CEffectManager::kNodeTypeMap, effects->toMapNode(GunHeadW()), kDonScale,
                    kDonZ, nullptr, nullptr, false, false);
}

void CBattleGun::Terminate() {
    ReleasePending();
    // The end delegate holds a bare pointer to this gun, so it is detached before the sets are
    // released. The finder and mBarrel are reset last because they refer to nodes of those
    // animations.
    if (mAnime[0].mpPlayer) mAnime[0].mpPlayer->setEndDelegate(nullptr);
    for (CSSUtil::tLoadSet& set : mAnime) set.Release();
    mBarrelFinder = CSSFindNode();
    mBarrel = nullptr;
}
