// Scripted particle effects: particle rules that make their system on entering their frame range, follow
// the part and drop it on leaving, with their sound once per entry; hidden parts; loop rules by count and
// their order within a tick; visibility rules; a finished effect's rules; image exchange and the end.
#include "effect/CEffectParticlePlayer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "EffectTestSupport.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/CSSUtil.h"

namespace {

using effect_test::EffectTest;
using eng::Point;
using Rule = CEffectParticlePlayer::tParticleParam;

// 40 frames at 8 per second: "spark" at x = 10 per frame, y 5 down; "hidden" never shown; "a" to "d"
// always shown.
std::string Script() {
    // One image serves six parts; the root has kind 1 and no image. The text is assembled by hand,
    // so the brackets opened here for the object and its frames array are closed by the return
    // statement.
    std::string json = R"({"fps": 8, "images": ["dot.png"], "parts": [{"name": "root", "kind": 1},
        {"name": "spark", "image": 0}, {"name": "hidden", "image": 0}, {"name": "a", "image": 0},
        {"name": "b", "image": 0}, {"name": "c", "image": 0}, {"name": "d", "image": 0}], "frames": [)";
    for (int i = 0; i < 40; ++i) {
        if (i) json += ",";
        // Frame i puts "spark" at x = 10 * i, so a position tells which frame was applied: 100 at
        // frame 10, 190 at frame 19. "hidden" has a record in each frame too, so its rules fail on
        // visibility and not on a missing part.
        json += R"({"records": [{"part": "spark", "rect": [0, 0, 4, 4], "pos": [)" + std::to_string(10 * i) +
                R"(, 5]}, {"part": "hidden", "rect": [0, 0, 4, 4], "hidden": true},
                {"part": "a", "rect": [0, 0, 4, 4]}, {"part": "b", "rect": [0, 0, 4, 4]},
                {"part": "c", "rect": [0, 0, 4, 4]}, {"part": "d", "rect": [0, 0, 4, 4]}]})";
    }
    return json + "]}";
}

class ParticlePlayerTest : public EffectTest {
protected:
    // The base SetUp comes first: it resets the engine and puts the scratch directory on the
    // search paths, where the files written next are found under the effect name "script".
    void SetUp() override {
        EffectTest::SetUp();
        WriteAnime("Effect/script_anime.ssba", Script());
        WritePicture("Effect/tex/dot.png");
        mOtherSe = mDir.File("se_other.mp3");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a rule can play it.
        std::ofstream(mOtherSe) << "sound";
    }
    // The player goes under the started stable node, so Frame() drives it. A failed create is
    // passed on as null for the test to judge.
    CEffectParticlePlayer* Make(bool loop, eng::FiniteTimeAction* end = nullptr) {
        CEffectParticlePlayer::tEffectParam param;
        param.mName = "script";
        param.mPosition = Point(200, 100);
        param.mLoop = loop;
        param.mEndAction = end;
        CEffectParticlePlayer* player = CEffectParticlePlayer::create(&param);
        if (player) mStable->addChild(player);
        return player;
    }
    // A part that cannot be found counts as not shown, so a true result also proves that it
    // exists. The player must still have its effect, which is gone once a pass without a loop has
    // ended.
    static bool Shown(CEffectParticlePlayer* player, const char* part) {
        eng::Node* node = CSSUtil::Find(player->GetEffect()->GetPlayer(), part);
        return node != nullptr && node->isVisible();
    }

    std::string mOtherSe;
};

