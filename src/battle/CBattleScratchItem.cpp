// Scratch rewards in flight: the per-item action chain (wait, pop, trail, curve, stop) and crediting.
#include "battle/CBattleScratchItem.h"

#include "app/CAppSprite9.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"

namespace {

// Returns a clone because the helper that built the action is a local and goes away on return;
// Curve does the same.
eng::FiniteTimeAction* Pop(float scale) {
    CAppSpriteEmphasis pop;
    pop.Initialize(CBattleScratchItem::kPopUp, CBattleScratchItem::kPopDown, scale);
    return pop.GetAction()->clone();
}

eng::FiniteTimeAction* Curve(const eng::Point& from, const eng::Point& to) {
    CAppSpriteBezier curve;
    curve.Initialize(from, to, CBattleScratchItem::kFlySeconds);
    return curve.GetAction()->clone();
}

}  // namespace

// Hides the pictures but keeps the pointers. A picture that is set but no longer flying is how
// Update recognises a landed item that is still to be credited.
void CBattleScratchItem::COne::Stop() {
    if (mPicture) {
        mPicture->stopAllActions();
        mPicture->setVisible(false);
    }
    if (mTrail) {
        mTrail->stopAllActions();
        mTrail->setVisible(false);
    }
    setVisible(false);
    mFlying = false;
}

// Runs as the step just before the picture's own curve and uses the same end points and duration,
// so trail and picture travel together.
void CBattleScratchItem::COne::SetParticle() {
    if (mTrail) mTrail->removeFromParentAndCleanup(true);
    mTrail = eng::ParticleSystem::create(kTrailFile);
    if (!mTrail) return;  // the reader logged it; the item flies without a trail
    mTrail->setPosition(mStart);
    // One layer below the picture, so that the trail is drawn behind it.
    addChild(mTrail, mPicture ? mPicture->getZOrder() - 1 : -1);
    mTrail->runAction(Curve(mStart, mEnd));
}

void CBattleScratchItem::COne::RemovePictures() {
    if (mPicture) mPicture->removeFromParentAndCleanup(true);
    if (mTrail) mTrail->removeFromParentAndCleanup(true);
    // The pointers must be cleared, as removal may free the nodes and other methods test them for
    // null.
    mPicture = nullptr;
    mTrail = nullptr;
}

void CBattleScratchItem::Initialize(eng::Node* parent, int z, unsigned count) {
    Terminate();
    for (unsigned i = 0; i < count; ++i) {
        COne* item = new COne();
        item->init();
        // Balances the reference from new; the retain below is the ring's own, given back in
        // Terminate.
        item->autorelease();
        item->retain();  // the ring outlives a parent that goes first
        if (parent) parent->addChild(item, z + int(i));
        item->setVisible(false);
        mItems.push_back(item);
    }
    mRing = count;
    mNext = 0;
}

void CBattleScratchItem::Set(const eng::Point& start, const eng::Point& end, int kind,
                             const eng::Sprite* sprite, float delay) {
    // Also keeps the modulo below from dividing by zero.
    if (!mRing) return;
    // mNext counts on without wrapping, and only the slot wraps: in a ring of 4 the fifth call
    // takes slot 0 again, after its old actions and pictures are removed.
    const unsigned i = mNext++;
    COne* item = mItems[i % mRing];
    const unsigned n = mNext;

    item->stopAllActions();
    item->RemovePictures();
    item->setVisible(false);
    item->mFlying = false;
    item->mCredited = false;
    item->mStart = start;
    item->mEnd = end;
    item->mKind = kind;

    // A new sprite takes over the texture and scale, so the caller's icon stays where it is.
    // Without a sprite an empty one is made, because something has to carry the action chain.
    eng::Sprite* picture =
        sprite ? eng::Sprite::createWithTexture(sprite->getTexture()) : eng::Sprite::create();
    const float scale = sprite ? sprite->getScale() : 1.0f;
    picture->setScale(scale);
    picture->setPosition(start);

    std::vector<eng::FiniteTimeAction*> steps;
    // Successive items start one after another: the first waits `delay`, the third `delay` plus
    // twice mStagger.
    steps.push_back(eng::DelayTime::create(delay + float(n - 1) * mStagger));
    if (sprite) steps.push_back(Pop(scale));
    // Money with a picture pops and ends in place; everything else gets the trail and the curve.
    if (!(kind == kMoney && sprite)) {
        steps.push_back(eng::CallFunc::create([item] { item->SetParticle(); }));
        steps.push_back(Curve(start, end));
    }
    steps.push_back(eng::CallFunc::create([item] { item->Stop(); }));
    picture->runAction(eng::Sequence::create(steps));

    item->addChild(picture);
    item->mPicture = picture;
    item->setVisible(true);
    picture->setVisible(true);
    item->mFlying = true;
}

// Credits each landed item once and then removes its pictures, which takes it out of this loop
// until Set reuses it. A null counter still finishes the item, without counting it.
void CBattleScratchItem::Update(float, ICounter* counter) {
    for (COne* item : mItems) {
        if (!item->mPicture || item->mFlying || item->mCredited) continue;
        item->mCredited = true;
        if (counter) {
            switch (item->mKind) {
                case kTreasureBox:
                case kTreasureBoxRare:
                    counter->AddTreasureBox();
                    break;
                case kMoney:
                    counter->AddMoney();
                    break;
                case kStar:
                    counter->AddStar();
                    break;
                default:
                    break;
            }
        }
        item->RemovePictures();
        item->mKind = kNone;
    }
}

// Turns false as soon as the last item stops, which is before Update has credited it.
bool CBattleScratchItem::IsPlay() const {
    for (const COne* item : mItems) {
        if (item->mPicture && item->mFlying && !item->mCredited) return true;
    }
    return false;
}

// Visits only the slots used since the last reset. Items still in flight are dropped without
// credit, and mNext returns to 0 so that the stagger starts over.
void CBattleScratchItem::Clear() {
    for (unsigned i = 0; i < mNext && i < mItems.size(); ++i) {
        COne* item = mItems[i];
        item->stopAllActions();
        item->Stop();
        item->RemovePictures();
        item->mKind = kNone;
    }
    mNext = 0;
    mStagger = kStagger;
}

void CBattleScratchItem::Terminate() {
    for (COne* item : mItems) {
        item->RemovePictures();
        item->removeFromParentAndCleanup(true);
        item->release();
    }
    mItems.clear();
    mNext = 0;
    // With no ring, Set does nothing until Initialize runs again.
    mRing = 0;
}
