// Battle particles: who removes a finished or terminated system, the particle name check, and the
// emitter's interval, its update action, the particle it replaces and the fast-mode check.
#include "battle/CBattleParticle.h"

#include <gtest/gtest.h>

#include "../effect/EffectTestSupport.h"
#include "app/CAppSpeed.h"
#include "engine/render/ParticleSystem.h"

namespace {

// A particle file of the built content.
constexpr const char* kParticle = "pe30_00";

// The test's own node hangs under the base fixture's tree, so its child list holds just the
// systems the particles under test attach to it. That is what makes the child counts below
// meaningful.
class CBattleParticleTest : public effect_test::EffectTest {
protected:
    void SetUp() override {
        EffectTest::SetUp();
        mParent = eng::Node::create();
        mStable->addChild(mParent);
    }
    eng::Node* mParent = nullptr;
};

TEST_F(CBattleParticleTest, AutoReleaseLeavesTheSystemToItselfOtherwiseTerminateRemovesIt) {
    // The pair differs in the last argument, which decides whether a system removes itself on
    // finish; the numbers 3 and 4 are z-orders.
    CBattleParticle kept, removed;
    kept.Initialize(mParent, kParticle, 3, true);
    removed.Initialize(mParent, kParticle, 4, false);
    ASSERT_TRUE(kept.IsExist());
    ASSERT_TRUE(removed.IsExist());
    // Taken before Terminate, since the particle lets go of its system there and this pointer is
    // then the way left to recognise it.
    eng::ParticleSystem* keptSystem = kept.pSubstance();
    EXPECT_EQ(keptSystem->getParent(), mParent);
    EXPECT_EQ(keptSystem->getZOrder(), 3);
    EXPECT_EQ(keptSystem->getPositionType(), eng::ParticleSystem::PositionType::Relative);
    EXPECT_TRUE(keptSystem->isAutoRemoveOnFinish());
    EXPECT_FALSE(removed.pSubstance()->isAutoRemoveOnFinish());

    kept.Terminate();
    removed.Terminate();
    EXPECT_FALSE(kept.IsExist());
    EXPECT_FALSE(removed.IsExist());
    // Both particles have forgotten their systems, but just the one without auto-release was taken
    // out of the parent; the other stays visible until it finishes.
    ASSERT_EQ(mParent->getChildrenCount(), 1u);
    EXPECT_EQ(mParent->getChildren()[0], keptSystem);
    EXPECT_TRUE(keptSystem->isVisible());

    // Every operation without a system does nothing.
    kept.Position(eng::Point(1, 1));
    kept.Stop();
    kept.Reset();
    kept.Hide();
    EXPECT_EQ(kept.getDuration(), 0.0f);
}

TEST_F(CBattleParticleTest, RefusedNamesMakeNoSystem) {
    CBattleParticle particle;
    // The cast gives the braced list a single element type; a bare nullptr beside string literals
    // would not compile here.
    for (const char* name : {"", "../pe30_00", "/abs", "a\\b", static_cast<const char*>(nullptr)}) {
        particle.Initialize(mParent, name, 0, false);
        EXPECT_FALSE(particle.IsExist()) << (name ? name : "(null)");
    }
    // A long name is fine: there is no fixed buffer.
    particle.Initialize(mParent, "an_unusually_long_particle_name_of_more_than_forty_nine_chars", 0, false);
    EXPECT_TRUE(particle.IsExist());
    // One child after five refused names and one accepted name: the refusals attached nothing.
    EXPECT_EQ(mParent->getChildrenCount(), 1u);
}

TEST_F(CBattleParticleTest, SourcePositionIsTakenOutOfTheSystemsScale) {
    CBattleParticle particle;
    particle.Initialize(mParent, kParticle, 0, false);
    // The scale comes first because the source position is divided by it: (10, -6) at scale 2 is
    // stored as (5, -3).
    particle.Scale(2.0f);
    particle.SourcePosition(eng::Point(10, -6));
    EXPECT_EQ(particle.pSubstance()->getSourcePosition(), eng::Point(5, -3));
    particle.Duration(4.0f);
    EXPECT_FLOAT_EQ(particle.getDuration(), 4.0f);
}

TEST_F(CBattleParticleTest, EmitterEmitsOnItsFirstUpdateThenEveryCycleReplacingTheLastParticle) {
    CParticleEmitter emitter;
    int actions = 0;
    emitter.RegistUpdateAction(Counter(&actions));
    emitter.Initialize(kParticle, 0.5f, mParent, eng::Point(30, 40), 2.0f, -100);
    // Set while no system exists yet, so the emitter has to keep the value and hand it to the
    // system it makes later.
    emitter.Duration(4.0f);
    EXPECT_TRUE(emitter.IsEnable());

    // A step of zero is enough: the first update emits without waiting for the 0.5 s interval.
    emitter.Update(0.0f);
    EXPECT_EQ(actions, 1);
    eng::ParticleSystem* first = emitter.Particle().pSubstance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPosition(), eng::Point(30, 40));
    EXPECT_FLOAT_EQ(first->getScale(), 2.0f);
    EXPECT_FLOAT_EQ(first->getDuration(), 4.0f);
    EXPECT_EQ(first->getZOrder(), -100);
    EXPECT_TRUE(first->isAutoRemoveOnFinish());

    // 0.25 s twice: the second completes the cycle.
    emitter.Update(0.25f);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(emitter.Particle().pSubstance(), first);
    emitter.Update(0.25f);
    EXPECT_EQ(actions, 2);
    EXPECT_NE(emitter.Particle().pSubstance(), first);

    // Disabled, nothing counts; a reset cycle starts from nothing.
    emitter.Enable(false);
    // Ten intervals' worth of time, none of which may be made up for after enabling.
    emitter.Update(5.0f);
    EXPECT_EQ(actions, 2);
    emitter.Enable(true);
    emitter.ResetNextCycle(1.0f);
    // 0.75 s would already pass the old 0.5 s interval, so no action here shows that the 1.0 s
    // cycle is in force; the next 0.25 s completes it.
    emitter.Update(0.75f);
    EXPECT_EQ(actions, 2);
    emitter.Update(0.25f);
    EXPECT_EQ(actions, 3);
}

TEST_F(CBattleParticleTest, FastModeRunsTheActionButMakesNoParticleUnlessUnchecked) {
    CParticleEmitter emitter;
    int actions = 0;
    emitter.RegistUpdateAction(Counter(&actions));
    emitter.Initialize(kParticle, 0.5f, mParent, eng::Point(), 1.0f, 0);
    CAppSpeed::Speed(2.0f);
    emitter.Update(0.0f);
    EXPECT_EQ(actions, 1);
    EXPECT_FALSE(emitter.Particle().IsExist());
    EXPECT_EQ(mParent->getChildrenCount(), 0u);

    emitter.HiSpeedEffect(false);
    // A whole interval is needed, because the earlier update used up the immediate first emission
    // even though it made no particle. The speed is still 2 here.
    emitter.Update(0.5f);
    EXPECT_EQ(actions, 2);
    EXPECT_TRUE(emitter.Particle().IsExist());
}

}  // namespace
