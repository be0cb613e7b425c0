#include "engine/jni/WebView.h"

#include <jni.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <set>

#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/JniHelper.h"

namespace eng {
namespace {

constexpr const char* kTag = "webview";
// The native method of the activity class through which the Java side hands page-script calls over:
// (view address, address of the page showing, text).
constexpr const char* kNativeMethod = "nativeCallbackFromJS";
constexpr const char* kNativeSignature = "(JLjava/lang/String;Ljava/lang/String;)V";
constexpr int kHttpPort = 80;
constexpr int kHttpsPort = 443;
constexpr int kLargestPort = 65535;

struct Origin {
    std::string scheme;
    std::string host;
    int port = 0;
    bool operator==(const Origin&) const = default;
};

std::mutex& StateMutex() {
    static std::mutex mutex;
    return mutex;
}
std::set<const WebView*>& LiveViews() {
    static std::set<const WebView*> views;
    return views;
}
std::string& JavaClass() {
    static std::string path;
    return path;
}
std::optional<Origin>& TrustedOrigin() {
    static std::optional<Origin> origin;
    return origin;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return text;
}

bool IsHostNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Scheme, host and port of an http or https address; nullopt for anything else, and for whatever a
// browser could read as another host than this reading gives: user info, backslashes (a browser takes
// them for "/"), spaces and control bytes (it drops some), percent escapes or other bytes in the host.
// What is taken compares exactly: scheme and host in lower case, the default port filled in.
std::optional<Origin> ParseOrigin(const std::string& url) {
    for (unsigned char c : url) {
        if (c <= 0x20 || c >= 0x7f || c == '\\') return std::nullopt;
    }
    const size_t schemeEnd = url.find("://");
    if (schemeEnd == std::string::npos) return std::nullopt;
    Origin origin;
    origin.scheme = Lower(url.substr(0, schemeEnd));
    if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
    const size_t start = schemeEnd + 3;
    const size_t end = url.find_first_of("/?#", start);
    const std::string authority =
        Lower(url.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (authority.find('@') != std::string::npos) return std::nullopt;
    std::string portText;
    bool hasPort = false;
    if (!authority.empty() && authority[0] == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return std::nullopt;
        origin.host = authority.substr(0, close + 1);
        if (origin.host.find_first_not_of("[]0123456789abcdef:.") != std::string::npos) return std::nullopt;
        if (close + 1 < authority.size()) {
            if (authority[close + 1] != ':') return std::nullopt;
            hasPort = true;
            portText = authority.substr(close + 2);
        }
    } else {
        const size_t colon = authority.find(':');
        origin.host = authority.substr(0, colon);
        if (colon != std::string::npos) {
            hasPort = true;
            portText = authority.substr(colon + 1);
        }
        if (!std::all_of(origin.host.begin(), origin.host.end(), IsHostNameChar)) return std::nullopt;
    }
    if (origin.host.empty()) return std::nullopt;
    // "host:" is the default port, as a browser reads it.
    if (!hasPort || portText.empty()) {
        origin.port = origin.scheme == "https" ? kHttpsPort : kHttpPort;
    } else {
        if (portText.size() > 5 || portText.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        origin.port = std::stoi(portText);
        if (origin.port > kLargestPort) return std::nullopt;
    }
    return origin;
}

bool IsPlainText(const std::string& text) {
    if (text.size() > WebView::kMaxCallBytes) return false;
    for (unsigned char c : text) {
        if (c < 0x20 || c == 0x7F) return false;
    }
    std::u16string wide;
    return jni::Utf8ToUtf16(text, wide);
}

// Java's way in: the call is handed to the main thread, which checks and delivers it next pass.
void JNICALL NativeCallbackFromJS(JNIEnv* env, jclass, jlong address, jstring pageUrl, jstring text) {
    std::string page = jni::ToUtf8(env, pageUrl);
    std::string message = jni::ToUtf8(env, text);
    MainThreadQueue::instance().post([address, page = std::move(page), message = std::move(message)] {
        WebView::deliverJavascriptCall(address, page, message);
    });
}

// Binds the native method to the activity class; false (logged) when the class lacks it.
bool RegisterNativeCallback(const std::string& classPath) {
    JNIEnv* env = jni::GetEnv();
    if (!env) return false;
    jclass classRef = env->FindClass(classPath.c_str());
    if (!classRef) {
        env->ExceptionClear();
        LogTagged(LogLevel::Warning, kTag, "class %s is missing; page scripts cannot call",
                  classPath.c_str());
        return false;
    }
    JNINativeMethod method{const_cast<char*>(kNativeMethod), const_cast<char*>(kNativeSignature),
                           reinterpret_cast<void*>(&NativeCallbackFromJS)};
    bool registered = env->RegisterNatives(classRef, &method, 1) == JNI_OK;
    if (jni::CheckAndClearException(env, "RegisterNatives(nativeCallbackFromJS)")) registered = false;
    env->DeleteLocalRef(classRef);
    return registered;
}

}  // namespace

std::unique_ptr<WebView> WebView::create(WebViewDelegate* receiver) {
    std::unique_ptr<WebView> view(new WebView(receiver));
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        LiveViews().insert(view.get());
        classPath = JavaClass();
    }
    if (classPath.empty())
        LogTagged(LogLevel::Error, kTag, "no activity class is set; the view's calls go nowhere");
    jni::CallStaticVoid(classPath.c_str(), "createWebView", "()V");
    if (receiver) {
        if (jni::GetJavaVM()) RegisterNativeCallback(classPath);
        jni::CallStaticVoid(classPath.c_str(), "setJavascriptIfWebView", "(J)V", {view->getAddress()});
    }
    return view;
}

WebView::WebView(WebViewDelegate* receiver) : mReceiver(receiver) {}

WebView::~WebView() {
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        LiveViews().erase(this);
        classPath = JavaClass();
    }
    jni::CallStaticVoid(classPath.c_str(), "destroyWebView", "()V");
}

void WebView::setRect(const Rect& rect) {
    mRect = rect;
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        classPath = JavaClass();
    }
    jni::CallStaticVoid(classPath.c_str(), "setRectWebView", "(IIII)V",
                        {int32_t{rect.x}, int32_t{rect.y}, int32_t{rect.width}, int32_t{rect.height}});
}

