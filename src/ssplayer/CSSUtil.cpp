/*
 * Loads animations into sets of player, image list and data, and changes the parts of a loaded
 * player. The loaders check and split the path, let SSPlayerHelper build the objects, then retain
 * what the set holds, which tLoadSet::Release later undoes. The part functions each build a
 * short-lived query and hand it to queryClass, and the query carries its state from part to part.
 */
#include "ssplayer/CSSUtil.h"

#include <cstring>
#include <memory>
#include <string_view>

#include "data/CBGParamCtrl.h"
#include "data/ResourceName.h"
#include "engine/base/Log.h"

namespace {

// Splits `path` into its directory (up to and including the last "/") and the image directory; false,
// logged, when a part is refused.
bool SplitPath(const char* path, const char* subdirectory, std::string* directory, std::string* file,
               std::string* imageDirectory) {
    // A null path becomes an empty name and is refused like one.
    const std::string_view whole = path ? path : "";
    if (!IsSafeResourceName(std::string(whole), "CSSUtil::Load")) return false;
    // For example, "ui/top/logo.dat" with subdirectory "img" gives directory "ui/top/", file
    // "logo.dat" and image directory "ui/top/img/". Without a slash the directory is empty.
    const size_t slash = whole.rfind('/');
    *directory = slash == std::string_view::npos ? std::string() : std::string(whole.substr(0, slash + 1));
    *file = std::string(slash == std::string_view::npos ? whole : whole.substr(slash + 1));
    *imageDirectory = *directory;
    if (subdirectory != nullptr && subdirectory[0] != '\0') {
        if (!IsSafeResourceName(subdirectory, "CSSUtil::Load (image subdirectory)")) return false;
        *imageDirectory += subdirectory;
        *imageDirectory += '/';
    }
    // Two parts that each pass the name check can still be too long once joined.
    if (imageDirectory->size() > kMaxResourceNameBytes) {
        eng::LogError("CSSUtil::Load: image directory of \"%s\" is %zu bytes long", path,
                      imageDirectory->size());
        return false;
    }
    return true;
}

// The state's node while it still shows `part` (a sprite taken over by another part is not touched).
eng::Node* NodeShowing(int part, const SSPlayer::PartState& state) {
    return state.mNode && state.mNode->getTag() == part ? state.mNode : nullptr;
}

// Takes the set's own references, which Release gives back. The data needs no call here, as the
// set's shared pointer already holds it.
void RetainSet(CSSUtil::tLoadSet& set) {
    if (set.mpPlayer) set.mpPlayer->retain();
    if (set.mpImageList) set.mpImageList->retain();
}

}  // namespace

CSSUtil::tLoadSet CSSUtil::LoadData(const char* path, const char* subdirectory, bool createList,
                                    bool blendSprites) {
    tLoadSet set;
    std::string directory, file, imageDirectory;
    if (!SplitPath(path, subdirectory, &directory, &file, &imageDirectory)) return set;
    // The null stands where Load passes its player slot, so no player is built.
    SSPlayerHelper::createFromFile2(&set.mpData, nullptr, createList ? &set.mpImageList : nullptr,
                                    file.c_str(), directory.c_str(), imageDirectory.c_str(), blendSprites);
    RetainSet(set);
    return set;
}

CSSUtil::tLoadSet CSSUtil::Load(const char* path, const char* subdirectory, bool createPlayer,
                                bool blendSprites) {
    tLoadSet set;
    std::string directory, file, imageDirectory;
    if (!SplitPath(path, subdirectory, &directory, &file, &imageDirectory)) return set;
    if (!createPlayer) {
        set.mpData = SSPlayerHelper::loadFile(file.c_str(), directory.c_str());
        return set;
    }
    SSPlayerHelper::createFromFile2(&set.mpData, &set.mpPlayer, &set.mpImageList, file.c_str(),
                                    directory.c_str(), imageDirectory.c_str(), blendSprites);
    RetainSet(set);
    return set;
}

CSSUtil::tLoadSet CSSUtil::Load(const tLoadSet& source, bool blendSprites) {
    tLoadSet set;
    // The list and data are only lent to the call: both stay null in the new set, so releasing it
    // gives up the player alone and leaves the source's references untouched.
    SSPlayerHelper::createFromData(source.mpData, &set.mpPlayer, source.mpImageList, blendSprites);
    RetainSet(set);
    return set;
}

