// The battle map: set-up of its layers and scroll view, the sways, the background effect and the
// conversions between screen and object-layer points.
#include "battle/CBattleMap.h"

#include <cstdio>

#include "app/CAppMultiTouchOff.h"
#include "app/CGameTool.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleSetting.h"
#include "data/tMapResourceParam.h"
#include "effect/CEffect.h"
#include "effect/CEffectManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace {

// Z orders inside the map's layers.
constexpr int kZFarLayer = 100;
constexpr int kZFarBackground = 100;
constexpr int kZObjectLayer = 200;
constexpr int kZNearBackground = 200;
constexpr int kZNearLayer = 300;
// One above the far background's player, which shares the same holder, so the particles are drawn
// in front of it.
constexpr int kZMapParticle = 101;
// Used with the map itself as parent, beside the scroll view, so the effect stays behind the
// scrolled world and does not move with it.
constexpr int kZBgEffect = -1;
// Background animation suffixes: 1 far, 0 near.
constexpr int kFarSuffix = 1;
constexpr int kNearSuffix = 0;
constexpr const char* kBackgroundImages = "tex";
// Indexed by the nAnim values 0 to 2, so the order must match that enum.
constexpr const char* kSwayFiles[3] = {"motion/cm00_00_anime.ssba", "motion/cm00_01_anime.ssba",
                                       "motion/cm00_02_anime.ssba"};
constexpr const char* kSwayImages = "tex";

