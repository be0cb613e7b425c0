/*
 * Plays an animation by moving a fractional frame position by elapsed time, forward or backward,
 * and reporting the user data of the frames it passes before setFrame shows the one reached. The
 * scheduled update filters out hidden and batched players and passes the rest to updateFrame.
 * setAnimation comes before the playback setters, since it resets position, loop count, step and
 * end action. The image list, end action, play-end target, part states and batch sprites are held
 * by manual retain and release. SSPlayerHelper loads a file and builds the data, image list and
 * player together.
 */
#include "ssplayer/SSPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/CAppSpeed.h"
#include "app/CAppTool.h"
#include "data/CBGParamCtrl.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "ssplayer/SSSprite.h"

namespace {

// Furthest a frame position may be walked to in one tick; keeps the truncation to int defined for any
// delta a caller hands in (a real tick moves a few frames).
constexpr float kMaxFrameWalk = 1.0e8f;

}  // namespace

void SSPartState::init() {
    mX = 0.0f;
    mY = 0.0f;
    mScaleX = 1.0f;
    mScaleY = 1.0f;
    mRotation = 0.0f;
    mNode = nullptr;
    mTransform = eng::AffineTransform::identity();
}

void SSPartState::copyParameters(SSPlayer::PartState& out) const {
    out.mX = mX;
    out.mY = mY;
    out.mScaleX = mScaleX;
    out.mScaleY = mScaleY;
    out.mRotation = mRotation;
    out.mNode = mNode;
}

void SSPlayer::createShaderCache() {
    CCCustomSSSpriteCache::Create();
}

SSPlayer::~SSPlayer() {
    terminate();
    if (mPlayEndTarget) mPlayEndTarget->release();
}

SSPlayer* SSPlayer::create() {
    return eng::CreateInitialized<SSPlayer>();
}

SSPlayer* SSPlayer::create(SSAnimationDataPtr data, SSImageList* list, int loop, bool blendSprites) {
    SSPlayer* player = create();
    if (player) player->setAnimation(std::move(data), list, loop, blendSprites);
    return player;
}

bool SSPlayer::init() {
    return eng::Sprite::init();
}

void SSPlayer::update(float dt) {
    if (mVisibleUpdate && !isVisible()) return;
    // updateFrame has no such guard, so a batched player can still be advanced by calling it
    // directly.
    if (mBatch) return;
    updateFrame(dt);
}

