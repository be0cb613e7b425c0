// The part finders. Parts are looked up through the load set's player at each look, so a set whose
// player changed animation gives the new animation's part.
#include "battle/CSSFindAttach.h"

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"

namespace {

eng::Node* FindPart(const CSSUtil::tLoadSet* set, const std::string& part) {
    return set != nullptr ? set->Find(part.c_str()) : nullptr;
}

}  // namespace

void CSSFindNode::Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Node** store,
                             bool keepLooking) {
    mSet = set;
    mPart = part ? part : "";
    mStore = store;
    mKeepLooking = keepLooking;
    // An old value in the caller's pointer has to go before the look: with keep-looking off,
    // Update would take it for a part already found.
    if (mStore) *mStore = nullptr;
    Update();
}

void CSSFindNode::Update() {
    if (mStore == nullptr) return;
    if (*mStore != nullptr && !mKeepLooking) return;
    *mStore = FindPart(mSet, mPart);
}

void CSSFindNode::ResetSrc() {
    if (mStore) *mStore = nullptr;
}

void CSSFindTexture::Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Texture2D* texture,
                                bool keepLooking) {
    mSet = set;
    mPart = part ? part : "";
    mTexture = texture;
    mKeepLooking = keepLooking;
    mFound = nullptr;
    Update();
}

void CSSFindTexture::Update() {
    if (mSet == nullptr) return;
    if (mFound != nullptr && !mKeepLooking) return;
    mFound = FindPart(mSet, mPart);
    // A part that is not a sprite is still kept in mFound, only without a texture. With
    // keep-looking the texture is set again at each Update, so a newly found part gets it too.
    if (auto* sprite = dynamic_cast<eng::Sprite*>(mFound); sprite != nullptr && mTexture != nullptr)
        sprite->setTexture(mTexture);
}

void CSSFindAttach::Initialize(const CSSUtil::tLoadSet* set, const char* part, eng::Node* target, bool once,
                               bool keepLooking, bool worldSpace) {
    mSet = set;
    mPart = part ? part : "";
    // Tells a null name from an empty one: null turns the finder off, as Terminate does, while an
    // empty name is still looked up.
    mNamed = part != nullptr;
    mTarget = target;
    mOnce = once;
    mKeepLooking = keepLooking;
    mWorldSpace = worldSpace;
    mFound = nullptr;
    mDone = false;
    Update(true);
}

void CSSFindAttach::Update(bool apply) {
    if (!mNamed) return;
    if (mFound == nullptr || mKeepLooking) {
        mFound = FindPart(mSet, mPart);
        if (mFound == nullptr) return;
    }
    if (mDone || !apply || mTarget == nullptr) return;
    eng::Point position = mFound->getPosition();
    // Only the position is taken to world space; rotation and scale are copied as the part holds
    // them, relative to its parent.
    if (mWorldSpace && mFound->getParent() != nullptr)
        position = mFound->getParent()->convertToWorldSpace(position);
    mTarget->setPosition(position);
    mTarget->setRotation(mFound->getRotation());
    mTarget->setScale(mFound->getScaleX(), mFound->getScaleY());
    if (mOnce) mDone = true;
    // Keep-looking wins over once: the done flag is cleared again, so the target follows the part
    // at every applied Update.
    if (mKeepLooking) mDone = false;
}

void CSSFindAttach::ResetSrc() {
    mDone = false;
    mFound = nullptr;
}

void CSSFindAttach::ResetTgt(eng::Node* target) {
    mTarget = target;
    // Clearing the done flag lets a once-only finder place the new target too. After Terminate the
    // Update below does nothing.
    ResetSrc();
    Update(true);
}
