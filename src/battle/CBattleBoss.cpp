// The boss: its two animation layers, head and muzzle. Its images lie in "Tex" beside its files (the
// ships' lie in "tex"). Registers the kind "boss" with the ship factory at program start.
#include "battle/CBattleBoss.h"

#include <cstdio>
#include <string>

#include "app/CAppDelegate.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"

namespace {

// Builds the boss as a tree of two animation layers with a separate head picture between them,
// then keeps the three in step. InitializeEx loads the animations, hangs the nodes and starts the
// wave animation; after that PlayAnime switches both layers together and update copies the head
// anchor's place, rotation and scale onto the head holder. The players of the wave sets stay in
// the tree for good, and other animations are handed to them as data. Found parts are cached, so a
// change of animation has to drop them before update looks them up again.
constexpr const char* kImages = "Tex";
constexpr const char* kFirstLayer = "Ship/krkn00/krkn00_0%da_anime.ssba";
constexpr const char* kSecondLayer = "Ship/krkn00/krkn00_0%db_anime.ssba";
constexpr const char* kBubbleFile = "Ship/krkn00/krkn_awa00_00_anime.ssba";
constexpr const char* kWaveFile = "Ship/krkn00/krkn_nami00_00_anime.ssba";
constexpr const char* kHeadPartName = "head_01";
constexpr const char* kHeadAnchorName = "part_head";
// Tags and places of the tree.
constexpr int kTagBody = 2;
constexpr int kTagFirstHolder = 3;
constexpr int kTagHeadHolder = 4;
constexpr int kTagSecondHolder = 5;
constexpr int kZLayers = 100;
constexpr int kZWave = 200;
const eng::Point kBodyPosition(0, 80);

// The patterns carry a literal 0 before the number: 2 turns the first-layer pattern into
// "krkn00_02a_anime.ssba", while 10 would give "010a". The paths come to 33 characters with one
// digit, well within the buffer; snprintf would cut a longer one short.
std::string Format(const char* pattern, int n) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, n);
    return text;
}

// The registration below passes this object's address, so it needs static storage rather than
// being a temporary.
const CAppFactoryMethod kBossMaker = {"boss", &IAppFactoryMethod<CBattleBoss>};
[[maybe_unused]] const bool kBossRegistered = CBattleShipFactoryMethod::RegistFactory(&kBossMaker);

}  // namespace

// A virtual call in a destructor runs this class's version, so the second layer, bubbles and head
// picture are released here before the base part goes.
CBattleBoss::~CBattleBoss() {
    Terminate();
}

void CBattleBoss::InitializeAnim(int) {
    mAnimSets[kAnimWave] = CSSUtil::Load(Format(kFirstLayer, 0).c_str(), kImages, true, false);
    mSecond[kAnimWave] = CSSUtil::Load(Format(kSecondLayer, 0).c_str(), kImages, true, false);
    mAnimSets[kAnimWave].UnionVisibleUpdate(true);
    mSecond[kAnimWave].UnionVisibleUpdate(true);
    // The index is also the number in the file name, so the order of the animation enum has to
    // match the numbering of the files.
    for (int n = kAnimMotion1; n < kAnimNum; ++n) {
        mAnimSets[n] = CSSUtil::LoadData(Format(kFirstLayer, n).c_str(), kImages, false, false);
        mSecond[n] = CSSUtil::LoadData(Format(kSecondLayer, n).c_str(), kImages, false, false);
    }
    mBackToWave = false;
    mDebugPrint = false;
    // PlayAnime loads later animations into this shown set, starting from the wave's player.
    mShown = mAnimSets[kAnimWave];
}

