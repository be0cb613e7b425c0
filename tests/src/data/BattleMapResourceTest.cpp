/*
 * Checks the resource rows of battle maps and the background parameter curves against fixed
 * expected values. The first two tests look rows up by id and compare their columns and
 * interpolated values. The third builds a controller for one map id: Regist appends curves in call
 * order, Update adds up the time, and Get evaluates the curve at one index for that time.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/CBGParamCtrl.h"
#include "data/tMapResourceParam.h"

namespace {

TEST(tMapResourceParamTest, RowsAndParticles) {
    const tMapResourceParam* bg01 = tMapResourceParam::Find("bg01");
    ASSERT_NE(bg01, nullptr);
    EXPECT_STREQ(bg01->mHazardEffect, "ef911");
    EXPECT_STREQ(bg01->mShipEffect, "ef711");
    EXPECT_STREQ(bg01->mSinkEffect, "ef721");
    EXPECT_STREQ(bg01->pParticle(0), "pe70_01a");
    EXPECT_STREQ(bg01->pParticle(1), "pe70_01b");
    // Index 7 gives the name of index 0 again instead of null.
    EXPECT_STREQ(bg01->pParticle(7), "pe70_01a");
    EXPECT_EQ(bg01->pParticlePos(0), eng::Point(820, 330));
    EXPECT_EQ(bg01->pParticlePos(1), eng::Point(900, 450));
    const tMapResourceParam* bg05 = tMapResourceParam::Find("bg05");
    ASSERT_NE(bg05, nullptr);
    EXPECT_EQ(bg05->pParticlePos(0), eng::Point(650, 190));
    // With one particle in the row, the second name is null and its position (0, 0), so callers
    // have to test the name.
    EXPECT_EQ(bg05->pParticle(1), nullptr);
    EXPECT_EQ(bg05->pParticlePos(1), eng::Point(0, 0));
    EXPECT_STREQ(tMapResourceParam::Find("bg06")->mSinkEffect, "ef726");

    const tMapResourceParam* bg00 = tMapResourceParam::FindDefault();
    EXPECT_STREQ(bg00->mId, "bg00");
    EXPECT_EQ(bg00->pParticle(0), nullptr);
    EXPECT_EQ(tMapResourceParam::Find("bg07"), nullptr);
    EXPECT_EQ(tMapResourceParam::Find(nullptr), nullptr);
}

TEST(tBGParamTest, CurveRunsOverEachPeriodAndJumpsBack) {
    const tBGParam* bg00 = tBGParam::Find("bg00");
    ASSERT_NE(bg00, nullptr);
    const tBGParamOne* curve = bg00->FindOne("bg00_uv01");
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->Get(0), 0.0f);
    // Halfway through the 2000 period, half of -454 is -227; 5000 wraps to 1000 and gives the
    // same.
    EXPECT_EQ(curve->Get(1000), -227.0f);
    EXPECT_EQ(curve->Get(2000), 0.0f);
    EXPECT_EQ(curve->Get(1999.5f), -454.0f * 1999.5f / 2000.0f);
    EXPECT_EQ(curve->Get(5000), -227.0f);
    const tBGParamOne* mountain = bg00->FindOne("bg00_yama01_uv02");
    ASSERT_NE(mountain, nullptr);
    EXPECT_EQ(mountain->Get(2000), 424.0f + (-30.0f - 424.0f) * 0.5f);
    EXPECT_EQ(bg00->FindOne("bg01_uv00"), nullptr);
    EXPECT_NE(tBGParam::Find("bg01")->FindOne("bg01_uv03"), nullptr);
    EXPECT_EQ(tBGParam::Find("bg02"), nullptr);

    // Periods below 1 cannot repeat: they run once and hold the end value.
    const tBGParamOne tiny{"tiny", 0.5f, 0.0f, 10.0f};
    EXPECT_EQ(tiny.Get(0.25f), 5.0f);
    EXPECT_EQ(tiny.Get(3.0f), 10.0f);
    // A zero period yields the start value 4, not the end value 10.
    const tBGParamOne none{"none", 0.0f, 4.0f, 10.0f};
    EXPECT_EQ(none.Get(1.0f), 4.0f);
}

TEST(CBGParamCtrlTest, RegisteredPartsFollowTheElapsedTime) {
    EXPECT_EQ(CBGParamCtrl::create("bg03"), nullptr);
    EXPECT_EQ(CBGParamCtrl::create(nullptr), nullptr);
    auto ctrl = CBGParamCtrl::create("bg01");
    ASSERT_NE(ctrl, nullptr);
    ctrl->Regist("bg01_uv00");
    // An unknown part still takes index 1, so bg01_uv02 lands at index 2.
    ctrl->Regist("unknown_part");
    ctrl->Regist("bg01_uv02");
    ctrl->Update(500);
    ctrl->Update(500);
    float value = 99.0f;
    ctrl->Get(value, 0);
    // Both updates add up to 1000, half a period here: -453 - 226.5 = -679.5.
    EXPECT_EQ(value, -453.0f + (-906.0f + 453.0f) * 0.5f);
    value = 99.0f;
    ctrl->Get(value, 1);  // null entry: untouched
    EXPECT_EQ(value, 99.0f);
    ctrl->Get(value, 2);
    EXPECT_EQ(value, 226.5f);
    value = 99.0f;
    ctrl->Get(value, 3);
    ctrl->Get(value, -1);
    EXPECT_EQ(value, 99.0f);
}

}  // namespace
