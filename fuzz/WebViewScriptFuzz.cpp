// Arbitrary page-script calls as the Java side hands them over: the page's address and the call's text
// (split at the first NUL byte of the input). A call reaches the receiver only from a page of the
// trusted origin, with a plain text; an accepted page never carries user info or a backslash.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "FuzzQuiet.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/jni/WebView.h"

namespace {

class Receiver : public eng::WebViewDelegate {
public:
    void callbackFromJS(eng::WebView*, const std::string& text) override { mLast = text; }
    std::string mLast;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    static eng::jni::JavaRecorder java;  // no VM: the view's Java calls are only recorded
    static Receiver receiver;
    static std::unique_ptr<eng::WebView> view = [] {
        eng::WebView::setJavaClass("eng/lib/FuzzActivity");
        eng::WebView::setTrustedOrigin("http://127.0.0.1:8080/");
        return eng::WebView::create(&receiver);
    }();
    java.clearCalls();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t cut = input.find('\0');
    const std::string page = input.substr(0, cut);
    const std::string text = cut == std::string::npos ? std::string() : input.substr(cut + 1);
    receiver.mLast.clear();
    if (eng::WebView::deliverJavascriptCall(view->getAddress(), page, text)) {
        const size_t authority = page.find("://");
        const std::string rest = authority == std::string::npos ? page : page.substr(authority + 3);
        const std::string host = rest.substr(0, rest.find_first_of("/?#"));
        if (receiver.mLast != text || host.find('@') != std::string::npos ||
            page.find('\\') != std::string::npos)
            std::abort();
    }
    return 0;
}
