/*
 * Gives each effect test a small running game and takes it apart again. The engine objects are
 * process-wide singletons, so SetUp resets them before it builds the scene, the stable node and
 * the manager, and TearDown puts them back for the next test. In between, a test writes its
 * fixtures into the scratch directory, which is on the search paths, moves time on with Frame and
 * reads the outcome from the nodes, the manager or the audio record.
 */
#include "EffectTestSupport.h"

#include <filesystem>
#include <fstream>

#include "app/CAppSpeed.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "ssbawriter/SSBAWriter.h"
#include "ssplayer/SSSprite.h"

namespace effect_test {

void EffectTest::SetUp() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    eng::AudioEngine::instance().reset();
    // The old paths are saved before they are replaced, so that TearDown can restore them.
    mSavedPaths = eng::FileUtils::instance()->getSearchPaths();
    eng::FileUtils::instance()->setSearchPaths(
        {(testing_support::BuildDir() / "content").string(), mDir.GetPath().string()});
    mSe = mDir.File("se_effect.mp3");
    std::ofstream(mSe) << "sound";
    mSound = std::make_unique<CAppSound>();
    mCache = std::make_unique<CSSCache2>();

    mScene = eng::Scene::create();
    director.runWithScene(mScene);
    mStable = CStable::create();
    mScene->addChild(mStable);
    mStable->start();
    mManager = CEffectManager::create();
    mManager->Initialize(mStable);
    mStable->addChild(mManager);
}

void EffectTest::TearDown() {
    // Pause mode and speed are static: a test that leaves the speed at 0 would otherwise carry it
    // into the next one.
    CAppSpeed::IsPauseMode(false);
    CAppSpeed::Speed(1.0f);
    // The reset lets go of the scene and the drain lets go of objects still waiting in the pool.
    // Only after both can the manager be expected to be gone, and only then are the cache and the
    // sound object destroyed.
    eng::Director::instance().reset();
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(CEffectManager::mpInstance, nullptr) << "the manager outlived its scene";
    mCache.reset();
    mSound.reset();
    eng::TextureCache::instance().removeAllTextures();
    CCCustomSSSpriteCache::Destroy();
    eng::ShaderCache::instance().purge();
    eng::FileUtils::instance()->setSearchPaths(mSavedPaths);
    eng::AudioEngine::instance().reset();
}

void EffectTest::Frame(float dt) {
    eng::Director::instance().mainLoop(dt);
}

void EffectTest::Frames(int count, float dt) {
    for (int i = 0; i < count; ++i) Frame(dt);
}

void EffectTest::WriteAnime(const std::string& path, const std::string& json) {
    std::vector<uint8_t> bytes;
    std::string problem;
    // A failed ASSERT leaves just this helper, not the test that called it.
    ASSERT_TRUE(ssbawriter::Build(json, &bytes, &problem)) << problem;
    const std::filesystem::path file = mDir.GetPath() / path;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(eng::FileUtils::writeFileData(file.string(), bytes.data(), bytes.size()));
}

void EffectTest::WritePicture(const std::string& path) {
    constexpr int kSide = 4;
    eng::Image image;
    ASSERT_TRUE(image.initWithRgba(kSide, kSide, std::vector<uint8_t>(kSide * kSide * 4, 255), false));
    const std::filesystem::path file = mDir.GetPath() / path;
    std::filesystem::create_directories(file.parent_path());
    ASSERT_TRUE(image.saveToPng(file.string()));
}

eng::CallFunc* EffectTest::Counter(int* count) {
    // The action keeps the address, so the counter must outlive the action.
    return eng::CallFunc::create([count] { ++*count; });
}

int EffectTest::PlaysOf(const std::string& file) {
    int plays = 0;
    for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
        if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == file) ++plays;
    }
    return plays;
}

std::string Strip(int frames) {
    std::string json = R"({"fps": 8, "images": ["dot.png"], "parts": [{"name": "root", "kind": 1},
        {"name": "p", "image": 0}], "frames": [)";
    for (int i = 0; i < frames; ++i) {
        // JSON allows no trailing comma, so it goes before each frame but the first.
        if (i) json += ",";
        json += R"({"records": [{"part": "p", "rect": [0, 0, 4, 4], "pos": [)" + std::to_string(10 * i) +
                ", 0]}]}";
    }
    return json + "]}";
}

}  // namespace effect_test
