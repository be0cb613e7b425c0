// The web-view plug-in: a native object per web view over the activity class's web-view methods
// and the JavaScript channel back from page scripts. The Java side shows one
// web view at a time. Page-script calls are accepted only from pages of the trusted origin (the game's
// own web server), only for live views with a receiver, and only for short plain texts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace eng {

class WebView;

// Receives the page scripts' calls of the views it was given to.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    // One call's text, on the main thread; `view` is the view whose page called.
    virtual void callbackFromJS(WebView* view, const std::string& text) = 0;
};

class WebView {
public:
    // Device-pixel rectangle in the order setRectWebView takes it.
    struct Rect {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Longest text a page script may hand over; the game's calls are a kind, "$" and a serial code.
    static constexpr size_t kMaxCallBytes = 1024;

    // Makes the Java web view ("createWebView"). With a receiver, the JavaScript channel is opened
    // ("setJavascriptIfWebView" with this object's address); a null receiver opens none. The receiver
    // must outlive the view. Main thread.
    static std::unique_ptr<WebView> create(WebViewDelegate* receiver);
    // Removes the Java web view ("destroyWebView"); calls still on their way are then dropped.
    ~WebView();
    WebView(const WebView&) = delete;
    WebView& operator=(const WebView&) = delete;

    // "setRectWebView" with x, y, width, height in device pixels.
    void setRect(const Rect& rect);
    // "setVisibilityWebView".
    void setVisible(bool visible);
    // "loadUrlWebView".
    void loadUrl(const std::string& url);
    // "evaluateJS_WebView": runs `script` in the page.
    void evaluateJavascript(const std::string& script);

    const Rect& getRect() const { return mRect; }
    bool isVisible() const { return mVisible; }
    // The address loaded last ("" before any).
    const std::string& getUrl() const { return mUrl; }
    WebViewDelegate* getReceiver() const { return mReceiver; }
    // The number the Java side gets for this view and hands back with each page-script call.
    int64_t getAddress() const;

    // Only pages whose scheme, host and port equal those of `baseUrl` (http or https) may call native
    // code; "" (the start value) refuses every call. Main thread.
    static void setTrustedOrigin(const std::string& baseUrl);
    // The activity class whose web-view methods the plug-in calls ("" until the game sets it at library
    // load; a view made before that is logged and its calls find no class).
    static void setJavaClass(const std::string& classPath);
    static std::string getJavaClass();

    // Delivers one page-script call as the Java side reports it: `address` names the view, `pageUrl` is
    // the page showing. False (logged) for an unknown view, a view without receiver, a page of another
    // origin, or a text that is too long, not UTF-8 or has control characters. Main thread.
    static bool deliverJavascriptCall(int64_t address, const std::string& pageUrl, const std::string& text);
    // Test hook: as if the page loaded last had called with `text`; the same checks apply.
    bool injectJavascriptCall(const std::string& text);

    // Whether `pageUrl` has the trusted origin.
    static bool isTrustedPage(const std::string& pageUrl);

private:
    explicit WebView(WebViewDelegate* receiver);

    WebViewDelegate* mReceiver = nullptr;
    Rect mRect;
    bool mVisible = false;
    std::string mUrl;
};

}  // namespace eng
