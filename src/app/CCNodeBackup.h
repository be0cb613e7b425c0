// Scoped savers of a node's transform and visibility (and a sprite's blend function): what they
// recorded at construction comes back when they go out of scope, for the chosen flag bits only. The
// node is not retained: it must outlive the backup.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"
#include "engine/render/RenderTypes.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

class CCNodeBackup {
public:
    // What to restore; callers pass kAll.
    enum nFlag : uint32_t {
        kPosition = 1,
        kAnchorPoint = 2,
        kScale = 4,
        kRotation = 8,
        kVisible = 16,
        kAll = kPosition | kAnchorPoint | kScale | kRotation | kVisible,
    };

    CCNodeBackup(eng::Node* node, uint32_t flags);
    virtual ~CCNodeBackup();
    CCNodeBackup(const CCNodeBackup&) = delete;
    CCNodeBackup& operator=(const CCNodeBackup&) = delete;

    // Restores the chosen values and forgets the node; a second call does nothing.
    virtual void Terminate();

protected:
    eng::Node* mNode = nullptr;
    uint32_t mFlags = 0;
    eng::Point mAnchorPoint;
    eng::Point mPosition;
    float mScale = 1.0f;
    float mRotation = 0.0f;
    bool mVisible = true;
};

class CCSpriteBackup : public CCNodeBackup {
public:
    static constexpr uint32_t kBlendFunc = 32;
    static constexpr uint32_t kAll = CCNodeBackup::kAll | kBlendFunc;

    CCSpriteBackup(eng::Sprite* sprite, uint32_t flags);
    ~CCSpriteBackup() override;

    void Terminate() override;

private:
    eng::Sprite* mSprite = nullptr;
    eng::BlendFunc mBlendFunc;
};
