/*
 * Creates one effect through the manager as a child of this node and steers it by the frame number
 * it has reached. The shared state is `mEffect`: while it is set, update applies the loop,
 * visibility and particle rules, and once it is null update changes nothing. It becomes null in
 * Finished, called by the effect's own end action, or in RemoveEffect, whose removal leads into
 * Finished as well. Terminate may be repeated, since its steps leave the fields they release
 * empty.
 */
#include "effect/CEffectParticlePlayer.h"

#include "data/CData.h"
#include "data/ResourceName.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/CSSUtil.h"

namespace {

// "particl/%s.plist".
constexpr const char* kParticleFolder = "particl/";
constexpr const char* kParticleSuffix = ".plist";
// Progress an end action is run with.
constexpr float kRunToEnd = 1.0f;
// Half of a part's size puts the system on the part's centre.
constexpr float kHalf = 0.5f;

// Null and "" both come out empty, which is why the callers keep a separate flag (`mHasSound`,
// `mHasParticle`) for whether a text was given.
std::string Text(const char* text) {
    return text ? std::string(text) : std::string();
}

}  // namespace

CEffectParticlePlayer* CEffectParticlePlayer::create(const tEffectParam* param) {
    if (param == nullptr) return nullptr;
    CEffectParticlePlayer* player = new CEffectParticlePlayer();
    if (!player->Initialize(*param)) {
        player->release();
        return nullptr;
    }
    player->autorelease();
    return player;
}

CEffectParticlePlayer::~CEffectParticlePlayer() {
    Terminate();
}

bool CEffectParticlePlayer::Initialize(const tEffectParam& param) {
    if (!init()) return false;
    mName = Text(param.mName);
    mPosition = param.mPosition;
    mScale = param.mScale;
    mHasSound = param.mSound != nullptr;
    mSound = Text(param.mSound);
    if (param.mEndAction) param.mEndAction->retain();
    mEndAction = param.mEndAction;
    mLoop = param.mLoop;
    mBlendSprites = param.mBlendSprites;

    setPosition(mPosition);
    if (CEffectManager* manager = CEffectManager::mpInstance) {
        // Not retaining the player: it removes the effect, and with it this call, before it goes.
        eng::CallFunc* finished = eng::CallFunc::create([this] { Finished(); });
        // `mEndAction` and the copied sound must be set before this call: for a refused name the
        // manager runs `finished` inside Create, so Finished has already run the end action when
        // null comes back. The effect sits at zero because the player node itself carries the
        // position.
        CEffect* effect =
            manager->Create(param.mName, this, eng::Point::zero(), mScale, kZEffect,
                            mHasSound ? mSound.c_str() : nullptr, finished, mLoop, mBlendSprites);
        if (effect) {
            effect->retain();
            mEffect = effect;
        }
    } else {
        eng::LogError("CEffectParticlePlayer: no effect manager for \"%s\"", mName.c_str());
        // The end action runs before create returns here, so the caller's action must not count on
        // having the player yet.
        Finished();
    }
    scheduleUpdate();
    return true;
}

// Each field is cleared before its object is used, so a second or nested call finds nothing to
// release or run. The action gets a single update to its end instead of being played over time.
void CEffectParticlePlayer::Finished() {
    if (CEffect* effect = mEffect) {
        mEffect = nullptr;
        effect->release();
    }
    eng::FiniteTimeAction* action = mEndAction;
    mEndAction = nullptr;
    if (action == nullptr) return;
    action->update(kRunToEnd);
    action->release();
}

void CEffectParticlePlayer::AddParticle(const tParticleParam& rule) {
    tParticleOne one;
    one.mHasParticle = rule.mParticle != nullptr;
    one.mParticle = Text(rule.mParticle);
    one.mPart = Text(rule.mPart);
    one.mStartFrame = rule.mStartFrame;
    one.mEndFrame = rule.mEndFrame;
    one.mBehind = rule.mBehind;
    one.mHasSound = rule.mSound != nullptr;
    one.mSound = Text(rule.mSound);
    mParticles.push_back(std::move(one));
}

