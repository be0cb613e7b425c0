// A scripted battle on the gles2 harness in which the player's hull, scratched before its turn, is healed by
// the shipped card cd0004's skill: the skill window's button is tapped, the heal volley is laid on the
// hull's scratched cells through the battle's own mediator, and the hull's hit points rise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "data/CResourceData.h"
#include "data/MasterTableLayout.h"
#include "data/tCardParam.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Sprite.h"

namespace {

using namespace battle_scenario;

constexpr const char* kHealCard = "cd0004";
// Frames from the tap back to the player's aim: the skill cut, the volley's stay animation, the heal and
// its damage cut.
constexpr int kHealFrames = 1200;

// The scenario rows with the shipped card and bullet tables back (the scenario's own bullet rows replace
// the shipped ones, the heal skill among them), the deck's parts pictured, and cd0004 first in the
// player's deck.
void LoadHealRows() {
    LoadBattleRows();
    for (const eMasterTable table : {eMasterTable::kCard1, eMasterTable::kBullet1}) {
        const tMasterTableLayout& layout = GetMasterTableLayout(table);
        size_t size = 0;
        eng::FileBytes bytes = eng::FileUtils::instance()->getFileData(layout.mFile, "rb", &size);
        ASSERT_TRUE(bytes) << layout.mFile;
        ASSERT_TRUE(CResourceData::Instance()->LoadTable(table, std::move(bytes), size));
    }
    // The deck's two parts with a picture, so that the player's hull has coating to scratch and heal.
    cut_test::LoadRows(eMasterTable::kParts,
                       R"([{"id":"pt9001","hp":120,"hardness":7,"element":2,"picture":"pt0001"},
                           {"id":"pt9002","hp":80,"hardness":5,"element":2,"picture":"pt0001"}])");
    CUserData* user = TSingleton<CUserData>::mpInstance;
    ASSERT_FALSE(user->mCard.mCardList.empty());
    user->mCard.mCardList[0].mCardId = kHealCard;
}

struct tHealRun {
    std::string failure;
    std::vector<std::string> states;
    std::string skillBullet;
    uint32_t areaFull = 0;
    uint32_t areaScratched = 0;
    uint32_t areaHealed = 0;
    int hpScratched = 0;
    int hpHealed = 0;
    bool volleyFired = false;
};

tHealRun RunHeal() {
    tHealRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    const std::string opened = OpenToFirstAim(harness, probe, recorder, "qu9001", {}, LoadHealRows);
    if (!opened.empty()) return fail(opened);
    CBattleLayer2* layer = CLayerProbe::Layer();
    CBattleLayer2::tShipSlot& player = layer->PlayerSlot();
    CBattleShip* ship = player.mShip;
    if (!ship || !ship->Scratch().IsInitialized()) return fail("the player's hull has no scratch surface");
    if (player.mBattleCards.Num() == 0 || !player.mBattleCards[0].mParam) return fail("no first card");
    const tBulletParam* skill = player.mBattleCards[0].mParam->pBullet(tCardParam::kBulletSkill);
    run.skillBullet = skill && skill->Id() ? skill->Id() : "";

    // The hull scratched open around its centre, as an enemy shot or a finger would.
    run.areaFull = ship->Area();
    eng::Sprite* brush = eng::Sprite::create("UI/marker.png");
    if (!brush) return fail("no brush picture");
    brush->setPosition(ship->CenterPosition(nullptr));
    brush->setScale(0.5f);
    brush->retain();
    const bool scratched = ship->Scratch().HitSprite(brush, 0);
    brush->release();
    if (!scratched) return fail("the brush opened nothing");
    run.areaScratched = ship->Area();
    run.hpScratched = ship->Record().Hp(ship->AreaRate());

    // The skill charged, its window opened from the cockpit's card and its button tapped.
    player.mSkillLeft[0] = 0;
    layer->ToStateSkillBefore(0);
    harness.StepFrames(kTipsReadFrames);
    recorder.Mark("tap-skill");
    if (!TapButton(harness, layer->mSkillWindow, CAppModalUI2::kButton1)) return fail("no skill window");
    // The skill's volley ends the skill state; the heal is counted on the way back to the player's aim
    // (the same side keeps its turn after a skill).
    bool skillState = false;
    recorder.StepUntil(
        [&] {
            run.volleyFired = run.volleyFired || (layer->nState == 14 && !layer->Shell().Bullets().empty());
            skillState = skillState || layer->nState == 14;
            return skillState && probe.IsReadyToFire();
        },
        kHealFrames);
    if (!skillState || !probe.IsReadyToFire())
        return fail("the skill never came back to the player's aim, state " + recorder.Last());
    run.areaHealed = ship->Area();
    run.hpHealed = ship->Record().Hp(ship->AreaRate());
    run.states = recorder.States();
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleHealScenarioTest, TheShippedHealSkillRaisesTheScratchedHullsHitPoints) {
    const tHealRun run = RunHeal();
    ASSERT_TRUE(run.failure.empty()) << run.failure << "; states " << Join(run.states);
    EXPECT_EQ(run.skillBullet, "tm0102");
    ASSERT_LT(run.areaScratched, run.areaFull);
    EXPECT_TRUE(run.volleyFired);
    // The heal covers scratched cells again, never more than the hull had.
    EXPECT_GT(run.areaHealed, run.areaScratched);
    EXPECT_LE(run.areaHealed, run.areaFull);
    EXPECT_GT(run.hpHealed, run.hpScratched) << "hp " << run.hpScratched << " -> " << run.hpHealed;
}

}  // namespace
