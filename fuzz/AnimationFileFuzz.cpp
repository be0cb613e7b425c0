// Feeds arbitrary bytes to the animation file reader: the load-time check must accept or refuse without
// reading outside the buffer, and on an accepted file every table, record and user-data read, and a
// player applying every frame standalone and under a batch node, must stay inside it.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "ssplayer/SSAnimationData.h"
#include "ssplayer/SSPlayer.h"
#include "ssplayer/SSPlayerBatch.h"

namespace {

// Frames applied per input: enough to reach every record of a small file, bounded for speed.
constexpr int kMaxFrames = 64;
constexpr int kImages = 4;

class Sink : public SSPlayerDelegate {
public:
    void onUserData(SSPlayer*, const SSUserData* data, int frame, const char* partName) override {
        if (data->text) mLength += std::string(data->text).size();
        mLength += std::string(partName).size();
    }
    size_t mLength = 0;
};

// Images "0" to "3" of one texel each, kept in the texture cache for the whole run.
SSImageList* Images() {
    static SSImageList* list = [] {
        const uint8_t texel[4] = {255, 255, 255, 255};
        const char* const names[kImages + 1] = {"0", "1", "2", "3", nullptr};
        for (int i = 0; i < kImages; ++i) {
            auto* texture = new eng::Texture2D();
            texture->initWithData(texel, 1, 1, true);
            eng::TextureCache::instance().addTexture(texture, names[i]);
            texture->release();
        }
        SSImageList* images = SSImageList::create(names, nullptr);
        images->retain();
        return images;
    }();
    return list;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Null, 16, 16);
    (void)started;
    SSAnimationDataPtr file = SSAnimationData::CreateCopy(data, size, "fuzz");
    if (!file) return 0;

    for (int part = 0; part < file->GetNumParts(); ++part) {
        file->FindPart(file->GetPartName(part));
        file->GetPartParent(part);
        file->GetPartImage(part);
    }
    for (int image = 0; image < file->GetNumImages(); ++image) std::string(file->GetImageName(image));

    Sink sink;
    SSPlayer* player = SSPlayer::create();
    player->retain();
    player->setDelegate(&sink);
    // Odd sizes play with blend sprites, so that both sprite kinds are driven.
    player->setAnimation(file, Images(), 0, size % 2 == 1);
    const int frames = file->GetNumFrames() < kMaxFrames ? file->GetNumFrames() : kMaxFrames;
    for (int frame = 0; frame < frames; ++frame) {
        player->setFrameDirect(frame);
        player->checkUserData(frame);
    }
    player->updateFrame(0.5f);
    player->setStep(-3.0f);
    player->updateFrame(0.5f);

    SSPlayerBatch* batch = SSPlayerBatch::create();
    batch->addChild(player, 0, 0);
    for (int frame = 0; frame < frames; ++frame) {
        player->setFrameNo(frame);
        batch->update(0.0f);
    }
    batch->removeChild(player);
    player->terminate();
    player->release();
    eng::AutoreleasePool::current().drain();
    return 0;
}
