/*
 * Builds and tears down the picture layers around a scratchable hull: tinted background and target
 * pictures below it, reward icons and silver caps above. One of the two initializers must run
 * first; each starts from Terminate and leaves its layers hidden until ShowBG and ShowSilver.
 * InitializeBG then hands the mask textures to the children of those layers. Through Initialize2,
 * a target's position in the list becomes the tag of its icon and cap and the offset of its
 * picture's tag, and ShowIcon and PreLoad find a target again by that number. Layers and
 * background texture are retained here until Terminate.
 */
#include "battle/CScratchBG.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <climits>

#include "app/CAppTool.h"
#include "effect/CCCustomSprite.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Node.h"

namespace {

// Tint of the background copies by element (elements 6 to 10 use the row of element - 5).
constexpr eng::Color3B kElementTint[] = {
    {255, 255, 255}, {255, 210, 210}, {210, 240, 255}, {210, 255, 210}, {255, 255, 150}, {240, 210, 255},
};
// Taken from the table, so the clamp in ElementRow follows when rows are added; six rows allow 0
// to 5.
constexpr int kElementRows = static_cast<int>(sizeof(kElementTint) / sizeof(kElementTint[0]));
// A black tint still leaves this much of the element's colour.
constexpr unsigned kMinTint = 32;
// Shader programs of the layers: the tiled background as second texture, and the live mask.
constexpr int kBackgroundShader = 6;
constexpr int kMaskShader = 4;
// Layer z-orders around the given z, and the children's within their layers.
constexpr int kBackgroundZ = -2;
constexpr int kIconZ = 1;
// With z = 10, Initialize2 puts the background at 8, the icons at 11 and the silver at 12, so the
// caps cover the icons.
constexpr int kSilverZ = 2;
// Initialize makes no icon layer, so its silver sits directly above z.
constexpr int kOldSilverZ = 1;
constexpr int kPartCopyZ = -2;
// Above the part copies at -2, so a target's picture is drawn over the hull's tinted background.
constexpr int kPictureZ = -1;
// Tags of the older build's background sprite and of its pictures and caps.
constexpr int kOldBackgroundTag = 3;
constexpr int kOldPictureTag = 4;
// Opacity of a target's picture once its content was collected.
constexpr uint8_t kDimOpacity = 128;
// The icon pulse without a mediator: to twice its size and back, 0.25 s each way.
constexpr float kPulseSeconds = 0.25f;
constexpr float kPulseScale = 2.0f;

// Element 7 gives row 2. A value still outside the table after the subtraction is clamped: 12
// becomes 7 and then row 5, and a negative one row 0.
int ElementRow(nElement element) {
    int row = static_cast<int>(element);
    if (row > kElementLast) row -= kElementLast;
    return std::clamp(row, 0, kElementRows - 1);
}

// Scales a channel by the tint, with the tint raised to kMinTint first: 210 under tint 0 gives 210
// x 32 / 255 = 26, and under tint 255 it stays 210. The unsigned operand keeps the product from
// being cut to 8 bits.
uint8_t Tinted(uint8_t channel, uint8_t tint) {
    return static_cast<uint8_t>(std::min(255u, channel * std::max<unsigned>(tint, kMinTint) / 255u));
}

// Gives back the reference MakeLayer took and nulls the caller's pointer, so a second call does
// nothing.
void RemoveLayer(eng::Node*& layer) {
    if (layer == nullptr) return;
    layer->removeFromParentAndCleanup(true);
    layer->release();
    layer = nullptr;
}

}  // namespace

eng::Color3B CScratchBG::ElementColor(nElement element, const eng::Color3B& tint) {
    const eng::Color3B& row = kElementTint[ElementRow(element)];
    return eng::Color3B(Tinted(row.r, tint.r), Tinted(row.g, tint.g), Tinted(row.b, tint.b));
}

