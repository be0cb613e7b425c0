// Particle systems from plist files: emission and life, duration and auto-removal, reset, the own seeded
// generator (the game's lrand48 stream untouched), the source position, embedded pictures, bad files,
// and pixels under gles2.
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>
#include <fstream>

#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

using render_test::Gles2SceneTest;
using render_test::NullSceneTest;

// Runs particle systems frame by frame and checks how many particles live, where they are and what
// they draw. The fixture writes small plist files into a temporary folder, loads systems from them
// and steps the scene at 60 frames a second, so counts follow from rate times time. Tests on the
// null back-end look at the particle list; the gles2 ones read pixels back. Systems must be in the
// scene to be stepped, and settings such as the seed or the source position must be made before
// the step whose births they are to affect.
class ParticleTest : public NullSceneTest {
protected:
    void TearDown() override {
        // The cache is a singleton, so textures loaded by one test would still be there in the
        // next. They go before the base fixture takes down its own part.
        eng::TextureCache::instance().removeAllTextures();
        NullSceneTest::TearDown();
    }
    // A gravity-mode file: 10 particles living 1 s (rate 10 per second), moving up at 100 per second.
    std::string WriteSystem(const std::string& name, float duration, const std::string& extra = "") {
        // The stream is a temporary: it is flushed and closed at the end of this statement, so the
        // file is complete before its path is returned.
        std::ofstream(mDir.File(name))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
               "<key>maxParticles</key><integer>10</integer>"
               "<key>duration</key><real>"
            << duration
            << "</real><key>particleLifespan</key><real>1</real>"
               "<key>emitterType</key><integer>0</integer>"
               "<key>angle</key><real>90</real><key>angleVariance</key><real>20</real>"
               "<key>speed</key><real>100</real><key>speedVariance</key><real>10</real>"
               "<key>startParticleSize</key><real>32</real><key>finishParticleSize</key><real>8</real>"
               "<key>startColorRed</key><real>1</real><key>startColorGreen</key><real>1</real>"
               "<key>startColorBlue</key><real>1</real><key>startColorAlpha</key><real>1</real>"
               "<key>finishColorAlpha</key><real>1</real><key>finishColorRed</key><real>1</real>"
               "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>771</"
               "integer>"
            << extra << "</dict></plist>";
        return mDir.File(name);
    }
    static void Step(int frames) {
        for (int i = 0; i < frames; ++i) StepFrame();
    }
    testing_support::TempDir mDir;
};

TEST_F(ParticleTest, EmitsAtTheFileRateAndStopsAfterItsDuration) {
    eng::ParticleSystem* system = eng::ParticleSystem::create(WriteSystem("burst.plist", 0.5f));
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->getTotalParticles(), 10u);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10.0f);
    // The file's numbers 1 and 771 must come out as the premultiplied pair.
    EXPECT_EQ(system->getBlendFunc(), eng::BlendFunc::alphaPremultiplied());
    system->setAutoRemoveOnFinish(true);
    system->setPositionType(eng::ParticleSystem::PositionType::Relative);
    scene()->addChild(system);
    // Counted with the system already in the scene, so one less at the end means that it removed
    // itself.
    const size_t before = scene()->getChildrenCount();
    Step(30);  // 0.5 s: about five born, moving up
    // 30 frames at 10 per second make 5 births; 4 is let through because summed frame times may
    // fall just short of the fifth.
    EXPECT_GE(system->getParticleCount(), 4u);
    EXPECT_LE(system->getParticleCount(), 5u);
    // The angle stays within 20 degrees of straight up, so whatever the random draw, a particle
    // that has moved has gone upwards.
    EXPECT_GT(system->getParticles().front().position.y, 0.0f);
    // 32 frames are 0.53 s, past the duration of 0.5 s: emission has ended, but living particles
    // keep the system from being finished.
    Step(2);
    EXPECT_FALSE(system->isActive());
    EXPECT_FALSE(system->isFinished());
    EXPECT_EQ(scene()->getChildrenCount(), before);
    // The last one dies about a second later; the system then takes itself out of its parent.
    Step(70);
    EXPECT_EQ(scene()->getChildrenCount(), before - 1);
}

