/*
 * Supplies animation tests with data built from readable sources, one-colour textures and a live
 * scene. Bytes and Build report failures as non-fatal expectations, so a test runs on and must
 * cope with an empty vector or a null. Textures, shaders, sprites and speed are process-wide
 * state, which SceneTest puts back after a test.
 */
#include "SSTestSupport.h"

#include <vector>

#include "app/CAppSpeed.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "ssbawriter/SSBAWriter.h"
#include "ssplayer/SSSprite.h"

namespace ss_test {

std::vector<uint8_t> Bytes(const std::string& json) {
    std::vector<uint8_t> bytes;
    std::string problem;
    EXPECT_TRUE(ssbawriter::Build(json, &bytes, &problem)) << problem;
    return bytes;
}

SSAnimationDataPtr Build(const std::string& json) {
    const std::vector<uint8_t> bytes = Bytes(json);
    if (bytes.empty()) return nullptr;
    SSAnimationDataPtr data = SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "test animation");
    EXPECT_NE(data, nullptr);
    return data;
}

eng::Texture2D* AddPicture(const std::string& name, int width, int height, const eng::Color4B& color) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < width * height; ++i)
        pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    auto* texture = new eng::Texture2D();
    EXPECT_TRUE(texture->initWithData(pixels.data(), width, height, true));
    eng::TextureCache::instance().addTexture(texture, name);
    // Gives up the creation reference, so the returned pointer is borrowed: it lasts only while
    // the cache holds the texture.
    texture->release();
    return texture;
}

void SceneTest::SetUp() {
    eng::Director& director = eng::Director::instance();
    director.reset();
    mScene = eng::Scene::create();
    director.runWithScene(mScene);
}

void SceneTest::TearDown() {
    CAppSpeed::IsPauseMode(false);
    CAppSpeed::Speed(1.0f);
    eng::Director::instance().reset();
    // Autoreleased nodes go before the texture and shader caches are emptied below.
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().removeAllTextures();
    CCCustomSSSpriteCache::Destroy();
    eng::ShaderCache::instance().purge();
    SSImageList::setImagePathGenerator(nullptr);
}

void SceneTest::Frame(float dt) {
    eng::Director::instance().mainLoop(dt);
}

}  // namespace ss_test