// The extra retain keeps the member pointer valid even if the parent drops its children first;
// RemoveLayer must balance it.
eng::Node* CScratchBG::MakeLayer(eng::Node* parent, int z) {
    eng::Node* layer = eng::Node::create();
    layer->retain();
    layer->setVisible(false);
    parent->addChild(layer, z);
    return layer;
}

void CScratchBG::LoadBackground() {
    // Asked before the load below, because afterwards the cache could already hold the picture and
    // ownership could no longer be told. A picture someone else had cached stays in the cache at
    // Terminate.
    mOwnsTexture = eng::TextureCache::instance().textureForKey(kBackgroundFile) == nullptr;
    mTexture = CAppTool::pTexture(kBackgroundFile);
    if (mTexture == nullptr) {
        eng::LogError("CScratchBG: no background picture %s; the hull shows none", kBackgroundFile);
        mOwnsTexture = false;
        return;
    }
    mTexture->retain();
    eng::Texture2D::TexParams params;
    params.minFilter = params.magFilter = GL_LINEAR;
    // Both initializers tile by texture coordinates beyond the picture's edge, which needs the
    // repeating wrap. Core OpenGL ES 2 repeats only textures whose sides are powers of two, so a
    // replacement picture must keep to that.
    params.wrapS = params.wrapT = GL_REPEAT;
    mTexture->setTexParameters(params);
}

// Returns the background layer, or null without a parent. `parts` and `targets` may each be null;
// their share is then left out.
eng::Node* CScratchBG::Initialize2(eng::Node* parent, eng::Node* parts,
                                   const std::vector<CBattleScratchInfo::tData>* targets,
                                   const eng::Rect& rect, int z, nElement element) {
    Terminate();
    if (parent == nullptr) {
        eng::LogError("CScratchBG: no parent for the scratch background");
        return nullptr;
    }
    mBG = MakeLayer(parent, z + kBackgroundZ);
    mIcon = MakeLayer(parent, z + kIconZ);
    mSilver = MakeLayer(parent, z + kSilverZ);
    LoadBackground();
    const eng::Color3B colour = ElementColor(element, eng::Color3B(255, 255, 255));
    if (parts) {
        for (eng::Node* child : parts->getChildren()) {
            auto* part = dynamic_cast<CCCustomSprite*>(child);
            if (part == nullptr) continue;
            CCCustomSprite* copy = CCCustomSprite::createClone(part);
            if (copy == nullptr) continue;
            copy->setColor(colour);
            mBG->addChild(copy, kPartCopyZ, kPartCopyTag);
        }
    }
    if (mTexture && rect.size.width > 0.0f && rect.size.height > 0.0f) {
        // The picture repeats across the hull: the second coordinates span rect / picture size.
        const eng::Rect repeat(0.0f, 0.0f, rect.size.width / static_cast<float>(mTexture->getPixelsWide()),
                               rect.size.height / static_cast<float>(mTexture->getPixelsHigh()));
        // Runs while the part copies are the layer's only children, before the target pictures
        // join them below. A hull 512 wide over a picture 256 wide repeats it twice.
        CCCustomSprite::setShaderChild(mBG, kBackgroundShader, mTexture, rect, repeat, false);
    }
    if (targets) {
        // The upper limit keeps kPictureTagBase + index within int.
        for (size_t i = 0; i < targets->size() && i <= static_cast<size_t>(INT_MAX - kPictureTagBase); ++i) {
            const CBattleScratchInfo::tData& target = (*targets)[i];
            // A target without a background picture gets no icon or cap either, but its index is
            // still used up, so later tags keep matching the list.
            if (target.pTexBG() == nullptr) continue;
            const int tag = static_cast<int>(i);
            eng::Sprite* picture = eng::Sprite::create(target.pTexBG());
            picture->setPosition(target.mPos);
            mBG->addChild(picture, kPictureZ, kPictureTagBase + tag);
            if (target.pTexIcon()) {
                eng::Sprite* icon = eng::Sprite::create(target.pTexIcon());
                icon->setPosition(target.mPos);
                icon->setVisible(false);
                mIcon->addChild(icon, 0, tag);
            }
            if (CCCustomSprite* cap = CCCustomSprite::create(kSilverFile)) {
                cap->setPosition(target.mPos);
                mSilver->addChild(cap, 0, tag);
            }
        }
        // Counts skipped targets too, since PreLoad sizes its array by this and indexes it by tag;
        // capped at 65535 to fit the field.
        mCount = static_cast<uint16_t>(std::min<size_t>(targets->size(), UINT16_MAX));
    }
    return mBG;
}

