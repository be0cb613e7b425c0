// The base of every scene: a node named by its scene key, with the flags the scene manager reads, the
// virtual operations the manager calls and the show/hide that parks a hidden scene off screen.
// Only the scene manager shows, hides, initialises and terminates scenes.
#pragma once

#include <cstdint>

#include "engine/scene/Node.h"

class CSceneBase : public eng::Node {
public:
    // Scene flags, set by a scene's factory.
    enum : uint32_t {
        // Kept alive and reused when entered again.
        kFlagResident = 1,
        // Stays visible and touchable when another scene is pushed over it.
        kFlagShowUnderPush = 2,
        // Stays on the stack, as it is, when another scene replaces it.
        kFlagStayOnReplace = 4,
    };
    // Where a hidden scene is parked so that no widget of it can be hit.
    static constexpr float kHiddenPosition = 100000.0f;

    CSceneBase();

    // First entry of a new scene, with the optional parameter object (not retained for the scene).
    virtual bool Initialize(eng::Ref* param) { return true; }
    // Entry of a reused or uncovered scene.
    virtual void ReInitialize(eng::Ref* param) {}
    // Last call before the scene is removed.
    virtual void Terminate() {}
    // True puts the scene at (0, 0), false far off screen.
    virtual void SetTouchEnable(bool enable);
    // The Android back key reached this scene (it is the top one); ignored by default.
    virtual void KeyBackClicked() {}
    virtual void AutoPlayExec() {}
    virtual void Check() {}

    // Visibility, touch position and per-frame update together; nothing when already so.
    void Show(bool visible);
    // Node initialisation, then hidden; the name becomes `key` either way (not copied: keys are static).
    bool initEx(const char* key);
    void Print() {}

    uint32_t mFlags;
    // Priority at which Show(true) schedules the update.
    int32_t mUpdatePriority;
    int32_t mSpare;
    // The scene key it was made under.
    const char* mName;
};
