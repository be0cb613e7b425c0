// Feeds arbitrary bytes to the layout reader as a layout's text: it must give a tree or null without
// crashing, whatever the keys, types and nesting, and the tree it gives must survive lookup and cloning.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/GUIReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Null, 16, 16);
    (void)started;
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Picture paths point into a directory that does not exist, so no outside file is read.
    eng::ui::Widget* root =
        eng::ui::GUIReader::instance().widgetFromJsonText(text, "/nonexistent-layout-dir/");
    if (root != nullptr) {
        root->getChildByName("x");
        root->findChildByTag(1);
        root->clone();
    }
    eng::AutoreleasePool::current().drain();
    return 0;
}