// A zero or negative `count` adds nothing.
void CEffectParticlePlayer::AddParticle(const tParticleParam* rules, int count) {
    if (rules == nullptr) return;
    for (int i = 0; i < count; ++i) AddParticle(rules[i]);
}

void CEffectParticlePlayer::AddSpriteShow(const tSpriteShow& rule) {
    mShows.push_back(rule);
}

void CEffectParticlePlayer::AddLoopPlayParam(const tLoopPlayParam& rule) {
    mLoops.push_back(rule);
}

// Takes one reference per call, so a file loaded twice is listed and released twice. The picture
// stays held until Terminate even when the exchange that follows fails.
eng::Texture2D* CEffectParticlePlayer::KeepTexture(const char* file) {
    eng::Texture2D* texture = eng::TextureCache::instance().addImage(file);
    if (texture == nullptr) {
        eng::LogError("CEffectParticlePlayer: picture \"%s\" not loaded; image not exchanged", file);
        return nullptr;
    }
    texture->retain();
    mTextures.push_back(texture);
    return texture;
}

bool CEffectParticlePlayer::ExchangeTexture(unsigned index, const char* file) {
    if (file == nullptr) return false;
    eng::Texture2D* texture = KeepTexture(file);
    return texture != nullptr && mEffect != nullptr && mEffect->exchangeTexture(index, texture);
}

bool CEffectParticlePlayer::ExchangeTexture(const char* name, const char* file) {
    if (file == nullptr) return false;
    eng::Texture2D* texture = KeepTexture(file);
    return texture != nullptr && mEffect != nullptr && mEffect->exchangeTexture(name, texture);
}

void CEffectParticlePlayer::RemoveEffect() {
    CEffect* effect = mEffect;
    if (effect == nullptr) return;
    // Cleared first: the removal runs the effect's end action, which comes back to Finished.
    mEffect = nullptr;
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager != nullptr && manager->IsPlaying(effect)) {
        // Removal counts as the effect's end: a pending end action of the caller runs now, also
        // when this comes from Terminate or the destructor.
        manager->Remove(effect);
    } else {
        // No manager holds it any more: ended here, so that its end action cannot outlive this player.
        effect->Terminate();
        effect->removeFromParentAndCleanup(true);
    }
    // This is the player's own reference, which kept the effect alive while the manager dropped
    // its own.
    effect->release();
}

void CEffectParticlePlayer::DropSystem(tParticleOne& rule) {
    // Reset even without a system, so that a rule with only a sound is armed again for its next
    // entry. Runs every frame the rule is out of range, hence the early return.
    rule.mStarted = false;
    if (rule.mSystem == nullptr) return;
    rule.mSystem->removeFromParentAndCleanup(true);
    rule.mSystem->release();
    rule.mSystem = nullptr;
}

void CEffectParticlePlayer::Terminate() {
    // Comes first because it can lead into Finished, which still needs `mEndAction`; the release
    // below covers an action that has not run by then.
    RemoveEffect();
    if (mEndAction) {
        mEndAction->release();
        mEndAction = nullptr;
    }
    for (tParticleOne& rule : mParticles) DropSystem(rule);
    mParticles.clear();
    mShows.clear();
    mLoops.clear();
    std::vector<eng::Texture2D*> textures;
    textures.swap(mTextures);
    // Out of the cache while still held: the effect's image list may have dropped it from the cache
    // already, leaving this reference the last.
    for (eng::Texture2D* texture : textures) {
        eng::TextureCache::instance().removeTexture(texture);
        texture->release();
    }
}

void CEffectParticlePlayer::update(float) {
    // Loop rules go first, so that the particle rules, which read the frame again, are tested
    // after a jump.
    UpdateLoops();
    UpdateShows();
    UpdateParticles();
}

