// The battle's fixed tuning compiled into the program: the general record gEtc (56 fields that other
// battle code names by number), the cut-scene zooms, the ready-skill pulse, the aiming layout switch and
// the chain and combo bomb scale tables. Nothing here changes at run time.
#pragma once

#include <cstdint>

#include "engine/base/Geometry.h"

class CBattleSetting {
public:
    CBattleSetting() = delete;

    // The general tuning record. Fields keep their numbers (1 to 56) in the comments; 28 to 31 are four
    // consecutive bytes. Fields that nothing reads are kept so the numbering holds.
    struct tEtc {
        float mMaxScale;              // 1: widest camera zoom of the map
        float mUnused2;               // 2
        float mMinScale;              // 3: closest camera zoom of the map
        float mCanonW;                // 4: screen-width fraction of the attacking ship in turn cameras
        float mCanonH;                // 5: screen-height fraction for the length reset
        float mPullStartDistance;     // 6: the look-at point's horizontal distance to the gun for a pull
        float mTurnZoom;              // 7: zoom of turn cameras, first zoom of the map camera
        float mChainBomDelay;         // 8: seconds added to a chained bomb
        float mCutZoom;               // 9: zoom of the ship-scratch and skill cut scenes
        float mUnused10;              // 10
        float mUnused11;              // 11
        uint32_t mTrushCells;         // 12: leftover removal: cell-count limit
        uint32_t mTrushWidth;         // 13: leftover removal: width limit
        uint32_t mTrushHeight;        // 14: leftover removal: height limit
        float mWeakEffectScale;       // 15: scale of the weak-point effect
        float mFastSpeed;             // 16: game speed of the fast battle mode (used capped at 4)
        float mScratchMaskScale;      // 17: scratch mask scale; (1 / it)^2 is the MP cost base of a cell
        uint32_t mBulletHpBase;       // 18: base of a bullet's scratch budget
        float mRareZoom;              // 19: zoom of the rare-battle cut scene
        float mBomScaleMin;           // 20: least bomb scale
        float mBomScaleMax;           // 21: largest bomb scale
        float mHitSlowTime0;          // 22: seconds of the slow-down after the first hull hit
        float mHitSlowTime1;          // 23: seconds of the slow-down after a light scratch check
        float mHitSlowTime2;          // 24: seconds of the slow-down after a strong scratch check
        float mHitSlowRate0;          // 25: speed factor of slow-down 0
        float mHitSlowRate1;          // 26: speed factor of slow-down 1
        float mHitSlowRate2;          // 27: speed factor of slow-down 2
        uint8_t mShadowR;             // 28: ship shadow colour
        uint8_t mShadowG;             // 29
        uint8_t mShadowB;             // 30
        uint8_t mShadowOpacity;       // 31
        float mMonsterHitStop;        // 32: hit stop in seconds on a monster hit
        float mMonsterBomDelay;       // 33: seconds from a monster hit to its delayed explosion step
        float mKnockBackRate;         // 34: knock-back factor of a monster hit by any bullet
        float mUnused35;              // 35
        uint8_t mIsIconAppearEffect;  // 36: scratch target icons appear with their effect
        float mFingerScale;           // 37: scale of the finger's scratch stroke
        float mFingerOpacity;         // 38: opacity of the scratch stroke (x 255)
        float mScratchLevel;          // 39: opacity of the scratch effect (x 255)
        float mUnused40;              // 40
        uint8_t mScratchStartSwitch;  // 41: switch read when the scratch phase starts
        float mScratchTime;           // 42: seconds of the scratch phase
        float mUnused43;              // 43
        float mFireZoomOffset;        // 44: distance offset of the camera zoom while a shot flies
        float mHullHeightThreshold;   // 45: hull height threshold at ship set-up
        float mUnused46;              // 46
        uint8_t mShipSetupSwitch;     // 47: switch read at ship set-up
        float mDamageTime;            // 48: seconds a damage number shows
        float mDamageShakeTime;       // 49: seconds of the damage shake
        float mDamageShakeAmplitude;  // 50: amplitude of the damage shake, both axes
        float mVanishBlinkTime;       // 51: blink time of a vanishing bullet
        uint32_t mVanishBlinkCount;   // 52: blink count of a vanishing bullet
        uint32_t mDuelDefenceUpBase;  // 53: duel ship defence-up: base percent
        uint32_t mDuelDefenceUpTurn;  // 54: duel ship defence-up: every this many turns
        uint32_t mDuelDefenceUpStep;  // 55: duel ship defence-up: percent added per period
        uint32_t mStartChance;        // 56: percent chance drawn once when the battle layer starts

        // (window width x field 4, window height x field 5).
        eng::Point CameraLookatCanonW() const;
        // MP cost base of one scratched cell: (1 / field 17)^2.
        float DeleteMpRate() const;
        // Cells a bullet may scratch: field 18 / DeleteMpRate(), cut to unsigned.
        unsigned BulletHp() const;
    };

    // Camera zooms of the cut scenes.
    struct tCutParam {
        float mNormalZoom;
        float mScratchStartZoom;

        // Zoom of the battle start for two ship points: 2 up close, 1 from 700 apart, linear between.
        static float BattleStartScale(const eng::Point& p, const eng::Point& q);
    };

    // The pulse of a ready skill's marker (seconds, scales and opacities).
    struct tSkillExpressParam {
        float mShrinkTime;
        float mGrowTime;
        float mRestScale;
        float mGrownScale;
        float mFadeUpTime;
        float mFullOpacity;
        float mFadeDownTime;
        uint32_t mDimOpacity;
        float mUnused;
    };

    static const tEtc gEtc;
    static const tCutParam gCutParam;
    static const tSkillExpressParam gSkillExpressParam;
    // Aiming shows the sliding character panel (true) or the balloon that follows the finger.
    static const bool gIsBattleUI_CutIn;

    static const tEtc* EtcParam() { return &gEtc; }
    // Bomb scale of a chain depth and of a combo count; the count is held to the table's last entry.
    static float ChainBomScale(unsigned n);
    static float ComboBomScale(unsigned n);
    // Seconds a bullet of a combo count waits before it flies: (n - 1) x 0.25, held within 0 .. 2.5.
    static float ComboWait(unsigned n);
    // Camera height rate of a ship height: 1 up to 578, falling linearly to 2/3 at 666 and staying there.
    static float HeightToScaleRate(float h);
    // Kept for its callers; does nothing.
    static void DebugUpdate() {}
};