// Each Frame() is 0.125 s, one animation frame at 8 per second, so the number of calls gives the
// playing frame until the loop at 40. The ranges include their start and exclude their end: the 10
// to 20 rule has its system at frames 10 and 19 and none at 20.
TEST_F(ParticlePlayerTest, AParticleRuleLivesInsideItsFramesAndFollowsThePart) {
    EXPECT_EQ(CEffectParticlePlayer::create(nullptr), nullptr);
    CEffectParticlePlayer* player = Make(true);
    ASSERT_NE(player, nullptr);
    ASSERT_NE(player->GetEffect(), nullptr);
    EXPECT_EQ(player->GetEffect()->getParent(), player);
    EXPECT_EQ(player->GetEffect()->getZOrder(), CEffectParticlePlayer::kZEffect);
    const Rule rules[] = {
        {"pe30_00", "spark", 10.0f, 20.0f, true, mSe.c_str()},
        {"pe30_01", "spark", 0.0f, 5.0f, false, nullptr},
        {"pe30_00", "hidden", 0.0f, 40.0f, false, mOtherSe.c_str()},
        // Sound only: once per entry, not every frame.
        {nullptr, "spark", 2.0f, 6.0f, false, mOtherSe.c_str()},
    };
    player->AddParticle(rules, 4);
    // A null array adds nothing whatever its count says; the size stays at 4.
    player->AddParticle(nullptr, 3);
    const auto& particles = player->GetParticles();
    ASSERT_EQ(particles.size(), 4u);

    // The first draw after the seed is noted and the seed set again. If the particles drew from
    // this shared generator, the draw at the end of the test would differ.
    srand48(42);
    const long expectedDraw = lrand48();
    srand48(42);
    Frame();
    ASSERT_NE(particles[1].mSystem, nullptr);
    EXPECT_EQ(particles[1].mSystem->getParent(), player);
    EXPECT_EQ(particles[1].mSystem->getZOrder(), CEffectParticlePlayer::kZParticleFront);
    // Nine ticks in all bring frame 9: the rule from 10 has not begun and the one from 0 to 5 is
    // over.
    Frames(8);
    EXPECT_EQ(player->GetEffect()->PlayingFrame(), 9.0f);
    EXPECT_EQ(particles[0].mSystem, nullptr);
    EXPECT_EQ(particles[1].mSystem, nullptr);
    EXPECT_EQ(PlaysOf(mSe), 0);
    // The single play comes from the sound-only rule at frames 2 to 6. The rule on "hidden" names
    // the same sound and would raise the count if it ran.
    EXPECT_EQ(PlaysOf(mOtherSe), 1);

    Frame();
    eng::ParticleSystem* system = particles[0].mSystem;
    ASSERT_NE(system, nullptr);
    // The extra reference keeps the system alive after the player drops it, so its missing parent
    // can still be checked below.
    system->retain();
    EXPECT_EQ(system->getParent(), player);
    EXPECT_EQ(system->getZOrder(), CEffectParticlePlayer::kZParticleBehind);
    EXPECT_EQ(system->getPositionType(), eng::ParticleSystem::PositionType::Relative);
    // The centre of the part in the player's space.
    EXPECT_EQ(system->getPosition(), Point(100, -5));
    EXPECT_EQ(PlaysOf(mSe), 1);
    // Frames 11 to 19: the same system is kept and moved with the part, and the sound is not
    // played again.
    Frames(9);
    EXPECT_EQ(particles[0].mSystem, system);
    EXPECT_EQ(system->getPosition(), Point(190, -5));
    EXPECT_GT(system->getParticleCount(), 0u);
    EXPECT_EQ(PlaysOf(mSe), 1);
    Frame();
    EXPECT_EQ(particles[0].mSystem, nullptr);
    EXPECT_EQ(system->getParent(), nullptr);
    system->release();
    // Back at frame 10 after the loop: made again, with its sound.
    Frames(29);
    // 20 + 29 = 49 ticks, and 49 - 40 = 9, one frame before the rule is entered again.
    EXPECT_EQ(particles[0].mSystem, nullptr);
    Frame();
    EXPECT_NE(particles[0].mSystem, nullptr);
    EXPECT_EQ(PlaysOf(mSe), 2);
    EXPECT_EQ(particles[2].mSystem, nullptr);
    // The second play belongs to the second pass through frames 2 to 6; "hidden" has still added
    // none.
    EXPECT_EQ(PlaysOf(mOtherSe), 2);
    EXPECT_EQ(lrand48(), expectedDraw);
}

// Checks how often a rule jumps and whether it remains. A count of 2 jumps twice, 0 still jumps
// once, and -1 goes on without being used up. The target 5.9 lands on frame 5, and the jump
// replaces frame 30, so 29 is the last frame seen before it.
TEST_F(ParticlePlayerTest, LoopRulesJumpByTheirCount) {
    struct Case {
        int count;
        int jumps;
        bool kept;
    };
    // The endless rule jumps at tick 30 and then each 25 ticks, at 55, 80 and 105; the next would
    // be at 130, past the 120 ticks run here, which gives 4.
    for (const Case& c : {Case{2, 2, false}, Case{0, 1, false}, Case{-1, 4, true}}) {
        int ends = 0;
        CEffectParticlePlayer* player = Make(false, Counter(&ends));
        player->AddLoopPlayParam({c.count, 5.9f, 30.0f});
        int jumps = 0;
        float last = 0.0f;
        for (int tick = 0; tick < 120 && player->GetEffect(); ++tick) {
            Frame();
            // The tick just run may have ended the effect, so the pointer is tested again before
            // the frame is read.
            if (!player->GetEffect()) break;
            const float frame = player->GetEffect()->PlayingFrame();
            if (frame < last) {
                EXPECT_EQ(frame, 5.0f);
                EXPECT_EQ(last, 29.0f);
                ++jumps;
            }
            last = frame;
        }
        EXPECT_EQ(jumps, c.jumps) << c.count;
        EXPECT_EQ(player->GetLoopRuleCount(), c.kept ? 1u : 0u) << c.count;
        EXPECT_EQ(ends, c.kept ? 0 : 1) << c.count;
        player->removeFromParentAndCleanup(true);
        // The end action holds the address of this round's counter. Removing the player runs that
        // action if the effect was still playing, so the frame is run before the counter goes out
        // of scope.
        Frame();
    }
}