eng::Point WindowCentre() {
    const eng::Size& size = eng::Director::instance().getWinSize();
    return eng::Point(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

CBattleMap::~CBattleMap() {
    Terminate();
}

CBattleMap* CBattleMap::create(const char* mapName) {
    return eng::MakeInitialized<CBattleMap>([&](CBattleMap* map) {
        if (!map->init()) return false;
        map->Initialize(mapName);
        return true;
    });
}

// For "bg00" and suffix 1 the path is "BG/bg00_1_anime.ssba". The holder is made and returned even
// when no player was loaded, so callers can place and hide it without caring whether the file was
// there.
eng::Node* CBattleMap::LoadBackground(CSSUtil::tLoadSet& set, eng::Node* layer, const char* mapName,
                                      int suffix, int z) {
    char path[256];
    std::snprintf(path, sizeof path, "BG/%s_%d_anime.ssba", mapName != nullptr ? mapName : "", suffix);
    set = CSSUtil::Load(path, kBackgroundImages, true, false);
    eng::Node* holder = eng::Node::create();
    layer->addChild(holder, z);
    if (set.mpPlayer != nullptr) holder->addChild(set.mpPlayer, z);
    return holder;
}

// Needs mFarHolder, so it runs after the far background is loaded. A map without a first particle
// gets none, even if a second one is named.
void CBattleMap::InitMapParticles(const char* mapName) {
    if (!CBattleCalc::IsEffectBG()) return;
    const tMapResourceParam* resource = tMapResourceParam::Find(mapName);
    if (resource == nullptr || resource->pParticle(0) == nullptr) return;
    const eng::Point mid(kMapWidth * 0.5f, kMapHeight * 0.5f);
    for (int i = 0; i < 2; ++i) {
        const char* name = resource->pParticle(i);
        if (name == nullptr) continue;
        mMapParticles[i].Initialize(mFarHolder, name, kZMapParticle, false);
        // Resource positions are measured on the 1136 x 640 design screen, and the holder sits at
        // the map's middle. Taking away half of mid, (568, 320), makes the screen's centre the
        // holder's origin: (600, 400) becomes (32, 80).
        if (mMapParticles[i].IsExist()) mMapParticles[i].Position(resource->pParticlePos(i) - mid * 0.5f);
    }
}

eng::Node* CBattleMap::Initialize(const char* mapName) {
    // The id may be null, which a std::string must not be built from.
    const char* hazard = CBattleResource::HazardEffectId(mapName);
    mHazardEffectId = hazard != nullptr ? hazard : "";
    const eng::Size mapSize(kMapWidth, kMapHeight);

    eng::Node* far = eng::Node::create();
    far->setContentSize(mapSize);
    eng::Node* near = eng::Node::create();
    near->setContentSize(mapSize);

    mFarHolder = LoadBackground(mFarSet, far, mapName, kFarSuffix, kZFarBackground);
    InitMapParticles(mapName);
    mNearHolder = LoadBackground(mNearSet, near, mapName, kNearSuffix, kZNearBackground);
    DebugUpdateBridge();

    mWorld = eng::Node::create();
    mWorld->setContentSize(mapSize);
    mWorld->addChild(far, kZFarLayer);
    // The scroll view moves the container while the sways move mWorld inside it. With two nodes, a
    // sway and the camera never overwrite each other's position.
    mContainer = eng::Node::create();
    mContainer->setContentSize(mapSize);
    mContainer->addChild(mWorld);

    mScrollView = eng::ui::PinchScrollView::create(eng::Size(kDesignWidth, kDesignHeight), mContainer);
    mScrollView->getContainer()->setContentSize(mapSize);
    mScrollView->setPosition(eng::Point());
    // Works out as (1136, 640) * -0.25 = (-284, -160).
    mScrollView->setContentOffset(eng::Point(kMapWidth - kDesignWidth, kMapHeight - kDesignHeight) * -0.25f);
    mScrollView->setDirection(eng::ui::PinchDirection::Horizontal);
    mScrollView->setBounceable(false);
    // The margins are (2272 - 1516) / 2 = 378 and (1280 - 854) / 2 = 213, which centre the area in
    // the map.
    mScrollView->setContentSizeMinMax(eng::Rect((kMapWidth - kContentAreaWidth) * 0.5f,
                                                (kMapHeight - kContentAreaHeight) * 0.5f, kContentAreaWidth,
                                                kContentAreaHeight));
    addChild(mScrollView);
    mScrollView->minScale(CBattleSetting::gEtc.mMaxScale);
    mScrollView->maxScale(CBattleSetting::gEtc.mMinScale);
    mScrollView->setZoomScale(kFirstZoom);

    mObjectLayer = eng::Node::create();
    // With anchor and position at zero, object-layer points are the same as mWorld points.
    mObjectLayer->setAnchorPoint(eng::Point());
    mObjectLayer->setPosition(eng::Point());
    mWorld->addChild(mObjectLayer, kZObjectLayer);
    mWorld->addChild(near, kZNearLayer);

    // Must follow the creation of the object layer, because the sway player becomes its child.
    InitAnime();
    return mObjectLayer;
}

void CBattleMap::InitAnime() {
    // Only the first set's player is put in the scene. The other two sets are kept as sources that
    // PlayAnime starts on that same player.
    mSwaySets[0] = CSSUtil::Load(kSwayFiles[0], kSwayImages, true, false);
    mSwaySets[1] = CSSUtil::Load(kSwayFiles[1], kSwayImages, false, false);
    mSwaySets[2] = CSSUtil::Load(kSwayFiles[2], kSwayImages, false, false);
    if (mSwaySets[0].mpPlayer != nullptr) {
        mObjectLayer->addChild(mSwaySets[0].mpPlayer);
        mSwaySets[0].UnionVisibleUpdate(true);
    }
    PlayAnime(kAnimNone);
}

void CBattleMap::Terminate() {
    if (mTerminated) return;
    // Set before finishBgEffect, so that BgEffect can still clean up but never starts another
    // effect on a map that is closing.
    mTerminated = true;
    mMapParticles[0].Stop();
    mMapParticles[1].Stop();
    finishBgEffect();
    // The delegate captures this map, so it is cleared before the sets are released.
    if (mSwaySets[0].mpPlayer != nullptr) mSwaySets[0].mpPlayer->setEndDelegate(nullptr);
    for (CSSUtil::tLoadSet& set : mSwaySets) set.Release();
    mFarSet.Release();
    mNearSet.Release();
    // A plain pointer to a part of the player, which must not be used once the sets are gone.
    mSwayCell = nullptr;
    mAnim = kAnimNone;
}

void CBattleMap::PlayAnime(int nAnim) {
    SSPlayer* player = mSwaySets[0].mpPlayer;
    // Forgotten on every request; UpdateAnime looks the cell up again on the next frame, so a cell
    // of the previous animation is not reused.
    mSwayCell = nullptr;
    if (nAnim == kAnimLoop) {
        // A request during the loop only refills the timer and does not restart the motion.
        // Requests every 0.2 seconds keep it going, and it ends half a second after the last.
        mSwayTimer = kLoopSwaySeconds;
        if (mAnim == kAnimLoop) return;
        // Removes the end callback of a one-shot sway that the loop replaces; left in place, it
        // could stop the loop.
        if (player != nullptr) player->setEndDelegate(nullptr);
        CSSUtil::Start(mSwaySets[0], mSwaySets[kAnimLoop], true);
        mAnim = kAnimLoop;
        CSSUtil::Show(player, true);
        return;
    }
    if (nAnim == kAnimOnce0 || nAnim == kAnimOnce1) {
        // The same one-shot asked for again while it runs is started afresh without changing the
        // player's data.
        if (nAnim == mAnim) {
            CSSUtil::Start(player, false);
        } else {
            CSSUtil::Start(mSwaySets[0], mSwaySets[nAnim], false);
        }
        mAnim = nAnim;
        if (player != nullptr) {
            // Not retaining the map: the player is the map's child and Terminate clears this.
            player->setEndDelegate(eng::CallFunc::create([this] { endCallbackAnime(); }));
        }
        CSSUtil::Show(player, true);
        return;
    }
    CSSUtil::Step(player, false);
    CSSUtil::Show(player, false);
    if (player != nullptr) player->setEndDelegate(nullptr);
    mAnim = kAnimNone;
    // Puts the world back at rest, or the map would stay shifted and turned as the last sway frame
    // left it.
    if (mWorld != nullptr) {
        mWorld->setPosition(eng::Point());
        mWorld->setRotation(0.0f);
        mWorld->setScale(1.0f);
    }
}

void CBattleMap::StopAnime(int nAnim) {
    // A late stop for one sway must not end another that has since taken its place.
    if (nAnim == mAnim) PlayAnime(kAnimNone);
}

// The animation has one cell that serves as a marker: its position and rotation are copied to the
// world each frame, and the cell itself is hidden so it is not drawn. Its scale is not copied.
void CBattleMap::UpdateAnime() {
    if (mAnim == kAnimNone || mSwaySets[0].mpPlayer == nullptr) return;
    if (mSwayCell == nullptr) mSwayCell = CSSUtil::Find(mSwaySets[0].mpPlayer, kSwayCellName);
    if (mSwayCell == nullptr) return;
    mWorld->setPosition(mSwayCell->getPosition());
    mWorld->setRotation(mSwayCell->getRotation());
    mSwayCell->setVisible(false);
}

void CBattleMap::Update(float dt) {
    UpdateAnime();
    DebugUpdateBridge();
    if (mAnim == kAnimLoop) {
        mSwayTimer -= dt;
        // Runs after UpdateAnime, so the reset to rest wins over the sway pose set earlier in the
        // same frame.
        if (mSwayTimer < 0.0f) PlayAnime(kAnimNone);
    }
}

// Despite its name this is what places the backgrounds in normal play. It runs every frame, so a
// position or scale set on a holder elsewhere lasts only until the next Update.
void CBattleMap::DebugUpdateBridge() {
    const eng::Point mid(kMapWidth * 0.5f, kMapHeight * 0.5f);
    for (eng::Node* holder : {mFarHolder, mNearHolder}) {
        if (holder == nullptr) continue;
        holder->setPosition(mid);
        holder->setScale(1.0f);
    }
}

void CBattleMap::ShowBg(bool show) {
    // The map particles are children of this holder, so they disappear with it.
    if (mFarHolder != nullptr) mFarHolder->setVisible(show);
}

// Switching on first drops the effect already held, so at most one is kept. The end action comes
// back here through finishBgEffect with `on` false, possibly while Create below is still running.
void CBattleMap::BgEffect(const char*, bool on, CBattleDelegate*) {
    if (mFarHolder == nullptr) return;
    ShowBg(!on);
    if (mBgEffectStarting) mBgEffectEndedEarly = true;
    if (mBgEffect != nullptr) {
        // Done only when an effect was held, which pairs it with the FixFps(true) at the end of
        // this method.
        CGameTool::FixFps(false, kFixFpsBgEffect);
        // The effect may outlive the map: it must not call back into it.
        mBgEffect->SetEndDelegate(nullptr);
        mBgEffect->release();
        mBgEffect = nullptr;
    }
    // Placed after the clean-up, so switching off and Terminate both release the effect before
    // leaving.
    if (!on || mTerminated) return;

    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CBattleMap: no effect manager for %s", kBgEffectName);
        // The far background was hidden above and has to come back when no effect can take its
        // place.
        ShowBg(true);
        return;
    }
    mBgEffectStarting = true;
    // Cleared right before the creation, so a true value afterwards can only come from an end
    // action that ran inside it.
    mBgEffectEndedEarly = false;
    CEffect* effect = manager->Create(kBgEffectName, this, WindowCentre(), 1.0f, kZBgEffect, nullptr,
                                      eng::CallFunc::create([this] { finishBgEffect(); }), false, true);
    mBgEffectStarting = false;
    // A refused effect has already run its end action: the background is back and nothing is held.
    if (effect == nullptr || mBgEffectEndedEarly) return;
    effect->SetZeroMoveEnable(true);
    // Keeps the pointer usable until the release above, even if the effect is removed from the
    // scene first.
    effect->retain();
    mBgEffect = effect;
    // The particle of an earlier run may still exist, so it is ended before being set up again.
    mBgEffectParticle.Terminate();
    mBgEffectParticle.Initialize(this, kBgEffectParticle, kZBgEffect, true);
    if (mBgEffectParticle.IsExist()) mBgEffectParticle.Position(eng::Point(WindowCentre().x, 0.0f));
    CGameTool::FixFps(true, kFixFpsBgEffect);
}

CEffect* CBattleMap::HazardEffect(const eng::Point& localPoint, eng::FiniteTimeAction* endAction, bool) {
    CEffectManager* manager = CEffectManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CBattleMap: no effect manager for %s", mHazardEffectId.c_str());
        // Runs the end action to its finish at once, so a caller waiting for the splash to end is
        // not left hanging.
        if (endAction != nullptr) endAction->update(1.0f);
        return nullptr;
    }
    return manager->Create(mHazardEffectId.c_str(), mObjectLayer, localPoint, kHazardScale, kHazardZ, nullptr,
                           endAction, false, false);
}

