// SSPlayer's frame application: the sprite of each part-frame record in the three drawing modes
// (direct children, shared sprite batch nodes, the runs of an SSPlayerBatch), the record's values on the
// sprite, and the parent-inheritance pass.
#include <GLES2/gl2.h>

#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Director.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSPlayerBatch.h"
#include "ssplayer/SSSprite.h"

namespace {

// Unpacks a colour stored as ARGB, alpha in the top byte: 0x80FF4020 becomes red 0xFF, green 0x40,
// blue 0x20, alpha 0x80. The casts keep the low byte of each shift.
eng::Color4B CornerColor(uint32_t argb) {
    return eng::Color4B(static_cast<uint8_t>(argb >> 16), static_cast<uint8_t>(argb >> 8),
                        static_cast<uint8_t>(argb), static_cast<uint8_t>(argb >> 24));
}

float Anchor(int origin, int size) {
    // A rectangle of no width or height shows nothing; its anchor is kept finite.
    return size != 0 ? static_cast<float>(origin) / static_cast<float>(size) : 0.0f;
}

}  // namespace

void SSPlayer::setFrame(int frame) {
    if (!isFrameInRange(frame, "setFrame")) return;
    const SSAnimationDataPtr animation = mAnimation;
    const SSAnimationData& data = *animation;

    // Both levels are hidden because part sprites are children in direct mode and grandchildren
    // under shared batch nodes. What no record claims below stays hidden.
    for (eng::Node* child : getChildren()) {
        child->setVisible(false);
        for (eng::Node* grandchild : child->getChildren()) grandchild->setVisible(false);
    }
    if (mBatch) {
        for (eng::Sprite* proxy : mProxies) proxy->removeAllChildrenWithCleanup(false);
    }

    const uint32_t animeFlags = data.GetFlags();
    const bool direct = (animeFlags & SSFormat::kAnimeDirectMask) != 0;
    const bool colorBlend = (animeFlags & SSFormat::kAnimeColorBlend) != 0;
    mCursor = 0;
    mCursorSlot = 0;
    mRun = -1;
    mRunBatchable = false;
    mRunTexture = nullptr;

    uint32_t offset = data.GetFirstRecord(frame);
    const int records = data.GetNumRecords(frame);
    SSPartFrame record;
    for (int i = 0; i < records; ++i) {
        // A checked file always decodes; the test keeps a bad one from being read past its end.
        if (!data.ReadPartFrame(offset, &record)) break;
        const int part = record.mPart;
        // The cast turns a negative part number into a huge one, so a single comparison refuses
        // both ends.
        if (static_cast<size_t>(part) >= mPartStates.size()) continue;
        SSPartState* state = mPartStates[part];
        // Cleared before the texture test: a part with a record but no texture reports no node,
        // while its other values stay as last applied.
        state->mNode = nullptr;
        const int image = data.GetPartImage(part);
        eng::Texture2D* texture =
            (image >= 0 && mImageList) ? mImageList->getTexture(static_cast<unsigned>(image)) : nullptr;
        if (texture == nullptr) continue;

        eng::Sprite* sprite = nullptr;
        // Direct and batch mode pick sprites by the record's position in the frame, not by part
        // number, so one sprite can show different parts in different frames.
        const size_t index = static_cast<size_t>(i);
        if (mBatch) {
            // Parts in one batch node are drawn with one blend function and program, so an
            // additive part or a colour-blended file goes to a plain node. An additive part
            // between two normal ones of the same texture makes three runs.
            const bool batchable = (record.mFlags & SSFormat::kVertexMask) == 0 &&
                                   data.GetPartAlphaBlend(part) == kAlphaBlendNormal && !colorBlend;
            sprite = batchModeSprite(index, texture, part, batchable);
        } else if (direct) {
            sprite = directSprite(index, texture, part);
        } else {
            sprite = sharedBatchSprite(texture);
        }
        if (sprite == nullptr) continue;
        applyRecord(record, sprite);

        state->mX = sprite->getPositionX();
        state->mY = sprite->getPositionY();
        state->mScaleX = sprite->getScaleX();
        state->mScaleY = sprite->getScaleY();
        state->mRotation = sprite->getRotation();
        state->mNode = sprite;
        // The tag tells whose sprite this is now. A part without a record this frame keeps its old
        // mNode; a tag differing from its number shows that the sprite has moved on to another
        // part.
        sprite->setTag(part);
        sprite->setVisible(data.GetPartKind(part) == kPartKindDrawn &&
                           (record.mFlags & SSFormat::kHidden) == 0);
    }

    if ((animeFlags & SSFormat::kAnimeInherit) != 0 && mPartStates.size() > 1) inheritParents();
}

