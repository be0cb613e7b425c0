// Feeds arbitrary bytes to the notice markup renderer as a server notice: it must build its panels
// without crashing whatever the tags, colours and line breaks, and hand them to a scroll view.
#include <cstdint>
#include <string>

#include "FuzzQuiet.h"
#include "app/CAppNotice.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIScrollView.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static const bool started = eng::Renderer::initialize(eng::RendererKind::Null, 16, 16);
    (void)started;
    const std::string text(reinterpret_cast<const char*>(data), size);
    CAppNotice* notice = CAppNotice::create(text);
    eng::ui::ScrollView* view = eng::ui::ScrollView::create();
    view->setSize(eng::Size(64, 64));
    notice->setToScrollView(view);
    eng::AutoreleasePool::current().drain();
    return 0;
}
