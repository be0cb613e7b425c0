// The battle ship's scratch surface and what draws through it (colouring, healing), its geometry, and the
// forwards to its targets, monsters and scratch background.
#include <algorithm>
#include <bit>
#include <cmath>

#include "app/CCClipNode.h"
#include "battle/CBattleSetting.h"
#include "battle/CBattleShip.h"
#include "effect/CCCustomSprite.h"

namespace {

// Alpha is carried as 0 to 255.
constexpr float kAlphaScale = 255.0f;
// The tint that leaves a picture's own colours, used when shadow or alpha colouring is taken off.
const eng::Color3B kWhite(255, 255, 255);
// Heal pictures are 64 units across; a heal of radius r draws at r / 64 x 0.25.
constexpr float kHealPictureSize = 64.0f;
constexpr float kHealScale = 0.25f;

eng::Color3B ShadowColor() {
    const CBattleSetting::tEtc& etc = CBattleSetting::gEtc;
    return eng::Color3B(etc.mShadowR, etc.mShadowG, etc.mShadowB);
}

}  // namespace

// Visits only the direct children of mFront that are CCCustomSprite; other nodes fail the cast and
// are passed over. `f` must not add or remove children, since the loop is walking their list.
template <class F>
void CBattleShip::ForEachShaderSprite(F&& f) const {
    if (mFront == nullptr) return;
    for (eng::Node* child : mFront->getChildren()) {
        auto* sprite = dynamic_cast<CCCustomSprite*>(child);
        // Sprites tagged to keep their own shader stay out, as with the shader helpers.
        if (sprite != nullptr && sprite->getTag() != CCCustomSprite::kTagIgnoreShader) f(sprite);
    }
}

// Builds the surface once: while mScratchReady is set the call returns at once, new scale and
// request included, until ReTerminate clears it. Without mFront no surface is made, yet the scale
// is applied and the ship still counts as ready.
void CBattleShip::ReInitializeScratch(float scale, bool withBackground, CScratch3::tScratchEnable* request) {
    if (mScratchReady) return;
    mDarkBlink = false;
    Scale(scale, false);
    if (mFront != nullptr) {
        // Releases any earlier surface and background before new ones are built in the same
        // members.
        ReTerminate();
        // Must be set before the surface is initialised and before the closing Scale call, as both
        // multiply by it.
        mScratchScale = CBattleSetting::gEtc.mScratchMaskScale;
        // The sprites lose their shader before the surface is built from mFront, and get the mask
        // shader only when a mask exists; without one they stay unshaded.
        ForEachShaderSprite(
            [](CCCustomSprite* sprite) { sprite->setShaderIndex(CCCustomSprite::kShaderIndexNone); });
        mScratch.Initialize(mFront, mHullRect, scale * mScratchScale, mShipPartOffsetNode,
                            Kind() == kKindPlayer, request);
        if (mScratch.pMask() != nullptr)
            CCCustomSprite::setShaderChild(mFront, mShaderIndex, mScratch.pMask(), mHullRect, false);
        if (withBackground) {
            mScratchBG.Initialize2(mHull, mFront, mTargets ? mTargets->Records() : nullptr, mHullRect, 0,
                                   mRecord.mParam ? mRecord.mParam->Element() : kElementNone);
            // Takes both masks from mScratch, so it can only follow mScratch.Initialize.
            mScratchBG.InitializeBG(mScratch.pMaskBG(), mScratch.pMask(), mHullRect);
            mScratchBG.ShowBG(true);
        }
    }
    // Repeats the scale with `scratching` on, now that mScratchScale is known, to give the part
    // offset node its counter-scale.
    Scale(scale, true);
    UpdateSmokeCycle();
    mScratchReady = true;
    // Comes last because caching asks PointOpenPosL, which needs the finished surface and the
    // ship's scale in place.
    if (mTargets) mTargets->InitializeCachePosT(*this);
}

// The background goes first because it was given masks that belong to mScratch. Clearing the flag
// lets ReInitializeScratch build again.
void CBattleShip::ReTerminate() {
    mScratchBG.Terminate();
    mScratch.Terminate();
    mScratchReady = false;
}

