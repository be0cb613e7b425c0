// Every bullet the built content ships flies a shot the battle can finish: fired with the pulls a player
// makes, it ends its flight (end rule, sea or the edge of the map) within a few seconds of 1/60 s steps,
// moves at the pace of a shot, and an arced one comes down far enough to reach the farthest enemy. An
// uncalibrated row (a speed of about 1, or a gravity that pulls upwards) keeps the battle in flight.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <set>
#include <string>

#include "BuiltMasterFixture.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleMap.h"
#include "battle/CBulletMath.h"
#include "battle/tBattleGunPull.h"
#include "data/CCFileUtilsBrivel.h"
#include "data/CResourceData.h"
#include "data/tBulletParam.h"
#include "data/tEnemyParam.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"

namespace {

using E = eMasterTable;
constexpr float kPi = std::numbers::pi_v<float>;

// A turn waits for the shot: a flight longer than this (seconds) stalls the battle.
constexpr float kMaxFlightSeconds = 10.0f;
// A shot's pace over its first half second, map units a second: far below it the shot crawls, far above
// it the shot crosses the map between two frames.
constexpr float kMinSpeed = 150.0f;
constexpr float kMaxSpeed = 1500.0f;
constexpr float kPaceSeconds = 0.5f;
// How high a ship's gun stands above the waterline (map units), roughly; the ships float at the sea height.
constexpr float kGunAboveSea = 120.0f;
// The fullest pull and the angle of the longest lob.
constexpr float kFullPull = 350.0f;
constexpr float kLobDegrees = 45.0f;

// Bullets with no speed are made where they act (a monster's bomb on the hull it sits on), never flown.
const std::set<std::string> kPlacedBullets = {"tm9000", "tm9010", "tm9020", "tm9030", "tm9040", "tm9050"};

// Whether the battle flies a bullet of this row along its curve (rather than playing it in place, making
// it a shield or running a skill).
bool Flies(const tBulletParam& row) {
    if (row.Type() == tBulletParam::kTypeSkill) return false;
    if (row.StayKind() == 1) return false;
    return !(row.StayKind() != 0 && row.Type() == tBulletParam::kTypeShield);
}

struct Flight {
    bool mEnded = false;
    float mSeconds = 0.0f;
    // Where the plain curve first comes back down through the gun's height; NaN when it never does.
    float mLandX = std::nanf("");
    float mPace = 0.0f;
};

// Steps a shot the way a flying bullet does: the curve with its wave at each 1/60 s, the end rules, the
// sea rules, and (once the shot no longer rises) leaving the map, which lies beyond every screen.
Flight Fly(const tBulletParam& row, float degrees, float pullLength, float enemyDistance) {
    tBulletParamEx bullet;
    bullet.mParam = &row;
    const eng::Point origin(CBattleMap::kMapWidth / 2.0f - enemyDistance / 2.0f,
                            CBattleBullet::kSeaHigh + kGunAboveSea);
    CBulletMath math;
    math.Initialize(bullet, tBattleGunPull{degrees * kPi / 180.0f, pullLength, 1.0f}.createPower(), origin);
    const eng::Point paced = math.CalcPos(kPaceSeconds, true);
    Flight flight;
    flight.mPace = std::hypot(paced.x - origin.x, paced.y - origin.y) / kPaceSeconds;
    const int frames = static_cast<int>(kMaxFlightSeconds / CBattleBullet::kStep);
    bool aboveSea = true;
    for (int frame = 1; frame <= frames && !flight.mEnded; ++frame) {
        const float t = static_cast<float>(frame) * CBattleBullet::kStep;
        eng::Point plain;
        bool rising = false;
        bool falling = false;
        const eng::Point p = math.Calc(t, &plain, &rising, &falling).mPos;
        if (row.VerticalAccel() > CBattleBullet::kRisingAccel) rising = false;
        if (std::isnan(flight.mLandX) && falling && plain.y < origin.y) flight.mLandX = plain.x - origin.x;
        flight.mSeconds = t;
        const bool endRule = (row.EndRule() == 1 && t >= row.EndValue()) || (row.EndRule() == 2 && falling);
        const bool sea =
            p.y < CBattleBullet::kSeaLow || (p.y < CBattleBullet::kSeaHigh && (aboveSea || falling));
        if (p.y >= CBattleBullet::kSeaHigh) aboveSea = true;
        const bool out =
            !rising && (p.x < 0.0f || p.x > CBattleMap::kMapWidth || p.y > CBattleMap::kMapHeight);
        flight.mEnded = endRule || sea || out;
    }
    return flight;
}

class ShippedBulletFlightTest : public built_master::BuiltMasterFixture {
protected:
    float FarthestEnemy() const {
        float farthest = 0.0f;
        for (E table : {E::kEnemy1, E::kEnemy2}) {
            for (unsigned i = 0; i < mData.NumRows(table); ++i) {
                const auto* enemy = reinterpret_cast<const tEnemyParam*>(mData.Row(table, i));
                farthest = std::max(farthest, static_cast<float>(static_cast<int16_t>(enemy->Distance())));
            }
        }
        return farthest;
    }
};

TEST_F(ShippedBulletFlightTest, EveryFlyingBulletEndsItsFlightAtTheEnemysRange) {
    const float farthest = FarthestEnemy();
    ASSERT_GT(farthest, 0.0f);
    // Pulls a player makes: the angle limits of the aim, the middle and the extremes of the drag.
    struct Pull {
        float degrees;
        float length;
    };
    const Pull pulls[] = {{45, 190}, {30, 190},       {10, 110}, {0, kFullPull},
                          {60, 270}, {75, kFullPull}, {-15, 30}};
    int flying = 0;
    for (E table : {E::kBullet1, E::kBullet2}) {
        for (unsigned i = 0; i < mData.NumRows(table); ++i) {
            const auto* row = reinterpret_cast<const tBulletParam*>(mData.Row(table, i));
            if (!Flies(*row)) continue;
            const std::string id = row->Id();
            if (row->SpeedFactor() == 0.0f && row->VerticalAccel() == 0.0f) {
                EXPECT_TRUE(kPlacedBullets.count(id))
                    << id << " has no speed but is not one of the placed bombs";
                continue;
            }
            ++flying;
            EXPECT_LE(row->VerticalAccel(), 0.0f) << id << ": a positive gravity curves the shot upwards";
            for (const Pull& pull : pulls) {
                const Flight flight = Fly(*row, pull.degrees, pull.length, farthest);
                const std::string at = id + " at " + std::to_string(pull.degrees) + " degrees, pull " +
                                       std::to_string(pull.length);
                EXPECT_TRUE(flight.mEnded) << at << " still flies after " << kMaxFlightSeconds << " s";
                EXPECT_GE(flight.mPace, kMinSpeed) << at;
                EXPECT_LE(flight.mPace, kMaxSpeed) << at;
            }
            if (row->VerticalAccel() < 0.0f) {
                const Flight lob = Fly(*row, kLobDegrees, kFullPull, farthest);
                EXPECT_GE(lob.mLandX, farthest)
                    << id << ": the fullest lob comes down short of the farthest enemy";
            }
        }
    }
    EXPECT_GT(flying, 0);
}

}  // namespace
