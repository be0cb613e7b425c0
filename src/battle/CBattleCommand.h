// The battle's command actions: small zero-length steps of the cut scenes' done-driven chains (wipes,
// sounds, music, dialogs, effects, the camera, waits for taps, tips and tutorials, ship moves and
// states, the cockpit, damage numbers, particles). Each does one thing and reports through its done
// test when its chain may go on; timed ones read the director's frame delta themselves. Whatever a
// command opened is closed again when it is released, so stopping a chain half-way leaves nothing behind.
// Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/CAppEasyTimer.h"
#include "app/CAppModalUI2.h"
#include "app/CFade.h"
#include "battle/CBCBase.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CBattleParticle.h"
#include "effect/CCExtraAction.h"
#include "engine/base/Geometry.h"

namespace eng {
class Node;
class Texture2D;
namespace ui {
class TouchGroup;
}
}  // namespace eng

class CBattleCut;
class CBattleDamage;
class CBattleMap;
class CBattleMapScroll;
class CBattleShip;
class CEffect;
class CUITips;
struct tCardParamEx;

// A black screen wipe: mode 1 covers, 4 uncovers.
class CBCFade : public CBCBase {
public:
    static CBCFade* create(CFade::nFade mode, float seconds, eng::FiniteTimeAction* end);
    ~CBCFade() override;
    void Start() override;
    bool Update(float t) override;
    CFade::nFade GetMode() const { return mMode; }

private:
    CFade::nFade mMode = CFade::kFadeCover;
    float mSeconds = 0.0f;
    eng::FiniteTimeAction* mEnd = nullptr;
};

// Plays a sound effect (the file text is kept, not copied).
class CBCSe : public CBCBase {
public:
    static CBCSe* create(const char* file, bool loop);
    void Start() override;
    const char* GetFile() const { return mFile; }

private:
    const char* mFile = nullptr;
    bool mLoop = false;
};

class CBCBgm : public CBCBase {
public:
    static CBCBgm* create(const char* file, bool loop);
    void Start() override;
    const char* GetFile() const { return mFile; }

private:
    const char* mFile = nullptr;
    bool mLoop = false;
};

// Stops the music at once for up to kAtOnceSeconds, else fades it out; done in its first frame either way.
class CBCBgmStop : public CBCBase {
public:
    static constexpr float kAtOnceSeconds = 0.001f;
    static CBCBgmStop* create(float seconds);
    void Start() override;

private:
    float mSeconds = 0.0f;
};

class CBCWaitBgmStop : public CBCBase {
public:
    static CBCWaitBgmStop* create();
    bool isDone() const override;
};

// Holds its chain for ever: only a reset or a new cut scene ends it.
class CBCBarrier : public CBCBase {
public:
    static CBCBarrier* create();
    bool isDone() const override { return false; }
};

// Waits until no tutorial pop-up exists.
class CBCTutorialEnd : public CBCBase {
public:
    static CBCTutorialEnd* create();
    bool isDone() const override;
};

// Waits until the dialog manager holds no dialog.
class CBCWaitTutorial : public CBCBase {
public:
    static CBCWaitTutorial* create();
    // Only autoreleases.
    void Initialize();
    bool Update(float t) override;
    bool isDone() const override;
    virtual void Finished() {}
};

class CBCBgShow : public CBCBase {
public:
    static CBCBgShow* create(CBattleMap* map, bool show);
    void update(float t) override;
    bool isDone() const override { return mMap == nullptr; }
    bool IsShow() const { return mShow; }

private:
    CBattleMap* mMap = nullptr;
    bool mShow = false;
};

// Shadow on or off, then the ship's gun-hide state.
class CBCShipShadow : public CBCBase {
public:
    static CBCShipShadow* create(CBattleShip* ship, bool shadow);
    void update(float t) override;
    bool isDone() const override { return mShip == nullptr; }
    bool IsShadow() const { return mShadow; }

private:
    CBattleShip* mShip = nullptr;
    bool mShadow = false;
};

// Moves a ship in a straight line over a number of seconds of frame time.
class CBCMoveShip : public CBCBase {
public:
    static CBCMoveShip* create(CBattleShip* ship, const eng::Point& from, const eng::Point& to,
                               float seconds);
    void update(float t) override;
    bool isDone() const override { return mElapsed > mDuration; }
    const eng::Point& GetFrom() const { return mFrom; }
    const eng::Point& GetTo() const { return mTo; }
    float GetDuration() const { return mDuration; }

private:
    CBattleShip* mShip = nullptr;
    eng::Point mFrom;
    eng::Point mTo;
    float mElapsed = 0.0f;
    float mDuration = 0.0f;
};

// Starts a particle system made by the builder on its holder node.
class CBCParticle : public CBCBase {
public:
    // The system of `name` on `holder` (which the builder has placed and registered), stopped until the
    // command runs; it removes itself once it has finished.
    static CBCParticle* create(eng::Node* holder, const char* name, const eng::Point& position, float scale,
                               int z);
    ~CBCParticle() override;
    void update(float t) override;
    const std::string& GetName() const { return mName; }
    const eng::Point& GetPosition() const { return mPosition; }

private:
    CBattleParticle mParticle;
    CAppEasyTimer mTimer;
    bool mNoWait = true;
    eng::Node* mHolder = nullptr;
    std::string mName;
    eng::Point mPosition;
};