TEST_F(ParticleTest, ResetRestartsAndStopKeepsLivingParticles) {
    // A duration of -1 means no end, which the last check of this test relies on.
    eng::ParticleSystem* system = eng::ParticleSystem::create(WriteSystem("loop.plist", -1.0f));
    scene()->addChild(system);
    Step(60);
    // After 1 s the tenth particle is due just as the first one dies, so 9 is accepted as well as
    // a full system.
    EXPECT_TRUE(system->isFull() || system->getParticleCount() >= 9u);
    system->stopSystem();
    size_t living = system->getParticleCount();
    StepFrame();
    // With no births after the stop, the count can stay or fall but not grow.
    EXPECT_LE(system->getParticleCount(), living);
    EXPECT_GT(system->getParticleCount(), 0u);
    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    // Unlike stopSystem, a reset drops the living particles at once.
    EXPECT_EQ(system->getParticleCount(), 0u);
    Step(60);
    Step(61);
    // 121 frames are over 2 s, twice a particle's life, and the endless system is still running.
    EXPECT_FALSE(system->isFinished());
}

TEST_F(ParticleTest, OwnSeededGeneratorRepeatsAndLeavesLrand48Alone) {
    std::string file = WriteSystem("seeded.plist", -1.0f);
    srand48(7);
    long expectedFirst = lrand48();
    // Seeding again puts the stream back at its start. A single lrand48 call by the particle code
    // would make the last check of this test see a later number.
    srand48(7);
    auto run = [&](uint32_t seed) {
        eng::ParticleSystem* system = eng::ParticleSystem::create(file);
        // The seed is set before the system joins the scene, so the first particle already draws
        // from it.
        system->setRandomSeed(seed);
        scene()->addChild(system);
        Step(20);
        std::vector<float> xs;
        // The sideways direction depends on the random angle and speed, so it differs between
        // seeds; 20 frames at 10 per second give about three values to compare.
        for (const auto& p : system->getParticles()) xs.push_back(p.direction.x);
        // Taken out so that the next run steps its own system only. The values were copied before
        // this.
        system->removeFromParent();
        return xs;
    };
    std::vector<float> first = run(42);
    std::vector<float> again = run(42);
    std::vector<float> other = run(43);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
    EXPECT_EQ(lrand48(), expectedFirst);
}

TEST_F(ParticleTest, EmbeddedPictureIsDecodedAndBadFilesGiveEmptySystems) {
    eng::Image picture;
    ASSERT_TRUE(picture.initWithRgba(4, 2, std::vector<uint8_t>(32, 255), false));
    std::vector<uint8_t> png;
    ASSERT_TRUE(picture.encodePng(&png));
    // compressBound gives the largest size the packed data can have; compress2 then writes the
    // real size back into the same variable, and the buffer is cut to it.
    uLongf size = compressBound(png.size());
    std::vector<uint8_t> packed(size);
    ASSERT_EQ(compress2(packed.data(), &size, png.data(), png.size(), 9), Z_OK);
    packed.resize(size);
    eng::ParticleSystem* system = eng::ParticleSystem::create(WriteSystem(
        "embedded.plist", -1.0f,
        "<key>textureFileName</key><string>spark.png</string><key>textureImageData</key><string>" +
            render_test::EncodeBase64(packed) + "</string>"));
    ASSERT_NE(system->getTexture(), nullptr);
    // No spark.png is written to the folder, so a width of 4 can only come from the embedded
    // picture.
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);

    std::ofstream(mDir.File("zero.plist"))
        << "<plist><dict><key>maxParticles</key><integer>0</integer></dict></plist>";
    // Both a missing file and a maximum of zero particles give a usable object, not null: it is
    // finished from the start and an error is logged.
    for (const std::string& path : {mDir.File("absent.plist"), mDir.File("zero.plist")}) {
        testing_support::LogCapture log;
        eng::ParticleSystem* empty = eng::ParticleSystem::create(path);
        ASSERT_NE(empty, nullptr) << path;
        EXPECT_TRUE(empty->isFinished()) << path;
        EXPECT_TRUE(log.HasErrors()) << path;
    }
}