// After Restore the masks are handed out again, to the sprites' shader and to the background, just
// as when the surface was built. A ship without a ready surface has nothing to restore.
void CBattleShip::WillEnterForeground() {
    if (!mScratchReady) return;
    mScratch.Restore();
    if (mScratch.pMask() != nullptr)
        CCCustomSprite::setShaderChild(mFront, mShaderIndex, mScratch.pMask(), mHullRect, false);
    mScratchBG.InitializeBG(mScratch.pMaskBG(), mScratch.pMask(), mHullRect);
}

void CBattleShip::Scale(float scale, bool scratching) {
    if (mScaleNode) mScaleNode->setScale(scale);
    const float inverse = scale != 0.0f ? 1.0f / scale : 1.0f;
    if (mArmourNode) mArmourNode->setScale(inverse);
    if (mUpperPartNode) mUpperPartNode->setScale(inverse);
    if (mShipPartOffsetNode) {
        // With scale 0.5 and mScratchScale 0.5 the product is 0.25 and the node gets 4. Outside
        // scratching, or when the product is 0, it gets 1.
        const float both = scale * mScratchScale;
        mShipPartOffsetNode->setScale(scratching && both != 0.0f ? 1.0f / both : 1.0f);
    }
}

float CBattleShip::Scale() const {
    return mScaleNode ? mScaleNode->getScale() : 1.0f;
}

void CBattleShip::Heal(const eng::Point& world, CCCustomSprite* sprite, float radius, bool flag) {
    if (sprite == nullptr || mFront == nullptr) return;
    // A radius of 128 gives 128 / 64 x 0.25 = 0.5.
    const float s = radius / kHealPictureSize * kHealScale;
    sprite->setPosition(mFront->convertToNodeSpace(world));
    // The shader is set while the sprite has the scale divided by mScratchScale (0.5 / 0.5 = 1 in
    // the same example), and the plain scale returns before the heal is drawn. Keep these four
    // calls in order.
    sprite->setScale(s / mScratchScale);
    sprite->setShaderIndex(kShaderDefault, mScratch.pMaskFull(), mHullRect, false);
    sprite->setScale(s);
    mScratch.Heal(sprite, world, radius, flag);
}

// Bounds the pictures of mFront in its own space. The horizontal edges start at 0, so the
// rectangle always reaches x = 0. The vertical ones start at `mean`: with useMean that lies among
// the pictures and widens nothing, without it the rectangle also reaches y = 0.
eng::Rect CBattleShip::culcRect(bool useMean, float grid) const {
    const std::vector<eng::Node*> empty;
    const std::vector<eng::Node*>& children = mFront ? mFront->getChildren() : empty;
    // The mean of no pictures is taken as 0 rather than 0 / 0.
    float mean = 0.0f;
    if (useMean && !children.empty()) {
        // Averages the vertical centres of the boxes: centres at 10 and 30 give 20.
        for (const eng::Node* child : children) {
            const eng::Rect box = child->boundingBox();
            mean += box.origin.y + box.size.height / 2;
        }
        mean /= static_cast<float>(children.size());
    }
    float minX = 0.0f, maxX = 0.0f, minY = mean, maxY = mean;
    for (const eng::Node* child : children) {
        const eng::Rect box = child->boundingBox();
        minX = std::min(minX, box.origin.x);
        minY = std::min(minY, box.origin.y);
        maxX = std::max(maxX, box.origin.x + box.size.width);
        maxY = std::max(maxY, box.origin.y + box.size.height);
    }
    if (grid > 0.0f) {
        // Moves the edges to multiples of the grid. With grid 4, e is 3.001: an edge at 9 becomes
        // trunc(12.001 / 4) x 4 = 12, one at -9 becomes -12, and 8 stays 8. An overhang below
        // 0.999 is dropped, so 8.5 also becomes 8. A grid of 0 or less leaves the edges alone.
        const float e = grid - 0.999f;
        minX = grid * std::trunc((minX - e) / grid);
        maxX = grid * std::trunc((maxX + e) / grid);
        minY = grid * std::trunc((minY - e) / grid);
        maxY = grid * std::trunc((maxY + e) / grid);
    }
    return eng::Rect(minX, minY, maxX - minX, maxY - minY);
}

// Dark puts the shadow shader, colour and opacity on every visited sprite. Light goes back to
// mShaderIndex, which ScratchShaderModeAlpha also sets, and applies mAlpha only when that is not
// the default shader.
void CBattleShip::ShadeSprites(bool dark) {
    const CBattleSetting::tEtc& etc = CBattleSetting::gEtc;
    ForEachShaderSprite([&](CCCustomSprite* sprite) {
        if (dark) {
            sprite->setShaderIndex(kShaderDark);
            sprite->setColor(ShadowColor());
            sprite->setOpacity(etc.mShadowOpacity);
        } else {
            sprite->setShaderIndex(mShaderIndex);
            if (mShaderIndex != kShaderDefault) sprite->setOpacity(mAlpha);
        }
    });
}

