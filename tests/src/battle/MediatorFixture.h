// Fixture of the mediator, bullet, bomb and skill tests: the battle pieces' scene and built content with
// the 1136 x 640 design screen, a map, the mediator over a shell, a hit-stop speed and a recording rare
// cut scene, and both sides' lying-bomb and shield controllers with real bomb utilities whose done calls
// are counted. Master rows come from the test; ships are only put in where a test needs one.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "BattleSpriteFixture.h"
#include "app/CAppSpeed.h"
#include "app/CGameTool.h"
#include "battle/CBattleBom.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleDelegate.h"
#include "battle/CBattleMap.h"
#include "battle/CBattleShell.h"
#include "battle/CBattleShip.h"
#include "battle/CBattleSpeed.h"
#include "battle/IBattleRareCut.h"
#include "data/CSaveData.h"
#include "engine/scene/Director.h"
#include "ssplayer/SSPlayer.h"

namespace battle_test {

class RecordingRareCut : public IBattleRareCut {
public:
    void Initialize_BattleRare(int value, int32_t kind, const eng::Point& point, eng::FiniteTimeAction* end,
                               bool flag) override {
        mCalls.push_back({value, kind, point, end, flag});
    }
    struct Call {
        int value;
        int32_t kind;
        eng::Point point;
        eng::FiniteTimeAction* end;
        bool flag;
    };
    std::vector<Call> mCalls;
};

class MediatorTest : public BattleSpriteTest {
protected:
    static constexpr float kStep = 1.0f / 60.0f;

    void SetUp() override {
        BattleSpriteTest::SetUp();
        eng::Director::instance().setFrameSize(eng::Size(1136, 640));
        eng::Director::instance().setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
        SSPlayer::createShaderCache();
        mSave = std::make_unique<CSaveData>();
        mMap = CBattleMap::create("bg00");
        ASSERT_NE(mMap, nullptr);
        mScene->addChild(mMap);
        mMediator = std::make_unique<CBattleDelegate>();
        mMediator->Initialize(mMap, nullptr, &mShell, nullptr, &mSpeed, nullptr, nullptr, nullptr, &mCut,
                              nullptr, nullptr);
        for (int i = 0; i < 2; ++i) {
            auto util = std::make_unique<CBattleBomUtil>();
            mUtils[i] = util.get();
            mStay[i].Initialize(Counter(&mWaves[i]), std::move(util));
            mShield[i].Initialize(nullptr, std::make_unique<CBattleBomUtil>());
        }
        Turn(nullptr, nullptr);
        mShell.Initialize(1.0f);
    }
    void TearDown() override {
        mShell.Terminate();
        for (CBattleBullet* bullet : mHeld) bullet->release();
        mHeld.clear();
        for (int i = 0; i < 2; ++i) {
            mStay[i].Terminate();
            mShield[i].Terminate();
        }
        mMediator.reset();
        CAppSpeed::Speed(1.0f);
        CAppSpeed::FixFps(false, CBattleBom::kFixFpsBom);
        CAppSpeed::FixFps(false, CBattleMap::kFixFpsBgEffect);
        BattleSpriteTest::TearDown();
        mSave.reset();
    }

    void Turn(CBattleShip* attacker, CBattleShip* defender) {
        mMediator->InitializeTurn(attacker, &mStay[0], &mShield[0], defender, &mStay[1], &mShield[1], 0, 0);
    }
    // A card firing bullet `bulletId` (and `bullet2Id` as its second bullet).
    tCardParamEx Card(const char* id) {
        tCardParamEx card;
        card.mParam = tCardParam::Find(id);
        EXPECT_NE(card.mParam, nullptr) << id;
        card.mLevel = 1;
        return card;
    }
    // One bullet of card `cardId` from a map point, handed to the shell (which holds it).
    CBattleBullet* Shot(const char* cardId, const eng::Point& base, float angle, float power,
                        float delay = 0.0f, int kind = 0) {
        const tCardParamEx card = Card(cardId);
        CBattleBullet* bullet =
            CBattleBullet::create(mMediator.get(), card, card.BulletEx(kind),
                                  tBattleGunPower{angle, power, 1.0f}, base, delay, 0.0f, nullptr, nullptr);
        EXPECT_NE(bullet, nullptr);
        if (!bullet) return nullptr;
        mShell._PushBack(bullet);
        // The test keeps the reference create gave, so the bullet can be read after the shell let it go.
        mHeld.push_back(bullet);
        return bullet;
    }
    // A bullet lying at a map point with a volley tag in `ctrl` (the attacker's lying bombs by default).
    CBattleBullet* Lying(const char* cardId, const eng::Point& at, int tag, CBattleBomCtrl* ctrl = nullptr) {
        CBattleBullet* bullet = Shot(cardId, at, 0.0f, 0.0f);
        if (!bullet) return nullptr;
        bullet->setTag(tag);
        // The bullet joins the attacker's lying-bomb controller; point that at `ctrl` for the moment.
        mMediator->InitializeTurn(mMediator->Attacker(), ctrl ? ctrl : &mStay[0], &mShield[0],
                                  mMediator->Defender(), &mStay[1], &mShield[1], 0, 0);
        bullet->State(CBattleBullet::kStateStay, mMediator.get());
        mMediator->InitializeTurn(mMediator->Attacker(), &mStay[0], &mShield[0], mMediator->Defender(),
                                  &mStay[1], &mShield[1], 0, 0);
        Steps(1);  // the shell lets it go to its controller
        return bullet;
    }
    // Steps of 1/60 s: the scene's frame and the shell.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) {
            Frame(kStep);
            mShell.Update(kStep, mMediator.get());
            for (int s = 0; s < 2; ++s) mStay[s].Update();
        }
    }
    // Steps until `done` holds or `limit` steps have run; the steps taken.
    template <class F>
    int StepsUntil(F done, int limit = 600) {
        int n = 0;
        while (n < limit && !done()) {
            Steps(1);
            ++n;
        }
        return n;
    }
    CBattleBomUtil* Util(int side) { return mUtils[side]; }

    std::unique_ptr<CSaveData> mSave;
    CBattleMap* mMap = nullptr;
    CBattleShell mShell;
    CBattleSpeed mSpeed;
    RecordingRareCut mCut;
    CBattleBomCtrl mStay[2];
    CBattleBomCtrl mShield[2];
    CBattleBomUtil* mUtils[2] = {nullptr, nullptr};
    int mWaves[2] = {0, 0};
    std::unique_ptr<CBattleDelegate> mMediator;
    std::vector<CBattleBullet*> mHeld;
};

}  // namespace battle_test
