/*
 * Gathers the quads of a sprite subtree into one list and hands that list to a single drawQuads
 * call. visit() pushes the matrix stack and applies the node's transform, then draw() empties the
 * list, lets collect() walk the visible subtree and passes the result on with the shared texture
 * and blend function. The add and remove methods set and clear the batch pointer of direct child
 * sprites, so they have to go through the overrides here.
 */
#include "engine/render/SpriteBatchNode.h"

#include "engine/base/Log.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/RenderState.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"

namespace eng {

SpriteBatchNode::~SpriteBatchNode() {
    // A child sprite held elsewhere can outlive the batch, and its batch pointer would then lead
    // to a destroyed node.
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
    }
    if (mTexture) mTexture->release();
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& file, unsigned capacity) {
    return createWithTexture(TextureCache::instance().addImage(file), capacity);
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, unsigned capacity) {
    return MakeInitialized<SpriteBatchNode>(
        [&](SpriteBatchNode* batch) { return batch->initWithTexture(texture, capacity); });
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, unsigned capacity) {
    if (!Node::init()) return false;
    setTexture(texture);
    mQuads.reserve(capacity);
    return true;
}

void SpriteBatchNode::setTexture(Texture2D* texture) {
    if (texture == mTexture) return;
    if (texture) texture->retain();
    if (mTexture) mTexture->release();
    mTexture = texture;
    // A new texture replaces any blend function set earlier, so a custom one has to be set after
    // this call. A null texture keeps the current one.
    if (mTexture) mBlendFunc = mTexture->getDefaultBlendFunc();
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setTexture(mTexture);
    }
}

void SpriteBatchNode::addChild(Node* child, int zOrder, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    if (!sprite) {
        LogError("SpriteBatchNode: only sprites can be added");
        return;
    }
    // A sprite without a texture passes this test; collect() leaves out its own quad but still
    // walks its children.
    if (sprite->getTexture() && sprite->getTexture() != mTexture) {
        LogError("SpriteBatchNode: a sprite of another texture cannot be added");
        return;
    }
    Node::addChild(child, zOrder, tag);
    if (sprite->getParent() == this) sprite->setBatchNode(this);
}

void SpriteBatchNode::removeChild(Node* child, bool cleanup) {
    if (auto* sprite = dynamic_cast<Sprite*>(child); sprite && sprite->getParent() == this) {
        // Done before the base call, because removal may drop the last reference to the sprite.
        sprite->setBatchNode(nullptr);
    }
    Node::removeChild(child, cleanup);
}

void SpriteBatchNode::removeAllChildrenWithCleanup(bool cleanup) {
    for (Node* child : getChildren()) {
        if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(nullptr);
    }
    Node::removeAllChildrenWithCleanup(cleanup);
}

void SpriteBatchNode::visit() {
    if (!isVisible()) return;
    MatrixStack& stack = Director::instance().getMatrixStack();
    stack.push();
    transform();
    draw();
    stack.pop();
}

// A child's own transform comes first in the concatenation, then `toBatch`. With pure translations
// of (10, 5) for a sprite and (3, 2) for its child, the child's corner (0, 0) lands at (13, 7). An
// invisible child ends the walk there, so its whole subtree is left out.
void SpriteBatchNode::collect(Node* node, const AffineTransform& toBatch) {
    const auto& children = node->getChildren();
    size_t i = 0;
    auto visitChild = [&](Node* child) {
        if (!child->isVisible()) return;
        collect(child, child->nodeToParentTransform().concat(toBatch));
    };
    // Children with negative z go behind the node's own quad and the rest in front. The split
    // stops at the first z of 0 or more, so it relies on the children being in ascending z order.
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i) visitChild(children[i]);
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (sprite && node != this && sprite->getTexture()) {
        Quad quad = sprite->getQuad();
        for (QuadVertex* v : {&quad.tl, &quad.bl, &quad.tr, &quad.br}) {
            Point p = toBatch.apply(Point(v->vertices.x, v->vertices.y));
            v->vertices.x = p.x;
            v->vertices.y = p.y;
        }
        mQuads.push_back(quad);
    }
    for (; i < children.size(); ++i) visitChild(children[i]);
}

void SpriteBatchNode::draw() {
    mQuads.clear();
    collect(this, AffineTransform::identity());
    if (mQuads.empty() || !mTexture) return;
    QuadDrawer::drawQuads(mQuads.data(), mQuads.size(), mTexture, mBlendFunc, nullptr,
                          RenderState::instance().getModelViewProjection());
}

}  // namespace eng