void SSPlayer::updateFrame(float dt) {
    if (!mAnimation) return;
    // The delegate, the end action and the callbacks may drop the player's last holder or replace its
    // animation; the walk keeps both alive and stops when the animation changed under it.
    retain();
    const SSAnimationDataPtr animation = mAnimation;
    const int numFrames = animation->GetNumFrames();
    bool ended = false;

    // Loop 0 plays without end. After the last loop the walk is skipped, but the current frame is
    // still set and the after-update callback still runs.
    if (mLoop == 0 || mLoopCount < mLoop) {
        const float interval = static_cast<float>(eng::Director::instance().getAnimationInterval());
        // Without frame skip a tick counts as one nominal interval, however late it comes, so slow
        // ticks slow the animation down.
        if (!mFrameSkip) dt = interval;
        if (!CAppSpeed::IsPauseMode() && CAppSpeed::IsSpeedZero() && mZeroSpeedPlay) dt = interval;
        const float fps = static_cast<float>(animation->GetFps());
        const float elapsed = dt * fps;
        if (mScrollControl) mScrollControl->Update(fps * dt * mStep);

        // From position 2.5 with 1.75 frames to go, target is 4.25: the walk visits frames 3 and 4
        // and ends at 4.25.
        float target = mFramePosition + elapsed * mStep;
        if (!std::isfinite(target)) target = mFramePosition;
        target = std::fmax(-kMaxFrameWalk, std::fmin(kMaxFrameWalk, target));
        const int n = static_cast<int>(target);
        const float fraction = target - static_cast<float>(n);
        int d = static_cast<int>(mFramePosition);

        if (mStep >= 0.0f) {
            // The number of steps is fixed in advance, because d wraps at the end and cannot be
            // compared with n.
            for (int i = 0, count = n - d; i < count; ++i) {
                int next = d + 1;
                if (next >= numFrames) {
                    ++mLoopCount;
                    // The final loop stops before wrapping: d stays on the last frame, and the
                    // user data of frame 0 is not reported.
                    if (mLoop != 0 && mLoopCount >= mLoop) {
                        ended = true;
                        break;
                    }
                    next = 0;
                }
                // Called for frames passed over as well as the one reached, so a long tick does
                // not skip their user data.
                checkUserData(next);
                if (mAnimation != animation) break;
                d = next;
            }
        } else {
            // Mirrors the forward walk. With 10 frames, going back 2 from frame 1 visits 0 and
            // then 9 and counts one loop; the last loop ends resting on frame 0.
            for (int i = 0, count = d - n; i < count; ++i) {
                int next = d - 1;
                if (next < 0) {
                    ++mLoopCount;
                    if (mLoop != 0 && mLoopCount >= mLoop) {
                        ended = true;
                        break;
                    }
                    next = numFrames - 1;
                }
                checkUserData(next);
                if (mAnimation != animation) break;
                d = next;
            }
        }
        // The end action gets a single update with 1.0 rather than being run over time, and is
        // then dropped.
        if (ended && mEndAction && mAnimation == animation) {
            // Taken off first, so that the action may set a new one.
            eng::FiniteTimeAction* action = mEndAction;
            mEndAction = nullptr;
            action->update(1.0f);
            action->release();
        }
        // Each exit after the retain above needs its own release. That release may destroy the
        // player, so no member may be touched after it.
        if (mAnimation != animation) {
            release();
            return;
        }
        mFramePosition = static_cast<float>(d) + fraction;
    }

    setFrame(getFrameNo());
    if (mAfterUpdateTarget && mAfterUpdateCallback) (mAfterUpdateTarget->*mAfterUpdateCallback)(this);
    // ended is true only in the tick that finishes the last loop, so later ticks do not repeat
    // this call. It comes after the final frame is set.
    if (ended && mPlayEndTarget && mPlayEndCallback) (mPlayEndTarget->*mPlayEndCallback)(this);
    release();
}

void SSPlayer::setAnimation(SSAnimationDataPtr data, SSImageList* list, int loop, bool blendSprites) {
    // Batch-mode sprites are reused by position: they must be of the new kind.
    if (blendSprites != mBlendSprites) releasePartSprites();
    mBlendSprites = blendSprites;
    unscheduleUpdate();
    // Also drops the end action, so setEndDelegate has to be called after setAnimation; the
    // play-end and after-update callbacks stay.
    clearAnimation();
    mAnimation = std::move(data);
    allocParts(mAnimation ? mAnimation->GetNumParts() : 0);
    if (list) list->retain();
    mImageList = list;
    mFramePosition = 0.0f;
    mLoop = loop;
    mLoopCount = 0;
    mStep = 1.0f;
    // A batched player is neither shown nor scheduled here, and null data leaves the player idle.
    if (mBatch == nullptr && mAnimation) {
        setFrame(0);
        scheduleUpdateWithPriority(0);
    }
}

void SSPlayer::clearAnimation() {
    if (mEndAction) {
        mEndAction->release();
        mEndAction = nullptr;
    }
    if (mImageList) {
        mImageList->release();
        mImageList = nullptr;
    }
    mAnimation.reset();
}

void SSPlayer::allocParts(int count) {
    removeAllChildrenWithCleanup(true);
    // With an equal part count the states are reset in place and the batch-mode sprites are kept
    // for reuse.
    if (mPartStates.size() == static_cast<size_t>(count)) {
        for (SSPartState* state : mPartStates) state->init();
        return;
    }
    releasePartSprites();
    for (SSPartState* state : mPartStates) state->release();
    mPartStates.clear();
    mPartStates.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) mPartStates.push_back(new SSPartState());
}

