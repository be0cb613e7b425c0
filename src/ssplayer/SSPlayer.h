// The animation player: a node that plays one animation file (SSAnimationData) with the textures of an
// SSImageList. It walks a fractional frame position by the elapsed time, reports the user data of every
// frame it passes to its delegate, and applies the frame reached to one sprite per drawn part (its own
// children, or, while an SSPlayerBatch drives it, sprites under that batch's groups). Also here: the part
// states it keeps for queries, the delegate interface, the loading helpers SSPlayerHelper and the start-up's
// createShaderCache. SSPlayer_Frame.cpp holds the frame application; SSPlayer.cpp the rest.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/action/Action.h"
#include "engine/base/AffineTransform.h"
#include "engine/render/Sprite.h"
#include "ssplayer/SSAnimationData.h"
#include "ssplayer/SSImageList.h"

class CBGParamCtrl;
class SSPartState;
class SSPlayer;
class SSPlayerBatch;

// The animation file as players hold it: shared, so that a player keeps its file alive.
using SSAnimationDataPtr = std::shared_ptr<const SSAnimationData>;

// A member function of a Ref-derived object taking the player, for the play-end and after-update calls.
using SEL_SSPlayerCallback = void (eng::Ref::*)(SSPlayer* player);
template <class T>
SEL_SSPlayerCallback SSPlayerSelector(void (T::*member)(SSPlayer*)) {
    return static_cast<SEL_SSPlayerCallback>(member);
}

// Receives the user data of every frame the player passes.
class SSPlayerDelegate {
public:
    virtual ~SSPlayerDelegate() = default;
    // `data` and its text are valid only during the call.
    virtual void onUserData(SSPlayer* player, const SSUserData* data, int frame, const char* partName) {}
};

class SSPlayer : public eng::Sprite {
public:
    // Capacity of the sprite batch nodes a standalone player makes for runs of one texture.
    static constexpr unsigned kBatchCapacity = 29;
    // Degrees to radians in the parent-inheritance pass (the value the format's tool chain uses).
    static constexpr float kDegreesToRadians = 0.017453292f;
    // Part kind of a drawn part; any other kind keeps the part's sprite hidden.
    static constexpr int kPartKindDrawn = 0;
    // Part alpha blend: only parts with normal blending can be batched; additive adds the destination.
    static constexpr int kAlphaBlendNormal = 0;
    static constexpr int kAlphaBlendAdditive = 2;

    // The public copy of a part's last applied values.
    struct PartState {
        float mX = 0.0f;
        float mY = 0.0f;
        float mScaleX = 1.0f;
        float mScaleY = 1.0f;
        // Engine degrees (clockwise).
        float mRotation = 0.0f;
        // The sprite that showed the part when its frame was applied; it shows the part still only while
        // its tag equals the part number.
        eng::Sprite* mNode = nullptr;
    };

    // A visitor of every part state, in part-number order.
    class CPartStateVisit {
    public:
        virtual ~CPartStateVisit() = default;
        virtual void execute(int partNumber, const char* partName, SSPlayer::PartState& state) = 0;
    };

    using QueryFunction = std::function<void(const char* partName, SSPlayer::PartState& state)>;

    // Makes the blend sprite cache once (a second call does nothing) and registers its foreground
    // callback with the lifecycle hub. The start-up calls it once.
    static void createShaderCache();

    SSPlayer() = default;
    // Calls terminate.
    ~SSPlayer() override;
    // An initialised, autoreleased player without an animation.
    static SSPlayer* create();
    // create() then setAnimation.
    static SSPlayer* create(SSAnimationDataPtr data, SSImageList* list, int loop, bool blendSprites);

    bool init() override;
    // The engine's per-frame update: updateFrame unless the player is registered with a batch node (which
    // drives it) or is hidden with visible-only update on.
    void update(float dt) override;
    // Advances the frame position by `dt` seconds, reports the user data of the frames passed, applies
    // the frame reached and runs the callbacks. Nothing without an animation.
    void updateFrame(float dt);

    // Sets the animation (null: none) with its image list (retained), loop 0 endless or n passes, and the
    // sprite kind; position 0, step 1.0. Unless registered with a batch node, frame 0 is applied (its user
    // data is not reported) and the per-frame update starts.
    void setAnimation(SSAnimationDataPtr data, SSImageList* list, int loop, bool blendSprites);
    const SSAnimationDataPtr& getAnimation() const { return mAnimation; }
    bool hasAnimation() const { return mAnimation != nullptr; }
    SSImageList* getImageList() const { return mImageList; }

