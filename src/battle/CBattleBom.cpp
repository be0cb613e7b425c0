// Explosions: the delayed creation, the bite into the defender's hull, the bomb effect and the wave's
// book-keeping of live and finished bombs.
#include "battle/CBattleBom.h"

#include <algorithm>
#include <cstring>

#include "app/CAppSound.h"
#include "app/CGameTool.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "battle/tBattleBuffResult.h"
#include "effect/CCExtraAction.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"

namespace {

// Replaces a missing buff result with one shared default, so the scale calculation can take
// references.
const tBattleBuffResult& OrNeutral(const tBattleBuffResult* result) {
    static const tBattleBuffResult kNeutral;
    return result ? *result : kNeutral;
}

}  // namespace

// CBattleBom::CEffect

CBattleBom::CEffect* CBattleBom::CEffect::create(CBattleBom* bom, const tBomCreateParam& param,
                                                 unsigned chain, eng::FiniteTimeAction* done) {
    auto* self = new CEffect();
    self->mBom = bom;
    self->mParam = param;
    self->mChain = chain;
    self->mDone = done;
    // Held through the wait. Start hands this reference on and drops it; if the wait is cut short,
    // the destructor does.
    if (done) done->retain();
    self->autorelease();
    return self;
}

CBattleBom::CEffect::~CEffect() {
    if (mDone) mDone->release();
}

void CBattleBom::CEffect::Start() {
    eng::FiniteTimeAction* done = mDone;
    // Cleared first, so the destructor cannot release the same reference again.
    mDone = nullptr;
    if (mBom) mBom->_Create(mParam, mChain, done);
    if (done) done->release();
}

// CBattleBom

CBattleBom* CBattleBom::create() {
    auto* bom = new CBattleBom();
    bom->init();
    bom->autorelease();
    return bom;
}

CBattleBom::~CBattleBom() {
    // Going away is no bite.
    mClipped = true;
    mWaiting = false;
    Terminate();
}

eng::Node* CBattleBom::Create(const tBomCreateParam& param, unsigned chain, eng::FiniteTimeAction* done) {
    float delay = param.mDelay;
    // The extra wait does not grow with the number: with a chain delay of 0.1 s, bombs 1 and 5
    // both wait 0.1 s longer and bomb 0 does not.
    if (chain != 0) delay += CBattleSetting::EtcParam()->mChainBomDelay;
    if (delay > kMinDelay) {
        // Not clipped until it exists: a finish before then must not bite an empty shape.
        mWaiting = true;
        mChain = static_cast<uint16_t>(chain);
        runAction(
            CCSequenceEx::create(CBCWait::create(delay), CEffect::create(this, param, chain, done), nullptr));
        return nullptr;
    }
    _Create(param, chain, done);
    return pNode();
}

void CBattleBom::_Create(const tBomCreateParam& param, unsigned chain, eng::FiniteTimeAction* done) {
    mWaiting = false;
    // The flag pairs this request with the one Terminate takes back, so each bomb holds at most
    // one.
    if (!mFixFps) {
        CGameTool::FixFps(true, kFixFpsBom);
        mFixFps = true;
    }
    const tBulletParam* row = param.mBullet.mParam;
    Initialize(param.mNode, param.mBullet.pBomResource(0), row ? row->BrushScale() : 1.0f, eng::Point(),
               kPictureZ, false);
    mPicture = pNode();
    Position(param.mPoint);
    mMonsterMask = param.mMonsterMask;
    mChain = static_cast<uint16_t>(chain);
    mElement = param.mBullet.mElement;
    // Arms the bite. From here the first of the picture's delay, FinishCallback and Terminate
    // triggers it.
    mClipped = false;
    Scale(CBattleCalc::BomScale(param.mBullet, param.mDefence, OrNeutral(param.mAttack),
                                OrNeutral(param.mDefenceBuff)) *
          param.mScale);
    setEndDelegate(done);
    if (mPicture) {
        // The callback holds a plain `this`; Terminate stops the picture's actions so that it
        // cannot run afterwards.
        mPicture->runAction(eng::Sequence::create({eng::DelayTime::create(row ? row->BiteDelay() : 0.0f),
                                                   eng::CallFunc::create([this] { Clip(); })}));
    }
    const char* kind = row ? row->BomEffect() : nullptr;
    const bool bom = kind && std::strcmp(kind, kEffectBom) == 0;
    const bool rare = kind && std::strcmp(kind, kEffectRare) == 0;
    // Other kinds of explosion bite without an effect or a sound from here.
    if (!bom && !rare) return;
    const char* se = CBattleCalc::SeBom(mElement);
    CEffectManager* effects = CEffectManager::mpInstance;
    // The effect is given the sound as well; the direct call below is for when no effect is made.
    if (CBattleCalc::IsEffect() && effects && mPicture) {
        effects->Create(kBomEffect, CEffectManager::kNodeTypeMap, effects->toMapNode(PositionW()),
                        kBomEffectScale, kBomEffectZ, se, nullptr, false, false);
    } else if (se) {
        CAppSound::PlaySE(se, false);
    }
    if (rare && TSingleton<CBattleDelegate>::mpInstance)
        TSingleton<CBattleDelegate>::mpInstance->RareBomMap();
}

