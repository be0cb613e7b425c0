/*
 * Keeps lists of scene nodes so that an owner can take them off the screen together. Registering
 * appends to a list, and clearing detaches each entry from its parent before forgetting it. The
 * animated variant needs Initialize before it accepts nodes, and its per-frame Update also drops
 * nodes whose actions have run out.
 */
#include "effect/CNodeContainer.h"

#include "engine/base/Array.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Node.h"

void CNodeContainer::Regist(eng::Node* node) {
    mNodes.push_back(node);
}

void CNodeContainer::Clear() {
    for (eng::Node* node : mNodes) {
        if (node) node->removeFromParentAndCleanup(true);
    }
    mNodes.clear();
}

void CParticleEffectContainer::Regist(eng::ParticleSystem* particle) {
    mParticles.push_back(particle);
}

void CParticleEffectContainer::Clear() {
    for (eng::ParticleSystem* particle : mParticles) {
        if (particle) particle->removeFromParentAndCleanup(true);
    }
    mParticles.clear();
}

CCNodeAnimeContainer::~CCNodeAnimeContainer() {
    Terminate();
}

void CCNodeAnimeContainer::Initialize(size_t capacity) {
    if (mNodes) return;
    // This reference keeps the array alive between frames; Terminate gives it back.
    mNodes = eng::Array::create(capacity);
    mNodes->retain();
}

void CCNodeAnimeContainer::Regist(eng::Node* node) {
    if (!mNodes || !node) return;
    mNodes->addObject(node);
}

void CCNodeAnimeContainer::Update() {
    if (!mNodes) return;
    size_t i = 0;
    while (i < mNodes->count()) {
        auto* node = static_cast<eng::Node*>(mNodes->objectAtIndex(i));
        if (node->numberOfRunningActions() == 0) {
            // Detach first: the list's reference keeps the node alive during this call.
            node->removeFromParentAndCleanup(true);
            // Later entries move down by one, so i stays put; advancing here would skip the next
            // node.
            mNodes->removeObjectAtIndex(i);
            continue;
        }
        ++i;
    }
}

void CCNodeAnimeContainer::ClearAll() {
    if (!mNodes) return;
    for (eng::Ref* object : *mNodes) static_cast<eng::Node*>(object)->removeFromParentAndCleanup(true);
    mNodes->removeAllObjects();
}

void CCNodeAnimeContainer::Terminate() {
    ClearAll();
    if (mNodes) {
        mNodes->release();
        mNodes = nullptr;
    }
}

size_t CCNodeAnimeContainer::Size() const {
    return mNodes ? mNodes->count() : 0;
}
