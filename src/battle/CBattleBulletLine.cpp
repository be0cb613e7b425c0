// The aim line: markers laid along a curve, reused, made only as the line grows, never more than 200.
#include "battle/CBattleBulletLine.h"

#include "engine/base/Array.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatchNode.h"

// The list and the batch are each retained here and released in Terminate. Calling this again
// makes nothing new and only attaches the batch if it has no parent at that moment, so a batch
// that already hangs elsewhere is not moved.
void CBattleBulletLine::Initialize(eng::Node* parent) {
    if (!mMarkers) {
        mMarkers = eng::Array::create(kMaxMarkers);
        mMarkers->retain();
    }
    if (!mBatch) {
        mBatch = eng::SpriteBatchNode::create(kMarkerFile, kMaxMarkers);
        mBatch->retain();
    }
    if (parent && mBatch->getParent() == nullptr) parent->addChild(mBatch);
}

void CBattleBulletLine::Color(const eng::Color3B& color) {
    // Kept as well as applied, because Update gives this colour to markers it makes later.
    mColor = color;
    if (!mMarkers) return;
    for (eng::Ref* marker : *mMarkers) static_cast<eng::Sprite*>(marker)->setColor(color);
}

void CBattleBulletLine::Show(bool show) {
    if (mBatch) mBatch->setVisible(show);
}

bool CBattleBulletLine::IsShow() const {
    return mBatch && mBatch->isVisible();
}

CBattleBulletLine::tUpdateResult CBattleBulletLine::Update(const CBulletMath& math, float step, float lowest,
                                                           float mark, float phase, bool) {
    tUpdateResult result;
    if (!mBatch || !mMarkers) return result;
    const tBulletParam* row = math.Bullet().mParam;
    float life = row ? row->Life() : 0.0f;
    // A bullet without a record arrives here with life 0, so its line too is bounded only by
    // `lowest` and the marker limit.
    if (life < kShortLife) life = kUnlimitedLife;
    const bool endsAtFall = row && row->EndRule() == kLifeKindTop;

    // Goes one way only: a marker above `mark` must come first, then the first one below it is
    // recorded. Later crossings are ignored, and a curve that starts below `mark` does not count
    // as crossing on its way up.
    enum { kBelow, kAbove, kCrossed } crossing = kBelow;
    bool stopped = false;
    // Counted before the loop adds any. New markers are appended in order of k, so list index k
    // stays marker k in the next update.
    const size_t made = mMarkers->count();
    for (unsigned k = 0; k < kMaxMarkers; ++k) {
        eng::Sprite* marker = k < made ? static_cast<eng::Sprite*>(mMarkers->objectAtIndex(k)) : nullptr;
        // Once the curve has ended, the loop runs on only to hide markers left from a longer line,
        // and leaves at the first index that has none.
        if (stopped) {
            if (!marker) break;
            marker->setVisible(false);
            continue;
        }
        // With phase 0.5, step 10 and k = 3 this is (5 + 30) / 150, about 0.23 seconds of flight.
        const float t = (phase * step + static_cast<float>(k) * step) / kTimeDivisor;
        bool falling = false;
        const eng::Point p = math.Calc(t, nullptr, nullptr, &falling).mPos;
        // Set before the stop test, so the end point may be the one that ended the line and is not
        // shown itself.
        result.mEnd = p;
        if (p.y < lowest || t >= life || (endsAtFall && falling)) {
            stopped = true;
            if (marker) marker->setVisible(false);
            continue;
        }
        if (marker) {
            marker->setPosition(p);
            marker->setVisible(true);
        } else {
            marker = eng::Sprite::createWithTexture(mBatch->getTexture());
            marker->setPosition(p);
            marker->setScale(mScale * kMarkerScale);
            marker->setColor(mColor);
            mMarkers->addObject(marker);
            mBatch->addChild(marker);
        }
        if (crossing == kBelow && p.y > mark) {
            crossing = kAbove;
        } else if (crossing == kAbove && p.y < mark) {
            crossing = kCrossed;
            result.mCross = p;
        }
    }
    return result;
}

void CBattleBulletLine::Terminate() {
    // Pointers are cleared after release, so the destructor may run this again after an explicit
    // call, and Initialize can build the line anew.
    if (mBatch) {
        mBatch->removeFromParentAndCleanup(true);
        mBatch->release();
        mBatch = nullptr;
    }
    if (mMarkers) {
        mMarkers->release();
        mMarkers = nullptr;
    }
}