// Acts on a change only, with mDarkBlink as memory; ReInitializeScratch resets it so that the
// first blink on a new surface is not taken for a repeat. The silver shows while the sprites are
// not dark.
void CBattleShip::WhiteBlink(bool on) {
    if (on == mDarkBlink) return;
    mDarkBlink = on;
    mScratchBG.ShowSilver(!on);
    ShadeSprites(on);
}

// Unlike WhiteBlink this keeps no state, so it works on every call and leaves mDarkBlink as it
// was. It also tints the element display.
void CBattleShip::Shadow(bool on) {
    ShadeSprites(on);
    ElementColor(on);
}

void CBattleShip::ElementColor(bool on) {
    mScratchBG.Element(BuffedElement(), on ? ShadowColor() : kWhite);
}

void CBattleShip::ScratchShaderModeAlpha(bool on, float alpha) {
    mShaderIndex = on ? kShaderAlpha : kShaderDefault;
    // Clamping comes before the cast because converting a float outside the byte's range is
    // undefined. 0.5 becomes 127 (127.5 cut off), and 1.5 becomes 255.
    mAlpha = static_cast<uint8_t>(std::clamp(alpha, 0.0f, 1.0f) * kAlphaScale);
    ForEachShaderSprite([&](CCCustomSprite* sprite) {
        sprite->setShaderIndex(mShaderIndex);
        // Under the alpha shader the red channel carries the alpha.
        sprite->setColor(mShaderIndex == kShaderDefault ? kWhite : eng::Color3B(mAlpha, 255, 255));
    });
}

eng::Point CBattleShip::Position() const {
    return mPositionNode ? mPositionNode->getPosition() : eng::Point();
}

void CBattleShip::Position(const eng::Point& position) {
    if (mPositionNode) mPositionNode->setPosition(position);
}

void CBattleShip::PositionX(float x) {
    if (mPositionNode) mPositionNode->setPositionX(x);
}

// A node's position is given in its parent's space, so the parent converts it. Without a node or a
// parent the answer is the zero point.
eng::Point CBattleShip::PositionW() const {
    if (mPositionNode == nullptr || mPositionNode->getParent() == nullptr) return eng::Point();
    return mPositionNode->getParent()->convertToWorldSpace(mPositionNode->getPosition());
}

eng::Size CBattleShip::Size() const {
    const float s = Scale();
    return eng::Size(mHullRect.size.width * s, mHullRect.size.height * s);
}

// The origin goes through world space into `node`'s space, or stays in world space when node is
// null. The size follows the ship's own scale alone, whereas CollRectW measures both corners in
// the world.
eng::Rect CBattleShip::CollRect(const eng::Node* node) const {
    if (mHull == nullptr) return eng::Rect();
    eng::Point origin = mHull->convertToWorldSpace(mHullRect.origin);
    if (node != nullptr) origin = node->convertToNodeSpace(origin);
    const eng::Size size = Size();
    return eng::Rect(origin.x, origin.y, size.width, size.height);
}

eng::Point CBattleShip::CenterPosition(const eng::Node* node) const {
    const eng::Rect r = CollRect(node);
    return eng::Point(r.origin.x + r.size.width / 2, r.origin.y + r.size.height / 2);
}

eng::Rect CBattleShip::CollRectW() const {
    if (mHull == nullptr) return eng::Rect();
    const eng::Point a = mHull->convertToWorldSpace(mHullRect.origin);
    const eng::Point b = mHull->convertToWorldSpace(
        eng::Point(mHullRect.origin.x + mHullRect.size.width, mHullRect.origin.y + mHullRect.size.height));
    // Minimum and absolute difference keep the size from going negative when the ship is mirrored:
    // corners at x 300 and 100 give origin 100 and width 200.
    return eng::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::fabs(b.x - a.x), std::fabs(b.y - a.y));
}

eng::Rect CBattleShip::getClipRect() const {
    return mClipNode ? mClipNode->getViewRect() : eng::Rect(0, 0, 1, 1);
}

