// brivel-host: stands in for the Android activity; drives frames of the engine from the command line.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/base/Ref.h"

namespace {

constexpr int kDefaultFrames = 600;
constexpr double kFrameSeconds = 1.0 / 60.0;

void PrintUsage() {
    fprintf(stderr, "usage: brivel-host [--frames N]\n");
}

}  // namespace

int main(int argc, char** argv) {
    int frames = kDefaultFrames;
    for (int i = 1; i < argc; ++i) {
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
    double gameTime = 0.0;
    int lastSecond = -1;
    for (int frame = 0; frame < frames; ++frame) {
        gameTime += kFrameSeconds;
        eng::AutoreleasePool::Current().Drain();
        if (static_cast<int>(gameTime) != lastSecond) {
            lastSecond = static_cast<int>(gameTime);
            printf("frame %d, game time %.2f s\n", frame + 1, gameTime);
        }
    }
    return 0;
}