    // Playback state. The frame number is the position truncated toward zero.
    int getFrameNo() const { return static_cast<int>(mFramePosition); }
    // Moves the position to `frame`; a frame outside 0 .. frames - 1 is refused with a logged error.
    void setFrameNo(int frame);
    float getFramePosition() const { return mFramePosition; }
    float getStep() const { return mStep; }
    // Playback speed factor: negative plays backwards, 0 holds the frame (still re-applied every tick).
    void setStep(float step) { mStep = step; }
    int getLoop() const { return mLoop; }
    // Passes to play, 0 endless; negative values are ignored.
    void setLoop(int loop);
    int getLoopCount() const { return mLoopCount; }
    void clearLoopCount() { mLoopCount = 0; }
    // Off: every tick counts one animation interval of the director whatever its delta. Drops the
    // fraction of the position.
    void setFrameSkipEnabled(bool enabled);
    bool isFrameSkipEnabled() const { return mFrameSkip; }
    int getNumFrames() const;
    int getFps() const;
    // Keep advancing at the animation interval while the game speed is zero (outside pause mode).
    void setZeroSpeedPlay(bool on) { mZeroSpeedPlay = on; }
    bool isZeroSpeedPlay() const { return mZeroSpeedPlay; }
    // Advance only while visible.
    void setUnionVisibleUpdate(bool on) { mVisibleUpdate = on; }
    bool isUnionVisibleUpdate() const { return mVisibleUpdate; }

    // Applies `frame` now without moving the position; a frame outside the animation is refused (logged).
    void setFrameDirect(int frame);

    // Callbacks. The delegate is not owned; the play-end target is retained, the after-update target not.
    void setDelegate(SSPlayerDelegate* delegate) { mDelegate = delegate; }
    SSPlayerDelegate* getDelegate() const { return mDelegate; }
    void setPlayEndCallback(eng::Ref* target, SEL_SSPlayerCallback callback);
    void setAfterUpdateCallback(eng::Ref* target, SEL_SSPlayerCallback callback);
    // Run once with progress 1.0 when the loop count is reached (retained until then); null clears.
    void setEndDelegate(eng::FiniteTimeAction* action);

    // Queries. getPartState copies the state of the part named `name`: false without an animation or for
    // an unknown name. query and queryClass visit every part in number order with a fresh copy.
    bool getPartState(PartState& out, const char* name) const;
    void query(const QueryFunction& function) const;
    void queryClass(CPartStateVisit& visit) const;

    // Flip and scale: the scale the caller set is kept without the flip sign; the engine gets -s while
    // flipped. The engine's uniform setScale is not overridden and bypasses both.
    void setScaleX(float scaleX) override;
    float getScaleX() const override { return mPlayerScaleX; }
    void setScaleY(float scaleY) override;
    float getScaleY() const override { return mPlayerScaleY; }
    float getScale() const override { return mPlayerScaleX; }
    void setFlipX(bool flip) override;
    void setFlipY(bool flip) override;
    virtual bool isFlipX() const { return mPlayerFlipX; }
    virtual bool isFlipY() const { return mPlayerFlipY; }

    // Parts are SSSprite blend sprites (true) or engine sprites, from the next setAnimation.
    void UseCustomSprite(bool blendSprites) { mBlendSprites = blendSprites; }
    bool isCustomSprite() const { return mBlendSprites; }
    // While registered the batch node drives the player and supplies the nodes its parts draw into; the
    // player's own update is stopped. Not retained: the batch unregisters its players when it goes.
    void registerBatch(SSPlayerBatch* batch);
    void unregisterBatch();
    SSPlayerBatch* getBatch() const { return mBatch; }

    // The background scroll control advanced with the frames (owned; replaces any earlier one).
    void setScrollControl(std::unique_ptr<CBGParamCtrl> control);
    CBGParamCtrl* getScrollControl() const { return mScrollControl.get(); }

    // Drops the scroll control, stops the update, clears the animation and releases every part sprite.
    void terminate();

