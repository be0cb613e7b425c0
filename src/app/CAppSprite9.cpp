/*
 * Builds and places the line, the coloured rectangle and the two held actions. A line passes from
 * create through Initialize to Adjustment, which works out its stretch, anchor and rotation and
 * can be called again to move it. Both nodes draw through a child sprite, and their setters act on
 * that child. The action holders share Hold, which keeps one reference while an action sits in the
 * slot.
 */
#include "app/CAppSprite9.h"

#include <algorithm>
#include <cmath>

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
// Only this band across the middle of the line's picture stretches.
constexpr float kStretchBand = 2.0f;
// The line's picture stands upright; a rotation of 90 degrees less the path's angle lays it on the path.
constexpr float kUprightDegrees = 90.0f;
// How far the pulse grows beyond its base scale.
constexpr float kEmphasisGrowth = 0.5f;
constexpr uint8_t kLowByte = 0xFF;

// Retains the new action before releasing the old one, so passing the action already held cannot
// destroy it. A null action just empties the slot.
void Hold(eng::ActionInterval*& slot, eng::ActionInterval* action) {
    if (action) action->retain();
    if (slot) slot->release();
    slot = action;
}

}  // namespace

CAppSprite9* CAppSprite9::create(const char* file, const eng::Point& from, const eng::Point& to) {
    return create(file, from, to, 0.0f);
}

CAppSprite9* CAppSprite9::create(const char* file, const eng::Point& from, const eng::Point& to,
                                 float width) {
    auto* line = new CAppSprite9;
    if (!line->init() || !line->Initialize(file, from, to, width)) {
        line->release();
        return nullptr;
    }
    line->autorelease();
    return line;
}

bool CAppSprite9::Initialize(const char* file, const eng::Point& from, const eng::Point& to, float width) {
    if (!file) return false;
    mSprite = eng::Scale9Sprite::create(file);
    // A picture that failed to load leaves an empty nine-slice sprite.
    if (!mSprite || mSprite->getContentSize().width <= 0.0f) {
        // Cleared so that the null checks in the other methods hold.
        mSprite = nullptr;
        eng::LogError("CAppSprite9: cannot load %s", file);
        return false;
    }
    mNaturalSize = mSprite->getContentSize();
    if (width > 0.0f && mNaturalSize.width > 0.0f) {
        // A picture 20 wide with `width` 5 gets scale 0.5 and shows 10 wide.
        mLengthScale = 2.0f * width / mNaturalSize.width;
        mSprite->setScale(mLengthScale);
        mNaturalSize = mSprite->getContentSize();
    }
    Adjustment(from, to);
    addChild(mSprite);
    return true;
}

void CAppSprite9::Adjustment(const eng::Point& from, const eng::Point& to) {
    if (!mSprite) return;
    const float w = mNaturalSize.width;
    const float h = mNaturalSize.height;
    const eng::Point path = to - from;
    // The sprite's scale multiplies its content size, so the path length is divided by it first:
    // 100 at scale 0.5 needs 200 units.
    const float d = path.length() / mLengthScale;
    mEnd = to;
    const float capTop = h / 2.0f - 1.0f;
    mSprite->setCapInsets(eng::Rect(0.0f, capTop, w, kStretchBand));
    mSprite->setContentSize(eng::Size(w, d + h));
    // Puts the anchor at the lower edge of the stretch band, so `from` stays fixed as the line
    // grows. With h = 20 and d = 100, capTop is 9, the height 120 and the anchor 0.075. The check
    // avoids dividing by zero.
    mSprite->setAnchorPoint(eng::Point(0.5f, d + h > 0.0f ? capTop / (d + h) : 0.0f));
    mSprite->setPosition(from);
    // A path straight up has angle 90 and needs no turn; one to the right has angle 0 and turns by
    // 90.
    mSprite->setRotation(kUprightDegrees - std::atan2(path.y, path.x) * kDegreesPerRadian);
}

eng::Point CAppSprite9::Position(unsigned index) const {
    if (index == 0) return mSprite ? mSprite->getPosition() : eng::Point();
    return mEnd;
}

eng::Rect CAppSprite9::GetRect() const {
    return mSprite ? mSprite->boundingBox() : eng::Rect();
}

void CAppSprite9::setOpacity(uint8_t opacity) {
    if (mSprite) mSprite->setOpacity(opacity);
}

CAppWhiteSprite* CAppWhiteSprite::create(const eng::Size& size, const eng::Color4B& color) {
    eng::Sprite* sprite = eng::Sprite::create(kPicture);
    // Checked before the node is allocated, so a failed load leaves nothing to free.
    if (!sprite) {
        eng::LogError("CAppWhiteSprite: cannot load %s", kPicture);
        return nullptr;
    }
    auto* node = new CAppWhiteSprite;
    node->init();
    node->autorelease();
    const eng::Size picture = sprite->getContentSize();
    if (picture.width > 0.0f && picture.height > 0.0f) {
        // An 8 x 8 picture for a size of 100 x 40 gets scales 12.5 and 5.
        sprite->setScale(size.width / picture.width, size.height / picture.height);
    }
    sprite->setColor(eng::Color3B(color.r, color.g, color.b));
    sprite->setOpacity(color.a);
    node->mSprite = sprite;
    node->addChild(sprite);
    return node;
}

void CAppWhiteSprite::setColor(const eng::Color3B& color) {
    if (mSprite) mSprite->setColor(color);
}

void CAppWhiteSprite::setOpacity(float opacity) {
    if (!mSprite) return;
    // The fraction is dropped and larger values wrap instead of clamping: 255.9 gives 255, 256
    // gives 0 and 300 gives 44.
    const unsigned whole = opacity > 0.0f ? static_cast<unsigned>(opacity) : 0u;
    mSprite->setOpacity(static_cast<uint8_t>(whole & kLowByte));
}

void CAppWhiteSprite::setAnchorPoint(const eng::Point& anchor) {
    if (mSprite) mSprite->setAnchorPoint(anchor);
}

CAppSpriteEmphasis::~CAppSpriteEmphasis() {
    Hold(mAction, nullptr);
}

void CAppSpriteEmphasis::Initialize(float up, float down, float base) {
    // With base 1 the pulse goes to 1.5 and ends at 1. A repeated call releases the earlier
    // action.
    Hold(mAction, eng::Sequence::create(
                      {eng::ScaleTo::create(up, base + kEmphasisGrowth), eng::ScaleTo::create(down, base)}));
}

CAppSpriteBezier::~CAppSpriteBezier() {
    Hold(mAction, nullptr);
}

void CAppSpriteBezier::Initialize(const eng::Point& from, const eng::Point& to, float t) {
    eng::BezierConfig config;
    config.endPosition = to;
    // `from` just bends the curve; the action is not given a start position.
    config.controlPoint_1 = from;
    config.controlPoint_2 = eng::Point(std::fabs(to.x - from.x) / 2.0f, std::fabs(to.y - from.y) / 2.0f);
    Hold(mAction, eng::Sequence::create({eng::BezierTo::create(t, config)}));
}
