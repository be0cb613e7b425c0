// The battle's world: a node holding the pinch-zoom scroll view whose container carries the far
// background, the object layer (where ships, monsters, bullets and effects live) and the near
// background, plus the map-wide sway animations, the rare bomb's background effect and the splash
// effect. Converts between screen points and object-layer (local) points. It does not move the camera
// on its own: CBattleMapScroll does. Main thread only.
#pragma once

#include <string>

#include "battle/CBattleParticle.h"
#include "engine/scene/Node.h"
#include "engine/ui/PinchScrollView.h"
#include "ssplayer/CSSUtil.h"

class CEffect;
class CBattleDelegate;

namespace eng {
class FiniteTimeAction;
}

class CBattleMap : public eng::Node {
public:
    // The sway animations of the whole map.
    enum nAnim { kAnimNone = -1, kAnimOnce0 = 0, kAnimOnce1 = 1, kAnimLoop = 2 };

    // Design screen and the map (twice the screen) in points.
    static constexpr float kDesignWidth = 1136.0f;
    static constexpr float kDesignHeight = 640.0f;
    static constexpr float kMapWidth = kDesignWidth * 2.0f;
    static constexpr float kMapHeight = kDesignHeight * 2.0f;
    // The part of the map the player may scroll over: 1516 x 854 centred in the map.
    static constexpr float kContentAreaWidth = 1516.0f;
    static constexpr float kContentAreaHeight = 854.0f;
    // Zoom the map starts at, before the camera takes over.
    static constexpr float kFirstZoom = 2.0f;
    // Seconds the looping sway keeps going after its latest request.
    static constexpr float kLoopSwaySeconds = 0.5f;
    // Splash effect placement on the object layer.
    static constexpr float kHazardScale = 0.5f;
    static constexpr int kHazardZ = 110;
    // Fixed-frame-rate reason held while the rare bomb's background effect plays.
    static constexpr unsigned kFixFpsBgEffect = 8;
    static constexpr const char* kBgEffectName = "ef765";
    static constexpr const char* kBgEffectParticle = "pe90_01";
    static constexpr const char* kSwayCellName = "NewCell";

    CBattleMap() = default;
    ~CBattleMap() override;
    // A map of the background `mapName` ("bg00" ...), initialised and autoreleased; null when the node
    // cannot be made. Missing animation files leave their layer empty (logged by the loader).
    static CBattleMap* create(const char* mapName);

    // Builds the map; returns the object layer. Called once, by create.
    eng::Node* Initialize(const char* mapName);
    // Once per frame from the battle layer: the sway step and its timer.
    void Update(float dt);
    // Stops the particles and the background effect and releases the animation sets; safe to repeat.
    void Terminate();

    // Sways: -1 stops; 0 and 1 play once; 2 loops until kLoopSwaySeconds after the latest request.
    void PlayAnime(int nAnim);
    // Stops only when `nAnim` is the current sway.
    void StopAnime(int nAnim);
    void StopAllAnime() { PlayAnime(kAnimNone); }
    void endCallbackAnime() { PlayAnime(kAnimNone); }
    int CurrentAnime() const { return mAnim; }
    float SwayTimer() const { return mSwayTimer; }

    // Shows or hides the far background.
    void ShowBg(bool show);
    // The rare bomb's background effect on or off (`name` and `delegate` are not used).
    void BgEffect(const char* name, bool on, CBattleDelegate* delegate);
    void finishBgEffect() { BgEffect(nullptr, false, nullptr); }
    CEffect* pBgEffect() const { return mBgEffect; }
    // The background's splash effect on the object layer at `localPoint`; the flag is not used.
    CEffect* HazardEffect(const eng::Point& localPoint, eng::FiniteTimeAction* endAction, bool flag);
    const std::string& HazardEffectId() const { return mHazardEffectId; }

    // The scroll view's touch flag; multi-touch is switched off (reason 0) while input is off.
    void EnableInputScrollView(bool flag);