    // Applies `frame` to the part sprites (no position change, no user data); refused outside the
    // animation with a logged error.
    void setFrame(int frame);
    // Reports the user data of `frame` to the delegate, in file order.
    void checkUserData(int frame);
    // The part states (one per part of the file), for the helpers' queries.
    int getNumPartStates() const { return static_cast<int>(mPartStates.size()); }

private:
    // Removes every child and sprite; keeps `count` part states, re-initialised.
    void allocParts(int count);
    void clearAnimation();
    void releasePartSprites();
    bool isFrameInRange(int frame, const char* operation) const;
    // A new part sprite with `texture`: a blend sprite (blend program on with the colour-blend flag) or an
    // engine sprite.
    eng::Sprite* makePartSprite(eng::Texture2D* texture) const;
    eng::BlendFunc partBlendFunc(eng::Texture2D* texture, int part) const;
    // The sprite of record `index` in each drawing mode (frame application, SSPlayer_Frame.cpp).
    eng::Sprite* directSprite(size_t index, eng::Texture2D* texture, int part);
    eng::Sprite* sharedBatchSprite(eng::Texture2D* texture);
    eng::Sprite* batchModeSprite(size_t index, eng::Texture2D* texture, int part, bool batchable);
    void applyRecord(const SSPartFrame& record, eng::Sprite* sprite);
    void inheritParents();

    SSAnimationDataPtr mAnimation;
    SSImageList* mImageList = nullptr;
    bool mFrameSkip = true;
    SSPlayerDelegate* mDelegate = nullptr;
    SSUserData mUserData;
    eng::Ref* mPlayEndTarget = nullptr;
    SEL_SSPlayerCallback mPlayEndCallback = nullptr;
    eng::Ref* mAfterUpdateTarget = nullptr;
    SEL_SSPlayerCallback mAfterUpdateCallback = nullptr;
    SSPlayerBatch* mBatch = nullptr;
    // Batch mode: one sprite per record position, one proxy per run of parts; both retained.
    std::vector<eng::Sprite*> mPartSprites;
    std::vector<eng::Sprite*> mProxies;
    // Retained; one per part of the file.
    std::vector<SSPartState*> mPartStates;
    float mFramePosition = 0.0f;
    float mStep = 1.0f;
    int mLoop = 0;
    int mLoopCount = 0;
    float mPlayerScaleX = 1.0f;
    float mPlayerScaleY = 1.0f;
    bool mPlayerFlipX = false;
    bool mPlayerFlipY = false;
    bool mZeroSpeedPlay = false;
    bool mBlendSprites = false;
    std::unique_ptr<CBGParamCtrl> mScrollControl;
    eng::FiniteTimeAction* mEndAction = nullptr;
    bool mVisibleUpdate = false;

    // Frame application state: the shared-batch cursor and the current batch-mode run.
    size_t mCursor = 0;
    size_t mCursorSlot = 0;
    int mRun = -1;
    bool mRunBatchable = false;
    eng::Texture2D* mRunTexture = nullptr;
};

// The last applied values of one part, from which the public SSPlayer::PartState is copied.
class SSPartState : public eng::Ref {
public:
    // Restores the initial values.
    void init();
    void copyParameters(SSPlayer::PartState& out) const;

    float mX = 0.0f;
    float mY = 0.0f;
    float mScaleX = 1.0f;
    float mScaleY = 1.0f;
    float mRotation = 0.0f;
    // Not owned.
    eng::Sprite* mNode = nullptr;
    eng::AffineTransform mTransform;
};

// Static loading of an animation file and the making of its image list and player.
class SSPlayerHelper {
public:
    // Reads directory + name whole through the file utilities (downloads deciphered on the way) and checks
    // it; null (logged) when it is missing or refused.
    static SSAnimationDataPtr loadFile(const char* name, const char* directory);
    // The file, an image list from its image table in `directory`, and a player with loop 0 (list and
    // player autoreleased). On a failed load all three are null.
    static void createFromFile(SSAnimationDataPtr* data, SSPlayer** player, SSImageList** list,
                               const char* name, const char* directory, bool blendSprites);
    // As above with the images in `imageDirectory`; no player when `player` is null.
    static void createFromFile2(SSAnimationDataPtr* data, SSPlayer** player, SSImageList** list,
                                const char* name, const char* directory, const char* imageDirectory,
                                bool blendSprites);
    // A player (autoreleased, loop 0) over data and list already loaded; null without data.
    static void createFromData(SSAnimationDataPtr data, SSPlayer** player, SSImageList* list,
                               bool blendSprites);
};
