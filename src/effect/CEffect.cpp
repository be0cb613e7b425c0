/*
 * Turns an effect name into an animation player and carries it to its end. The name becomes a file
 * path, the load set found for it supplies the player, and the player is hung under the effect as
 * a child. The player's end, the life timer and the mover's arrival all meet in callbackFinished,
 * which runs the end action at most once and raises mFinished. Finishing does not take the node
 * off the scene; an owner polls IsFinished and removes it. The end action may drop the effect's
 * other holders, so code that touches the effect afterwards needs a reference of its own.
 */
#include "effect/CEffect.h"

#include <cstring>

#include "data/CData.h"
#include "data/ResourceName.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "ssplayer/CSSCache2.h"

namespace {

// "Effect/%s_anime.ssba" with its images in "tex"; a name holding a "/" is a whole path with "Tex".
constexpr const char* kEffectFolder = "Effect/";
constexpr const char* kEffectSuffix = "_anime.ssba";
constexpr const char* kEffectImages = "tex";
constexpr const char* kWholePathImages = "Tex";
// Accepted by the straight mover for its callers and ignored by it.
constexpr float kLineMoveUnused = 4.0f;
// Progress an end action is run with.
constexpr float kRunToEnd = 1.0f;

// Places the effect where the mover stands at the effect's frame; at the mover's end, when asked,
// finishes the effect. False once the mover has nothing left to do.
template <class Mover>
bool StepMover(CEffect*& effect, Mover& move, bool finishAtEnd) {
    // The pointer is null before a successful Initialize and again after the mover let go, so
    // further calls change nothing.
    if (effect == nullptr) return false;
    // The position comes from the player's current frame, not from elapsed time, so the path keeps
    // step with the animation even when its frame is set by hand.
    effect->setPosition(move.UpdateDirect(effect->PlayingFrame()));
    // Without finishAtEnd the mover keeps its raw pointer and returns true even past its end, so
    // the effect must outlive the updates.
    if (!finishAtEnd || !move.IsOver()) return true;
    // Let go first: finishing may remove the effect.
    CEffect* finished = effect;
    effect = nullptr;
    finished->callbackFinished();
    return false;
}

}  // namespace

bool CEffectMove::Initialize(CEffect* effect, const char* part, const eng::Point& target, bool finishAtEnd) {
    // The checks come before any write, so a failed call leaves a move already under way as it
    // was.
    if (effect == nullptr || effect->GetPlayer() == nullptr || effect->GetLoadSet().Find(part) == nullptr) {
        return false;
    }
    const eng::Point partWorld = effect->GetLoadSet().PositionW(part);
    const eng::Point start = effect->getPosition();
    const float frames = static_cast<float>(effect->GetPlayer()->getNumFrames());
    // The effect is shifted so that the part, not the effect's origin, begins on the target. With
    // the effect at (100,50), the part at (130,90) and a target of (330,90), the path starts at
    // (300,50) and ends back at (100,50).
    mMove.Initialize(frames, start + (target - partWorld), start, kLineMoveUnused);
    mEffect = effect;
    mFinishAtEnd = finishAtEnd;
    return true;
}

bool CEffectMove::Update() {
    return StepMover(mEffect, mMove, mFinishAtEnd);
}

bool CEffectCurveMove::Initialize(CEffect* effect, const char* part, const eng::Point& from,
                                  const eng::Point& to, bool finishAtEnd) {
    if (effect == nullptr || effect->GetPlayer() == nullptr || effect->GetLoadSet().Find(part) == nullptr) {
        return false;
    }
    // Measured with the effect at the origin, the part's position is its bare offset, which is
    // then taken off both ends. A part at (20,30) and a `from` of (100,100) give a path start of
    // (80,70). Measuring before this reset would count the effect's old position as part of the
    // offset.
    effect->setPosition(eng::Point::zero());
    const eng::Point partWorld = effect->GetLoadSet().PositionW(part);
    const float frames = static_cast<float>(effect->GetPlayer()->getNumFrames());
    mMove.Initialize(frames, from - partWorld, to - partWorld, kCurve, kPower);
    mEffect = effect;
    mFinishAtEnd = finishAtEnd;
    return true;
}

bool CEffectCurveMove::Update() {
    return StepMover(mEffect, mMove, mFinishAtEnd);
}