// Plays a named effect through the effect manager and, unless it loops or need not be waited for, waits
// for its end.
class CBCEffect : public CBCBase {
public:
    struct tDesc {
        const char* mName = nullptr;
        eng::Node* mParent = nullptr;
        eng::Point mPosition;
        float mScale = 1.0f;
        int mZ = 0;
        const char* mSe = nullptr;
        eng::FiniteTimeAction* mEnd = nullptr;
        bool mLoop = false;
        bool mCache = false;
        bool mNoWait = false;
        CBattleCut* mOwner = nullptr;
    };
    static CBCEffect* create(const tDesc& desc);
    ~CBCEffect() override;

    void Start() override;
    bool isDone() const override { return mState == kFinishedByCallback; }
    void finishCallback();

    virtual void callEffect(CEffect* effect) {}
    virtual void finishEffect() {}
    virtual void beginEffect() {}

    const std::string& GetName() const { return mName; }
    const tDesc& GetDesc() const { return mDesc; }

protected:
    void Set(const tDesc& desc);

    std::string mName;
    tDesc mDesc;
    // Cleared by the destructor: the effect's end call does nothing after the command has gone.
    std::shared_ptr<CBCEffect*> mAlive;
};

// The battle-start banner with the battle counter attached to one of its parts.
class CBCEffectBattleCnt : public CBCEffect {
public:
    static constexpr const char* kLayout = "UI/battle_cnt.json";
    static constexpr const char* kLabel = "text";
    static constexpr const char* kAttachPart = "part_2_attach";
    static constexpr int kLayerZ = 100;
    // The counter sits this far below the attach point, points.
    static constexpr float kDrop = 16.0f;

    // The counter shows "number/count".
    static CBCEffectBattleCnt* create(const tDesc& desc, int number, int count);
    ~CBCEffectBattleCnt() override;
    void callEffect(CEffect* effect) override;
    void finishEffect() override;
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }

private:
    void RemoveLayer();
    eng::ui::TouchGroup* mLayer = nullptr;
};

// The special-skill cut-in: the character picture put into the cut-in effect, the card's texts on a
// layer shown for the middle frames, and the rarity's particles.
class CBCEffectSkill : public CBCEffect {
public:
    static constexpr const char* kLayoutPlayer = "UI/cutin_player.json";
    static constexpr const char* kLayoutEnemy = "UI/cutin_enemy.json";
    static constexpr const char* kBackEffect = "ef992";
    static constexpr const char* kDummyTexture = "cd_0000_dummy.png";
    static constexpr const char* kCharaPath = "Chara/%s_C.png";
    static constexpr int kLayerZ = 100;
    // Frames of the cut-in effect during which the texts show.
    static constexpr float kFirstTextFrame = 9.0f;
    static constexpr float kLastTextFrame = 33.0f;
    static constexpr int kParticles = 3;

    static CBCEffectSkill* create(const tDesc& desc);
    ~CBCEffectSkill() override;
    void Initialize2(unsigned side, const tCardParamEx& card);

    bool Update(float t) override;
    void callEffect(CEffect* effect) override;
    void finishEffect() override;
    void beginEffect() override;

    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    eng::Texture2D* GetTexture() const { return mTexture; }
    // The cut-in effect being watched (null before it plays and once it is past its text frames).
    CEffect* GetEffect() const { return mEffect; }
    // The particle names of a rarity and side (null for none).
    static const char* ParticleName(unsigned rarity, unsigned side, int i);

private:
    void Release();
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::Texture2D* mTexture = nullptr;
    CEffect* mEffect = nullptr;
    unsigned mEffectHandle = 0;
    CBattleParticle mParticles[kParticles];
};

// A dialog of the cut scene; open until its closed flag is set.
class CBCDialog : public CBCBase {
public:
    static constexpr int kButtons = 3;
    struct tDesc {
        CAppModalUI2::eModalWindowUIType mType = CAppModalUI2::kUIEmpty;
        eng::FiniteTimeAction* mActions[kButtons] = {nullptr, nullptr, nullptr};
        bool mCloseOn[kButtons] = {false, false, false};
        bool mCloseButton = false;
        const char* mTitle = nullptr;
        const char* mInfo = nullptr;
        const char* mCaptions[kButtons] = {nullptr, nullptr, nullptr};
        CBattleCut* mOwner = nullptr;
    };
    static CBCDialog* create(const tDesc& desc);
    ~CBCDialog() override;

    void Start() override;
    bool Update(float t) override;
    void Finish() override;

    void finishCallback(eng::Ref* sender);
    void callbackBtn1(eng::Ref* sender);
    void callbackBtn2(eng::Ref* sender);
    void callbackBtn3(eng::Ref* sender);
    void SetClosed() { mClosed = 1; }
    // The owner lets go without the dialog calling back into it.
    void DetachOwner() { mDesc.mOwner = nullptr; }