void SSPlayer::releasePartSprites() {
    // Batch-mode sprites hang under a batch's groups: they leave them with the player.
    for (std::vector<eng::Sprite*>* sprites : {&mPartSprites, &mProxies}) {
        for (eng::Sprite* sprite : *sprites) {
            sprite->removeFromParentAndCleanup(true);
            sprite->release();
        }
        sprites->clear();
    }
}

void SSPlayer::terminate() {
    mScrollControl.reset();
    unscheduleUpdate();
    clearAnimation();
    removeAllChildrenWithCleanup(true);
    releasePartSprites();
    for (SSPartState* state : mPartStates) state->release();
    mPartStates.clear();
}

bool SSPlayer::isFrameInRange(int frame, const char* operation) const {
    const int frames = getNumFrames();
    if (frame >= 0 && frame < frames) return true;
    eng::LogError("SSPlayer::%s: frame %d refused (the animation has %d frames)", operation, frame, frames);
    return false;
}

// Drops any fraction and shows nothing itself; the next updateFrame walks on from here.
void SSPlayer::setFrameNo(int frame) {
    if (isFrameInRange(frame, "setFrameNo")) mFramePosition = static_cast<float>(frame);
}

// mLoopCount is kept: after 3 finished loops, setLoop(2) stops the walk at the next tick without
// the play-end callback.
void SSPlayer::setLoop(int loop) {
    if (loop >= 0) mLoop = loop;
}

void SSPlayer::setFrameSkipEnabled(bool enabled) {
    mFrameSkip = enabled;
    mFramePosition = std::trunc(mFramePosition);
}

int SSPlayer::getNumFrames() const {
    return mAnimation ? mAnimation->GetNumFrames() : 0;
}

int SSPlayer::getFps() const {
    return mAnimation ? mAnimation->GetFps() : 0;
}

void SSPlayer::setFrameDirect(int frame) {
    if (isFrameInRange(frame, "setFrameDirect")) setFrame(frame);
}

void SSPlayer::setPlayEndCallback(eng::Ref* target, SEL_SSPlayerCallback callback) {
    if (target) target->retain();
    if (mPlayEndTarget) mPlayEndTarget->release();
    mPlayEndTarget = target;
    mPlayEndCallback = callback;
}

// The target is not retained, unlike the play-end target: whoever sets it must clear it before it
// goes away.
void SSPlayer::setAfterUpdateCallback(eng::Ref* target, SEL_SSPlayerCallback callback) {
    mAfterUpdateTarget = target;
    mAfterUpdateCallback = callback;
}

void SSPlayer::setEndDelegate(eng::FiniteTimeAction* action) {
    if (action) action->retain();
    if (mEndAction) mEndAction->release();
    mEndAction = action;
}

void SSPlayer::checkUserData(int frame) {
    if (mDelegate == nullptr || !mAnimation) return;
    const SSAnimationDataPtr animation = mAnimation;
    uint32_t offset = animation->GetFirstUserData(frame);
    const int count = animation->GetNumUserData(frame);
    int part = 0;
    for (int i = 0; i < count; ++i) {
        // mUserData is overwritten by the next record, and its text points into the file buffer; a
        // delegate that needs either later must copy it.
        if (!animation->ReadUserData(offset, &mUserData, &part)) return;
        mDelegate->onUserData(this, &mUserData, frame, animation->GetPartName(part));
        // The delegate may have replaced the animation or itself.
        if (mAnimation != animation || mDelegate == nullptr) return;
    }
}

bool SSPlayer::getPartState(PartState& out, const char* name) const {
    if (!mAnimation) return false;
    const int part = mAnimation->FindPart(name);
    if (part < 0 || static_cast<size_t>(part) >= mPartStates.size()) return false;
    mPartStates[part]->copyParameters(out);
    return true;
}

void SSPlayer::query(const QueryFunction& function) const {
    if (!mAnimation || !function) return;
    const SSAnimationDataPtr animation = mAnimation;
    const size_t parts = std::min(mPartStates.size(), static_cast<size_t>(animation->GetNumParts()));
    // The size is tested again on each turn, because the function may change the animation and
    // shrink mPartStates; the local pointer keeps the names valid meanwhile.
    for (size_t part = 0; part < parts && part < mPartStates.size(); ++part) {
        PartState state;
        mPartStates[part]->copyParameters(state);
        function(animation->GetPartName(static_cast<int>(part)), state);
    }
}