// A null name leaves both outputs untouched, but a refused path has already been written to them,
// so callers must go by the return value.
bool CEffect::EffectPath(const char* name, std::string* path, const char** imageDirectory) {
    if (name == nullptr) {
        eng::LogError("CEffect: no effect name");
        return false;
    }
    if (std::strchr(name, '/') != nullptr) {
        *path = name;
        *imageDirectory = kWholePathImages;
    } else {
        *path = std::string(kEffectFolder) + name + kEffectSuffix;
        *imageDirectory = kEffectImages;
    }
    return IsSafeResourceName(*path, "CEffect");
}

CEffect* CEffect::create(eng::Node* parent, const char* name, bool loop, int z, const char* se, float life,
                         bool blendSprites) {
    std::string path;
    const char* images = nullptr;
    if (!EffectPath(name, &path, &images)) return nullptr;
    CEffect* effect = new CEffect();
    // Initialize fails only when init() does, which is before autorelease(). The creation
    // reference is therefore still held here and has to be released by hand.
    if (!effect->Initialize(parent, name, loop, z, se, life, blendSprites)) {
        effect->release();
        return nullptr;
    }
    return effect;
}

void CEffect::PreLoad(const char* name) {
    std::string path;
    const char* images = nullptr;
    if (!EffectPath(name, &path, &images)) return;
    CSSCache2* cache = CSSCache2::mpInstance;
    if (cache == nullptr) {
        eng::LogError("CEffect::PreLoad: no animation cache for \"%s\"", path.c_str());
        return;
    }
    cache->Regist(path.c_str(), images);
}

// Passes false because a retain and release during destruction would bring the count back to zero
// and delete the effect again. An end action still pending runs here, so its waiter is told even
// when the effect was simply dropped.
CEffect::~CEffect() {
    TerminateInner(false);
}

bool CEffect::Initialize(eng::Node* parent, const char* name, bool loop, int z, const char* se, float life,
                         bool blendSprites) {
    if (!init()) return false;
    // From here the autorelease pool owns the creation reference. With a null parent nothing else
    // holds the effect, so the caller must retain it to keep it.
    autorelease();
    if (parent) parent->addChild(this, z);
    Load(name, blendSprites);
    if (SSPlayer* player = mLoadSet.mpPlayer) {
        // Not retaining: the player is the effect's own child and goes before it.
        player->setEndDelegate(eng::CallFunc::create([this] { callbackFinished(); }));
        CSSUtil::Loop(player, loop);
        addChild(player);
    } else {
        eng::LogError("CEffect: \"%s\" has no player; the effect ends at once", name);
        // No end action can be attached yet at this point, so this only raises mFinished.
        callbackFinished();
    }
    if (se != nullptr) mSeId = CData::PlaySE(se, false);
    // A life of 2.5 finishes the effect after 2.5 seconds even if it loops, while kNoLife (10001)
    // is above the limit of 1000 and gets no timer.
    if (life < kLifeUnlimited) {
        runAction(eng::Sequence::create(eng::DelayTime::create(life),
                                        eng::CallFunc::create([this] { callbackFinished(); })));
    }
    return true;
}

// Only fills mLoadSet. Adding the player as a child and connecting its end to callbackFinished are
// done by Initialize.
void CEffect::Load(const char* name, bool blendSprites) {
    // The old set goes before the name is checked, so a refused name leaves the effect without a
    // player rather than with the previous one.
    mLoadSet.Release();
    std::string path;
    const char* images = nullptr;
    if (!EffectPath(name, &path, &images)) return;
    if (CSSCache2* cache = CSSCache2::mpInstance) {
        mLoadSet = cache->Get(path.c_str(), images, false, blendSprites);
    } else {
        mLoadSet = CSSUtil::Load(path.c_str(), images, true, blendSprites);
    }
}

void CEffect::callbackFinished() {
    Finish(true);
}

