// Fixture of the tests of the battle's drawn pieces (aim line, shot sprites, gun, pull band): the effect
// tests' running scene, animation cache, effect manager and built content (with the brush atlas the
// shots cut their brush from), and a master-data holder whose tables are built from JSON rows in the
// test.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "../effect/EffectTestSupport.h"
#include "data/CResourceData.h"
#include "data/tBulletParam.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/MasterTestFixture.h"

namespace battle_test {

class BattleSpriteTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        effect_test::EffectTest::SetUp();
        mMaster = std::make_unique<CResourceData>();
    }
    void TearDown() override {
        effect_test::EffectTest::TearDown();
        mMaster.reset();
    }

    // Replaces a table by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows) {
        master_test::LoadRows(*mMaster, table, rows, true);
    }
    // The bullet of a loaded row at level 1.
    tBulletParamEx Bullet(const char* id) {
        tBulletParamEx bullet;
        bullet.mParam = mMaster->pBullet(id);
        EXPECT_NE(bullet.mParam, nullptr) << id;
        bullet.mLevel = 1;
        return bullet;
    }

    std::unique_ptr<CResourceData> mMaster;
};

}  // namespace battle_test
