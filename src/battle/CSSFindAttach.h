// Finders of a named part in an animation player that hold it across animation changes: CSSFindNode keeps
// a pointer to the part's node, CSSFindTexture puts another texture on it, CSSFindAttach copies its
// placement onto another node. They borrow the load set and every node; main thread only.
#pragma once

#include <string>

#include "ssplayer/CSSUtil.h"

namespace eng {
class Node;
class Texture2D;
}  // namespace eng

class CSSFindNode {
public:
    // Clears *store and looks once. With keepLooking every Update looks again.
    void Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Node** store, bool keepLooking);
    // Looks the part up unless it is stored and keep-looking is off; *store is null when it is missing.
    void Update();
    // Forgets the stored node, so the next Update looks again.
    void ResetSrc();

private:
    const CSSUtil::tLoadSet* mSet = nullptr;
    std::string mPart;
    eng::Node** mStore = nullptr;
    bool mKeepLooking = false;
};

class CSSFindTexture {
public:
    // Forgets the part and looks once.
    void Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Texture2D* texture,
                    bool keepLooking);
    // Finds the part (unless known and keep-looking is off) and, when found, gives it the texture.
    void Update();
    void ResetSrc() { mFound = nullptr; }
    eng::Node* GetPart() const { return mFound; }

private:
    const CSSUtil::tLoadSet* mSet = nullptr;
    std::string mPart;
    eng::Texture2D* mTexture = nullptr;
    eng::Node* mFound = nullptr;
    bool mKeepLooking = false;
};

class CSSFindAttach {
public:
    // Clears the part and the done flag, then Update(true). `once`: the placement is copied a single time
    // (until ResetSrc); `worldSpace`: the position is taken to world space through the part's parent.
    void Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Node* target, bool once,
                    bool keepLooking, bool worldSpace);
    // Finds the part when unknown (or always with keep-looking); with `apply`, copies its position,
    // rotation and scale onto the target unless done.
    void Update(bool apply);
    // Forgets the part and the done flag.
    void ResetSrc();
    // A new target: ResetSrc, then Update(true).
    void ResetTgt(eng::Node* target);
    // No more updates.
    void Terminate() { mNamed = false; }
    eng::Node* GetPart() const { return mFound; }
    eng::Node* GetTarget() const { return mTarget; }

private:
    const CSSUtil::tLoadSet* mSet = nullptr;
    std::string mPart;
    bool mNamed = false;
    eng::Node* mFound = nullptr;
    eng::Node* mTarget = nullptr;
    bool mOnce = false;
    bool mKeepLooking = false;
    bool mDone = false;
    bool mWorldSpace = false;
};
