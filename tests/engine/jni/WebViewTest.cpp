// The web-view plug-in against the recorder: the Java calls it makes and the checks on page-script calls.
#include "engine/jni/WebView.h"

#include <gtest/gtest.h>

#include "engine/jni/JavaRecorder.h"
#include "support/TestSupport.h"

namespace {

using eng::WebView;

constexpr const char* kGameWeb = "http://127.0.0.1:8080/";
constexpr const char* kActivity = "test/Activity";

struct Receiver : eng::WebViewDelegate {
    void callbackFromJS(WebView* view, const std::string& text) override {
        views.push_back(view);
        texts.push_back(text);
    }
    std::vector<WebView*> views;
    std::vector<std::string> texts;
};

class WebViewTest : public testing::Test {
protected:
    void SetUp() override {
        WebView::setTrustedOrigin(kGameWeb);
        WebView::setJavaClass(kActivity);
    }
    void TearDown() override {
        WebView::setTrustedOrigin("");
        WebView::setJavaClass("");
    }

    eng::jni::JavaRecorder mJava;
    Receiver mReceiver;
};

TEST_F(WebViewTest, TheViewDrivesTheActivitysWebViewMethods) {
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->setRect({10, 20, 300, 400});
    view->setVisible(true);
    view->loadUrl("http://127.0.0.1:8080/serial");
    view->evaluateJavascript("go('a\"b')");
    int64_t address = view->getAddress();
    view.reset();

    std::vector<std::string> expected = {
        "createWebView()",
        "setJavascriptIfWebView(" + std::to_string(address) + ")",
        "setRectWebView(10,20,300,400)",
        "setVisibilityWebView(true)",
        "loadUrlWebView(\"http://127.0.0.1:8080/serial\")",
        "evaluateJS_WebView(\"go('a\\\"b')\")",
        "destroyWebView()",
    };
    EXPECT_EQ(mJava.getCallTexts(kActivity), expected);
}

TEST_F(WebViewTest, WithoutAReceiverNoJavascriptChannelIsOpened) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(nullptr);
    view->loadUrl("http://127.0.0.1:8080/help");
    EXPECT_EQ(mJava.countCalls("setJavascriptIfWebView"), 0u);
    EXPECT_FALSE(view->injectJavascriptCall("ivt$123"));
}

TEST_F(WebViewTest, ACallFromTheGamesOwnPageReachesTheReceiver) {
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial?x=1");
    EXPECT_TRUE(view->injectJavascriptCall("ivt$AB12-CD34"));
    EXPECT_TRUE(WebView::deliverJavascriptCall(view->getAddress(), "HTTP://127.0.0.1:8080#top", "srl$9"));
    ASSERT_EQ(mReceiver.texts.size(), 2u);
    EXPECT_EQ(mReceiver.texts[0], "ivt$AB12-CD34");
    EXPECT_EQ(mReceiver.views[0], view.get());
    EXPECT_EQ(mReceiver.texts[1], "srl$9");
}

TEST_F(WebViewTest, CallsFromOtherPagesAreRefused) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    const char* foreign[] = {
        "http://127.0.0.1:8081/serial",         // another port
        "https://127.0.0.1:8080/serial",        // another scheme
        "http://evil.example/serial",           // another host
        "http://127.0.0.1:8080@evil.example/",  // the trusted address as user info only
        "file:///sdcard/page.html",             // not a web page
        "javascript:alert(1)",
        "",
    };
    for (const char* page : foreign) {
        EXPECT_FALSE(WebView::deliverJavascriptCall(view->getAddress(), page, "ivt$1")) << page;
    }
    EXPECT_TRUE(mReceiver.texts.empty());
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(WebViewTest, WithoutATrustedOriginEveryCallIsRefused) {
    testing_support::LogCapture log;
    WebView::setTrustedOrigin("");
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial");
    EXPECT_FALSE(view->injectJavascriptCall("ivt$1"));
    EXPECT_TRUE(mReceiver.texts.empty());
}

TEST_F(WebViewTest, BadTextsAreRefused) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial");
    EXPECT_FALSE(view->injectJavascriptCall(std::string(WebView::kMaxCallBytes + 1, 'a')));
    EXPECT_FALSE(view->injectJavascriptCall("ivt$1\n2"));
    EXPECT_FALSE(view->injectJavascriptCall("ivt$\xC3"));
    EXPECT_TRUE(mReceiver.texts.empty());
    EXPECT_TRUE(view->injectJavascriptCall(std::string(WebView::kMaxCallBytes, 'a')));
    EXPECT_TRUE(view->injectJavascriptCall(""));
    EXPECT_EQ(mReceiver.texts.size(), 2u);
}

