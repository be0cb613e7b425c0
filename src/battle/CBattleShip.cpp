// The battle ship's life, node tree, animations, states and smoke. The ship registers the kind "normal"
// with the ship factory at program start.
#include "battle/CBattleShip.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "app/CAppDelegate.h"
#include "app/CAppTool.h"
#include "app/CCClipNode.h"
#include "app/TSingleton.h"
#include "battle/CBattleCalc.h"
#include "battle/CBattleResource.h"
#include "battle/CBattleSetting.h"
#include "battle/tShipCreate.h"
#include "data/tQuestParam.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"

namespace {

// What each kind gets at initialisation.
struct tKindSetup {
    bool mLayoutFile;
    // Bit n allows animation n; PlayAnime ignores a request whose bit is clear.
    uint8_t mAnimMask;
    // -1 none, 0 or 1 the ship set, 2 the monster set.
    int mAnimSet;
    // Also decides whether the kind gets a gun and smoke, not only the wave and sink effects.
    bool mEffects;
    bool mGunFacesLeft;
    bool mScratchAtOnce;
};

constexpr uint8_t kAll = CBattleShip::kAnimMaskAll;
// Indexed by the record's kind, so the row order must match the kind numbers. Rows without a
// layout file (0, 5 and 8) are the ones whose hull is built from the passed ship parts.
constexpr tKindSetup kKindSetup[] = {
    /* 0 */ {false, kAll, 0, true, false, false},
    /* 1 */ {true, kAll, 1, true, true, false},
    /* 2 */ {true, CBattleShip::kAnimMaskMonsterOnly, 2, false, false, false},
    /* 3 */ {true, 0, -1, false, false, false},
    /* 4 */ {true, 0, -1, false, false, false},
    /* 5 */ {false, kAll, 1, true, true, true},
    /* 6 */ {true, kAll, 1, true, true, false},
    /* 7 */ {true, 0, -1, true, false, false},
    /* 8 */ {false, kAll, 1, true, true, false},
};

// Kinds outside the table, negative ones included, use the kKindNoAnime row, so the index stays in
// range.
const tKindSetup& KindSetup(int kind) {
    constexpr int kOther = CBattleShip::kKindNoAnime;
    return kKindSetup[kind >= 0 && kind < static_cast<int>(std::size(kKindSetup)) ? kind : kOther];
}

// The clip node's view rectangle (ship-local units): wide enough for every hull and its waves.
const eng::Rect kClipView(-350, -50, 800, 800);
// z orders of the tree.
constexpr int kZShipInParent = -1;
constexpr int kZScaleNode = 200;
constexpr int kZClipNode = 100;
// The wave and sink effects are siblings of the clip node in the flip node. Their higher z draws
// them over the hull, and the clip rectangle does not cut them.
constexpr int kZWaveEffect = 200;
constexpr int kZSinkEffect = 300;
constexpr int kZOverHull = 1;
// Quest flag bit of battles in a chain.
constexpr unsigned kQuestFlagChainBattle = 4;
// The smoke: particle, seconds between puffs at set-up, z order, seconds each puff lasts.
constexpr const char* kSmokeParticle = "pe00_20";
constexpr float kSmokeFirstCycle = 0.5f;
constexpr int kZSmoke = -100;
constexpr float kSmokeDuration = 4.0f;
// Areas at or above this rate make no smoke: the cycle becomes practically endless (s).
constexpr float kSmokeFreeRate = 0.75f;
constexpr float kSmokeNever = 1000000.0f;
// Cycle = kSmokeBase - (kSmokeSpread + u x kSmokeSpread) x (1 - rate), in seconds.
constexpr float kSmokeBase = 10.0f;
constexpr float kSmokeSpread = 3.75f;
// Puff places in the smoke origin's space; one is drawn per puff.
const eng::Point kSmokeOffsets[] = {{100, 50}, {50, 50}, {0, 50}, {-50, 50}, {-100, 50}};
// Size of the places a kind-5 ship's scratch cells are drawn from (cells).
constexpr int32_t kScratchPointSize = 10;
// Gun base when the layout's gun position is not used.
const eng::Point kDefaultGunBase(-20, 10);
// Image folder of the battle animations.
constexpr const char* kAnimImages = "tex";

// Holds at most 63 characters; snprintf cuts longer text. A pattern may use only the first number,
// as the spare argument is ignored.
std::string Format(const char* pattern, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

}  // namespace

// A function-local static is built on first use, so makers can be registered during static
// initialisation whatever the order of the source files.
tBattleShipPartMakers& tBattleShipPartMakers::Get() {
    static tBattleShipPartMakers makers;
    return makers;
}

namespace {

const CAppFactoryMethod kNormalMaker = {"normal", &IAppFactoryMethod<CBattleShip>};
// The initialiser is what registers the kind; the variable itself is not read, hence maybe_unused.
[[maybe_unused]] const bool kNormalRegistered = CBattleShipFactoryMethod::RegistFactory(&kNormalMaker);

}  // namespace

CBattleShip::CBattleShip() = default;

CBattleShip::~CBattleShip() {
    Terminate();
}

// Jumps an action straight to its end without scheduling it. The extra reference keeps it alive if
// its own callback drops the last other one.
void CBattleShip::RunAction(eng::FiniteTimeAction* action) {
    if (action == nullptr) return;
    action->retain();
    action->update(1.0f);
    action->release();
}

// Takes the new reference before dropping the old, so passing the action already held does not
// destroy it. A replaced action is released without being run.
void CBattleShip::SetEndAction(eng::FiniteTimeAction* action) {
    if (action) action->retain();
    if (mEndAction) mEndAction->release();
    mEndAction = action;
}

int CBattleShip::Kind() const {
    return mRecord.mParam ? static_cast<int>(mRecord.mParam->Type()) : kKindPlayer;
}

// Position and scale sit on separate nodes, so either can change without disturbing the other.
// Both are owned by the tree; the members only point at them.
void CBattleShip::MakePositionAndScaleNodes(const eng::Point& position, float scale) {
    mPositionNode = eng::Node::create();
    mPositionNode->setPosition(position);
    addChild(mPositionNode, 0, kTagPosition);
    mScaleNode = eng::Node::create();
    mScaleNode->setScale(scale);
    mPositionNode->addChild(mScaleNode, kZScaleNode, kTagScale);
}

// Entry for the factory, which passes its argument untyped: param must point at a tShipCreate.
// Null sets up nothing and still answers true.
bool CBattleShip::Initialize(void* param) {
    const auto* create = static_cast<const tShipCreate*>(param);
    if (create == nullptr) return true;
    InitializeEx(create->mMapNode, create->mEnemy, create->mShipDeck, create->mPosition, create->mScale,
                 create->mFacingLeft, create->mIsPlayer, create->mMapId, create->mShipBaseId, create->mQuest);
    return true;
}

// Builds the ship from the outside in: node tree, effects and animations, layout and hull, gun,
// targets and monsters, and last the smoke and callbacks. The order matters, since the hull
// rectangle needs the finished hull and the height needs the monsters.
bool CBattleShip::InitializeEx(eng::Node* parent, const tEnemyParamEx& record, const tUserShipOne* parts,
                               const eng::Point& position, float scale, bool facingLeft, bool playerSide,
                               const char* mapResourceId, const char* shipBaseId, const tQuestParam* quest) {
    const CBattleSetting::tEtc& etc = CBattleSetting::gEtc;
    init();
    mBackToWave = false;
    mPlayerSide = playerSide;
    mRecord = record;
    mWeakState = 0;
    mScratchReady = false;
    mSmokeEnabled = true;
    mClipAtSink = true;
    mDarkBlink = false;

    MakePositionAndScaleNodes(position, scale);
    mFlipNode = eng::Node::create();
    // Mirroring happens on this node alone, so everything below it, effects included, is placed as
    // if the ship faced one way.
    mFlipNode->setScaleX(facingLeft ? -1.0f : 1.0f);
    mScaleNode->addChild(mFlipNode, 0, kTagFlip);
    mClipNode = CCClipNode::create();
    mClipNode->setViewSize(kClipView);
    mFlipNode->addChild(mClipNode, kZClipNode, kTagClip);
    mBodyNode = eng::Node::create();
    mClipNode->addChild(mBodyNode);
    mSmokeOriginNode = eng::Node::create();
    mClipNode->addChild(mSmokeOriginNode);
    mArmourNode = eng::Node::create();
    mBodyNode->addChild(mArmourNode, kZOverHull);
    mFacingLeft = facingLeft;

    const int kind = Kind();
    const tKindSetup& setup = KindSetup(kind);
    mAnimMask = setup.mAnimMask;
    if (setup.mEffects) {
        mWaveEffect.Initialize(mFlipNode, CBattleResource::ShipEffectId(mapResourceId), kZWaveEffect);
        mSinkEffect.Initialize(mFlipNode, CBattleResource::SinkEffectId(mapResourceId), kZSinkEffect);
        // The sink effect is only prepared here; PlayAnime starts it with the sink animation.
        mSinkEffect.Stop();
    }
    InitializeAnim(kind);

    mBack = mFront = nullptr;
    mAnimRunning = true;
    // A null parent is allowed. The ship is then built outside any scene, and the caller has to
    // keep a reference of its own because of the autorelease at the end.
    if (parent) parent->addChild(this, kZShipInParent);
    mClipAtSink = false;

    mLayout = std::make_unique<CBattleShipCtrl>();
    if (setup.mLayoutFile) {
        const char* name = mRecord.mParam ? mRecord.mParam->Layout() : nullptr;
        mLayout->Initialize((std::string("parts/") + (name ? name : "") + ".json").c_str());
    } else {
        mLayout->InitializeNULL();
    }
    eng::Point gunPos;
    // Stays at the origin if the layout has no gun sprite; CreateShipup below gets its address and
    // can change it.
    if (mLayout->GunSprite() != nullptr) gunPos = CBattleCalc::CalcGunPos(mLayout->GunSprite(), true, 1.0f);
    bool chain = false;
    if (quest != nullptr && (quest->Flags() & kQuestFlagChainBattle) != 0) {
        mLayout->ChainBattleMode();
        chain = true;
    }

    mRoot = mLayout->Root();
    if (mRoot != nullptr) {
        mBodyNode->addChild(mRoot);
        mHull = mRoot->getChildByTag(CBattleShipCtrl::kTagHull);
        mMonsterLayer = mRoot->getChildByTag(CBattleShipCtrl::kTagMonster);
        mRoot->setPosition(0, 0);
    }
    // Everything hung on the hull depends on this group. Without it, the layers and part nodes
    // stay null and initialisation goes on, so later code has to test them.
    if (mHull != nullptr) {
        mBack = mHull->getChildByTag(CBattleShipCtrl::kTagBackLayer);
        mFront = mHull->getChildByTag(CBattleShipCtrl::kTagFrontLayer);
        mUpperPartNode = eng::Node::create();
        mHull->addChild(mUpperPartNode, kZOverHull, kTagUpperPart);
        mOffsetParentNode = eng::Node::create();
        mHull->addChild(mOffsetParentNode, kZOverHull);
        mShipPartOffsetNode = eng::Node::create();
        mOffsetParentNode->addChild(mShipPartOffsetNode, kZOverHull);
    } else {
        eng::LogError("battle ship: the layout gave no hull group");
    }

    // The follower ties the hull to the player's "part_2", so the hull moves with the animation.
    // Kinds with no player, such as 3 and 4, skip this.
    if (mShown.mpPlayer != nullptr) {
        mBodyNode->addChild(mShown.mpPlayer);
        mFollower.Initialize(&mShown, "part_2", mHull, false, false, false);
    }

    if (!setup.mLayoutFile && parts != nullptr && mFront != nullptr) {
        if (!CBattleCalc::CreateShipup(mFront, parts, true, &gunPos, playerSide, shipBaseId))
            mFront = nullptr;
    }

    // Measured only now that layout and parts are in place; earlier it would miss the built-up
    // hull.
    mHullRect = culcRect(true, kHullGrid);
    // The middle of the hull's bottom edge: an origin of (-100, 20) and a width of 200 give (0,
    // 20).
    const eng::Point o(mHullRect.origin.x + mHullRect.size.width / 2, mHullRect.origin.y);
    if (mShipPartOffsetNode) mShipPartOffsetNode->setPosition(o);
    // A hull whose bottom edge lies at or above the threshold loses its wave and sink effects and
    // makes no smoke, even if its kind has them.
    if (o.y >= etc.mHullHeightThreshold) {
        mWaveEffect.Terminate();
        mSinkEffect.Terminate();
        mHasSmoke = false;
    } else {
        mHasSmoke = setup.mEffects;
    }

    tBattleShipPartMakers& makers = tBattleShipPartMakers::Get();
    // The gun comes from a registered maker, so this class needs only the interface. With no maker
    // or no hull the ship goes without a gun, and the gun methods cope with null.
    if (setup.mEffects && makers.mGun != nullptr && mHull != nullptr) {
        IBattleShipGun::tRequest request;
        request.mParent = mHull;
        request.mBase = etc.mShipSetupSwitch ? gunPos : kDefaultGunBase;
        request.mFacesLeft = setup.mGunFacesLeft;
        mGun = makers.mGun(request);
        if (mGun != nullptr) {
            // This reference keeps the gun's node alive apart from the tree; Terminate gives it
            // back.
            mGun->GetNode()->retain();
            mGun->Show(true);
        }
    }
    if (mGun == nullptr) mGunHeadFallback = mHull;

    // The scratch is set up just long enough to obtain the cell places for the layout, then taken
    // down again.
    if (setup.mScratchAtOnce) {
        CScratch3::tScratchEnable request;
        request.mSize = kScratchPointSize;
        request.mOrigin = o;
        ReInitializeScratch(scale, false, &request);
        mLayout->InitializeScratchPoint(request.mPoints, mRecord.mParam);
        ReTerminate();
    }

    if (makers.mTargets != nullptr) mTargets = makers.mTargets();
    // Targets borrow the layout pointer, so the layout must outlive them; Terminate ends them
    // first.
    if (mTargets) mTargets->Initialize(mLayout.get(), mRecord, chain);

    // Monster kinds get a node at the centre of the hull rectangle to stand in for the gun head.
    // It hangs on the flip node, so it mirrors with the ship but does not follow the hull's
    // animation.
    if (kind == kKindMonster || kind == kKindMonsterShip) {
        if (makers.mMonsters != nullptr) mMonsters = makers.mMonsters();
        if (mMonsters) mMonsters->Initialize(mRecord, mLayout.get());
        const eng::Rect r = culcRect(true, kHullGrid);
        eng::Node* head = eng::Node::create();
        head->setPosition(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
        mFlipNode->addChild(head);
        mGunHeadFallback = head;
        mClipAtSink = false;
    }

    const eng::Rect coll = CollRect(parent);
    mHeight = coll.origin.y + coll.size.height;
    // A monster may reach higher than the hull, so the taller of the two counts.
    if (mMonsters) mHeight = std::max(mHeight, mMonsters->Height(parent, Scale()));

    ShowGun(false);
    scheduleUpdateWithPriority(kUpdatePriority);

    if (mHasSmoke) {
        mSmoke.Initialize(kSmokeParticle, kSmokeFirstCycle, mBodyNode, eng::Point(), 1.0f, kZSmoke);
        // Lets the ship choose the place and the waiting time of every puff through
        // callbackSmokeBefore.
        mSmoke.RegistUpdateAction(eng::CallFunc::create([this] { callbackSmokeBefore(); }));
        mSmoke.ResetNextCycle(CalcSmokeEffectCycyle());
        mSmoke.Duration(kSmokeDuration);
    }

    if (CAppDelegateST::mpInstance != nullptr) {
        // The callback captures this, so the id must be handed back before the ship dies;
        // RemoveDelegate does that.
        mForegroundId = CAppDelegateST::mpInstance->RegistWillEnterForegroundUpdate(
            eng::CallFunc::create([this] { WillEnterForeground(); }));
    }
    // No animation has the index -1, so the first PlayAnime takes the branch that switches sets
    // instead of restarting a current one.
    mCurrentAnime = -1;
    PlayAnime(kAnimWave, true, nullptr);
    // Gives up the creation reference when the pool drains. From then on the parent's reference,
    // or one taken by the caller, keeps the ship alive.
    autorelease();
    return true;
}

// Fills the animation sets by kind. Only the wave uses the graphic number; the other motions are
// shared within a set. Set 1 with graphic 3 loads "motion/sh01_03_anime.ssba" for its wave.
void CBattleShip::InitializeAnim(int kind) {
    const tKindSetup& setup = KindSetup(kind);
    const int g = mRecord.mParam ? mRecord.mParam->GraphicNo() : 0;
    if (setup.mAnimSet == 2) {
        mAnimSets[kAnimWave] =
            CSSUtil::Load(Format("motion/mn00_%02d_anime.ssba", g, 0).c_str(), kAnimImages, true, false);
        mAnimSets[kAnimSink] = CSSUtil::LoadData("motion/mn00_40_anime.ssba", kAnimImages, false, false);
    } else if (setup.mAnimSet >= 0) {
        const int s = setup.mAnimSet;
        mAnimSets[kAnimWave] =
            CSSUtil::Load(Format("motion/sh0%d_%02d_anime.ssba", s, g).c_str(), kAnimImages, true, false);
        for (int a = kAnimMotion1; a < kAnimNum; ++a) {
            mAnimSets[a] = CSSUtil::LoadData(Format("motion/sh0%d_%02d_anime.ssba", s, a).c_str(),
                                             kAnimImages, false, false);
        }
    } else if (setup.mEffects) {
        // Kinds with a gun but no animation show an empty player, so the hull and its followers stand.
        mAnimSets[kAnimWave].mpPlayer = SSPlayer::create();
        // The reference is taken by hand, since create returns an autoreleased player that would
        // otherwise vanish with the pool.
        mAnimSets[kAnimWave].mpPlayer->retain();
    }
    // A working copy of the wave set. Terminate releases the sets in mAnimSets and merely blanks
    // this one.
    mShown = mAnimSets[kAnimWave];
}

// Takes the ship apart, users before what they use. It is also run by the destructor, so after an
// explicit call it runs a second time; the pointers it clears make most steps do nothing then.
void CBattleShip::Terminate() {
    // Has to come first: it stops the scheduled update and needs the position node, which
    // ReleaseNodes clears at the end.
    Show(false);
    mFollower.Terminate();
    for (CSSUtil::tLoadSet& set : mAnimSets) set.Release();
    mShown = CSSUtil::tLoadSet();
    mSmoke.Terminate();
    mWaveEffect.Terminate();
    mSinkEffect.Terminate();
    if (mMonsters) mMonsters->Terminate();
    ReTerminate();
    if (mGun != nullptr) {
        // Fetched before the gun's Terminate so that the node can still be detached and its
        // reference from InitializeEx returned.
        eng::Node* gun = mGun->GetNode();
        mGun->Terminate();
        gun->removeFromParentAndCleanup(true);
        gun->release();
        mGun = nullptr;
    }
    // Drops a waiting end action without running it, so a caller is not called back by a ship
    // being taken apart.
    SetEndAction(nullptr);
    if (mTargets) mTargets->Terminate();
    if (mLayout) {
        mLayout->Terminate();
        mLayout.reset();
    }
    RemoveDelegate();
    ReleaseNodes();
}

// Only forgets the pointers. The nodes belong to the tree, so releasing them here would drop
// references this class did not take.
void CBattleShip::ReleaseNodes() {
    mPositionNode = mBodyNode = mSmokeOriginNode = mArmourNode = mUpperPartNode = mScaleNode = mFlipNode =
        nullptr;
    mClipNode = nullptr;
    mGunHeadFallback = mShipPartOffsetNode = mOffsetParentNode = nullptr;
    mRoot = mHull = mBack = mFront = mMonsterLayer = nullptr;
}

// An id of 0 means nothing is registered, so a second call does nothing. The ids are cleared even
// if the app delegate is already gone.
void CBattleShip::RemoveDelegate() {
    for (unsigned* id : {&mForegroundId, &mBackgroundId}) {
        if (*id != 0 && CAppDelegateST::mpInstance != nullptr)
            CAppDelegateST::mpInstance->ReleaseCallback(*id);
        *id = 0;
    }
}

// Switches to animation a, or restarts it if it is the current one, and keeps end to be run when
// the player reports its end. An earlier end action still waiting is dropped unrun.
void CBattleShip::PlayAnime(int a, bool loop, eng::FiniteTimeAction* end) {
    if (a < 0 || a >= 8 || (mAnimMask & (1u << a)) == 0) return;
    if (a >= kAnimNum) return;  // no such animation is ever loaded
    if (a == mCurrentAnime)
        CSSUtil::Start(mShown.mpPlayer, loop);
    else
        CSSUtil::Start(mShown, mAnimSets[a], loop);
    // The switch may have put another source behind the shown player, so the follower looks it up
    // anew before the update at the end of this method.
    mFollower.ResetSrc();
    mCurrentAnime = a;
    SetEndAction(end);
    SSPlayer* player = mShown.mpPlayer;
    if (a == kAnimMotion1 || a == kAnimMotion2) {
        // The two motions are one-shots that return to the wave; the other animations use the
        // plain callback and stay where they end.
        if (player) player->setEndDelegate(eng::CallFunc::create([this] { endCallbackToWave(); }));
        mSinkEffect.Stop();
    } else {
        if (player) player->setEndDelegate(eng::CallFunc::create([this] { endCallback(); }));
        if (a == kAnimSink) {
            mSinkEffect.Play(nullptr, true);
            if (IsMonsterOnly() && mRoot != nullptr && mHull != nullptr) {
                const eng::Rect r = CollRect(mClipNode);
                // Two rectangle sizes beyond its origin, so whatever moves with the root leaves
                // the ship's own area. An origin of (0, 0) and a size of 100 x 80 give (200, 160).
                const eng::Point away(r.origin.x + 2 * r.size.width, r.origin.y + 2 * r.size.height);
                mRoot->setPosition(away);
                // Cancels the root's move for the hull's children: one at (10, 5) goes to (-190,
                // -155), which with the root at (200, 160) is (10, 5) again.
                for (eng::Node* child : mHull->getChildren()) child->setPosition(child->getPosition() - away);
            }
        } else {
            mSinkEffect.Stop();
        }
    }
    mFollower.Update(mAnimRunning);
}

// Takes the action out of the member before running it, so the action may itself start an
// animation and set a new end action. The reference taken by SetEndAction is released afterwards.
void CBattleShip::endCallback() {
    eng::FiniteTimeAction* action = mEndAction;
    mEndAction = nullptr;
    RunAction(action);
    if (action) action->release();
}

void CBattleShip::endCallbackToWave() {
    endCallback();
    // Only notes the wish; the next update starts the wave, so the player is not switched from
    // inside its own end callback.
    mBackToWave = true;
}

void CBattleShip::update(float seconds) {
    // Done before the follower update, so the hull follows the wave in the same frame.
    if (mBackToWave) {
        PlayAnime(kAnimWave, true, nullptr);
        mBackToWave = false;
    }
    mFollower.Update(mAnimRunning);
    AutoHide();
    mSmoke.Update(seconds);
    if (mMonsters) mMonsters->Progress(seconds, TSingleton<CBattleDelegate>::mpInstance);
}

// Without a gun the done action runs at once, so a sequence waiting for the gun does not stall.
void CBattleShip::GunState(int state, eng::FiniteTimeAction* done, bool force) {
    if (mGun != nullptr)
        mGun->State(state, done, force);
    else
        RunAction(done);
}

// Gun and blink requests return early and leave mState as it is, so they can overlap a ship state.
// The rest do their preparation first and then share the common step, which changes mState and
// starts the animation.
void CBattleShip::State(int s, eng::FiniteTimeAction* done, bool force) {
    switch (s) {
        case kStateGunSetup:
            GunState(0, done, force);
            return;
        case kStateGunShot:
            GunState(1, done, force);
            if (mGunShotEffect && mGun != nullptr) mGun->EffectDon();
            return;
        case kStateGunHide:
            GunState(-1, done, force);
            return;
        case kStateGun2:
            GunState(2, done, force);
            return;
        case kStateGunRest:
            GunState(-2, done, force);
            return;
        case kStateGunShot2:
            GunState(3, done, force);
            return;
        case kStateDark:
        case kStateLight:
            WhiteBlink(s == kStateDark);
            // A caller waiting on the blink goes on at once rather than never.
            RunAction(done);
            return;
        case kStateScratch:
            WhiteBlink(false);
            ReInitializeScratch(Scale(), true, nullptr);
            ResetPoints();
            // Scratch includes all of start, and start includes the wave's target reset, so the
            // order of these cases matters.
            [[fallthrough]];
        case kStateStart:
            WhiteBlink(false);
            if (mMonsters) mMonsters->Start();
            GunState(-1, nullptr, true);
            mAnimRunning = true;
            [[fallthrough]];
        case kStateWave:
            // Stands before the test for an unchanged state, so asking for the wave again still
            // resets the targets' scratches.
            if (mTargets) mTargets->ResetScratch(this);
            break;
        default:
            break;
    }

    // The common step.
    if (s == mState) {
        // The state is already running, so its animation is not restarted, and done runs now
        // instead of at an animation's end.
        RunAction(done);
        return;
    }
    mState = s;
    if (mClipNode) mClipNode->setClip(false);
    // Restores the smoke on each change of state, as the sink state switches it off below.
    mSmoke.Enable(mSmokeEnabled);
    switch (s) {
        case kStateWave:
            PlayAnime(kAnimWave, true, nullptr);
            // The wave loops and has no end to wait for, so done runs at once; the motions and the
            // sink hand it to PlayAnime instead.
            RunAction(done);
            break;
        case kStateMotion2:
            PlayAnime(kAnimMotion2, false, done);
            break;
        case kStateMotion1:
            PlayAnime(kAnimMotion1, false, done);
            break;
        case kStateSink:
            WhiteBlink(false);
            mSmoke.Enable(false);
            PlayAnime(kAnimSink, false, done);
            if (mClipNode) mClipNode->setClip(mClipAtSink);
            break;
        default:
            RunAction(done);
            break;
    }
}

// The lower the rate, the more often it smokes. At rate 0.5 the wait runs from 8.125 s (u = 0)
// down to 6.25 s (u = 1); at rate 0, from 6.25 s down to 2.5 s.
float CBattleShip::CalcSmokeEffectCycyle(float rate) {
    if (rate >= kSmokeFreeRate) return kSmokeNever;
    const float u = CAppTool::Rand();
    return kSmokeBase - (kSmokeSpread + u * kSmokeSpread) * (1.0f - rate);
}

// Draws a new waiting time at once, for when the rate has changed between puffs.
void CBattleShip::UpdateSmokeCycle() {
    mSmoke.ResetNextCycle(CalcSmokeEffectCycyle());
}

void CBattleShip::callbackSmokeBefore() {
    const float u = CAppTool::Rand();
    // The remainder keeps the index inside the table even for u = 1. A u of 0.375 gives 37, and 37
    // % 5 picks entry 2, (0, 50).
    const eng::Point offset = kSmokeOffsets[static_cast<int>(u * 100) % std::size(kSmokeOffsets)];
    // Goes through world space because the origin node lies under the flip and clip nodes, so
    // mirroring is taken into account.
    if (mSmokeOriginNode != nullptr && mScaleNode != nullptr)
        mSmoke.Position(mScaleNode->convertToNodeSpace(mSmokeOriginNode->convertToWorldSpace(offset)));
    mSmoke.ResetNextCycle(CalcSmokeEffectCycyle());
}

// Scheduling changes only when visibility does, so repeated calls do not schedule the update
// twice. A hidden ship gets no updates: its smoke, follower and monsters stand still.
void CBattleShip::Show(bool show) {
    if (mPositionNode == nullptr) return;
    if (mPositionNode->isVisible() != show) {
        mPositionNode->setVisible(show);
        if (show)
            scheduleUpdateWithPriority(kUpdatePriority);
        else
            unscheduleUpdate();
    }
    mShown.ShowAndUpdate(show);
    mWaveEffect.Show(show);
}

bool CBattleShip::IsShow() const {
    return mPositionNode != nullptr && mPositionNode->isVisible();
}

void CBattleShip::ShowGun(bool show) {
    if (mGun) mGun->Show(show);
}

// False without a gun, the same answer as for a hidden one.
bool CBattleShip::IsShowGun() const {
    return mGun != nullptr && mGun->IsShow();
}

void CBattleShip::Pull(float angle, float strength) {
    if (mGun) mGun->Pull(angle, strength);
}

void CBattleShip::PullEnd() {
    if (mGun) mGun->PullEnd(false);
}

void CBattleShip::ReInitializeDoubleScratch(int island) {
    if (mTargets) mTargets->ReInitializeIsland(island);
}

// Marks the layout's points of one type with sprites. They are children of the root, so the points
// are read in its space, and each call adds a further set.
void CBattleShip::ShowShipPointCtrl(CBattleShipCtrl::ePointType type) {
    if (mLayout == nullptr || mRoot == nullptr) return;
    constexpr float kMarkerScale = 3.5f;
    for (const CBattleShipCtrl::tPointInfo& point : mLayout->Point(type)) {
        eng::Sprite* marker = eng::Sprite::create("UI/w4.png");
        marker->setPosition(point.mPos);
        marker->setScale(kMarkerScale);
        mRoot->addChild(marker);
    }
}
