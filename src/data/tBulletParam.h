// Bullet master records (both bullet tables), bullet-position records and the bullet in use: the rows'
// fields, lookups and small queries. Flight belongs to the battle; the members that ask battle code (the
// volley layout and the picture size) are defined in battle/tBulletParam_Appear.cpp.
#pragma once

#include <vector>

#include "data/tMasterRow.h"
#include "engine/base/Geometry.h"

class tBomParam;
class tBuffParam;
class tSkillResourceParam;
class IBattleTargetQuery;

// One bullet of a volley: its target point (map space), flight angle (degrees), power and delay (s).
struct tBulletAppear {
    eng::Point mPoint;
    float mAngle = 0.0f;
    float mPower = 0.0f;
    float mDelay = 0.0f;
};

class tBulletParam : public tMasterRow<252> {
public:
    enum nType : int32_t { kTypeAttack = 0, kTypeHeal = 1, kTypeShield = 2, kTypeSkill = 3, kTypeBuff = 4 };
    // Move kind against monsters (0 to 3).
    enum nMove : int32_t { kMove0 = 0, kMove1 = 1, kMove2 = 2, kMove3 = 3 };
    // Flag bits of the row.
    enum : uint32_t {
        kFlagMirror = 0x01,
        kFlagStickTurn = 0x02,
        kFlagTurnLeft = 0x04,
        kFlagAngleLeft = 0x08,
        kFlagNoContact = 0x10,
        kFlagMirrorYLeft = 0x20,
        kFlagPassThrough = 0x40,
    };
    // Target kinds of the volley.
    enum nTarget : int32_t {
        kTargetGrid = 0,
        kTargetScratch = 1,
        kTargetWeakFirst = 2,
        kTargetUnopened = 3,
        kTargetAwayFromBom = 4,
    };
    static constexpr int kNumGive = 3;
    static constexpr int kNumTake = 4;
    static constexpr int kNumPictures = 2;

    // First bullet table, then the second; null when in neither.
    static const tBulletParam* Find(const char* id);

    const char* Id() const { return Text(0); }
    nType Type() const { return static_cast<nType>(I32(4)); }
    // Buff id (type 4) or special skill and skill resource id (type 3).
    const char* SubId() const { return Text(8); }
    uint32_t Flags() const { return U32(12); }
    float SpeedFactor() const { return F32(16); }
    // Trajectory vertical acceleration; the card's line icon reads its sign.
    float VerticalAccel() const { return F32(20); }
    float TimeScale() const { return F32(24); }
    nMove Move() const { return static_cast<nMove>(I32(28)); }
    int StayKind() const { return I32(32); }
    int StickKind() const { return I32(36); }
    int BomKind() const { return I32(40); }
    // Give value for move kinds 0..2 and take value for 0..3; 0 outside.
    int Give(int move) const { return move >= 0 && move < kNumGive ? I32(44 + 4 * move) : 0; }
    int Take(int move) const { return move >= 0 && move < kNumTake ? I32(56 + 4 * move) : 0; }
    int LayoutKind() const { return I32(72); }
    float OffsetAcross() const { return F32(76); }
    float OffsetUp() const { return F32(80); }
    float Spread() const { return F32(84); }
    float Delay() const { return F32(88); }
    float DelayStep() const { return F32(92); }
    int Count() const { return I32(96); }
    float AngleFirst() const { return F32(100); }
    float AngleStep() const { return F32(104); }
    float PowerStep() const { return F32(108); }
    float CellSize() const { return F32(112); }
    float LifeTime() const { return F32(116); }
    float Spin() const { return F32(120); }
    float MpRate() const { return F32(124); }
    float BomScaleRate() const { return F32(128); }
    float BomElementWeight() const { return F32(132); }
    float BomDefence() const { return F32(136); }
    const char* BomId() const { return Text(140); }
    int TargetKind() const { return I32(144); }
    const char* PosId() const { return Text(148); }
    const char* Picture(int index) const {
        return index >= 0 && index < kNumPictures ? Text(152 + 4 * index) : nullptr;
    }
    float BrushScale() const { return F32(160); }
    float BrushX() const { return F32(164); }
    float BrushY() const { return F32(168); }
    const char* CurveId() const { return Text(172); }
    const char* BomPicture(int index) const {
        return index >= 0 && index < kNumPictures ? Text(176 + 4 * index) : nullptr;
    }
    float BomSize() const { return F32(184); }
    float BiteDelay() const { return F32(192); }
    const char* BomEffect() const { return Text(196); }
    const char* Trail() const { return Text(200); }
    const char* StayEffect() const { return Text(204); }
    int WaveKind() const { return I32(216); }
    float WaveRate() const { return F32(220); }
    float WaveAmplitude() const { return F32(224); }
    int ScaleKind() const { return I32(228); }
    float ScaleTime() const { return F32(232); }
    float ScaleStart() const { return F32(236); }
    float ScaleEnd() const { return F32(240); }
    int EndRule() const { return I32(244); }
    float EndValue() const { return F32(248); }

