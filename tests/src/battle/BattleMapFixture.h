// Shared set-up of the battle map and camera tests: the effect fixture's running scene, effect manager
// and built content, the 1136 x 640 design screen, a save record (the background-effects option), and
// the global switches the map touches (multi-touch reasons, fixed-frame-rate reasons, game speed) put
// back afterwards.
#pragma once

#include <memory>

#include "../effect/EffectTestSupport.h"
#include "app/CAppMultiTouchOff.h"
#include "app/CAppSpeed.h"
#include "battle/CBattleMap.h"
#include "data/CSaveData.h"
#include "engine/scene/Director.h"

namespace battle_test {

class BattleMapTest : public effect_test::EffectTest {
protected:
    static constexpr float kW = 1136.0f;
    static constexpr float kH = 640.0f;

    void SetUp() override {
        EffectTest::SetUp();
        eng::Director::instance().setFrameSize(eng::Size(kW, kH));
        eng::Director::instance().setDesignResolutionSize(kW, kH, eng::ResolutionPolicy::ShowAll);
        // The rare bomb's effect uses blend sprites.
        SSPlayer::createShaderCache();
        mSave = std::make_unique<CSaveData>();
        mTouchReasons = CAppMultiTouchOff::GetReasons();
    }
    void TearDown() override {
        CGameToolFixFpsOff();
        for (int reason = 0; reason < CAppMultiTouchOff::kMaxReasons; ++reason) {
            CAppMultiTouchOff::Set(reason, (mTouchReasons >> reason) & 1u);
        }
        EffectTest::TearDown();
        mSave.reset();
    }
    static void CGameToolFixFpsOff() { CAppSpeed::FixFps(false, CBattleMap::kFixFpsBgEffect); }

    // A map of `name` added to the scene.
    CBattleMap* MakeMap(const char* name = "bg00") {
        CBattleMap* map = CBattleMap::create(name);
        if (map != nullptr) mScene->addChild(map);
        return map;
    }

    std::unique_ptr<CSaveData> mSave;
    uint32_t mTouchReasons = 0;
};

}  // namespace battle_test