void CSSUtil::Step(SSPlayer* player, bool play) {
    if (player) player->setStep(play ? 1.0f : 0.0f);
}

void CSSUtil::Start(SSPlayer* player, bool loop) {
    if (player == nullptr) return;
    player->setStep(1.0f);
    player->clearLoopCount();
    player->setLoop(loop ? 0 : 1);
    if (player->hasAnimation()) player->setFrameNo(0);
}

void CSSUtil::Start(const tLoadSet& target, const tLoadSet& source, bool loop) {
    if (target.mpPlayer == nullptr) return;
    // The new data goes in before the restart, so the loop setting and frame 0 apply to it.
    target.mpPlayer->setAnimation(source.mpData, target.mpImageList, 0, false);
    Start(target.mpPlayer, loop);
}

void CSSUtil::Loop(SSPlayer* player, bool loop) {
    if (player) player->setLoop(loop ? 0 : 1);
}

void CSSUtil::Show(SSPlayer* player, bool show) {
    if (player) player->setVisible(show);
}

void CSSUtil::Show(SSPlayer* player, bool show, const char* const* names) {
    if (player == nullptr || names == nullptr) return;
    CQueryShow query(names, show);
    player->queryClass(query);
}

void CSSUtil::ShowEqual(SSPlayer* player, bool show, const char* const* names) {
    if (player == nullptr) return;
    CQueryShowEqual query(names, show);
    player->queryClass(query);
}

void CSSUtil::ShowRange(SSPlayer* player, bool show, const char* first, const char* end) {
    if (player == nullptr) return;
    CQueryShowRange query(first, end, show);
    player->queryClass(query);
}

eng::Node* CSSUtil::Find(SSPlayer* player, const char* name) {
    if (player == nullptr || name == nullptr) return nullptr;
    CQueryFind query(name);
    player->queryClass(query);
    return query.GetFound();
}

void CSSUtil::SetAllColor(SSPlayer* player, const eng::Color3B& color, uint8_t opacity) {
    if (player == nullptr) return;
    CQueryAllColor query(color, opacity);
    player->queryClass(query);
}

CBGParamCtrl* CSSUtil::SetSSScroll(SSPlayer* player, const char* backgroundId) {
    if (player == nullptr) return nullptr;
    std::unique_ptr<CBGParamCtrl> control = CBGParamCtrl::create(backgroundId);
    if (!control) return nullptr;
    CQuerySetSSScroll query(control.get());
    player->queryClass(query);
    // The raw pointer is taken before the move empties the unique_ptr. The caller only borrows it:
    // the control dies with the player's ownership, for instance when a later call replaces it.
    CBGParamCtrl* attached = control.get();
    player->setScrollControl(std::move(control));
    return attached;
}

// The set's own reference goes last, so the player is still alive while it is terminated and
// detached, even if its parent held the only other one. Clearing the pointers makes a second call
// on this copy do nothing, but other copies of the set still hold the old values and must not be
// released.
void CSSUtil::tLoadSet::Release() {
    if (mpPlayer) {
        mpPlayer->terminate();
        mpPlayer->removeFromParentAndCleanup(true);
        mpPlayer->release();
        mpPlayer = nullptr;
    }
    if (mpImageList) {
        mpImageList->release();
        mpImageList = nullptr;
    }
    mpData.reset();
}

eng::Texture2D* CSSUtil::tLoadSet::GetTexture(const char* name) const {
    return mpImageList ? mpImageList->getTextureForName(name) : nullptr;
}

void CSSUtil::tLoadSet::enableUpdate(bool enable) {
    if (mpPlayer == nullptr) return;
    if (enable) {
        mpPlayer->scheduleUpdate();
    } else {
        mpPlayer->unscheduleUpdate();
    }
}

bool CSSUtil::tLoadSet::IsFrameOver(int frame) const {
    // With frame 10 this turns true at 11; at 10.9 the truncated number is still 10. Without a
    // player it stays false.
    return mpPlayer != nullptr && mpPlayer->getFrameNo() > frame;
}

void CSSUtil::tLoadSet::Show(bool show) {
    if (mpPlayer) mpPlayer->setVisible(show);
}

