/*
 * Runs the registered players once a frame and lends them the nodes their parts draw into. update
 * first forgets the current group and clears the groups used last time, then calls updateFrame on
 * each player. While applying its frame a player calls back getNode, which stays on the current
 * group or steps to the next. Groups are made when the chain runs out and kept for later frames,
 * so the order of getNode calls is the drawing order.
 */
#include "ssplayer/SSPlayerBatch.h"

#include <vector>

#include "ssplayer/SSPlayer.h"

SSPlayerBatch::~SSPlayerBatch() {
    unscheduleUpdate();
    // A player held elsewhere outlives this node: it must not keep asking it for groups, and it leaves
    // without cleanup so that its own update, restarted, goes on.
    if (mPlayers) {
        // Copied, since removeChild below takes entries out of the live list.
        const std::vector<eng::Node*> players = mPlayers->getChildren();
        for (eng::Node* child : players) {
            if (auto* player = dynamic_cast<SSPlayer*>(child); player && player->getBatch() == this) {
                player->unregisterBatch();
            }
            mPlayers->removeChild(child, false);
        }
    }
    releaseHolders();
}

SSPlayerBatch* SSPlayerBatch::create() {
    return eng::CreateInitialized<SSPlayerBatch>();
}

// Takes each holder off its parent, then gives up init's retain. Null holders are skipped, so it
// can run before the first init and again in the destructor.
void SSPlayerBatch::releaseHolders() {
    for (eng::Node** holder : {&mPlayers, &mGroups}) {
        if (*holder == nullptr) continue;
        (*holder)->removeFromParentAndCleanup(true);
        (*holder)->release();
        *holder = nullptr;
    }
}

bool SSPlayerBatch::init() {
    if (!eng::Node::init()) return false;
    releaseHolders();
    mPlayers = eng::Node::create();
    mGroups = eng::Node::create();
    if (mPlayers == nullptr || mGroups == nullptr) return false;
    mPlayers->retain();
    mGroups->retain();
    // Hidden, so that the players draw nothing themselves: their parts draw through the groups.
    mPlayers->setVisible(false);
    eng::Node::addChild(mPlayers, 0);
    eng::Node::addChild(mGroups, 0);
    scheduleUpdate();
    return true;
}

void SSPlayerBatch::update(float dt) {
    // With no current plain node, the first getNode of the pass steps to group 0, whatever kind
    // and texture it asks for.
    mCurrentPlain = nullptr;
    mCurrentBatch = nullptr;
    mCurrentKind = false;
    mCurrentTexture = nullptr;
    mGroupIndex = -1;
    for (eng::Node* group : mGroups->getChildren()) {
        if (!group->isVisible()) continue;
        group->setVisible(false);
        // Without cleanup: the proxies found here are retained by their players and attached again
        // later.
        for (eng::Node* node : group->getChildren()) node->removeAllChildrenWithCleanup(false);
    }
    // A player's callbacks may add or remove players: the pass runs over this frame's list.
    std::vector<eng::Node*> players = mPlayers->getChildren();
    // Held for the whole pass, so that a player removed by another's callback stays valid until
    // its turn; the getBatch test then passes it over.
    for (eng::Node* node : players) node->retain();
    for (eng::Node* node : players) {
        if (auto* player = dynamic_cast<SSPlayer*>(node); player && player->getBatch() == this) {
            player->updateFrame(dt);
        }
    }
    for (eng::Node* node : players) node->release();
}

void SSPlayerBatch::addChild(SSPlayer* player, int zOrder, int tag) {
    if (player == nullptr) return;
    mPlayers->addChild(player, zOrder, tag);
    if (player->getParent() == mPlayers) player->registerBatch(this);
}

void SSPlayerBatch::removeChild(SSPlayer* player) {
    if (player == nullptr || player->getParent() != mPlayers) return;
    player->unregisterBatch();
    // Without cleanup: the player's own update, just restarted, goes on.
    mPlayers->removeChild(player, false);
}

void SSPlayerBatch::getNode(eng::Node*& out, bool batched, eng::Texture2D* texture) {
    // Plain runs share a group whatever their textures. Requests for batched A, batched A, batched
    // B and plain B take groups 0, 0, 1 and 2.
    if (mCurrentPlain && batched == mCurrentKind && (!batched || texture == mCurrentTexture)) {
        out = batched ? static_cast<eng::Node*>(mCurrentBatch) : mCurrentPlain;
        return;
    }
    ++mGroupIndex;
    const std::vector<eng::Node*>& groups = mGroups->getChildren();
    if (static_cast<size_t>(mGroupIndex) < groups.size()) {
        eng::Node* group = groups[mGroupIndex];
        mCurrentPlain = group->getChildByTag(kPlainNodeTag);
        mCurrentBatch = dynamic_cast<eng::SpriteBatchNode*>(group->getChildByTag(kBatchNodeTag));
        if (mCurrentBatch) mCurrentBatch->setTexture(texture);
        group->setVisible(true);
    } else {
        eng::Node* group = eng::Node::create();
        mCurrentPlain = eng::Node::create();
        mCurrentBatch = eng::SpriteBatchNode::createWithTexture(texture, mDefaultCapacity);
        group->addChild(mCurrentPlain, 0, kPlainNodeTag);
        group->addChild(mCurrentBatch, 0, kBatchNodeTag);
        mGroups->addChild(group, 0);
    }
    mCurrentKind = batched;
    mCurrentTexture = texture;
    out = batched ? static_cast<eng::Node*>(mCurrentBatch) : mCurrentPlain;
}