eng::Point CBattleShip::toShip2World(const eng::Point& hullPoint) const {
    return mHull ? mHull->convertToWorldSpace(hullPoint) : eng::Point();
}

eng::Point CBattleShip::toPartSpace(const eng::Point& world) const {
    return mFront ? mFront->convertToNodeSpace(world) : eng::Point();
}

// The point from PointAI is used as a fraction of the collision rectangle: (0.5, 0.25) on a 200 x
// 100 rectangle at (10, 20) gives (110, 45). The float argument is not used.
eng::Point CBattleShip::AimPoint(const eng::Node* node, float) {
    const eng::Rect r = CollRect(node);
    const eng::Point f = PointAI();
    return eng::Point(r.origin.x + f.x * r.size.width, r.origin.y + f.y * r.size.height);
}

// The gun answers first; without one the fallback node's position is converted by its parent, and
// failing both the zero point is returned.
eng::Point CBattleShip::GunHeadW() const {
    if (mGun != nullptr) return mGun->GunHeadW();
    if (mGunHeadFallback != nullptr && mGunHeadFallback->getParent() != nullptr)
        return mGunHeadFallback->getParent()->convertToWorldSpace(mGunHeadFallback->getPosition());
    return eng::Point();
}

// A hit is only ever added to mHitThisTurn, so a later miss does not erase it. UpdateHitted
// collects the flag.
bool CBattleShip::Hit(const IBattleScratchSprite* sprite, int* budget) {
    const bool hit = mScratch.Hit(sprite, budget);
    if (hit) mHitThisTurn = true;
    return hit;
}

bool CBattleShip::HitSprite9(CAppSprite9* line, uint8_t kind) {
    const bool hit = mScratch.HitSprite9(line, kind);
    if (hit) mHitThisTurn = true;
    return hit;
}

// Reads and clears: a second call without a new hit in between answers false.
bool CBattleShip::UpdateHitted() {
    const bool hit = mHitThisTurn;
    mHitThisTurn = false;
    return hit;
}

void CBattleShip::UpdateScratch(bool recount) {
    mScratch.StoreAfterTurn(recount);
}

void CBattleShip::PrintAI() const {
    mScratch.PrintAI();
}

eng::Point CBattleShip::PointAI() {
    return mScratch.PointAI(0.0f);
}

bool CBattleShip::IsHitOpened(const eng::Point& hullPoint, uint8_t threshold) const {
    return mScratch.IsOpened(toShip2World(hullPoint), threshold);
}

// Takes positions already local to the surface, such as those PointOpenPosL gives, so no node
// conversion is needed here. IsHitOpened starts from hull space and IsHitOpenedW from world space.
bool CBattleShip::IsHitOpenedL(const eng::Point& local, uint8_t threshold) const {
    return mScratch.IsOpenedL(local, threshold, false);
}

bool CBattleShip::IsHitOpenedW(const eng::Point& world, uint8_t threshold) const {
    return mScratch.IsOpened(world, threshold);
}

eng::Point CBattleShip::PointOpenPosL(const eng::Point& layoutPoint) const {
    return mScratch.OpenPosL(toShip2World(layoutPoint));
}

uint32_t CBattleShip::Area() const {
    return mScratch.Hp();
}

uint32_t CBattleShip::MaxArea() const {
    return mScratch.MaxHp();
}

float CBattleShip::AreaRate() const {
    // Without a surface nothing was scratched: the whole hull stands.
    const uint32_t max = MaxArea();
    // Both counts become floats before dividing, since integer division would give 0 for any
    // partial area: 300 of 1200 gives 0.25.
    return max != 0 ? static_cast<float>(Area()) / static_cast<float>(max) : 1.0f;
}

void CBattleShip::ScratchIcon(uint32_t index, CScratchBG::nMode mode, IScratchIconAppear* mediator) {
    mScratchBG.ShowIcon(index, mode, mediator);
}

eng::Sprite* CBattleShip::ScratchIconSprite(uint32_t index) const {
    return mScratchBG.IconSprite(index);
}

void CBattleShip::VisitPoints(CBattleDelegate* mediator, uint8_t threshold) {
    if (mTargets) mTargets->VisitPoints(mediator, *this, kAllPointTypes, nullptr, threshold);
}

// A ship without targets answers false, so it never counts as fully opened.
bool CBattleShip::IsAllPointOpened() const {
    return mTargets != nullptr && mTargets->IsAllOpened(kAllPointTypes);
}

