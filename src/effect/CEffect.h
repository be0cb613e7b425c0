// One named effect: a node that plays one animation file once (or looped) and counts as finished when
// its player ends, its life timer fires or its mover arrives; the effect manager removes finished ones.
// Also the movers CEffectMove and CEffectCurveMove, which carry an effect so that one of its parts
// travels to a point over the animation. Names become paths here: "Effect/<name>_anime.ssba" with the
// images in "tex", or a name holding a "/" taken whole with the images in "Tex". Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "app/CAppEaseMove.h"
#include "engine/action/Action.h"
#include "engine/base/Geometry.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "ssplayer/CSSUtil.h"

class CEffect;

// Moves an effect in a straight line so that a named part starts on a target point and the effect is
// back at its own place when the animation's frames run out.
class CEffectMove {
public:
    // False, changing nothing, when the effect's player shows no part named `part`.
    bool Initialize(CEffect* effect, const char* part, const eng::Point& target, bool finishAtEnd);
    // Places the effect for its frame position; false once the mover has let go of the effect (arrived
    // with finish-at-end set, which also finishes the effect, or never started).
    bool Update();
    bool IsMoving() const { return mEffect != nullptr; }

private:
    CAppLineMove mMove;
    CEffect* mEffect = nullptr;
    bool mFinishAtEnd = true;
};

// As CEffectMove along a bowed path from point 1 to point 2 (less the part's offset), for effects placed
// at their parent's origin.
class CEffectCurveMove {
public:
    // Moves the effect to the origin first; false when there is no such part.
    bool Initialize(CEffect* effect, const char* part, const eng::Point& from, const eng::Point& to,
                    bool finishAtEnd);
    bool Update();
    bool IsMoving() const { return mEffect != nullptr; }

private:
    // Bow and ease power of the path, as the battle's callers expect them.
    static constexpr float kCurve = 1.0f;
    static constexpr float kPower = 4.0f;

    CAppEaseCurveMove mMove;
    CEffect* mEffect = nullptr;
    bool mFinishAtEnd = true;
};

class CEffect : public eng::Node {
public:
    // Lives at or beyond this many seconds have no timer (the manager's effects use kNoLife).
    static constexpr float kLifeUnlimited = 1000.0f;
    static constexpr float kNoLife = 10001.0f;

    // The file and image subdirectory of an effect name; false (logged) for a null name or a path that
    // is refused (empty, absolute, 256 bytes or longer, with a ".." part or a backslash).
    static bool EffectPath(const char* name, std::string* path, const char** imageDirectory);

    // A new autoreleased effect added to `parent` (may be null) at `z`, playing once or for ever, with
    // its sound played when `se` is given and a life timer below kLifeUnlimited seconds. Null, with a
    // log line, when the name is refused. A file that is missing or refused leaves the effect without a
    // player; it counts as finished at once so that its owner and end action go on.
    static CEffect* create(eng::Node* parent, const char* name, bool loop, int z, const char* se, float life,
                           bool blendSprites);
    // Registers the effect's file with the animation cache, so that later effects of the name share one
    // buffer and one image list.
    static void PreLoad(const char* name);

    CEffect() = default;
    // Terminates.
    ~CEffect() override;

    // Loads the effect's player through the animation cache (a private full load when the name was not
    // preloaded, or when there is no cache).
    void Load(const char* name, bool blendSprites);
    // Runs the end action once (taken off first) and marks the effect finished. The player's end, the
    // life timer and the mover call it.
    void callbackFinished();
    // Stops the mover, runs a pending end action, and releases the player (terminated and removed).
    void Terminate();

    bool IsFinished() const { return mFinished; }
    // Retained; null clears. The old one is released without running.
    void SetEndDelegate(eng::FiniteTimeAction* action);
    // Endless (true) or one pass.
    void Loop(bool loop);
    uint32_t SeId() const { return mSeId; }
    unsigned GetHandle() const { return mHandle; }
    void SetHandle(unsigned handle) { mHandle = handle; }

    // Puts `texture` into the effect's own image list; false when it has none (a preloaded effect shares
    // the cached list) or the entry is not in it.
    bool exchangeTexture(unsigned index, eng::Texture2D* texture);
    bool exchangeTexture(const char* name, eng::Texture2D* texture);

    // The frame position with its fraction (0 without a player).
    float PlayingFrame() const;
    // Moves to `frame` and shows it at once.
    void PlayingFrame(int frame);
    // Seconds played, and the length of one pass, at the file's rate.
    float PlayingSec() const;
    float Sec() const;

    // Starts the mover toward `target` (finish at its end); the effect's update drives it. False when
    // the part is not shown.
    bool InitializeMove(const char* part, const eng::Point& target);
    // Runs the player's frame update once with `dt` (for players whose own update is stopped).
    void updateCall(float dt);
    // The player keeps advancing at the normal rate while the game speed is zero.
    void SetZeroMoveEnable(bool enable);
    // The player's visibility, with its visible-only update switched on.
    void ShowAndPlay(bool show);

    const CSSUtil::tLoadSet& GetLoadSet() const { return mLoadSet; }
    SSPlayer* GetPlayer() const { return mLoadSet.mpPlayer; }
    bool IsMoving() const { return mMoving; }

    // Drives the mover while moving.
    void update(float dt) override;

private:
    bool Initialize(eng::Node* parent, const char* name, bool loop, int z, const char* se, float life,
                    bool blendSprites);
    // `selfHeld`: the effect may hold itself while the end action runs (never during destruction).
    void Finish(bool selfHeld);
    void TerminateInner(bool selfHeld);
    void StopMoving();

    CEffectMove mMove;
    CSSUtil::tLoadSet mLoadSet;
    eng::FiniteTimeAction* mEndAction = nullptr;
    bool mFinished = false;
    bool mMoving = false;
    uint32_t mSeId = 0;
    unsigned mHandle = 0;
};
