// A whole volley on gles2 against a real hull with its scratch coating: three bullets of a fixture card
// fired at a pull of (45 degrees, 200) from 200 units left of the hull's centre land on it, scratch the
// coating until their power is spent, stick to the hull as lying bombs and leave the shell empty, on the
// same frame and with the same per-frame trace hash on every run; a pass-through shot crosses a shield
// hidden and still scratches.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "ShipFixtures.h"
#include "app/CAppSpeed.h"
#include "battle/CBattleBom.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleSpeed.h"
#include "battle/CBulletMath.h"
#include "data/CSaveData.h"
#include "support/battle/BattleHarness.h"

namespace {

using eng::Point;

class VolleyTest : public ship_test::ShipTest {
protected:
    VolleyTest() : ShipTest(eng::RendererKind::Gles2) {}

    struct Result {
        uint64_t hash = 0;
        int emptyFrame = -1;
        uint32_t scratched = 0;
        size_t lying = 0;
        size_t fired = 0;
        // Pass-through run: frames the bullet was hidden, and whether the shield was left alone.
        int hiddenFrames = 0;
        bool shieldUntouched = false;
    };

    void SetUp() override {
        ShipTest::SetUp();
        mSave = std::make_unique<CSaveData>();
        Load(eMasterTable::kBullet1,
             R"([{"id": "b_vol", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0,
            "gravity": -100.0, "timeScale": 1.0, "count": 3, "layoutKind": 6, "delayStep": 0.1,
            "powerStep": 4.0, "stick": 1, "mpRate": 1.0},
            {"id": "b_pass", "brushScale": 1.0, "picture": ["tm010"], "speed": 1.0, "gravity": -100.0,
            "timeScale": 1.0, "count": 1, "layoutKind": 6, "stick": 1, "mpRate": 1.0, "flags": 64}])");
        Load(eMasterTable::kCard1, R"([{"id": "c_vol", "bulletId": "b_vol", "attack": 40},
            {"id": "c_pass", "bulletId": "b_pass", "attack": 40}])");
    }
    void TearDown() override {
        mSave.reset();
        ShipTest::TearDown();
    }

    // One run from a fresh map, hull and mediator; the trace hashes every frame's bullets and hull.
    // With `shieldAt` > 0: a shield of the defender lies where the shot is after that many seconds.
    Result Run(const char* cardId = "c_vol", float shieldAt = 0.0f) {
        srand48(1);
        Result result;
        CBattleMap* map = CBattleMap::create("bg00");
        EXPECT_NE(map, nullptr);
        if (!map) return result;
        mScene->addChild(map);
        // The hull stands in the map's space, its centre well above the sea lines.
        mParent->retain();
        mParent->removeFromParent();
        map->pNode()->addChild(mParent);
        mParent->release();
        mParent->setPosition(Point(552, 500));
        CBattleShip* defender = Make(1);
        EXPECT_NE(defender, nullptr);
        if (!defender) return result;
        defender->ReInitializeScratch(1.0f, false, nullptr);
        const uint32_t before = defender->Area();

        CBattleShell shell;
        CBattleSpeed speed;
        CBattleBomCtrl stay[2];
        CBattleBomCtrl shield[2];
        for (int i = 0; i < 2; ++i) {
            stay[i].Initialize(nullptr, std::make_unique<CBattleBomUtil>());
            shield[i].Initialize(nullptr, std::make_unique<CBattleBomUtil>());
        }
        {
            CBattleDelegate mediator;
            mediator.Initialize(map, nullptr, &shell, nullptr, &speed, nullptr, nullptr, nullptr, nullptr,
                                nullptr, nullptr);
            mediator.InitializeTurn(nullptr, &stay[0], &shield[0], defender, &stay[1], &shield[1], 0, 0);
            shell.Initialize(1.0f);
            tCardParamEx card;
            card.mParam = tCardParam::Find(cardId);
            card.mLevel = 1;
            const eng::Rect hull = defender->CollRect(map->pNode());
            const Point base(hull.getMidX() - 200.0f, hull.getMidY());
            CBattleBullet* wall = nullptr;
            if (shieldAt > 0.0f) {
                CBulletMath path(card.BulletEx(0));
                path.Init2(tBattleGunPower{45.0f, 200.0f, 1.0f}, base);
                tCardParamEx plain = card;
                plain.mParam = tCardParam::Find("c_vol");
                wall = CBattleBullet::create(&mediator, plain, plain.BulletEx(0), tBattleGunPower{0, 0, 1},
                                             path.Calc(shieldAt).mPos, 0.0f, 0.0f, nullptr, nullptr);
                shield[1].RegistBullet(wall);
                wall->State(CBattleBullet::kStateHeld, &mediator);
            }
            result.fired = shell.Fire(&mediator, card, 0, tBattleGunPower{45.0f, 200.0f, 1.0f}, base, nullptr,
                                      nullptr, 0, 0, nullptr);
            uint64_t hash = testing_support::battle::BattleHarness::kFnvOffset;
            for (int frame = 0; frame < 600; ++frame) {
                Frame(1.0f / 60.0f);
                shell.Update(1.0f / 60.0f, &mediator);
                char line[128];
                std::string text = std::to_string(frame) + ":" + std::to_string(defender->Area());
                for (const CBattleBullet* bullet : shell.Bullets()) {
                    const Point p = bullet->HeadPosition(map->pNode());
                    std::snprintf(line, sizeof line, " %d(%.3f,%.3f)", bullet->GetState(), p.x, p.y);
                    text += line;
                }
                hash = testing_support::battle::BattleHarness::Fnv1a64(text, hash);
                for (const CBattleBullet* bullet : shell.Bullets()) {
                    if (bullet->IsFlag(CBattleBullet::kFlagHide)) ++result.hiddenFrames;
                }
                if (!shell.IsPlay()) {
                    result.emptyFrame = frame;
                    break;
                }
            }
            result.hash = hash;
            result.scratched = before - defender->Area();
            result.lying = stay[0].SizeOfBullet();
            if (wall) {
                result.shieldUntouched =
                    shield[1].SizeOfBullet() == 1 && wall->GetState() == CBattleBullet::kStateHeld;
                wall->release();
            }
            shell.Terminate();
            for (int i = 0; i < 2; ++i) {
                stay[i].Terminate();
                shield[i].Terminate();
            }
        }
        defender->Terminate();
        defender->removeFromParent();
        mParent->retain();
        mParent->removeFromParent();
        mStable->addChild(mParent);
        mParent->release();
        map->removeFromParent();
        eng::AutoreleasePool::current().drain();
        CAppSpeed::FixFps(false, CBattleBom::kFixFpsBom);
        return result;
    }

    std::unique_ptr<CSaveData> mSave;
};