void CEffect::Finish(bool selfHeld) {
    eng::FiniteTimeAction* action = mEndAction;
    // Cleared before the action runs: if the action terminates this effect, the nested Finish
    // finds nothing pending and cannot run it twice. The reference taken in SetEndDelegate passes
    // to the local pointer and is released after the run.
    mEndAction = nullptr;
    if (action == nullptr) {
        mFinished = true;
        return;
    }
    // The action may drop the effect's last other holder (a removal through the manager).
    if (selfHeld) retain();
    // The action is handed its final progress directly instead of being run on a node, so it does
    // its work within this call.
    action->update(kRunToEnd);
    action->release();
    mFinished = true;
    if (selfHeld) release();
}

void CEffect::Terminate() {
    TerminateInner(true);
}

// The end action runs before the load set is released, so it can still reach the player. Finish
// gives up its own hold before returning, so whoever calls Terminate must hold a reference through
// the last line.
void CEffect::TerminateInner(bool selfHeld) {
    StopMoving();
    Finish(selfHeld);
    mLoadSet.Release();
}

// Can be called repeatedly, as happens when an end action terminates the effect in the middle of
// update. mMove keeps its pointer, and mMoving alone decides whether update drives it.
void CEffect::StopMoving() {
    if (!mMoving) return;
    unscheduleUpdate();
    mMoving = false;
}

void CEffect::SetEndDelegate(eng::FiniteTimeAction* action) {
    // Retaining the new action first keeps it alive when the same one is set again: a count of 1
    // goes to 2 and back to 1 instead of reaching 0.
    if (action) action->retain();
    if (mEndAction) mEndAction->release();
    mEndAction = action;
}

void CEffect::Loop(bool loop) {
    CSSUtil::Loop(mLoadSet.mpPlayer, loop);
}

bool CEffect::exchangeTexture(unsigned index, eng::Texture2D* texture) {
    return mLoadSet.mpImageList != nullptr && mLoadSet.mpImageList->exchangeTexture(index, texture);
}

bool CEffect::exchangeTexture(const char* name, eng::Texture2D* texture) {
    return mLoadSet.mpImageList != nullptr && mLoadSet.mpImageList->exchangeTexture(name, texture);
}

float CEffect::PlayingFrame() const {
    return mLoadSet.mpPlayer ? mLoadSet.mpPlayer->getFramePosition() : 0.0f;
}

void CEffect::PlayingFrame(int frame) {
    SSPlayer* player = mLoadSet.mpPlayer;
    if (player == nullptr || !player->hasAnimation()) return;
    player->setFrameNo(frame);
    player->setFrame(frame);
}

float CEffect::PlayingSec() const {
    SSPlayer* player = mLoadSet.mpPlayer;
    if (player == nullptr || !player->hasAnimation() || player->getFps() <= 0) return 0.0f;
    // The fraction of the frame counts too: position 45.5 at 25 frames per second gives 1.82
    // seconds.
    return player->getFramePosition() / static_cast<float>(player->getFps());
}

float CEffect::Sec() const {
    SSPlayer* player = mLoadSet.mpPlayer;
    if (player == nullptr || !player->hasAnimation() || player->getFps() <= 0) return 0.0f;
    // Both values are cast so the division keeps its fraction: 50 frames at 20 per second give
    // 2.5, not 2.
    return static_cast<float>(player->getNumFrames()) / static_cast<float>(player->getFps());
}

bool CEffect::InitializeMove(const char* part, const eng::Point& target) {
    // The effect is not placed here; it jumps to the start of its path on the first update.
    if (!mMove.Initialize(this, part, target, true)) return false;
    scheduleUpdate();
    mMoving = true;
    return true;
}

void CEffect::updateCall(float dt) {
    if (mLoadSet.mpPlayer) mLoadSet.mpPlayer->updateFrame(dt);
}

void CEffect::SetZeroMoveEnable(bool enable) {
    if (mLoadSet.mpPlayer) mLoadSet.mpPlayer->setZeroSpeedPlay(enable);
}

void CEffect::ShowAndPlay(bool show) {
    if (mLoadSet.mpPlayer == nullptr) return;
    mLoadSet.mpPlayer->setVisible(show);
    mLoadSet.mpPlayer->setUnionVisibleUpdate(true);
}

void CEffect::update(float dt) {
    if (!mMoving) return;
    // Arriving finishes the effect, whose end action may remove it.
    retain();
    // The end action may already have stopped the mover through Terminate, in which case
    // StopMoving does nothing.
    if (!mMove.Update()) StopMoving();
    release();
}