// The simpler build: one tiled sprite instead of part copies, and no icon layer, so IconSprite
// answers null after it. Pictures and caps share a single tag and cannot be looked up by target.
eng::Node* CScratchBG::Initialize(eng::Node* parent, const std::vector<CBattleScratchInfo::tData>* targets,
                                  const eng::Rect& rect, int z, nElement element) {
    Terminate();
    if (parent == nullptr) {
        eng::LogError("CScratchBG: no parent for the scratch background");
        return nullptr;
    }
    mBG = MakeLayer(parent, z + kBackgroundZ);
    mSilver = MakeLayer(parent, z + kOldSilverZ);
    LoadBackground();
    if (mTexture) {
        if (CCCustomSprite* background = CCCustomSprite::createWithTexture(mTexture)) {
            // A rectangle larger than the picture: the repeating wrap tiles it.
            background->setTextureRect(eng::Rect(0.0f, 0.0f, rect.size.width, rect.size.height));
            background->setColor(ElementColor(element, eng::Color3B(255, 255, 255)));
            background->setPosition(rect.getCenter());
            mBG->addChild(background, 0, kOldBackgroundTag);
        }
    }
    if (targets) {
        for (const CBattleScratchInfo::tData& target : *targets) {
            if (target.pTexBG() == nullptr) continue;
            eng::Sprite* picture = eng::Sprite::create(target.pTexBG());
            picture->setPosition(target.mPos);
            mBG->addChild(picture, 0, kOldPictureTag);
            if (CCCustomSprite* cap = CCCustomSprite::create(kSilverFile)) {
                cap->setPosition(target.mPos);
                mSilver->addChild(cap, 0, kOldPictureTag);
            }
        }
        mCount = static_cast<uint16_t>(std::min<size_t>(targets->size(), UINT16_MAX));
    }
    return mBG;
}

// Call after an initializer: a null mask or a missing layer skips that half.
void CScratchBG::InitializeBG(eng::Texture2D* backgroundMask, eng::Texture2D* scratchMask,
                              const eng::Rect& rect) {
    if (backgroundMask && mBG) CCCustomSprite::setShaderChildByTag(mBG, backgroundMask, rect, false);
    if (scratchMask && mSilver)
        CCCustomSprite::setShaderChild(mSilver, kMaskShader, scratchMask, rect, false);
}

// Computes from the table rather than from the sprite's present colour, so repeated calls do not
// darken the copies further. Target pictures keep their colours.
void CScratchBG::Element(nElement element, const eng::Color3B& tint) {
    if (mBG == nullptr) return;
    const eng::Color3B colour = ElementColor(element, tint);
    for (eng::Node* child : mBG->getChildren()) {
        auto* sprite = dynamic_cast<CCCustomSprite*>(child);
        if (sprite && sprite->getTag() == kPartCopyTag) sprite->setColor(colour);
    }
}

// The icon layer follows the background, yet each icon stays unseen until ShowIcon makes it
// visible.
void CScratchBG::ShowBG(bool show) {
    if (mBG) mBG->setVisible(show);
    if (mIcon) mIcon->setVisible(show);
}

void CScratchBG::ShowSilver(bool show) {
    if (mSilver) mSilver->setVisible(show);
}

eng::Sprite* CScratchBG::IconSprite(uint32_t index) const {
    // A larger index would turn negative in the cast to a tag.
    if (mIcon == nullptr || index > static_cast<uint32_t>(INT_MAX)) return nullptr;
    return dynamic_cast<eng::Sprite*>(mIcon->getChildByTag(static_cast<int>(index)));
}