// Without targets both the result and `index` are -1; index may be null.
int CBattleShip::ScratchCheck(CBattleDelegate* mediator, int* index) {
    if (mTargets) return mTargets->ScratchCheck(mediator, *this, index);
    if (index) *index = -1;
    return -1;
}

bool CBattleShip::ScratchBom(CBattleDelegate* mediator) {
    return mTargets != nullptr && mTargets->ScratchBom(mediator, *this);
}

bool CBattleShip::ScratchItem(CBattleDelegate* mediator) {
    return mTargets != nullptr && mTargets->ScratchItem(mediator, *this);
}

bool CBattleShip::IsScratchBom() const {
    return mTargets != nullptr && mTargets->IsScratchBom();
}

bool CBattleShip::IsScratchItem() const {
    return mTargets != nullptr && mTargets->IsScratchItem();
}

// The null ship selects the reset that works without a ship view.
void CBattleShip::ResetScratchCombo() {
    if (mTargets) mTargets->ResetScratch(nullptr);
}

void CBattleShip::ResetPoints() {
    if (mTargets) mTargets->ResetPoints();
}

eng::Point CBattleShip::ScratchPointW(int index) const {
    return mTargets ? mTargets->ScratchPointW(index, *this) : eng::Point();
}

bool CBattleShip::EffectivePoints(CBattleShipCtrl::ePointType type) const {
    return EffectivePoints(Kind(), type);
}

// Depends on its arguments only. An island has only treasure points in effect, the five ship and
// monster kinds have weak, star and the two scratch types, and any kind not listed has none.
bool CBattleShip::EffectivePoints(int kind, CBattleShipCtrl::ePointType type) {
    switch (kind) {
        case kKindEnemy:
        case kKindMonster:
        case kKindFriend:
        case kKindMonsterShip:
        case kKindRival:
            return type == CBattleShipCtrl::ePointWeak || type == CBattleShipCtrl::ePointStar ||
                   type == CBattleShipCtrl::ePointScratchL || type == CBattleShipCtrl::ePointScratchN;
        case kKindIsland:
            return type == CBattleShipCtrl::ePointTreasure;
        default:
            return false;
    }
}

// Moves state 1 on to 2, so true is answered once for each time the state becomes 1; other states
// are left alone.
bool CBattleShip::UpdateWeak() {
    if (mWeakState != 1) return false;
    mWeakState = 2;
    return true;
}

// Supplies the ship's current scale and record. Without monsters it returns 0 and leaves the
// output arguments untouched.
int CBattleShip::HitMonster(const eng::Rect& bullet, tBulletParam::nMove move, nElement element,
                            CBattleDelegate* mediator, uint32_t* hits, uint32_t* firstHits,
                            eng::Point* direction, bool probe) {
    if (mMonsters == nullptr) return 0;
    return mMonsters->HitZako(bullet, move, element, Scale(), mRecord, mediator, hits, firstHits, direction,
                              probe);
}

void CBattleShip::ProgressMonster(float seconds, CBattleDelegate* mediator) {
    if (mMonsters) mMonsters->Progress(seconds, mediator);
}

bool CBattleShip::IsAttackMonster() const {
    return mMonsters != nullptr && mMonsters->IsEnableAttack(true);
}

bool CBattleShip::UpdateMonster(CBattleDelegate* mediator) {
    return mMonsters != nullptr && mMonsters->Update(mediator, mRecord);
}

void CBattleShip::ViewMonsterGauge(bool show) {
    if (mMonsters) mMonsters->Gauge(show, true);
}

tDefenceParam CBattleShip::DefenceParam() const {
    // The word after the defence holds the rate as a float.
    const float rate = std::bit_cast<float>(mRecord.mDefenceRate);
    tDefenceParam param;
    // The rate is added to 1: defence 200 with rate 0.25 gives 250, and fractions are cut off. The
    // product must fit an unsigned, so the rate must not go below -1.
    param.mValue = static_cast<unsigned>(static_cast<float>(mRecord.mDefence) * (1.0f + rate));
    param.mElement = mRecord.mParam ? mRecord.mParam->Element() : kElementNone;
    return param;
}

// Starts from the record's element, or none without a record, and lets the current buffs decide
// the result. DefenceParam reports the element without buffs.
nElement CBattleShip::BuffedElement() {
    return mBuff.Result().DefElement(mRecord.mParam ? mRecord.mParam->Element() : kElementNone);
}