void SSPlayer::applyRecord(const SSPartFrame& record, eng::Sprite* sprite) {
    const float width = static_cast<float>(record.mWidth);
    const float height = static_cast<float>(record.mHeight);
    if (mBlendSprites) {
        // Blend sprites take the source rectangle divided by the scale factor but keep their size
        // undivided: at factor 2 a 64 x 32 piece at (128, 0) gives the rectangle (64, 0, 32, 16)
        // and the size 64 x 32.
        const float scale = eng::Director::instance().getContentScaleFactor();
        sprite->setTextureRect(
            eng::Rect(record.mSourceX / scale, record.mSourceY / scale, width / scale, height / scale), false,
            eng::Size(width, height));
    } else {
        sprite->setTextureRect(eng::Rect(static_cast<float>(record.mSourceX),
                                         static_cast<float>(record.mSourceY), width, height));
    }
    sprite->setOpacity(record.mOpacity);
    sprite->setAnchorPoint(
        eng::Point(Anchor(record.mOriginX, record.mWidth), Anchor(record.mOriginY, record.mHeight)));
    sprite->setFlipX((record.mFlags & SSFormat::kFlipX) != 0);
    sprite->setFlipY((record.mFlags & SSFormat::kFlipY) != 0);
    // The file turns counter-clockwise and counts y downwards, the engine the other way round,
    // hence the minus here and on mY: 30 degrees becomes -30.
    sprite->setRotation(-record.mRotation);
    sprite->setScaleX(record.mScaleX);
    sprite->setScaleY(record.mScaleY);
    sprite->setPosition(eng::Point(static_cast<float>(record.mX), static_cast<float>(-record.mY)));

    // Vertex offsets and colours reach only blend sprites; engine sprites drop them.
    SSSprite* blend = mBlendSprites ? dynamic_cast<SSSprite*>(sprite) : nullptr;
    if (blend == nullptr) return;
    eng::Quad& quad = blend->getAttributeRef();
    eng::QuadVertex* corners[SSFormat::kCorners] = {&quad.tl, &quad.tr, &quad.bl, &quad.br};
    for (int corner = 0; corner < SSFormat::kCorners; ++corner) {
        // Added to the corners the quad holds, so this has to follow setTextureRect, which lays
        // them out. y is subtracted as for the position: an offset of 5 moves the corner down by
        // 5.
        corners[corner]->vertices.x += static_cast<float>(record.mOffsets[corner][0]);
        corners[corner]->vertices.y -= static_cast<float>(record.mOffsets[corner][1]);
    }
    if (blend->isCustomShaderProgramEnabled()) {
        for (int corner = 0; corner < SSFormat::kCorners; ++corner) {
            corners[corner]->colors = CornerColor(record.mColors[corner]);
        }
    }
    if (record.mHasBlendType) blend->setColorBlendFunc(record.mBlendType);
}

// Sprite kind and program are settled here once. The drawing modes later swap only texture and
// blend function, so the sprites must be dropped before an animation with another kind or
// colour-blend flag is played.
eng::Sprite* SSPlayer::makePartSprite(eng::Texture2D* texture) const {
    if (!mBlendSprites) return eng::Sprite::createWithTexture(texture);
    SSSprite* sprite = SSSprite::create();
    if (sprite == nullptr) return nullptr;
    const bool colorBlend = mAnimation && (mAnimation->GetFlags() & SSFormat::kAnimeColorBlend) != 0;
    sprite->changeShaderProgram(colorBlend);
    sprite->setTexture(texture);
    return sprite;
}

// Premultiplied textures already carry alpha in their colour, hence GL_ONE as source. The two
// overrides are independent: an additive part of a premultiplied texture gets GL_ONE, GL_ONE, and
// with the colour-blend flag GL_SRC_ALPHA, GL_ONE.
eng::BlendFunc SSPlayer::partBlendFunc(eng::Texture2D* texture, int part) const {
    eng::BlendFunc blend = texture->hasPremultipliedAlpha()
                               ? eng::BlendFunc{GL_ONE, GL_ONE_MINUS_SRC_ALPHA}
                               : eng::BlendFunc{GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA};
    if (mAnimation->GetFlags() & SSFormat::kAnimeColorBlend) blend.src = GL_SRC_ALPHA;
    if (mAnimation->GetPartAlphaBlend(part) == kAlphaBlendAdditive) blend.dst = GL_ONE;
    return blend;
}

eng::Sprite* SSPlayer::directSprite(size_t index, eng::Texture2D* texture, int part) {
    const std::vector<eng::Node*>& children = getChildren();
    eng::Sprite* sprite = nullptr;
    if (index < children.size()) {
        // A node that is not a part sprite (added by a caller) is left alone.
        sprite = dynamic_cast<eng::Sprite*>(children[index]);
        if (sprite == nullptr) return nullptr;
        sprite->setTexture(texture);
    } else {
        sprite = makePartSprite(texture);
        if (sprite == nullptr) return nullptr;
        addChild(sprite);
    }
    sprite->setBlendFunc(partBlendFunc(texture, part));
    return sprite;
}