void CSSUtil::tLoadSet::Speed(float speed) {
    if (mpPlayer) mpPlayer->setStep(speed);
}

void CSSUtil::tLoadSet::SetFinishFrame() {
    if (mpPlayer == nullptr || !mpPlayer->hasAnimation()) return;
    // Frames count from 0, so an animation of 30 frames ends at 29.
    const int last = mpPlayer->getNumFrames() - 1;
    mpPlayer->setFrameNo(last);
    mpPlayer->setFrame(last);
}

void CSSUtil::tLoadSet::ShowAndUpdate(bool show) {
    // An unchanged visibility leaves the update alone too: a visible player stopped through
    // enableUpdate(false) is not restarted by showing it again.
    if (mpPlayer == nullptr || mpPlayer->isVisible() == show) return;
    mpPlayer->setVisible(show);
    enableUpdate(show);
}

void CSSUtil::tLoadSet::UnionVisibleUpdate(bool on) {
    if (mpPlayer) mpPlayer->setUnionVisibleUpdate(on);
}

eng::Node* CSSUtil::tLoadSet::Find(const char* name) const {
    return CSSUtil::Find(mpPlayer, name);
}

eng::Point CSSUtil::tLoadSet::PositionL(const char* name) const {
    eng::Node* node = Find(name);
    return node ? node->getPosition() : eng::Point();
}

eng::Point CSSUtil::tLoadSet::PositionW(const char* name) const {
    eng::Node* node = Find(name);
    if (node == nullptr) return eng::Point();
    eng::Node* parent = node->getParent();
    // The position is in the parent's space, so the parent converts it, not the node itself.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

CBGParamCtrl* CSSUtil::tLoadSet::SetSSScroll(const char* backgroundId) {
    return CSSUtil::SetSSScroll(mpPlayer, backgroundId);
}

// Exact, case-sensitive match. A null list or name counts as not listed, so CQueryShow then
// changes nothing while CQueryShowEqual gives the part the opposite flag.
bool CQueryBaseNameList::IsListed(const char* name) const {
    if (mNames == nullptr || name == nullptr) return false;
    for (const char* const* entry = mNames; *entry != nullptr; ++entry) {
        if (std::strcmp(*entry, name) == 0) return true;
    }
    return false;
}

void CQueryShow::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    eng::Node* node = NodeShowing(partNumber, state);
    if (node && IsListed(partName)) node->setVisible(mShow);
}

void CQueryShowEqual::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    // With show true and the list "a", "b", parts a and b appear and c is hidden.
    if (eng::Node* node = NodeShowing(partNumber, state))
        node->setVisible(IsListed(partName) ? mShow : !mShow);
}

bool CQueryBaseName::IsName(const char* name) const {
    return mName != nullptr && name != nullptr && std::strcmp(mName, name) == 0;
}

// For parts a, b, c, d with first "b" and end "d", b and c get the flag: d moves the state to
// kAfter before the flag is applied. Equal first and end names give an empty range. The end name
// counts only once inside, and kAfter is final, so a later part named like the first does not
// reopen the range. The state advances even for a part whose node no longer shows it.
void CQueryShowRange::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    if (mRange == kBefore && IsName(partName)) mRange = kInside;
    if (mRange == kInside && mEnd != nullptr && partName != nullptr && std::strcmp(mEnd, partName) == 0) {
        mRange = kAfter;
    }
    if (mRange != kInside) return;
    if (eng::Node* node = NodeShowing(partNumber, state)) node->setVisible(mShow);
}

void CQueryFind::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    // The first match with a node wins. A match whose node shows another part leaves mFound null,
    // so a later part of the same name can still be found.
    if (mFound == nullptr && IsName(partName)) mFound = NodeShowing(partNumber, state);
}

void CQueryAllColor::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    if (eng::Node* node = NodeShowing(partNumber, state)) {
        node->setColor(mColor);
        node->setOpacity(mOpacity);
    }
}

void CQuerySetSSScroll::execute(int partNumber, const char* partName, SSPlayer::PartState& state) {
    // No node check here, unlike the other queries: names are registered whether or not the part
    // is currently shown.
    if (mControl) mControl->Regist(partName);
}
