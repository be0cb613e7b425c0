// brivel-host: stands in for the Android activity; drives frames of the engine from the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/RenderHook.h"
#include "engine/render/RenderShowcase.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kDefaultFrames = 600;
constexpr float kFrameSeconds = 1.0f / 60.0f;
// The null path draws at the design size itself.
constexpr float kDesignWidth = 1136.0f;
constexpr float kDesignHeight = 640.0f;

void PrintUsage() {
    fprintf(stderr, "usage: brivel-host [--frames N] [--renderer null|gles2] [--screenshot FILE.png]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = kDefaultFrames;
    eng::RendererKind renderer = eng::RendererKind::Null;
    std::string screenshot;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--renderer") == 0 && i + 1 < argc) {
            if (!eng::Renderer::parseKind(argv[++i], &renderer)) {
                PrintUsage();
                return 2;
            }
            continue;
        }
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) {
            screenshot = argv[++i];
            continue;
        }
        if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            if (*end != '\0' || value < 0) {
                PrintUsage();
                return 2;
            }
            frames = static_cast<int>(value);
        } else {
            PrintUsage();
            return 2;
        }
    }
    eng::Director& director = eng::Director::Instance();
    director.SetFrameSize(eng::Size(kDesignWidth, kDesignHeight));
    director.SetDesignResolutionSize(kDesignWidth, kDesignHeight, eng::ResolutionPolicy::ShowAll);
    director.SetAnimationInterval(kFrameSeconds);
    director.SetDisplayStats(false);
    if (!eng::RenderHook::install(renderer, static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight))) {
        fprintf(stderr, "brivel-host: the %s renderer cannot start\n", eng::Renderer::kindName(renderer));
        return 1;
    }
    // A screenshot without the game shows the renderer's showcase scene.
    director.RunWithScene(screenshot.empty() ? eng::Scene::create() : eng::CreateRenderShowcaseScene());
    if (!screenshot.empty() && frames == 0) frames = 1;

    double gameTime = 0.0;
    int lastSecond = -1;
    for (int frame = 0; frame < frames; ++frame) {
        director.MainLoop(kFrameSeconds);
        gameTime += director.GetDeltaTime();
        if (static_cast<int>(gameTime) != lastSecond) {
            lastSecond = static_cast<int>(gameTime);
            printf("frame %d, game time %.2f s\n", frame + 1, gameTime);
        }
    }
    bool saved = screenshot.empty() || eng::RenderHook::instance().saveScreenshot(screenshot);
    director.Reset();
    eng::RenderHook::uninstall();
    return saved ? 0 : 1;
}