void SSPlayer::queryClass(CPartStateVisit& visit) const {
    if (!mAnimation) return;
    const SSAnimationDataPtr animation = mAnimation;
    const size_t parts = std::min(mPartStates.size(), static_cast<size_t>(animation->GetNumParts()));
    for (size_t part = 0; part < parts && part < mPartStates.size(); ++part) {
        PartState state;
        mPartStates[part]->copyParameters(state);
        visit.execute(static_cast<int>(part), animation->GetPartName(static_cast<int>(part)), state);
    }
}

// The unflipped scale is remembered apart from the one given to the sprite: scale 2 with the flip
// on sets -2, and turning the flip off brings back 2.
void SSPlayer::setScaleX(float scaleX) {
    mPlayerScaleX = scaleX;
    eng::Sprite::setScaleX(mPlayerFlipX ? -scaleX : scaleX);
}

void SSPlayer::setScaleY(float scaleY) {
    mPlayerScaleY = scaleY;
    eng::Sprite::setScaleY(mPlayerFlipY ? -scaleY : scaleY);
}

void SSPlayer::setFlipX(bool flip) {
    mPlayerFlipX = flip;
    setScaleX(mPlayerScaleX);
}

void SSPlayer::setFlipY(bool flip) {
    mPlayerFlipY = flip;
    setScaleY(mPlayerScaleY);
}

void SSPlayer::registerBatch(SSPlayerBatch* batch) {
    unscheduleUpdate();
    mBatch = batch;
}

void SSPlayer::unregisterBatch() {
    mBatch = nullptr;
    scheduleUpdateWithPriority(0);
}

void SSPlayer::setScrollControl(std::unique_ptr<CBGParamCtrl> control) {
    mScrollControl = std::move(control);
}

SSAnimationDataPtr SSPlayerHelper::loadFile(const char* name, const char* directory) {
    // Joined without a separator, unlike image paths from the default generator: "data" and
    // "a.ssba" give "dataa.ssba", so the directory must end in "/".
    std::string path = directory ? directory : "";
    if (name) path += name;
    size_t size = 0;
    eng::FileBytes bytes = CAppTool::pData(path.c_str(), &size);
    if (!bytes) {
        eng::LogError("SSPlayerHelper::loadFile: \"%s\" not read", path.c_str());
        return nullptr;
    }
    return SSAnimationData::Create(std::move(bytes), size, path.c_str());
}

void SSPlayerHelper::createFromFile(SSAnimationDataPtr* data, SSPlayer** player, SSImageList** list,
                                    const char* name, const char* directory, bool blendSprites) {
    createFromFile2(data, player, list, name, directory, directory, blendSprites);
}

// When the load fails, each requested output is set to null. The list is autoreleased: the player
// retains it, and a caller that keeps it must do the same.
void SSPlayerHelper::createFromFile2(SSAnimationDataPtr* data, SSPlayer** player, SSImageList** list,
                                     const char* name, const char* directory, const char* imageDirectory,
                                     bool blendSprites) {
    SSAnimationDataPtr loaded = loadFile(name, directory);
    SSImageList* images =
        (loaded && (list || player)) ? SSImageList::create(loaded.get(), imageDirectory) : nullptr;
    if (player) {
        *player = nullptr;
        // Passed by copy, because loaded is still needed for the data output below.
        if (loaded) createFromData(loaded, player, images, blendSprites);
    }
    if (list) *list = images;
    if (data) *data = std::move(loaded);
}

void SSPlayerHelper::createFromData(SSAnimationDataPtr data, SSPlayer** player, SSImageList* list,
                                    bool blendSprites) {
    // Players made here loop without end, as the loop count passed on is 0.
    if (player == nullptr) return;
    *player = data ? SSPlayer::create(std::move(data), list, 0, blendSprites) : nullptr;
}
