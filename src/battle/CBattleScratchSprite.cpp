// Shot sprites: the root with its animation and hidden brush, the space
// conversions and collisions, and the bullet's variant made from a bullet
// record.
#include "battle/CBattleScratchSprite.h"

#include <cmath>
#include <numbers>
#include <string>

#include "app/CAppTool.h"
#include "battle/CBattleCalc.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "ssplayer/CSSCache2.h"

namespace {
constexpr float kPi = std::numbers::pi_v<float>;
// Image folder of the shots' animations, beside "Effect/".
constexpr const char* kImageFolder = "tex";
}  // namespace

// Builds the small tree the other methods work on: the root, a holder for the animation, and a
// holder for the brush at a higher z, so the brush would draw over the animation if shown. It
// overwrites mRoot without releasing the old one, so both Initialize methods call Terminate first.
void CBattleScratchSprite::MakeRoot(eng::Node* parent, int z, float brushScale, const eng::Point& brushOffset,
                                    const eng::Rect& clip) {
    mRoot = eng::Node::create();
    // Held by the sprite too: the parent may let go of it first (a shot moved
    // between layers).
    mRoot->retain();
    if (parent) parent->addChild(mRoot, z);
    mAnimeHolder = eng::Node::create();
    mRoot->addChild(mAnimeHolder, kAnimeZ);
    mBrushHolder = eng::Node::create();
    mRoot->addChild(mBrushHolder, kBrushZ);

    mBrush = eng::Sprite::create(kBrushFile, clip);
    mBrush->setScale(brushScale);
    mBrush->setVisible(false);
    mBrush->setPosition(brushOffset);
    mBrushHolder->addChild(mBrush);
    // Setting a node's scale leaves its content size alone, so this is the unscaled size; Collide
    // and CollRect multiply it by Scale() themselves.
    mBrushSize = mBrush->getContentSize();
    mRoot->setContentSize(mBrushSize);
}

void CBattleScratchSprite::Initialize(eng::Node* parent, const char* effect, float brushScale,
                                      const eng::Point& brushOffset, int z, bool loop) {
    Terminate();
    MakeRoot(parent, z, brushScale, brushOffset, CBattleCalc::ClipTextureRect(effect));
    if (!effect) {
        eng::LogError("CBattleScratchSprite: a shot without an animation name");
        return;
    }
    const bool shaderSprites = CBattleCalc::BomCustomSprite(effect);
    const std::string path = std::string("Effect/") + effect + "_anime.ssba";
    CSSCache2* cache = CSSCache2::mpInstance;
    mAnime = cache ? cache->Get(path.c_str(), kImageFolder, false, shaderSprites)
                   : CSSUtil::Load(path.c_str(), kImageFolder, true, shaderSprites);
    // Without a player the shot keeps its root and brush, so it can still be moved and tested for
    // collisions; IsPlayEnd then returns true and setEndDelegate runs its action at once.
    if (!mAnime.mpPlayer) return;
    CSSUtil::Loop(mAnime.mpPlayer, loop);
    mAnimeHolder->addChild(mAnime.mpPlayer, kAnimeZ);
}

// Copies the texture, cut, flip and content size of `sprite` into a new sprite directly under the
// root, so the source can change or go without touching the shot. mAnime stays empty here. The
// scale of `scaleNode` goes on the copy alone, so it changes the picture but not the brush or the
// collision size.
void CBattleScratchSprite::InitializeFromSprite(eng::Node* parent, eng::Node* scaleNode, eng::Sprite* sprite,
                                                float brushScale, const eng::Point& brushOffset, int z) {
    Terminate();
    MakeRoot(parent, z, brushScale, brushOffset,
             eng::Rect(kDefaultClipX, kDefaultClipY, kDefaultClipSide, kDefaultClipSide));
    if (!sprite) return;
    eng::Sprite* copy = eng::Sprite::createWithTexture(sprite->getTexture(), sprite->getTextureRect(),
                                                       sprite->isTextureRectRotated());
    // Passes the source's content size separately from the texture cut, because the two differ for
    // a picture whose borders were trimmed in its atlas.
    copy->setTextureRect(sprite->getTextureRect(), sprite->isTextureRectRotated(), sprite->getContentSize());
    copy->setFlipX(sprite->isFlipX());
    if (scaleNode) copy->setScale(scaleNode->getScaleX(), scaleNode->getScaleY());
    mRoot->addChild(copy, kAnimeZ);
}

