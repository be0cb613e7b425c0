/*
 * Plays particle bursts from systems that are made once, up front. Play moves a system from the
 * free list to the end of the playing list, and Update brings the finished ones back. Update has
 * to be called regularly: without it the free list only drains, and from then on each Play cuts
 * off the oldest burst.
 */
#include "battle/CParticleCache.h"

#include "engine/base/Log.h"
#include "engine/render/ParticleSystem.h"

CParticleCache::~CParticleCache() {
    Clear();
}

void CParticleCache::Initialize(eng::Node* parent, const char* file, unsigned count) {
    Clear();
    mParent = parent;
    mFile = file ? file : "";
    if (parent == nullptr) {
        eng::LogError("CParticleCache: no parent for \"%s\"; nothing plays", mFile.c_str());
        return;
    }
    mFree.reserve(count);
    mPlaying.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // A file that cannot be read still gives a system (one that never shows anything).
        eng::ParticleSystem* system = eng::ParticleSystem::create(mFile);
        system->stopSystem();
        parent->addChild(system, kZOrder);
        system->retain();
        mFree.push_back(system);
    }
}

void CParticleCache::Clear() {
    for (std::vector<eng::ParticleSystem*>* list : {&mFree, &mPlaying}) {
        for (eng::ParticleSystem* system : *list) {
            system->unscheduleUpdate();
            system->release();
        }
        list->clear();
    }
    mParent = nullptr;
}

void CParticleCache::Play(const eng::Point& position) {
    eng::ParticleSystem* system = nullptr;
    if (!mFree.empty()) {
        system = mFree.back();
        mFree.pop_back();
    } else if (!mPlaying.empty()) {
        system = mPlaying.front();
        // Taken from the front and appended again below, so the playing list stays in order of
        // start.
        mPlaying.erase(mPlaying.begin());
        system->stopSystem();
    } else {
        return;
    }
    mPlaying.push_back(system);
    system->resetSystem();
    system->setPosition(position);
}

void CParticleCache::Update() {
    for (size_t i = 0; i < mPlaying.size();) {
        eng::ParticleSystem* system = mPlaying[i];
        if (system->isFinished()) {
            system->stopSystem();
            // The erase shifts the next system into place i, so i must not advance here or that
            // system would be skipped.
            mPlaying.erase(mPlaying.begin() + static_cast<std::ptrdiff_t>(i));
            mFree.push_back(system);
        } else {
            ++i;
        }
    }
}