void CBattleBom::Clip() {
    if (mClipped) return;
    // Set before the call, so a Clip that comes back in through the delegate returns at once.
    mClipped = true;
    if (CBattleDelegate* mediator = TSingleton<CBattleDelegate>::mpInstance) mediator->ClipBom(this);
}

void CBattleBom::HitMonster(CBattleDelegate* mediator) {
    if (!mediator || !mediator->Defender() || !mediator->Map()) return;
    uint32_t takeMask = 0;
    eng::Point direction;
    // The monster mask goes in by address, so the defender can update it; the take mask and
    // direction are not used afterwards.
    mediator->Defender()->HitMonster(CollRect(mediator->Map()->pNode()), tBulletParam::kMove3, mElement,
                                     mediator, &mMonsterMask, &takeMask, &direction, false);
}

void CBattleBom::Terminate() {
    // A bomb ended before its bite delay bites now, while its picture and shape still exist. One
    // still waiting has no shape and is dropped without a bite.
    if (!mClipped && !mWaiting) Clip();
    mClipped = true;
    mWaiting = false;
    stopAllActions();
    if (mPicture) mPicture->stopAllActions();
    mPicture = nullptr;
    CBattleScratchSprite::Terminate();
    if (mFixFps) {
        CGameTool::FixFps(false, kFixFpsBom);
        mFixFps = false;
    }
}

// CBattleBomUtil

void CBattleBomUtil::Initialize(eng::FiniteTimeAction* done) {
    // Retained before the old one is released, so passing the same action again cannot free it in
    // between.
    if (done) done->retain();
    if (mDone) mDone->release();
    mDone = done;
    mChain = 0;
}

void CBattleBomUtil::Create(const tBomCreateParam& param) {
    CreateBom(param);
}

eng::Node* CBattleBomUtil::CreateBom(const tBomCreateParam& param) {
    CBattleBom* bom = CBattleBom::create();
    if (param.mNode) param.mNode->addChild(bom);
    // The util's own reference, apart from the parent's; Release gives it back.
    bom->retain();
    mLive.push_back(bom);
    // Chained bombs are numbered 0, 1, 2 and so on, so the first gets no extra wait. Unchained
    // ones pass 0 and leave the counter alone.
    const unsigned chain = param.mChained ? mChain : 0;
    if (param.mChained) ++mChain;
    // The util outlives its bombs' callbacks: it releases them all before it goes.
    return bom->Create(param, chain, eng::CallFunc::create([this, bom] { FinishCallback(bom); }));
}

void CBattleBomUtil::FinishCallback(CBattleBom* bom) {
    const auto it = std::find(mLive.begin(), mLive.end(), bom);
    // A second call, or one after ReleaseAll has emptied the list, ends here.
    if (it == mLive.end()) return;
    bom->Clip();
    mLive.erase(it);
    // Only moved, not released: the call comes from the bomb's own ending, so Update frees it
    // later.
    mFinished.push_back(bom);
    // Waiting bombs are in the list too, so they hold back the done call of the wave.
    if (!mLive.empty()) return;
    mChain = 0;
    if (mDone) {
        mDone->retain();
        mDone->update(1.0f);
        mDone->release();
    }
}

void CBattleBomUtil::Release(CBattleBom* bom) {
    // Terminate comes first because a due bite still needs the bomb at its place in the scene.
    bom->Terminate();
    bom->removeFromParentAndCleanup(true);
    bom->release();
}

void CBattleBomUtil::Update() {
    std::vector<CBattleBom*> finished;
    // Taken over first: a bomb that finishes during the loop joins the fresh list and waits for
    // the next Update.
    finished.swap(mFinished);
    for (CBattleBom* bom : finished) Release(bom);
}

void CBattleBomUtil::ReleaseAll() {
    std::vector<CBattleBom*> finished;
    std::vector<CBattleBom*> live;
    // Both lists are emptied before any release, so a finish call from a bomb being released finds
    // no entry and does not end the wave.
    finished.swap(mFinished);
    live.swap(mLive);
    for (CBattleBom* bom : finished) Release(bom);
    for (CBattleBom* bom : live) Release(bom);
}

void CBattleBomUtil::Terminate() {
    ReleaseAll();
    if (mDone) mDone->release();
    mDone = nullptr;
}
