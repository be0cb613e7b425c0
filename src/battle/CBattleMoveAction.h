// One monster of a ship layout: the node that carries its motion round the hull (line, rotation,
// pendulum or one trip leg per turn, read from the button's title script), its battle values and its
// short reactions (hit, shake, bounce, hide, fade, appear). The layout reader builds it; the monster
// controller drives it. Implemented in CBattleMoveAction.cpp, the script reader in
// CBattleMoveAction_Script.cpp.
#pragma once

#include <cstdint>

#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng {
class Sprite;
}

class CBattleMoveAction : public eng::Node {
public:
    // The three independent reaction states.
    enum nFlagBit : uint32_t { kFlagPause = 1, kFlagHide = 2, kFlagShake = 4 };
    enum nAttackSizeType : int32_t { kAttackSizeS = 0, kAttackSizeM = 1, kAttackSizeL = 2 };
    enum nDefenceSizeType : int32_t { kDefenceSizeS = 0, kDefenceSizeM = 1, kDefenceSizeL = 2 };
    // Motion kinds: the motion word with its timing parameter.
    enum nMoveKind : int32_t {
        kMoveNone = 0,
        kMoveLineTime = 1,
        kMoveLineSpeed = 2,
        kMoveLineEase = 3,
        kMoveRotateTime = 4,
        kMoveRotateSpeed = 5,
        kMovePendulumTime = 6,
        kMovePendulumSpeed = 7,
        kMoveTripTime = 8,
        kMoveTripSpeed = 9,
    };
    // Turn direction of the rotations: +180 or -180 degrees per step.
    enum nTurnDirection : int32_t { kTurnNone = 0, kTurnForward = 1, kTurnReverse = 2 };

    // Action tags of the picture's fades (hide, erase).
    static constexpr int kTagHide = 100;
    static constexpr int kTagErase = 101;
    // "Forever" is an engine repeat of this many run-throughs.
    static constexpr unsigned kForever = 2147483647u;
    // Speeds are in units per frame at this frame rate.
    static constexpr float kFramesPerSecond = 60.0f;
    // Shortest leg a repeated motion runs: a repeat of shorter legs would spend a frame on millions of
    // run-throughs.
    static constexpr float kMinLegSeconds = 1.0f / 60.0f;
    static constexpr float kPi = 3.1415927f;

    // The monster's battle values.
    struct tInfo {
        nElement mElement = kElementNone;
        // The small-enemy table's value for the piece name's number, 0 without one.
        uint32_t mKind = 0;
        // 0: the monster never attacks.
        int32_t mAttackTurn = 0;
        int32_t mLevel = 0;
        nAttackSizeType mAttackSize = kAttackSizeM;
        nDefenceSizeType mDefenceSize = kDefenceSizeM;

        float AttackSizeRateT() const;
        float AttackSizeRateB() const;
        float DefenceSizeRateT() const;
        float DefenceSizeRateB() const;
    };

    // What a title script sets, starting from a new monster's values.
    struct tScript {
        nMoveKind mMoveKind = kMoveNone;
        nTurnDirection mTurnDirection = kTurnNone;
        // Seconds per leg, half turn or swing, or a speed in units per frame (by the kind).
        float mTime = 0.0f;
        float mAngle = 0.0f;
        // "line" (or a synonym) or "trip": the end point comes from the button's first child label.
        bool mUsesEndPoint = false;
        int32_t mAttackTurn = 0;
        int32_t mLevel = 0;
        nAttackSizeType mAttackSize = kAttackSizeM;
        nDefenceSizeType mDefenceSize = kDefenceSizeM;
    };

    // Words and parameters are found by plain substring search; see the script rules in
    // docs/layout-format.md. A null text is an empty script. Never fails: what it cannot read is 0.
    static tScript ParseScript(const char* text);
    // The speed kinds divide by the script's value.
    static bool IsSpeedKind(nMoveKind kind);
    // Whether the script's motion can run: a speed kind needs a speed above 0, a timed repeat a time
    // above 0; both finite. (The monster stands otherwise; the layout reader warns.)
    static bool IsMotionUsable(const tScript& script);

