// Feeds arbitrary bytes to the notice markup renderer as a server notice: it must build its panels
// without crashing whatever the tags, colours and line breaks, and hand them to a scroll view.
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "app/CAppNotice.h"
#include "engine/base/Ref.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIScrollView.h"

// Inputs stop at 1 KB unless -max_len is given: each line and each run is read on its own, so a longer
// notice only repeats what shorter ones reach (a run of 330 bytes already meets the widest label, a few
// lines of tagged runs fit), while each run costs a label.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static std::vector<char*> args;
    static char maxLen[] = "-max_len=1024";
    args.assign(*argv, *argv + *argc);
    // Given before the caller's flags, so that a -max_len of theirs still wins.
    args.insert(args.begin() + (args.empty() ? 0 : 1), maxLen);
    args.push_back(nullptr);
    *argc = static_cast<int>(args.size()) - 1;
    *argv = args.data();
    return 0;
}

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