void CBattleMap::EnableInputScrollView(bool flag) {
    if (mScrollView != nullptr) mScrollView->setTouchEnabled(flag);
    // The flag is the reverse of the input state, and it is set even when there is no scroll view.
    CAppMultiTouchOff::Set(CAppMultiTouchOff::kFlagCamera, !flag);
}

eng::Size CBattleMap::Size() const {
    return mContainer != nullptr ? mContainer->getContentSize() : eng::Size();
}

void CBattleMap::ScrollViewPosition(const eng::Point& offset, bool stop) {
    if (mScrollView == nullptr) return;
    mScrollView->setContentOffset(offset);
    if (stop) mScrollView->stopAllActionsEx();
}

eng::Point CBattleMap::ScrollViewPosition() const {
    return mScrollView != nullptr ? mScrollView->getContentOffset() : eng::Point();
}

void CBattleMap::ScrollViewScale(const eng::Point& screenPoint, float zoom) {
    if (mScrollView == nullptr) return;
    mScrollView->setZoomScaleEx(mScrollView->convertToNodeSpace(screenPoint), zoom);
}

float CBattleMap::ScrollViewScale() const {
    return mScrollView != nullptr ? mScrollView->getZoomScale() : 1.0f;
}

eng::Point CBattleMap::toWorld(const eng::Point& local) const {
    // Without an object layer the point is returned unchanged, and toLocal does the same.
    return mObjectLayer != nullptr ? mObjectLayer->convertToWorldSpace(local) : local;
}

eng::Point CBattleMap::toLocal(const eng::Point& screen) const {
    return mObjectLayer != nullptr ? mObjectLayer->convertToNodeSpace(screen) : screen;
}

float CBattleMap::calcLengthToWorldEx(float screenX, float localX) const {
    // The local distance is multiplied by the zoom because the content offset is in scaled units.
    // At zoom 2, if screenX falls on local 700 and localX is 500, the result is 2 * 200 = 400.
    return ScrollViewScale() * (toLocalX(screenX) - localX);
}

float CBattleMap::calcLengthToWorldExY(float screenY, float localY) const {
    return ScrollViewScale() * (toLocalY(screenY) - localY);
}

eng::Point CBattleMap::calcOffsetToWorld(const eng::Point& screen, const eng::Point& local) const {
    return toLocal(screen) - local;
}

eng::Point CBattleMap::calcOffsetToWorldEx(const eng::Point& screen, const eng::Point& local) const {
    // The two-axis form of the same sum: a local offset of (200, -50) at zoom 1.5 gives (300,
    // -75).
    return calcOffsetToWorld(screen, local) * ScrollViewScale();
}