bool CBattleBoss::InitializeEx(eng::Node* parent, const tEnemyParamEx& record, const tUserShipOne*,
                               const eng::Point& position, float scale, bool facingLeft, bool, const char*,
                               const char*, const tQuestParam*) {
    init();
    mRecord = record;
    mClipNode = nullptr;
    mHeadPart = mHeadAnchor = nullptr;
    mMuzzle = nullptr;
    mDarkBlink = false;
    mScratchReady = false;
    mState = 0;
    mFacingLeft = facingLeft;
    mAnimMask = kAnimMaskAll;
    InitializeAnim(Kind());
    autorelease();
    scheduleUpdateWithPriority(kUpdatePriority);
    if (parent) parent->addChild(this);

    // Has to come before the body is added, because the body hangs under mScaleNode.
    MakePositionAndScaleNodes(position, scale);
    mBodyNode = eng::Node::create();
    mBodyNode->setPosition(kBodyPosition);
    mScaleNode->addChild(mBodyNode, 0, kTagBody);
    eng::Node* first = eng::Node::create();
    mBodyNode->addChild(first, kZLayers, kTagFirstHolder);
    if (mShown.mpPlayer) first->addChild(mShown.mpPlayer);
    mHeadHolder = eng::Node::create();
    mBodyNode->addChild(mHeadHolder, kZLayers, kTagHeadHolder);
    mSecondHolder = eng::Node::create();
    mBodyNode->addChild(mSecondHolder, kZLayers, kTagSecondHolder);
    if (mSecond[kAnimWave].mpPlayer) mSecondHolder->addChild(mSecond[kAnimWave].mpPlayer);

    // The head picture: the record's first-layer animation, paused; its head part is the collision box.
    const int g = record.mParam ? record.mParam->GraphicNo() : 0;
    // Without a record parameter the picture number is 0, which names the same file as the first
    // layer's wave animation.
    eng::Node* head = eng::Node::create();
    mHeadHolder->addChild(head);
    mHeadPicture = CSSUtil::Load(Format(kFirstLayer, g).c_str(), kImages, true, false);
    if (mHeadPicture.mpPlayer) {
        head->addChild(mHeadPicture.mpPlayer);
        CSSUtil::Step(mHeadPicture.mpPlayer, false);
    }
    // The box is kept relative to the head holder, so it follows the head as update moves, turns
    // and scales that node.
    mHull = mHeadHolder;
    if (eng::Node* part = mHeadPicture.Find(kHeadPartName)) {
        const eng::Size size = part->getContentSize();
        const eng::Point anchor = part->getAnchorPoint();
        // The anchor becomes the origin: a 200 by 100 part anchored at (0.5, 0.5) gives a box
        // starting at (-100, -50).
        mHullRect = eng::Rect(-anchor.x * size.width, -anchor.y * size.height, size.width, size.height);
    } else {
        eng::LogError("battle boss: no part \"%s\" for the collision box", kHeadPartName);
    }

    ShowGun(false);
    // No animation has this number, so the PlayAnime call further down takes the branch that
    // starts both layers from their sets.
    mCurrentAnime = -1;

    mMuzzle = eng::Node::create();
    mMuzzle->setPosition(kMuzzleX, kMuzzleY);
    mSecondHolder->addChild(mMuzzle);
    // The gun maker is optional and may also return null, so mGun can stay empty.
    if (tBattleShipPartMakers::Get().mGun != nullptr) {
        IBattleShipGun::tRequest request;
        request.mParent = mSecondHolder;
        request.mFacesLeft = facingLeft;
        request.mAnimated = false;
        mGun = tBattleShipPartMakers::Get().mGun(request);
        if (mGun) mGun->GetNode()->retain();
    }

    mWaveEffect.InitializePath(mBodyNode, kWaveFile, kImages, kZWave);
    mBubbles = CSSUtil::LoadData(kBubbleFile, kImages, false, false);
    mSmoke.Enable(false);

    PlayAnime(kAnimWave, true, nullptr);

    // The callbacks capture a bare this, so the ids are kept: neither registration may outlive the
    // boss.
    if (CAppDelegateST* app = CAppDelegateST::mpInstance) {
        mBackgroundId =
            app->RegistDidEnterBackground(eng::CallFunc::create([this] { DidEnterBackground(); }));
        mForegroundId =
            app->RegistWillEnterForegroundUpdate(eng::CallFunc::create([this] { WillEnterForeground(); }));
    }
    return true;
}