// Gives up what MakeRoot and the loaders set up, and also runs from the destructor and before each
// new set-up. With no root it only clears what is already empty, so calling it twice does no harm.
void CBattleScratchSprite::Terminate() {
    Show(false);
    mAnime.Release();
    if (mRoot) {
        // Two references are dropped here: the parent's by the removal and the sprite's own, taken
        // in MakeRoot, by release. The holders and the brush belong to the tree, so their pointers
        // are only cleared below.
        mRoot->removeFromParentAndCleanup(true);
        mRoot->release();
    }
    mRoot = nullptr;
    mLine = nullptr;
    mBrush = nullptr;
    mBrushHolder = nullptr;
    mAnimeHolder = nullptr;
}

void CBattleScratchSprite::Position(const eng::Point& position) {
    if (mRoot) mRoot->setPosition(position);
}

eng::Point CBattleScratchSprite::Position() const {
    return mRoot ? mRoot->getPosition() : eng::Point();
}

void CBattleScratchSprite::Rotation(float degrees) {
    if (mRoot) mRoot->setRotation(degrees);
}

float CBattleScratchSprite::Rotation() const {
    return mRoot ? mRoot->getRotation() : 0.0f;
}

void CBattleScratchSprite::AddRotation(float degrees) {
    if (mRoot) mRoot->setRotation(mRoot->getRotation() + degrees);
}

void CBattleScratchSprite::Scale(float scale) {
    if (mRoot) mRoot->setScale(scale);
}

// Not the inverse of the setter, which touches the root alone. With a brush scale of 0.5, Scale(2)
// reads back as 1, so feeding this result into the setter would shrink the shot.
float CBattleScratchSprite::Scale() const {
    if (!mRoot) return 0.0f;
    return mRoot->getScale() * (mBrush ? mBrush->getScaleX() : 1.0f);
}

void CBattleScratchSprite::PosAngle(const tPosAngle& pa) {
    if (!mRoot) return;
    mRoot->setRotation(pa.mAngle);
    mRoot->setPosition(pa.mPos);
}

void CBattleScratchSprite::Show(bool show) {
    if (mRoot) mRoot->setVisible(show);
}

bool CBattleScratchSprite::IsShow() const {
    return mRoot && mRoot->isVisible();
}

eng::Size CBattleScratchSprite::ContentSize() const {
    return mRoot ? mRoot->getContentSize() : eng::Size();
}

// The root is checked because mBrushSize keeps its old value after Terminate; a terminated shot
// must report 0.
float CBattleScratchSprite::Size() const {
    return mRoot ? mBrushSize.height : 0.0f;
}

// Keeps the sign of the rotation: 30 becomes 150, -30 becomes -150 and 0 becomes 180. Applying it
// twice to 30 gives 30 again.
float CBattleScratchSprite::ReverseRotateLR() const {
    const float rotation = Rotation();
    return (rotation < 0.0f ? -180.0f : 180.0f) - rotation;
}

// The root's position is expressed in its parent's space, so the parent does the conversion; a
// root without a parent counts as already in world space.
eng::Point CBattleScratchSprite::PositionW() const {
    if (!mRoot) return eng::Point();
    const eng::Node* parent = mRoot->getParent();
    return parent ? parent->convertToWorldSpace(mRoot->getPosition()) : mRoot->getPosition();
}

eng::Point CBattleScratchSprite::PositionN(const eng::Node* node) const {
    const eng::Point world = PositionW();
    return node ? node->convertToNodeSpace(world) : world;
}

// Converts through the brush holder, so the brush offset turns and scales with the root. With a
// non-zero offset this differs from PositionW, and the result moves as the shot rotates.
eng::Point CBattleScratchSprite::ClipPositionW() const {
    if (!mBrush || !mBrushHolder) return PositionW();
    return mBrushHolder->convertToWorldSpace(mBrush->getPosition());
}

eng::Point CBattleScratchSprite::ClipPositionN(const eng::Node* node) const {
    const eng::Point world = ClipPositionW();
    return node ? node->convertToNodeSpace(world) : world;
}

