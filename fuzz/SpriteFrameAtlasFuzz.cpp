// Arbitrary text as a sprite-frame atlas plist (every frame format): refused whole or read into frames
// of a fixed picture, and removed again cleanly.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "FuzzFiles.h"
#include "FuzzQuiet.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Null, 16, 16);
    (void)started;
    static eng::Texture2D* picture = [] {
        auto* texture = new eng::Texture2D();
        const std::vector<uint8_t> pixels(64 * 64 * 4, 255);
        texture->initWithData(pixels.data(), 64, 64, true);
        return texture;
    }();
    FuzzFiles::Install().Set("fuzz/atlas.plist", std::string(reinterpret_cast<const char*>(data), size));
    eng::SpriteFrameCache& cache = eng::SpriteFrameCache::instance();
    cache.addSpriteFramesWithFile("fuzz/atlas.plist", picture);
    cache.removeSpriteFramesFromFile("fuzz/atlas.plist");
    cache.purge();
    eng::AutoreleasePool::current().drain();
    return 0;
}
