// A node that draws all its sprite descendants (sprites of its one texture) in a single draw call with
// its blend function. Each frame it puts every visible descendant's quad into its own space, in drawing
// order (z, then insertion); the sprites' own quads stay in their own spaces, so edits to them show.
// Capacity is a hint for the quad buffer, not a limit.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace eng {

class SpriteBatchNode : public Node {
public:
    static constexpr unsigned kDefaultCapacity = 29;

    SpriteBatchNode() = default;
    ~SpriteBatchNode() override;

    // A batch of the picture from the texture cache; a picture that cannot be read gives a batch without
    // texture (logged), never null.
    static SpriteBatchNode* create(const std::string& file, unsigned capacity = kDefaultCapacity);
    static SpriteBatchNode* createWithTexture(Texture2D* texture, unsigned capacity = kDefaultCapacity);
    virtual bool initWithTexture(Texture2D* texture, unsigned capacity);

    // Only sprites of the batch's texture are taken (others are refused with a logged error).
    void addChild(Node* child) override { addChild(child, child ? child->getZOrder() : 0); }
    void addChild(Node* child, int zOrder) override {
        addChild(child, zOrder, child ? child->getTag() : kInvalidTag);
    }
    void addChild(Node* child, int zOrder, int tag) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    // Texture (retained); the batch's sprites take it too.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }
    void setBlendFunc(const BlendFunc& blend) { mBlendFunc = blend; }
    void setBlendFunc(GLenum source, GLenum destination) { mBlendFunc = {source, destination}; }
    const BlendFunc& getBlendFunc() const { return mBlendFunc; }

    void visit() override;
    void draw() override;
    // Quads drawn by the last draw.
    size_t getQuadCount() const { return mQuads.size(); }

protected:
    // Appends the quads of `node`'s visible sprite subtree, `toBatch` taking node space to batch space.
    void collect(Node* node, const AffineTransform& toBatch);

    Texture2D* mTexture = nullptr;
    BlendFunc mBlendFunc = BlendFunc::alphaPremultiplied();
    std::vector<Quad> mQuads;
};

}  // namespace eng