eng::Point CBattleScratchSprite::toLocal(const eng::Point& world) const {
    return mRoot ? mRoot->convertToNodeSpace(world) : eng::Point();
}

eng::Point CBattleScratchSprite::HeadPosition(const eng::Node* node) const {
    return PositionN(node);
}

tPosScale CBattleScratchSprite::PosScaleN(const eng::Node* node) const {
    return {PositionN(node), Size() * Scale()};
}

tPosScale CBattleScratchSprite::ClipPosScaleN(const eng::Node* node) const {
    return {ClipPositionN(node), Size() * Scale()};
}

// mSize holds a radius here, while ClipPosScaleN puts the diameter there. For a brush 64 high at
// scale 0.5 this gives 16 and ClipPosScaleN gives 32. Collide halves the size it receives, so it
// needs the diameter form.
tPosScale CBattleScratchSprite::CollideRadius(const eng::Node* node) const {
    return {ClipPositionN(node), Size() * Scale() / 2.0f};
}

// `other` must be in the space of `node`, with its diameter in mSize. A brush 64 high at scale 1
// against a size of 20 has a reach of 32 + 10 = 42: a distance of 41 hits, while exactly 42 does
// not.
bool CBattleScratchSprite::Collide(const eng::Node* node, const tPosScale& other) const {
    if (!mRoot) return false;
    const float distance = CAppTool::Distance(ClipPositionN(node), other.mPos);
    return distance < Size() * Scale() / 2.0f + other.mSize / 2.0f;
}

bool CBattleScratchSprite::CollideCircle(const eng::Node* node, const CBattleScratchSprite& other) const {
    if (!mRoot) return false;
    return CAppTool::Distance(PositionN(node), other.PositionN(node)) < Size() + other.Size();
}

// The rectangle is centred on the brush and stays upright however the shot is turned. Width and
// height are in the units of the root's parent; only the corner is converted to `node`.
eng::Rect CBattleScratchSprite::CollRect(const eng::Node* node) const {
    if (!mRoot) return eng::Rect();
    const float scale = Scale();
    const float w = mBrushSize.width * scale;
    const float h = mBrushSize.height * scale;
    const eng::Node* parent = mRoot->getParent();
    const eng::Point world = ClipPositionW();
    // The centre is brought into the parent's space first, because half the width and height can
    // only be subtracted in the units they are measured in.
    const eng::Point centre = parent ? parent->convertToNodeSpace(world) : world;
    const eng::Point origin(centre.x - w / 2.0f, centre.y - h / 2.0f);
    eng::Point out = parent ? parent->convertToWorldSpace(origin) : origin;
    if (node) out = node->convertToNodeSpace(out);
    return eng::Rect(out.x, out.y, w, h);
}

// The result is in the space of the root's parent and is measured from the root's position,
// without the brush offset. With both scales 1, a root at (100, 100) and an angle of 90, the point
// is (100, 68).
eng::Point CBattleScratchSprite::culcContactPoint(float angle) const {
    if (!mRoot) return eng::Point();
    const float r = (mBrush ? mBrush->getScaleX() : 1.0f) * mRoot->getScale() * kContactRadius;
    // Node rotation runs clockwise in degrees, while cos and sin expect counter-clockwise radians,
    // hence the minus sign.
    const float radians = -angle * kPi / 180.0f;
    const eng::Point p = mRoot->getPosition();
    return eng::Point(p.x + r * std::cos(radians), p.y + r * std::sin(radians));
}

void CBattleScratchSprite::ReplaceL(eng::Node* node, const eng::Point& point, bool mirror) {
    if (!mRoot || !node) return;
    const int z = mRoot->getZOrder();
    mRoot->retain();
    // Removal without clean-up keeps the root's running actions alive across the move; the retain
    // around it holds the root while it has no parent.
    mRoot->removeFromParentAndCleanup(false);
    node->addChild(mRoot, z);
    mRoot->release();
    mRoot->setPosition(point);
    if (mirror) mRoot->setRotation(ReverseRotateLR());
}

void CBattleScratchSprite::Replace(eng::Node* node, const eng::Point& world, bool mirror) {
    if (!node) return;
    ReplaceL(node, node->convertToNodeSpaceAR(world), mirror);
}

