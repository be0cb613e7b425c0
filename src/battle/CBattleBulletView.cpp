// The muzzle view of the loaded bullet.
#include "battle/CBattleBulletView.h"

#include <numbers>

#include "battle/tBattleGunPull.h"
#include "engine/scene/Node.h"

void CBattleBulletView::Initialize(eng::Node* parent, const eng::Point& muzzle) {
    // Drops the nodes and sprite of an earlier call, so this can be repeated for a new parent or
    // muzzle.
    Terminate();
    mTurn = eng::Node::create();
    // Kept until Terminate even if the parent lets go first.
    mTurn->retain();
    mTurn->setTag(kTurnTag);
    if (parent) parent->addChild(mTurn);
    mHolder = eng::Node::create();
    mHolder->setTag(kHolderTag);
    mHolder->setPosition(muzzle);
    // The holder is not retained by this class; it lives as a child of the turning node, which is
    // why Terminate only clears its pointer.
    mTurn->addChild(mHolder);
}

void CBattleBulletView::Set(unsigned number, const tBulletParamEx& bullet) {
    // The sprite is tested too, because ReleaseBullet sets the number to 0 and a request for
    // bullet 0 would otherwise match with nothing to show.
    if (number == mNumber && mSprite) {
        Enable(true);
        return;
    }
    ReleaseBullet();
    mNumber = number;
    mSprite = CBattleBulletSprite::Create(mHolder, bullet, true, false, 0);
    mShown = true;
    mUpright = bullet.mParam && (bullet.mParam->Flags() & tBulletParam::kFlagMirror) == 0;
}

void CBattleBulletView::Update(const tBattleGunPull& pull) {
    if (!mSprite) return;
    const float degrees = pull.mAngle * 180.0f / std::numbers::pi_v<float>;
    // The node turns by the negated angle and an upright sprite by the positive one, so the two
    // cancel: a pull of 30 degrees gives -30 and +30.
    if (mTurn) mTurn->setRotation(-degrees);
    if (mUpright) mSprite->Rotation(degrees);
}

void CBattleBulletView::UpdatePos(const eng::Point& position) {
    if (mTurn) mTurn->setPosition(position);
}

void CBattleBulletView::Enable(bool enable) {
    if (!mSprite || enable == mShown) return;
    mShown = enable;
    mSprite->Show(enable);
}

void CBattleBulletView::ReleaseBullet() {
    mNumber = 0;
    mSprite.reset();
}

void CBattleBulletView::Terminate() {
    // The sprite was created under the holder, so it goes before the nodes are taken down.
    ReleaseBullet();
    if (mTurn) {
        mTurn->removeFromParentAndCleanup(true);
        mTurn->release();
        mTurn = nullptr;
    }
    mHolder = nullptr;
}