void CBattleBoss::PlayAnime(int a, bool loop, eng::FiniteTimeAction* end) {
    if (a < 0 || a >= kAnimNum) return;
    // The cached parts belong to the animation being replaced; update finds the new ones on its
    // next run.
    mHeadPart = mHeadAnchor = nullptr;
    // Repeating the current animation restarts the players with the data they have; another number
    // hands them new data first.
    if (a == mCurrentAnime) {
        CSSUtil::Start(mShown.mpPlayer, loop);
        CSSUtil::Start(mSecond[kAnimWave].mpPlayer, loop);
    } else {
        CSSUtil::Start(mShown, mAnimSets[a], loop);
        CSSUtil::Start(mSecond[kAnimWave], mSecond[a], loop);
    }
    SetEndAction(end);
    SSPlayer* player = mShown.mpPlayer;
    if (a != mCurrentAnime) {
        // The bubbles accompany the sink animation: they start on entering it and are taken off on
        // leaving. Replaying the sink skips this block, so they are not restarted.
        if (mCurrentAnime == kAnimSink) mWaveEffect.Play(nullptr, true);
        if (a == kAnimSink) {
            mWaveEffect.Play(&mBubbles, true);
            mCurrentAnime = a;
            if (player) player->setEndDelegate(eng::CallFunc::create([this] { endCallback(); }));
            return;
        }
    }
    mCurrentAnime = a;
    if (player == nullptr) return;
    if (a == kAnimMotion1 || a == kAnimMotion2)
        player->setEndDelegate(eng::CallFunc::create([this] { endCallbackToWave(); }));
    else
        player->setEndDelegate(eng::CallFunc::create([this] { endCallback(); }));
}

void CBattleBoss::update(float) {
    // This goes before the lookups because PlayAnime clears both cached parts; in this order the
    // head is placed from the new animation in the same frame.
    if (mBackToWave) {
        PlayAnime(kAnimWave, true, nullptr);
        mBackToWave = false;
    }
    // A part that is not found stays null and is looked up again next frame; meanwhile the head
    // holder keeps its last transform.
    if (mHeadAnchor == nullptr) mHeadAnchor = mShown.Find(kHeadAnchorName);
    if (mHeadPart == nullptr) mHeadPart = mShown.Find(kHeadPartName);
    // The parts' print is a debugging aid that shows nowhere.
    mDebugPrint = false;
    if (mHeadAnchor != nullptr && mHeadHolder != nullptr) {
        mHeadHolder->setPosition(mHeadAnchor->getPosition());
        mHeadHolder->setRotation(mHeadAnchor->getRotation());
        mHeadHolder->setScale(mHeadAnchor->getScaleX(), mHeadAnchor->getScaleY());
    }
    AutoHide();
}

void CBattleBoss::AutoHide() {
    // The head picture under mHeadHolder is drawn in place of this part.
    if (mHeadPart) mHeadPart->setVisible(false);
}

bool CBattleBoss::IsFireTiming() const {
    return mShown.IsFrameOver(kFireFrame);
}

eng::Point CBattleBoss::GunHeadW() const {
    // Before initialisation and after Terminate there is no muzzle, and the result is the origin.
    if (mMuzzle == nullptr || mMuzzle->getParent() == nullptr) return eng::Point();
    return mMuzzle->getParent()->convertToWorldSpace(mMuzzle->getPosition());
}

void CBattleBoss::Terminate() {
    // The destructor calls this again after an explicit Terminate, so the steps have to bear
    // repeating. The node pointers are cleared without a release because they are plain references
    // into the tree.
    for (CSSUtil::tLoadSet& set : mSecond) set.Release();
    mBubbles.Release();
    mHeadPicture.Release();
    mHeadPart = mHeadAnchor = nullptr;
    mSecondHolder = mHeadHolder = mMuzzle = nullptr;
    CBattleShip::Terminate();
}
