/*
 * Records a node's state in the constructor and writes the flagged parts back in Terminate, which
 * the destructors call. The sprite version adds the blend function on top of the base restore.
 * Clearing mNode and mFlags is what makes later calls harmless.
 */
#include "app/CCNodeBackup.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

CCNodeBackup::CCNodeBackup(eng::Node* node, uint32_t flags) : mNode(node), mFlags(flags) {
    // A null node leaves mNode null, so Terminate returns at once.
    if (node == nullptr) return;
    mScale = node->getScale();
    mRotation = node->getRotation();
    mAnchorPoint = node->getAnchorPoint();
    mPosition = node->getPosition();
    mVisible = node->isVisible();
}

CCNodeBackup::~CCNodeBackup() {
    CCNodeBackup::Terminate();
}

void CCNodeBackup::Terminate() {
    if (mNode == nullptr || mFlags == 0) return;
    if (mFlags & kPosition) mNode->setPosition(mPosition);
    if (mFlags & kAnchorPoint) mNode->setAnchorPoint(mAnchorPoint);
    if (mFlags & kScale) mNode->setScale(mScale);
    if (mFlags & kRotation) mNode->setRotation(mRotation);
    if (mFlags & kVisible) mNode->setVisible(mVisible);
    mNode = nullptr;
    mFlags = 0;
}

CCSpriteBackup::CCSpriteBackup(eng::Sprite* sprite, uint32_t flags)
    : CCNodeBackup(sprite, flags), mSprite(sprite) {
    if (sprite != nullptr) mBlendFunc = sprite->getBlendFunc();
}

CCSpriteBackup::~CCSpriteBackup() {
    // Runs before the base destructor, whose own Terminate then finds mNode null and does nothing.
    CCSpriteBackup::Terminate();
}

void CCSpriteBackup::Terminate() {
    // The base clears the flags, so the blend bit is read first and applied last.
    const bool blend = mNode != nullptr && (mFlags & kBlendFunc) != 0;
    CCNodeBackup::Terminate();
    if (blend) mSprite->setBlendFunc(mBlendFunc);
    mSprite = nullptr;
}