    CAppModalUI2* GetDialog() const { return mDialog; }
    const tDesc& GetDesc() const { return mDesc; }

private:
    void Button(int n);
    tDesc mDesc;
    eng::Ref* mExtra = nullptr;
    CAppModalUI2* mDialog = nullptr;
    int mClosed = 0;
};

// A camera move of the map scroll (or a jump for very short ones).
class CBCCamera : public eng::FiniteTimeAction {
public:
    // Moves this short or shorter jump, seconds.
    static constexpr float kJumpSeconds = 0.01f;
    struct tDesc {
        CBattleMapScroll* mScroll = nullptr;
        float mSeconds = 0.5f;
        eng::Point mScreen;
        eng::Point mMap;
        float mZoom = 1.0f;
        float mMoveEase = 4.0f;
        float mZoomEase = 4.0f;
        float mCap = 4.0f;
        bool mXOnly = false;
        bool mDirect = false;
        bool mLimit = false;
        int mMode = 1;
    };
    static CBCCamera* create(const tDesc& desc);
    void update(float t) override;
    bool isDone() const override { return mState == 2; }
    const tDesc& GetDesc() const { return mDesc; }

private:
    tDesc mDesc;
    int mState = 0;
};

// A cockpit command, done once the cockpit is no longer busy.
class CBCBattleUI : public eng::FiniteTimeAction {
public:
    static CBCBattleUI* create(CBattleCockpit0* cockpit, CBattleCockpit0::nKind kind,
                               CBattleCockpit0::nCommand command, float seconds);
    void update(float t) override;
    bool isDone() const override { return mState == 2; }
    int GetKind() const { return mKind; }
    int GetCommand() const { return mCommand; }

private:
    CBattleCockpit0* mCockpit = nullptr;
    CBattleCockpit0::nCommand mCommand = 0;
    CBattleCockpit0::nKind mKind = CBattleCockpit0::kKindPlayer;
    float mSeconds = 0.0f;
    int mState = 0;
    int mInts[2] = {0, 0};
};

// Shows a damage or heal number the builder has set, for a number of seconds.
class CBCBattleDamage2 : public eng::FiniteTimeAction {
public:
    static CBCBattleDamage2* create(CBattleDamage* display, float seconds);
    void update(float t) override;
    bool isDone() const override { return mState == 2; }

private:
    CBattleDamage* mDisplay = nullptr;
    int mState = 0;
    CAppEasyTimer mTimer;
};

// Sets a ship state and, with the wait flag, waits for its done callback.
class CBCBattleShipState : public CBCBase {
public:
    static CBCBattleShipState* create(CBattleShip* ship, int state, bool wait, eng::FiniteTimeAction* end);
    ~CBCBattleShipState() override;
    void Start() override;
    bool isDone() const override { return mState == kFinishedByCallback; }
    void finishCallback();
    int GetShipState() const { return mShipState; }
    bool IsWait() const { return mWait; }

private:
    CBattleShip* mShip = nullptr;
    int mShipState = 0;
    bool mWait = false;
    eng::FiniteTimeAction* mEnd = nullptr;
    std::shared_ptr<CBCBattleShipState*> mAlive;
};

// Shows a tips window and waits until the player taps it away. Without a window (it could not be made)
// it ends at once, so that the chain never stalls.
class CBCWaitTips : public eng::FiniteTimeAction {
public:
    static CBCWaitTips* create();
    ~CBCWaitTips() override;
    void update(float t) override;
    bool isDone() const override { return mState == 2; }
    void endCallback(eng::Ref* window);
    CUITips* GetTips() const { return mTips; }

private:
    CUITips* mTips = nullptr;
    int mState = 0;
};

// Keeps an action to run once when the tap-marker layer reports a tap since the last clear.
class CBCTouchFunc {
public:
    CBCTouchFunc() = default;
    ~CBCTouchFunc() { Terminate(); }
    CBCTouchFunc(const CBCTouchFunc&) = delete;
    CBCTouchFunc& operator=(const CBCTouchFunc&) = delete;

    void Initialize(eng::FiniteTimeAction* action);
    void Terminate();
    bool IsEnable() const { return mEnable; }
    void TouchStart();
    void Update();

private:
    eng::FiniteTimeAction* mAction = nullptr;
    bool mEnable = false;
};

// A wait that a tap after the first `inputAfter` seconds cuts short.
class CBCWaitInput : public CBCWait {
public:
    static CBCWaitInput* create(float limit, float inputAfter);
    ~CBCWaitInput() override;
    void Initialize(float limit, float inputAfter);
    void Terminate();

    void update(float t) override;
    void Finished() override;
    void touchCallback();

    float GetLimit() const { return mWaitTime; }
    float GetInputAfter() const { return mInputAfter; }

private:
    CBCTouchFunc mTouch;
    float mInputAfter = 0.0f;
    bool mArmed = false;
};