// Still particles of size 4 living 10 s, one born per frame of 1/60 s, positioned relative to the parent.
eng::ParticleSystem* StillSystem() {
    eng::ParticleSystem* system = eng::ParticleSystem::createWithTotalParticles(10);
    system->setLife(10.0f);
    // At exactly 60, rounding could leave a frame without a birth. At 61, three frames make 3.05
    // births, so still three whole ones.
    system->setEmissionRate(61.0f);  // just over one per frame
    system->setStartSize(4.0f);
    system->setEndSize(eng::ParticleSystem::kStartSizeEqualToEndSize);
    system->setStartColor(eng::Color4F(0, 1, 0, 1));
    system->setEndColor(eng::Color4F(0, 1, 0, 1));
    // Without blending the particle's green replaces what is below, so the pixel checks need no
    // mixing sums.
    system->setBlendFunc(eng::BlendFunc::disable());
    system->setPositionType(eng::ParticleSystem::PositionType::Relative);
    return system;
}

TEST_F(ParticleTest, SourcePositionPlacesNewParticlesAndLeavesTheLivingOnes) {
    eng::ParticleSystem* system = StillSystem();
    scene()->addChild(system);
    // A trail following a moving picture: the source moves every step.
    const eng::Point path[] = {{5, 0}, {-5, 3}, {12.5f, -7}};
    for (const eng::Point& source : path) {
        // Set before the step, since a particle takes the source position at its birth and keeps
        // it.
        system->setSourcePosition(source);
        StepFrame();
    }
    ASSERT_EQ(system->getParticleCount(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        // The particles have no speed, so each is still exactly where it was born, and the list is
        // in order of birth.
        EXPECT_EQ(system->getParticles()[i].position, path[i]) << i;
    }
    EXPECT_EQ(system->getSourcePosition(), path[2]);
}

TEST_F(Gles2SceneTest, SourcePositionIsInTheScaledSystemsSpace) {
    eng::ParticleSystem* system = StillSystem();
    eng::Texture2D* white = render_test::MakeSolidTexture(2, 2, eng::Color4B(255, 255, 255, 255));
    system->setTexture(white);
    // The test gives up its own reference; the system holds the texture from here on.
    white->release();
    system->setPosition(eng::Point(16, 16));
    system->setScale(2.0f);
    // The game's trail divides the point by the system's scale: (24, 40) in the parent's space.
    system->setSourcePosition(eng::Point((24 - 16) / 2.0f, (40 - 16) / 2.0f));
    scene()->addChild(system);
    StepFrame();
    StepFrame();
    ASSERT_GE(system->getParticleCount(), 1u);
    // 4 across at scale 2: 20..28 x 36..44.
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(21, 37), {0, 255, 0, 255}));
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(27, 43), {0, 255, 0, 255}));
    // The system's own origin: it would be green if the source position were ignored.
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(16, 16), {0, 0, 0, 255}));
    // Just past the right edge at 28. If the scale were applied twice, the particle would span 16
    // to 32 and cover this pixel.
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(29, 40), {0, 0, 0, 255}));
}

TEST_F(Gles2SceneTest, ParticlesDrawAsQuads) {
    testing_support::TempDir dir;
    std::ofstream(dir.File("glow.plist"))
        << "<plist><dict><key>maxParticles</key><integer>1</integer><key>particleLifespan</key><real>10</"
           "real>"
           "<key>startParticleSize</key><real>20</real><key>finishParticleSize</key><real>20</real>"
           "<key>startColorGreen</key><real>1</real><key>startColorAlpha</key><real>1</real>"
           "<key>finishColorGreen</key><real>1</real><key>finishColorAlpha</key><real>1</real>"
           "<key>blendFuncSource</key><integer>1</integer><key>blendFuncDestination</key><integer>0</integer>"
           "</dict></plist>";
    eng::ParticleSystem* system = eng::ParticleSystem::create(dir.File("glow.plist"));
    eng::Texture2D* white = render_test::MakeSolidTexture(2, 2, eng::Color4B(255, 255, 255, 255));
    system->setTexture(white);
    white->release();
    // The file's rate (1 per 10 s) would take long for the first one.
    system->setEmissionRate(120.0f);
    system->setPosition(eng::Point(32, 32));
    scene()->addChild(system);
    for (int i = 0; i < 12; ++i) StepFrame();
    // At 120 per second 24 births would be due by now, but the file's maximum of 1 holds the
    // count.
    ASSERT_EQ(system->getParticleCount(), 1u);
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(32, 32), {0, 255, 0, 255}));
    // A size of 20 around 32 reaches from 22 to 42, so 50 is outside the quad.
    EXPECT_TRUE(render_test::NearColor(render_test::ReadPixel(32, 50), {0, 0, 0, 255}));
}

}  // namespace