    // A new, autoreleased monster with the construction values.
    static CBattleMoveAction* create();
    CBattleMoveAction() = default;
    bool init() override;

    // Takes the script's motion and values.
    void SetScript(const tScript& script);
    void SetEndPoint(const eng::Point& point) { mEndPoint = point; }

    // Motion.

    // Starts the motion of the current kind from its start.
    void StartMove();
    // The next trip leg (kinds 8 and 9 only).
    void TurnMove();
    bool IsTurnMove() const { return mMoveKind == kMoveTripTime || mMoveKind == kMoveTripSpeed; }
    void AnimeTurnMove();
    // Holds or resumes the motion (the pivot node's too for the rotations). Nothing when already so.
    void PauseMove(bool pause);
    void _PauseEnd() { PauseMove(false); }
    // Stops the reactions and every action of the node and the pivot node.
    void EndMove();

    // Reactions; each does nothing without a joint (the fades also need a picture).

    // Stops the joint's actions and puts it back, resumes the motion, clears the three flags and gives
    // the picture full opacity again.
    void StopAnime();
    void AnimeShake(bool on);
    void AnimeBound(bool on);
    // Fades the picture to 64 for 2 s. Ignored while the hidden flag already equals `on`.
    void AnimeHide(bool on);
    void _AnimeHideEnd();
    void AnimeErase(bool on);
    // Pauses the motion and knocks the joint by `offset` for 0.2 s.
    void AnimeHit(bool on, const eng::Point& offset);
    // Pops the joint in from scale 0 after `delay` seconds; with `resume` the motion goes on after it.
    void AnimeAppear(float delay, bool resume);

    bool IsFlag(uint32_t bit) const { return (mFlags & bit) != 0; }
    void IsFlag(uint32_t bit, bool value);
    // The node has running actions.
    bool IsMoving() const;

    // Parts of the node tree.

    // Made on the first call as a new child of `parent`, and kept; later calls return it.
    eng::Node* createJoint(eng::Node* parent);
    void registSprite(eng::Sprite* sprite) { mSprite = sprite; }
    eng::Sprite* pSprite() const { return mSprite; }
    eng::Node* pJointNode() const { return mJoint; }
    // The pivot node (the joint's parent); null without a joint.
    eng::Node* pJoint() const;
    // The picture's position in world space, or in `node`'s space when given; the zero point without a
    // picture.
    eng::Point PositionN(const eng::Node* node) const;
    // The pivot node's position in world space, or in `node`'s space when given; the zero point without
    // a joint.
    eng::Point JointPositionN(const eng::Node* node) const;

    tInfo& Info() { return mInfo; }
    const tInfo& Info() const { return mInfo; }
    nMoveKind MoveKind() const { return mMoveKind; }
    nTurnDirection TurnDirection() const { return mTurnDirection; }
    float TimeOrSpeed() const { return mTime; }
    float Angle() const { return mAngle; }
    const eng::Point& StartPoint() const { return mStartPoint; }
    const eng::Point& EndPoint() const { return mEndPoint; }

private:
    void StartRotation(float legSeconds);
    void StartPendulum(float swingSeconds);
    // A leg time held to kMinLegSeconds; false (nothing to run) when it is not above 0.
    static bool LegTime(float seconds, float* out);

    eng::Sprite* mSprite = nullptr;
    eng::Node* mJoint = nullptr;
    eng::Point mStartPoint;
    eng::Point mEndPoint;
    float mTime = 0.0f;
    float mAngle = 0.0f;
    nMoveKind mMoveKind = kMoveNone;
    nTurnDirection mTurnDirection = kTurnNone;
    bool mTripToggle = false;
    tInfo mInfo;
    uint32_t mFlags = 0;
};