    eng::Size Size() const;
    // The object layer: the common space of every battle position.
    eng::Node* pNode() const { return mObjectLayer; }
    eng::ui::PinchScrollView* pScrollView() const { return mScrollView; }
    eng::Node* pWorldNode() const { return mWorld; }
    eng::Node* pFarHolder() const { return mFarHolder; }
    eng::Node* pNearHolder() const { return mNearHolder; }
    SSPlayer* pSwayPlayer() const { return mSwaySets[0].mpPlayer; }
    const CBattleParticle& MapParticle(int i) const { return mMapParticles[i == 1 ? 1 : 0]; }
    const CBattleParticle& BgEffectParticle() const { return mBgEffectParticle; }

    // Content offset without animation; `stop` also stops the container's actions.
    void ScrollViewPosition(const eng::Point& offset, bool stop);
    // The content offset; (0, 0) without a scroll view.
    eng::Point ScrollViewPosition() const;
    // Zoom about a screen point (clamped to the view's range).
    void ScrollViewScale(const eng::Point& screenPoint, float zoom);
    // The zoom; 1 without a scroll view.
    float ScrollViewScale() const;

    // Object layer to screen and back.
    eng::Point toWorld(const eng::Point& local) const;
    eng::Point toLocal(const eng::Point& screen) const;
    float toWorldX(float x) const { return toWorld(eng::Point(x, 0.0f)).x; }
    float toLocalX(float x) const { return toLocal(eng::Point(x, 0.0f)).x; }
    float toLocalY(float y) const { return toLocal(eng::Point(0.0f, y)).y; }
    float calcLengthToWorld(float screenX, float localX) const { return toLocalX(screenX) - localX; }
    // The change of content offset x that brings localX to screenX at the present zoom.
    float calcLengthToWorldEx(float screenX, float localX) const;
    float calcLengthToWorldY(float screenY, float localY) const { return toLocalY(screenY) - localY; }
    float calcLengthToWorldExY(float screenY, float localY) const;
    eng::Point calcOffsetToWorld(const eng::Point& screen, const eng::Point& local) const;
    eng::Point calcOffsetToWorldEx(const eng::Point& screen, const eng::Point& local) const;

    // Kept for the debug UI; nothing is drawn.
    void CreateDebugView() { mDebugView = 0; }
    void UpdateDebugView() {}
    // Both background holders at the map's middle, scale 1.
    void DebugUpdateBridge();

private:
    // Loads "BG/<map>_<suffix>_anime.ssba" into `set` with its player in a new holder on `layer`.
    eng::Node* LoadBackground(CSSUtil::tLoadSet& set, eng::Node* layer, const char* mapName, int suffix,
                              int z);
    void InitAnime();
    void UpdateAnime();
    void InitMapParticles(const char* mapName);

    eng::Node* mContainer = nullptr;
    eng::Node* mObjectLayer = nullptr;
    eng::Node* mWorld = nullptr;
    eng::ui::PinchScrollView* mScrollView = nullptr;
    // Retained while it plays.
    CEffect* mBgEffect = nullptr;
    CBattleParticle mBgEffectParticle;
    CBattleParticle mMapParticles[2];
    float mSwayTimer = 0.0f;
    std::string mHazardEffectId;
    eng::Node* mFarHolder = nullptr;
    eng::Node* mNearHolder = nullptr;
    int mDebugView = 0;
    CSSUtil::tLoadSet mFarSet;
    CSSUtil::tLoadSet mNearSet;
    CSSUtil::tLoadSet mSwaySets[3];
    int mAnim = kAnimNone;
    eng::Node* mSwayCell = nullptr;
    // Set while BgEffect creates the effect, to notice an end action that runs inside the creation.
    bool mBgEffectStarting = false;
    bool mBgEffectEndedEarly = false;
    bool mTerminated = false;
};