// Rules work as a queue: the front one alone is tested until it is used up. With count 3, trigger
// 60 and jump 20, reaching 60 jumps to 20 and leaves 2, then 1, then 0, and the rule is erased
// after its third jump. Count 0 jumps once and is erased at once. A negative count is not lowered,
// so that rule stays in front and those behind it are not reached.
void CEffectParticlePlayer::UpdateLoops() {
    if (mEffect == nullptr || mLoops.empty() || mEffect->IsFinished()) return;
    const float frame = mEffect->PlayingFrame();
    while (!mLoops.empty() && frame >= mLoops.front().mTrigger) {
        tLoopPlayParam& rule = mLoops.front();
        mEffect->PlayingFrame(static_cast<int>(rule.mJump));
        if (rule.mCount > 0) --rule.mCount;
        if (rule.mCount != 0) break;
        // Used up: the next rule is tested against the same frame.
        mLoops.erase(mLoops.begin());
    }
}

// Applied in the order added, so for a part named by two rules the later one wins. A rule may
// carry both a name table and a range.
void CEffectParticlePlayer::UpdateShows() {
    if (mEffect == nullptr || mShows.empty() || mEffect->IsFinished()) return;
    SSPlayer* player = mEffect->GetPlayer();
    for (const tSpriteShow& rule : mShows) {
        if (rule.mNames) CSSUtil::Show(player, rule.mShow, rule.mNames);
        if (rule.mFirst) CSSUtil::ShowRange(player, rule.mShow, rule.mFirst, rule.mEnd);
    }
}

void CEffectParticlePlayer::UpdateParticles() {
    if (mEffect == nullptr || mParticles.empty() || mEffect->IsFinished()) return;
    const float frame = mEffect->PlayingFrame();
    for (tParticleOne& rule : mParticles) {
        // With start 10 and end 20, frame 10 is inside and frame 20 outside. A loop jump from 25
        // to 5 leaves the range and restarts the rule at 10, whereas a jump from 18 to 12 keeps
        // the same system running.
        if (rule.mStartFrame <= frame && frame < rule.mEndFrame) {
            Trace(rule);
        } else {
            DropSystem(rule);
        }
    }
}

void CEffectParticlePlayer::Trace(tParticleOne& rule) {
    eng::Node* part = CSSUtil::Find(mEffect->GetPlayer(), rule.mPart.c_str());
    // A rule whose part is hidden at the start frame begins when the part first shows within the
    // range. Once started, hiding the part leaves the system where it was and does not replay the
    // sound.
    if (part == nullptr || !part->isVisible()) return;
    // Once per entry into the range: a rule without a particle file would otherwise replay its sound
    // every frame.
    if (!rule.mStarted) {
        rule.mStarted = true;
        if (rule.mHasSound) CData::PlaySE(rule.mSound.c_str(), false);
        const std::string path = kParticleFolder + rule.mParticle + kParticleSuffix;
        // With a refused name the sound has already played and `mStarted` is set, so the name is
        // not tried again until the range is re-entered.
        if (rule.mHasParticle && IsSafeResourceName(path, "CEffectParticlePlayer")) {
            eng::ParticleSystem* system = eng::ParticleSystem::create(path);
            addChild(system, rule.mBehind ? kZParticleBehind : kZParticleFront);
            system->setPositionType(eng::ParticleSystem::PositionType::Relative);
            system->retain();
            rule.mSystem = system;
        }
    }
    eng::ParticleSystem* system = rule.mSystem;
    if (system == nullptr) return;
    system->setScale(part->getScaleX(), part->getScaleY());
    const eng::Size& size = part->getContentSize();
    const eng::Point centre(size.width * kHalf * part->getScaleX(), size.height * kHalf * part->getScaleY());
    // The difference of the two world origins is the part's offset from this player. With origins
    // (300, 200) and (250, 180), a 100 by 40 part at scale 2 adds a centre of (100, 40), which
    // puts the system at (150, 60).
    system->setPosition(part->convertToWorldSpace(eng::Point::zero()) -
                        convertToWorldSpace(eng::Point::zero()) + centre);
}
