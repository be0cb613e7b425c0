// A node that drives several animation players itself, once per frame in child order, and hands them the
// nodes their parts draw into: a chain of groups, each a plain node (tag 1) for parts that cannot be
// batched and a sprite batch node (tag 2), so that every run of batchable parts of one texture, whichever
// player they come from, is one batch. The players do the drawing work; this node only supplies the
// groups and the order. Main thread only.
#pragma once

#include "engine/render/SpriteBatchNode.h"
#include "engine/scene/Node.h"

class SSPlayer;

class SSPlayerBatch : public eng::Node {
public:
    // Tags of a group's two children.
    static constexpr int kPlainNodeTag = 1;
    static constexpr int kBatchNodeTag = 2;
    static constexpr unsigned kDefaultCapacity = 29;

    SSPlayerBatch() = default;
    // Stops the update, unregisters the players still held and releases both holders.
    ~SSPlayerBatch() override;
    // A new, initialised, autoreleased batch node.
    static SSPlayerBatch* create();
    // Makes the hidden players holder and the groups holder (earlier ones are released) and starts the
    // per-frame update.
    bool init() override;
    // Resets the grouping, hides and empties the groups, then runs every player's updateFrame in child
    // order.
    void update(float dt) override;

    // Adds the player to the players holder and registers it (it stops its own update).
    void addChild(SSPlayer* player, int zOrder, int tag);
    // Unregisters the player (its own update starts again) and takes it out of the players holder.
    void removeChild(SSPlayer* player);
    // Other nodes are added to the batch node itself, without registration.
    using eng::Node::addChild;
    using eng::Node::removeChild;

    void setDefaultSpriteBatchCapacity(unsigned capacity) { mDefaultCapacity = capacity; }
    unsigned getDefaultSpriteBatchCapacity() const { return mDefaultCapacity; }
    // The node the next run of parts draws into: the current one while the kind (and, for batched runs,
    // the texture) is unchanged, else the next group's batch node (batched) or plain node.
    void getNode(eng::Node*& out, bool batched, eng::Texture2D* texture);

    eng::Node* getPlayersHolder() const { return mPlayers; }
    eng::Node* getGroupsHolder() const { return mGroups; }

private:
    void releaseHolders();

    eng::Node* mPlayers = nullptr;
    eng::Node* mGroups = nullptr;
    unsigned mDefaultCapacity = kDefaultCapacity;
    int mGroupIndex = -1;
    eng::Node* mCurrentPlain = nullptr;
    eng::SpriteBatchNode* mCurrentBatch = nullptr;
    bool mCurrentKind = false;
    eng::Texture2D* mCurrentTexture = nullptr;
};