void WebView::setVisible(bool visible) {
    mVisible = visible;
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        classPath = JavaClass();
    }
    jni::CallStaticVoid(classPath.c_str(), "setVisibilityWebView", "(Z)V", {visible});
}

void WebView::loadUrl(const std::string& url) {
    mUrl = url;
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        classPath = JavaClass();
    }
    jni::CallStaticVoid(classPath.c_str(), "loadUrlWebView", "(Ljava/lang/String;)V", {url});
}

void WebView::evaluateJavascript(const std::string& script) {
    std::string classPath;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        classPath = JavaClass();
    }
    jni::CallStaticVoid(classPath.c_str(), "evaluateJS_WebView", "(Ljava/lang/String;)V", {script});
}

int64_t WebView::getAddress() const {
    return static_cast<int64_t>(reinterpret_cast<intptr_t>(this));
}

void WebView::setTrustedOrigin(const std::string& baseUrl) {
    std::optional<Origin> origin = baseUrl.empty() ? std::nullopt : ParseOrigin(baseUrl);
    if (!baseUrl.empty() && !origin)
        LogTagged(LogLevel::Error, kTag, "the trusted origin is not an http(s) address");
    std::lock_guard<std::mutex> lock(StateMutex());
    TrustedOrigin() = origin;
}

void WebView::setJavaClass(const std::string& classPath) {
    std::lock_guard<std::mutex> lock(StateMutex());
    JavaClass() = classPath;
}

std::string WebView::getJavaClass() {
    std::lock_guard<std::mutex> lock(StateMutex());
    return JavaClass();
}

bool WebView::isTrustedPage(const std::string& pageUrl) {
    std::optional<Origin> page = ParseOrigin(pageUrl);
    std::lock_guard<std::mutex> lock(StateMutex());
    return page && TrustedOrigin() && *page == *TrustedOrigin();
}

bool WebView::deliverJavascriptCall(int64_t address, const std::string& pageUrl, const std::string& text) {
    WebView* view = nullptr;
    {
        std::lock_guard<std::mutex> lock(StateMutex());
        for (const WebView* live : LiveViews()) {
            if (live->getAddress() == address) view = const_cast<WebView*>(live);
        }
    }
    if (!view) {
        LogTagged(LogLevel::Warning, kTag, "a page-script call for a web view that is gone; dropped");
        return false;
    }
    if (!view->mReceiver) {
        LogTagged(LogLevel::Warning, kTag, "a page-script call for a web view without receiver; dropped");
        return false;
    }
    if (!isTrustedPage(pageUrl)) {
        LogTagged(LogLevel::Error, kTag,
                  "a page-script call from a page outside the game's web server; refused");
        return false;
    }
    if (!IsPlainText(text)) {
        LogTagged(LogLevel::Error, kTag, "a page-script call with a bad text (%zu bytes); refused",
                  text.size());
        return false;
    }
    view->mReceiver->callbackFromJS(view, text);
    return true;
}

bool WebView::injectJavascriptCall(const std::string& text) {
    return deliverJavascriptCall(getAddress(), mUrl, text);
}

}  // namespace eng
