// Arbitrary bytes as a TrueType font file a label reads (a downloaded font, say): the label and the
// measure come out empty or drawn, never a crash, whatever tables, glyphs, bitmaps and metrics the file
// holds.
#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzQuiet.h"
#include "engine/base/Ref.h"
#include "engine/render/LabelTTF.h"
#include "engine/render/Renderer.h"

namespace {

// The one scratch file the inputs are written to, removed at exit.
const std::string& FontPath() {
    static const std::string path = [] {
        std::string name = "/tmp/brivel-fuzz-font-XXXXXX";
        const int fd = mkstemp(name.data());
        if (fd < 0) std::abort();
        close(fd);
        std::atexit([] { unlink(FontPath().c_str()); });
        return name;
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    // Labels draw their glyphs only for a real renderer: Mesa's software one, without a display.
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Gles2, 16, 16);
    (void)started;
    const std::string& path = FontPath();
    const int fd = open(path.c_str(), O_WRONLY | O_TRUNC);
    if (fd < 0 || write(fd, data, size) != static_cast<ssize_t>(size)) std::abort();
    close(fd);
    // Latin, kana and a kanji, a tab and a line break, wrapped and centred.
    const std::string text = "Ab\tq\xe3\x81\x82\xe6\xbc\xa2\nyz";
    eng::LabelTTF::create(text, path, 20.0f, eng::Size(40, 0), eng::TextAlignment::Center);
    (void)eng::LabelTTF::measureText(text, path, 12.0f);
    eng::LabelTTF::purgeFonts();
    eng::AutoreleasePool::current().drain();
    return 0;
}