TEST_F(WebViewTest, ACallForAViewThatIsGoneIsDropped) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    int64_t address = view->getAddress();
    view.reset();
    EXPECT_FALSE(WebView::deliverJavascriptCall(address, "http://127.0.0.1:8080/serial", "ivt$1"));
    EXPECT_FALSE(WebView::deliverJavascriptCall(12345, "http://127.0.0.1:8080/serial", "ivt$1"));
    EXPECT_TRUE(mReceiver.texts.empty());
}

TEST(WebViewOriginTest, TrustedPagesAreTheOnesOfTheBaseAddress) {
    WebView::setTrustedOrigin("https://Game.Example.com/web/");
    EXPECT_TRUE(WebView::isTrustedPage("https://game.example.com/web/serial"));
    EXPECT_TRUE(WebView::isTrustedPage("https://game.example.com:443/other"));
    EXPECT_TRUE(WebView::isTrustedPage("https://game.example.com?x"));
    EXPECT_FALSE(WebView::isTrustedPage("http://game.example.com/web/serial"));
    EXPECT_FALSE(WebView::isTrustedPage("https://game.example.com.evil/"));
    EXPECT_FALSE(WebView::isTrustedPage("https://game.example.com:99999/"));
    WebView::setTrustedOrigin("http://[::1]:8080/");
    EXPECT_TRUE(WebView::isTrustedPage("http://[::1]:8080/serial"));
    EXPECT_FALSE(WebView::isTrustedPage("http://[::1]/serial"));
    WebView::setTrustedOrigin("");
    EXPECT_FALSE(WebView::isTrustedPage("https://game.example.com/web/serial"));
}

// Addresses a browser reads differently from a naive split are refused; the same origin spelled
// another way is taken.
TEST(WebViewOriginTest, TrickyAddressesAreReadAsABrowserReadsThem) {
    WebView::setTrustedOrigin("http://127.0.0.1:8080/");
    const std::pair<const char*, bool> cases[] = {
        {"http://evil.example\\@127.0.0.1:8080/", false},  // a browser goes to evil.example
        {"http://evil.example@127.0.0.1:8080/", false},    // user info
        {"http://:@127.0.0.1:8080/", false},
        {"http://127.0.0.1:8080\\@evil.example/", false},
        {"http:\\\\127.0.0.1:8080/", false},
        {"http://127.0.0.1:8080\\serial", false},
        {"http://%31%32%37.0.0.1:8080/", false},  // percent-encoded host
        {"http://127.0.0.1%3a8080/", false},
        {"http://127.0.0.1:8080%2f@evil.example/", false},
        {"http://127.0.0.1.:8080/", false},  // trailing dot: another host name
        {"http://127.0.0.1:8080./", false},
        {"http://127.0.0.1:8080 /", false},
        {"http://127.0.0.1:8080\t@evil.example/", false},
        {"http://127.0.0.1:80/", false},
        {"http://127.0.0.1/", false},  // the default port is not the trusted one
        {"http://127.0.0.1:8080:8080/", false},
        {"http://127.0.0.1:+8080/", false},
        {"http://127.0.0.1:8080/serial", true},
        {"HTTP://127.0.0.1:8080/", true},     // upper case scheme
        {"http://127.0.0.1:08080/", true},    // leading zero in the port
        {"http://127.0.0.1:8080?a@b", true},  // "@" past the authority
        {"http://127.0.0.1:8080#x\\y", false},
    };
    for (const auto& [page, trusted] : cases) EXPECT_EQ(WebView::isTrustedPage(page), trusted) << page;

    WebView::setTrustedOrigin("https://Game.Example.com/");
    const std::pair<const char*, bool> named[] = {
        {"https://GAME.example.COM/", true},        // upper case host
        {"https://game.example.com:443/", true},    // default port spelled
        {"https://game.example.com:/", true},       // empty port: the default
        {"https://game.example.com./", false},      // trailing dot
        {"https://game.example.com:8443/", false},  // another port
        {"https://game.exa%6dple.com/", false},       {"https://game.example.com\\.evil/", false},
        {"https://user:pw@game.example.com/", false}, {"https://xn--gme-ioa.example.com/", false},
        {"https://gäme.example.com/", false},
    };
    for (const auto& [page, trusted] : named) EXPECT_EQ(WebView::isTrustedPage(page), trusted) << page;
    WebView::setTrustedOrigin("");
}

}  // namespace