TEST_F(VolleyTest, AVolleyLandsScratchesLiesAndEmptiesTheShellAlikeOnEveryRun) {
    const Result first = Run();
    EXPECT_EQ(first.fired, 3u);
    // Every bullet landed and now lies on the hull.
    EXPECT_EQ(first.lying, 3u);
    // Fixed by the fixture: the coating cells the three bites and scratches took, and the frame the last
    // bullet left the shell (about 1.4 s of flight, the 0.2 s volley spread and the hit slow-downs).
    EXPECT_EQ(first.scratched, 229u);
    EXPECT_EQ(first.emptyFrame, 149);
    const Result second = Run();
    EXPECT_EQ(second.hash, first.hash);
    EXPECT_EQ(second.emptyFrame, first.emptyFrame);
    EXPECT_EQ(second.scratched, first.scratched);
    EXPECT_EQ(second.lying, first.lying);
}

TEST_F(VolleyTest, APassThroughBulletCrossesAShieldHiddenAndStillScratches) {
    const Result run = Run("c_pass", 0.5f);
    EXPECT_EQ(run.fired, 1u);
    EXPECT_GT(run.hiddenFrames, 0);
    EXPECT_TRUE(run.shieldUntouched);
    EXPECT_GT(run.scratched, 0u);
    EXPECT_EQ(run.lying, 1u);
    // Without the shield nothing hides it: the hidden frames were the crossing.
    const Result open = Run("c_pass");
    EXPECT_EQ(open.hiddenFrames, 0);
}

}  // namespace