    // The bullet flies in a wave.
    bool IsFlyWave() const { return WaveKind() != 0; }
    // Scale of the bullet and of its bomb at a card level: the curve's value x 0.25 (x 0.1), or the
    // factor alone without a curve.
    float BulletScale(unsigned level) const;
    float BomScale(unsigned level) const;
    // Gun-angle limit in radians under end rule 2, else -1.
    float LimitGunAngle() const;
    // Life in seconds: the end rule's value under rule 1, else the row's life.
    float Life() const;
    float FlyWaitRate() const;
    bool IsPlayLoop() const { return StayKind() != 1; }
    bool IsStayBom() const { return Type() == kTypeAttack && StayKind() == 1; }
    const tBomParam* pBom() const;
    // The buff of a buff bullet with a buff id; null otherwise.
    const tBuffParam* pBuff() const;
    const tSkillResourceParam* pSkillResource() const;
    // The bullet-position record: null without one; "random" picks one with a random draw.
    const class tBulletPosParam* pPosParam() const;
    // Picture ids by index for an element: family ids are replaced by their member for elements 0..5.
    const char* pBulletResource(int index, nElement element) const;
    const char* pBomResource(int index, nElement element) const;

    // The volley of one pull of the gun: one entry per bullet, laid out on the target rectangle (map
    // space) from the base point, by the row's position record, target kind or layout kind. The mediator
    // answers the target queries; without one there are no targets, opened cells or lying bombs.
    std::vector<tBulletAppear> Appear(const eng::Point& base, const eng::Rect& target, float gunAngle,
                                      float gunPower, bool facingRight, bool targetsDefender,
                                      IBattleTargetQuery* mediator) const;
};

class tBulletPosParam : public tMasterRow<44> {
public:
    static constexpr int kNumPoints = 5;
    static const tBulletPosParam* Find(const char* id);
    const char* Id() const { return Text(0); }
    // Point i as fractions of the target's width and height from its centre; 0 outside 0..4.
    float X(int i) const { return i >= 0 && i < kNumPoints ? F32(4 + 8 * i) : 0.0f; }
    float Y(int i) const { return i >= 0 && i < kNumPoints ? F32(8 + 8 * i) : 0.0f; }
};

// The bullet in use, built from a card: a plain value.
struct tBulletParamEx {
    const tBulletParam* mParam = nullptr;
    uint32_t mPower = 0;
    uint16_t mLevel = 0;
    uint8_t mExtraA = 0;
    uint8_t mExtraB = 0;
    nElement mElement = kElementNone;
    float mSizeRate1 = 1.0f;
    float mSizeRate2 = 1.0f;
    uint8_t mFlag = 0;

    // Stores row, level, power and element and resets both size factors; the extra bytes and the flag
    // keep their values.
    void Initialize(const tBulletParam* row, unsigned level, unsigned power, nElement element);
    // The row's bullet and bomb scales at the card level; 0 without a row.
    float BulletFuncScale() const;
    float BomFuncScale() const;
    // BulletFuncScale x the width of picture `index`'s clip rectangle.
    float BulletSize(int index) const;
    // The row's picture ids for the bullet's element; null without a row.
    const char* pBulletResource(int index) const;
    const char* pBomResource(int index) const;
};