void CScratchBG::ShowIcon(uint32_t index, nMode mode, IScratchIconAppear* delegate) {
    // Modes above kModeHide2 are ignored, so it has to remain the highest value of the enum.
    if (mBG == nullptr || mode > kModeHide2) return;
    eng::Sprite* icon = IconSprite(index);
    // Ends a pulse still running from an earlier kModeAppear before the new mode is applied.
    if (icon) icon->stopAllActions();
    switch (mode) {
        case kModeHide:
        case kModeHide2:
            if (icon) icon->setVisible(false);
            break;
        case kModeShow:
            if (icon) icon->setVisible(true);
            break;
        case kModeDim:
            if (icon) icon->setVisible(false);
            if (index <= static_cast<uint32_t>(INT_MAX - kPictureTagBase)) {
                if (eng::Node* picture = mBG->getChildByTag(kPictureTagBase + static_cast<int>(index))) {
                    picture->setOpacity(kDimOpacity);
                }
            }
            break;
        case kModeAppear:
            if (icon == nullptr) break;
            icon->setVisible(true);
            if (delegate) {
                // Plays the effect PreLoad had prepared for this index; without one the mediator
                // is asked on the spot, with a null set.
                if (index < mIconSets.size() && mIconSets[index].mEffect) {
                    mIconSets[index].Play(true);
                    mIconSets[index].Null();
                } else {
                    delegate->ScratchIconAppear(icon, nullptr);
                }
            } else {
                // A pulse stopped halfway leaves the icon enlarged, and ScaleTo starts from the
                // current scale.
                icon->setScale(1.0f);
                icon->runAction(eng::Sequence::create({eng::ScaleTo::create(kPulseSeconds, kPulseScale),
                                                       eng::ScaleTo::create(kPulseSeconds, 1.0f)}));
            }
            break;
    }
}

// Needs Initialize2 before it, for the icons and mCount. Without a mediator or icon layer the old
// sets are still replaced by empty ones.
void CScratchBG::PreLoad(IScratchIconAppear* delegate) {
    TerminatePreLoad();
    // Sized in full before the loop hands out pointers to its elements; growing it later would
    // move them.
    mIconSets.assign(mCount, tScratchIconSet());
    if (delegate == nullptr || mIcon == nullptr) return;
    // A copy: the mediator may add to the icon layer while it prepares.
    const std::vector<eng::Node*> icons = mIcon->getChildren();
    for (eng::Node* child : icons) {
        auto* icon = dynamic_cast<eng::Sprite*>(child);
        const int tag = child->getTag();
        if (icon == nullptr || tag < 0 || static_cast<size_t>(tag) >= mIconSets.size()) continue;
        delegate->ScratchIconAppear(icon, &mIconSets[static_cast<size_t>(tag)]);
    }
}

void CScratchBG::TerminatePreLoad() {
    for (tScratchIconSet& set : mIconSets) set.Terminate();
    // The swap frees the storage as well, which clear() would not.
    std::vector<tScratchIconSet>().swap(mIconSets);
}

// Can be called repeatedly, or before any initializer: pointers are nulled and counts zeroed as it
// goes.
void CScratchBG::Terminate() {
    // The sets end while the icon layer still exists.
    TerminatePreLoad();
    RemoveLayer(mSilver);
    RemoveLayer(mIcon);
    RemoveLayer(mBG);
    if (mTexture) {
        eng::Texture2D* texture = mTexture;
        mTexture = nullptr;
        // Out of the cache first: the reference kept here holds it alive until the release.
        if (mOwnsTexture) {
            // A separate pointer is passed by address, so `texture` stays usable for the release
            // below whatever the call does to its argument.
            eng::Texture2D* cached = texture;
            CAppTool::ReleaseTexture(&cached);
        }
        texture->release();
    }
    mOwnsTexture = false;
    mCount = 0;
}