void CBattleScratchSprite::setAfterUpdateCallback(eng::Ref* target, SEL_SSPlayerCallback callback) {
    if (mAnime.mpPlayer) mAnime.mpPlayer->setAfterUpdateCallback(target, callback);
}

// Without a player no end would ever be reported, so the action is taken straight to its final
// state and whatever waits for it still goes on.
void CBattleScratchSprite::setEndDelegate(eng::FiniteTimeAction* action) {
    if (mAnime.mpPlayer) {
        mAnime.mpPlayer->setEndDelegate(action);
        return;
    }
    if (!action) return;
    // Keeps the action alive while it runs, in case what it triggers lets go of it.
    action->retain();
    action->update(1.0f);
    action->release();
}

bool CBattleScratchSprite::IsPlayEnd() const {
    return !mAnime.mpPlayer || mAnime.mpPlayer->getLoopCount() >= 1;
}

void CBattleScratchSprite::ShowLine(bool show) {
    if (mLine) mLine->setVisible(show);
}

std::unique_ptr<CBattleBulletSprite> CBattleBulletSprite::Create(eng::Node* parent,
                                                                 const tBulletParamEx& bullet, bool, bool,
                                                                 unsigned resource) {
    const tBulletParam* row = bullet.mParam;
    if (!row) {
        eng::LogError("CBattleBulletSprite: a bullet without its record");
        return nullptr;
    }
    auto sprite = std::make_unique<CBattleBulletSprite>();
    sprite->Initialize(parent, bullet.pBulletResource(static_cast<int>(resource)), row->BrushScale(),
                       eng::Point(row->BrushX(), row->BrushY()), kBulletZ, row->IsPlayLoop());
    // Remembered so that AddScale can work from a fixed base rather than from the current scale.
    sprite->mBaseScale = bullet.BulletFuncScale();
    sprite->Scale(sprite->mBaseScale);
    return sprite;
}

std::unique_ptr<CBattleBulletSprite> CBattleBulletSprite::CreateFromSprite(eng::Node* parent,
                                                                           const CBulletMath& math, bool,
                                                                           bool, eng::Node* scaleNode,
                                                                           eng::Sprite* sprite) {
    const tBulletParam* row = math.Bullet().mParam;
    if (!row) {
        eng::LogError("CBattleBulletSprite: a bullet without its record");
        return nullptr;
    }
    auto shot = std::make_unique<CBattleBulletSprite>();
    shot->InitializeFromSprite(parent, scaleNode, sprite, row->BrushScale(),
                               eng::Point(row->BrushX(), row->BrushY()), kBulletZ);
    // The source's own scale goes on the root, so it enlarges the brush and the collision circle
    // along with the picture. A bullet scale of 1.5 and a sprite scale of 0.8 give 1.2; without a
    // sprite the factor is 1.
    shot->mBaseScale = math.Bullet().BulletFuncScale() * (sprite ? sprite->getScaleX() : 1.0f);
    shot->Scale(shot->mBaseScale);
    return shot;
}

// With `rotate` the angle is set afresh on each call, so `spin` is an offset from pa.mAngle.
// Without it the spin adds up: three calls with 10 turn the shot by 30.
void CBattleBulletSprite::PosAngleR(const tPosAngle& pa, bool rotate, float spin) {
    if (rotate) {
        PosAngle(pa);
    } else {
        Position(pa.mPos);
    }
    AddRotation(spin);
}

// Repeated calls do not multiply up: with a base of 0.5, AddScale(2) gives 1 however often it is
// called.
void CBattleBulletSprite::AddScale(float k) {
    Scale(k * mBaseScale);
}

// Stops every action on the root first, so a second call restarts the blink instead of running
// beside the first. The closing Hide leaves the root invisible until Show(true).
void CBattleBulletSprite::AnimeBlink(float duration, unsigned times) {
    eng::Node* root = pNode();
    if (!root) return;
    root->stopAllActions();
    root->runAction(
        eng::Sequence::createWithTwoActions(eng::Blink::create(duration, times), eng::Hide::create()));
}

// Changes only the opacity of the animation's parts, so IsShow is unaffected, and passing false
// restores full opacity. A shot made from a sprite has no player and stays as it is.
void CBattleBulletSprite::Hide(bool dim) {
    if (Player()) CSSUtil::SetAllColor(Player(), eng::Color3B::white(), dim ? kDimOpacity : 255);
}
