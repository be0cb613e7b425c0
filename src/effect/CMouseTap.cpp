/*
 * Shows taps with a fixed pool of markers that are restarted rather than created. touchBegan
 * passes the point to Tap, which picks the marker with the lowest stamp; its Action runs the
 * motion, and the closing callback hides it again. Initialize must come first, since markers have
 * no sprite before it and ignore Action.
 */
#include "effect/CMouseTap.h"

#include "app/CAppSpeed.h"
#include "engine/action/ActionColor.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"

CMouseTap::COne::~COne() {
    if (mSprite == nullptr) return;
    mSprite->stopAllActions();
    mSprite->removeFromParentAndCleanup(true);
    mSprite->release();
}

void CMouseTap::COne::Initialize(eng::Node* node) {
    if (mSprite == nullptr) {
        mSprite = eng::Sprite::create(kMarkerFile);
        mSprite->retain();
    }
    mSprite->setScale(0.0f);
    mSprite->setVisible(false);
    node->addChild(mSprite, kZOrder);
    mStamp = 0;
}

void CMouseTap::COne::Action(const eng::Point& point, int stamp) {
    if (mSprite == nullptr) return;
    // Also drops the old motion's closing callback, which would otherwise hide the marker in the
    // middle of its new motion.
    mSprite->stopAllActions();
    mSprite->setVisible(true);
    mSprite->setPosition(point);
    mSprite->setScale(0.0f);
    mSprite->setOpacity(kStartOpacity);
    // Not retaining the marker: its sprite's actions stop before the marker goes.
    mSprite->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::EaseInOut::create(eng::ScaleTo::create(kSeconds, kEndScale), kEaseRate),
                           eng::FadeTo::create(kSeconds, 0)),
        eng::CallFunc::create([this] { Finished(); })));
    mStamp = stamp;
    mActive = true;
}

void CMouseTap::COne::Finished() {
    if (mSprite) mSprite->setVisible(false);
    mActive = false;
}

CMouseTap::CMouseTap() {
    for (COne*& marker : mMarkers) marker = new COne();
}

CMouseTap::~CMouseTap() {
    for (COne*& marker : mMarkers) {
        marker->release();
        marker = nullptr;
    }
}

bool CMouseTap::Initialize(eng::Node* node) {
    if (node == nullptr) {
        eng::LogError("CMouseTap::Initialize: no node for the tap markers");
        return false;
    }
    mTapCounter = 0;
    for (COne* marker : mMarkers) marker->Initialize(node);
    setTouchPriority(kTouchPriority);
    setTouchEnabled(true);
    node->addChild(this, kZOrder);
    mLastTapped = eng::Point::zero();
    setTouchMode(TouchMode::OneByOne);
    mTapped = false;
    return true;
}

bool CMouseTap::touchBegan(eng::Touch* touch) {
    mLastTapped = eng::Director::instance().convertToGL(touch->getLocationInView());
    // At speed zero the marker alone is left out; the point and the flag are still recorded for
    // the screens that poll them.
    if (!CAppSpeed::IsSpeedZero()) Tap(mLastTapped);
    mTapped = true;
    // Never claimed: the touch goes on to the screens below.
    return false;
}

void CMouseTap::Tap(const eng::Point& point) {
    COne* oldest = mMarkers[0];
    for (COne* marker : mMarkers) {
        // Looks at the stamp and not at whether the marker is still moving, so quick taps cut the
        // oldest motion short. With stamps 11, 2, 3 and so on up to 10, the next tap takes the
        // second marker.
        if (marker->GetStamp() < oldest->GetStamp()) oldest = marker;
    }
    oldest->Action(point, mTapCounter);
    ++mTapCounter;
}

void CMouseTap::OverShow(bool show) {
    for (COne* marker : mMarkers) {
        // Showing does not bring back a marker whose motion has ended, and one without a sprite
        // yet is skipped.
        if (eng::Sprite* sprite = marker->GetSprite()) sprite->setVisible(show && marker->IsActive());
    }
}

const CMouseTap::COne* CMouseTap::GetMarker(int index) const {
    return index >= 0 && index < kMarkerCount ? mMarkers[static_cast<size_t>(index)] : nullptr;
}

CMouseTapST* CMouseTapST::create() {
    auto* tap = new CMouseTapST;
    if (!tap->init()) {
        tap->release();
        return nullptr;
    }
    // No reference is left with the caller: Initialize must add the layer to a node before the
    // autorelease pool drains, as the singleton pointer does not retain it.
    tap->autorelease();
    mpInstance = tap;
    return tap;
}

CMouseTapST::~CMouseTapST() {
    // The test keeps a newer instance registered when an older one is destroyed after it.
    if (mpInstance == this) mpInstance = nullptr;
}