// Keeps the order of the records while batching neighbours of one texture. From an empty player,
// textures A, A, B, A use node 0 twice, then node 1, then a new node 2 for the last A, as going
// back to node 0 would draw it under B. The next frame finds the same three nodes again.
eng::Sprite* SSPlayer::sharedBatchSprite(eng::Texture2D* texture) {
    const std::vector<eng::Node*>& children = getChildren();
    auto batchAt = [&children](size_t at) {
        return at < children.size() ? dynamic_cast<eng::SpriteBatchNode*>(children[at]) : nullptr;
    };
    eng::SpriteBatchNode* node = batchAt(mCursor);
    if (node == nullptr || node->getTexture() != texture) {
        // The cursor only moves forward: an earlier node of this texture is not used again this frame.
        node = nullptr;
        for (size_t at = mCursor + 1; at < children.size(); ++at) {
            eng::SpriteBatchNode* candidate = batchAt(at);
            if (candidate && candidate->getTexture() == texture) {
                node = candidate;
                mCursor = at;
                break;
            }
        }
        if (node == nullptr) {
            node = eng::SpriteBatchNode::createWithTexture(texture, kBatchCapacity);
            addChild(node);
            for (size_t at = 0; at < children.size(); ++at) {
                if (children[at] == node) mCursor = at;
            }
        }
        mCursorSlot = 0;
    }
    node->setVisible(true);
    eng::Sprite* sprite = nullptr;
    const std::vector<eng::Node*>& slots = node->getChildren();
    if (mCursorSlot < slots.size()) {
        sprite = dynamic_cast<eng::Sprite*>(slots[mCursorSlot]);
    } else {
        sprite = makePartSprite(node->getTexture());
        if (sprite) node->addChild(sprite);
    }
    ++mCursorSlot;
    return sprite;
}

// A run is a stretch of records that one group node can take, under one proxy; the test mirrors
// getNode's. Since getNode may return the node another player drew into last, runs of neighbouring
// players can share a batch.
eng::Sprite* SSPlayer::batchModeSprite(size_t index, eng::Texture2D* texture, int part, bool batchable) {
    if (mRun < 0 || batchable != mRunBatchable || (batchable && texture != mRunTexture)) {
        eng::Node* target = nullptr;
        mBatch->getNode(target, batchable, texture);
        ++mRun;
        eng::Sprite* proxy = nullptr;
        if (static_cast<size_t>(mRun) < mProxies.size()) {
            proxy = mProxies[mRun];
            proxy->setTexture(texture);
        } else {
            // The empty rectangle makes the proxy itself draw nothing; it has the texture because
            // children of a batch node must share the node's texture.
            proxy = eng::Sprite::createWithTexture(texture, eng::Rect(0.0f, 0.0f, 0.0f, 0.0f));
            proxy->retain();
            mProxies.push_back(proxy);
        }
        // The proxy stands in for the player's own transform and opacity under the batch's groups.
        proxy->setPosition(getPosition());
        // The engine's getter, not the player's override, which leaves out the flip: a flipped
        // player of scale 2 passes on -2.
        proxy->setScaleX(eng::Sprite::getScaleX());
        proxy->setScaleY(eng::Sprite::getScaleY());
        proxy->setRotation(getRotation());
        proxy->setOpacity(getOpacity());
        if (proxy->getParent()) proxy->removeFromParentAndCleanup(false);
        if (target) target->addChild(proxy);
        mRunBatchable = batchable;
        mRunTexture = texture;
    }
    eng::Sprite* proxy = mProxies[mRun];
    eng::Sprite* sprite = nullptr;
    if (index < mPartSprites.size()) {
        sprite = mPartSprites[index];
        sprite->setTexture(texture);
    } else {
        sprite = makePartSprite(texture);
        if (sprite == nullptr) return nullptr;
        sprite->retain();
        mPartSprites.push_back(sprite);
    }
    if (sprite->getParent()) sprite->removeFromParentAndCleanup(false);
    proxy->addChild(sprite);
    sprite->setBlendFunc(partBlendFunc(texture, part));
    return sprite;
}

// Works in part-number order, so a parent needs a lower number than its children; a higher one
// would still hold its transform from an earlier pass. A parent without a sprite this frame still
// counts, with its last values.
void SSPlayer::inheritParents() {
    const SSAnimationData& data = *mAnimation;
    const int parts = static_cast<int>(mPartStates.size());
    // The root keeps no transform; its sprite may have carried another part's before.
    if (eng::Sprite* root = mPartStates[0]->mNode; root && root->getTag() == 0) {
        root->setAdditionalTransform(eng::AffineTransform::identity());
    }
    for (int part = 1; part < parts; ++part) {
        const int parent = data.GetPartParent(part);
        if (parent < 0 || parent >= parts) continue;
        const SSPartState& from = *mPartStates[parent];
        SSPartState& state = *mPartStates[part];
        // Scale acts on the child first, then rotation, then the parent's position and its own
        // inherited transform. With a parent at (100, 50), scale 2, no rotation and an identity
        // transform, a child at (10, 0) lands on (120, 50). The minus turns clockwise degrees into
        // counter-clockwise radians.
        state.mTransform = from.mTransform.translate(from.mX, from.mY)
                               .rotate(-from.mRotation * kDegreesToRadians)
                               .scale(from.mScaleX, from.mScaleY);
        // A sprite that now shows another part keeps that part's transform.
        if (state.mNode && state.mNode->getTag() == part)
            state.mNode->setAdditionalTransform(state.mTransform);
    }
}