// At frame 30 the first rule jumps to 5 and is used up, and the second then tests the same frame
// 30, not 5, and jumps to 12.
TEST_F(ParticlePlayerTest, AUsedUpLoopRuleLetsTheNextTestTheSameFrame) {
    CEffectParticlePlayer* player = Make(false);
    player->AddLoopPlayParam({0, 5.0f, 30.0f});
    player->AddLoopPlayParam({0, 12.0f, 25.0f});
    Frames(29);
    // The second rule's end, 25, has been passed without a jump because the first rule was still
    // ahead of it; a jump there would have given 16 here.
    EXPECT_EQ(player->GetEffect()->PlayingFrame(), 29.0f);
    Frame();
    EXPECT_EQ(player->GetEffect()->PlayingFrame(), 12.0f);
    EXPECT_EQ(player->GetLoopRuleCount(), 0u);
}

TEST_F(ParticlePlayerTest, VisibilityRulesHideTheirPartsEveryFrame) {
    CEffectParticlePlayer* player = Make(true);
    // No count is passed with the list, so the closing null marks its end.
    static const char* const kNames[] = {"a", "b", nullptr};
    player->AddSpriteShow({kNames, nullptr, nullptr, false});
    // This form takes single parts: with false, "c" is hidden and "d" stays shown.
    player->AddSpriteShow({nullptr, "c", "d", false});
    // The script shows these parts in each frame, so hiding them once would not last; the rules
    // have to act again after each new frame.
    for (int i = 0; i < 4; ++i) {
        Frame();
        EXPECT_FALSE(Shown(player, "a"));
        EXPECT_FALSE(Shown(player, "b"));
        EXPECT_FALSE(Shown(player, "c"));
        EXPECT_TRUE(Shown(player, "d"));
        EXPECT_TRUE(Shown(player, "spark"));
    }
}

TEST_F(ParticlePlayerTest, AFinishedEffectRunsNoRules) {
    int ends = 0;
    CEffectParticlePlayer* player = Make(false, Counter(&ends));
    static const char* const kNames[] = {"a", nullptr};
    player->AddSpriteShow({kNames, nullptr, nullptr, false});
    CEffect* effect = player->GetEffect();
    // The player lets go of its effect when the pass ends, while the test still looks up a part in
    // it afterwards.
    effect->retain();
    Frames(39);
    EXPECT_FALSE(Shown(player, "a"));
    Frame();  // the pass ends: the frame is shown again, and no rule hides "a"
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(player->GetEffect(), nullptr);
    eng::Node* a = CSSUtil::Find(effect->GetPlayer(), "a");
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    // The finished effect is still counted in the tick that ends it and is removed in the next
    // one, without a second run of the end action.
    EXPECT_EQ(mManager->NumPlay(), 1);
    Frame();
    EXPECT_EQ(mManager->NumPlay(), 0);
    EXPECT_EQ(ends, 1);
    effect->release();
}

TEST_F(ParticlePlayerTest, ExchangedPicturesAndTheEnd) {
    int ends = 0;
    CEffectParticlePlayer* player = Make(true, Counter(&ends));
    player->AddParticle({"pe30_00", "spark", 0.0f, 40.0f, false, nullptr});
    EXPECT_FALSE(player->ExchangeTexture(0u, nullptr));
    // The new picture enters the texture cache under its own path, and slot 0 of the effect's
    // image list then points to that texture.
    EXPECT_TRUE(player->ExchangeTexture(0u, "Card/cd0001.png"));
    eng::Texture2D* card = eng::TextureCache::instance().textureForKey("Card/cd0001.png");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(player->GetEffect()->GetLoadSet().mpImageList->getTexture(0), card);
    // No image has this name, so the exchange is refused; the picture offered with it is not in
    // the cache at the end either.
    EXPECT_FALSE(player->ExchangeTexture("nope.png", "Card/cd0002.png"));
    EXPECT_EQ(player->GetClassName(), std::string("CEffectParticlePlayer"));
    // The player is taken away with a live particle system, not only with an effect.
    Frames(3);
    ASSERT_NE(player->GetParticles()[0].mSystem, nullptr);

    // Going away removes the effect through the manager (its end action runs) and the pictures.
    player->removeFromParentAndCleanup(true);
    Frame();
    EXPECT_EQ(mManager->NumPlay(), 0);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("Card/cd0001.png"), nullptr);
    EXPECT_EQ(eng::TextureCache::instance().textureForKey("Card/cd0002.png"), nullptr);
}

}  // namespace
