// The web-view plug-in through a real JVM: the stand-in's web view follows the native calls, and a
// page script's call injected on the Java side comes back through the native method to the receiver.
#include <gtest/gtest.h>

#include "JvmTestSupport.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/WebView.h"
#include "support/TestSupport.h"

namespace {

using namespace jvm_tests;
using eng::WebView;

// Keeps the delivered texts in order of arrival, so a test can tell "nothing came" from "this came
// last".
struct Receiver : eng::WebViewDelegate {
    void callbackFromJS(WebView* view, const std::string& text) override { texts.push_back(text); }
    std::vector<std::string> texts;
};

class WebViewJvmTest : public testing::Test {
protected:
    void SetUp() override {
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
        // Origin and class are static settings shared by the whole process, so they are in place
        // before a test creates its view, and TearDown resets them for the next test.
        WebView::setTrustedOrigin("http://127.0.0.1:8080/");
        WebView::setJavaClass(kActivity);
    }
    // Runs after a skipped SetUp too, so nothing here may count on a started VM.
    void TearDown() override {
        WebView::setTrustedOrigin("");
        WebView::setJavaClass("");
    }

    static std::string State() {
        return eng::jni::CallStaticString(kActivity, "standInWebViewState", "()Ljava/lang/String;");
    }
    // The result says whether the Java side sent the call, not whether the receiver got it. The
    // queue runs in either case, so mReceiver can be checked straight after the return.
    static bool CallFromPage(const std::string& text) {
        bool sent = eng::jni::CallStaticBoolean(kActivity, "standInWebViewCallFromJS",
                                                "(Ljava/lang/String;)Z", {text});
        eng::MainThreadQueue::instance().runPending();
        return sent;
    }

    Receiver mReceiver;
};

TEST_F(WebViewJvmTest, TheJavaWebViewFollowsTheNativeCalls) {
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->setRect({16, 40, 1104, 560});
    view->setVisible(true);
    view->loadUrl("http://127.0.0.1:8080/serial");
    EXPECT_EQ(State(), "exists=true visible=true rect=16,40,1104,560 url=http://127.0.0.1:8080/serial");
    view.reset();
    // The 26 characters are exactly the two flags; what follows them is not compared once the view
    // is gone.
    EXPECT_EQ(State().substr(0, 26), "exists=false visible=false");
    std::vector<std::string> calls = GetCalls(kActivity);
    // Fatal, because front() and back() on an empty list would be undefined.
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls.front(), "createWebView()");
    EXPECT_EQ(calls.back(), "destroyWebView()");
}

TEST_F(WebViewJvmTest, APageScriptsCallReachesTheReceiverOnTheMainThreadsNextPass) {
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial");
    // Calls Java directly, since CallFromPage would run the queue at once and hide the wait
    // checked next.
    ASSERT_TRUE(eng::jni::CallStaticBoolean(kActivity, "standInWebViewCallFromJS", "(Ljava/lang/String;)Z",
                                            {"ivt$AB12-CD34"}));
    // Only stored until the main thread's queue runs (the director does it once per frame).
    EXPECT_TRUE(mReceiver.texts.empty());
    eng::MainThreadQueue::instance().runPending();
    EXPECT_EQ(mReceiver.texts, std::vector<std::string>{"ivt$AB12-CD34"});
    // Multi-byte characters on both sides of the "$" show that the text survives the conversion
    // into Java and back.
    EXPECT_TRUE(CallFromPage("日本語$コード"));
    EXPECT_EQ(mReceiver.texts.back(), "日本語$コード");
}

TEST_F(WebViewJvmTest, APageOfAnotherSiteCannotCall) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial");
    // The page moves on the Java side alone, after a permitted load, so the native side never
    // asked for this address.
    eng::jni::CallStaticVoid(kActivity, "standInWebViewNavigate", "(Ljava/lang/String;)V",
                             {"https://evil.example/phish"});
    // True here: the call does leave the page and is dropped later, as the log tells.
    EXPECT_TRUE(CallFromPage("ivt$1"));
    EXPECT_TRUE(mReceiver.texts.empty());
    EXPECT_TRUE(log.Contains("outside the game's web server"));
}

TEST_F(WebViewJvmTest, WithoutAReceiverThePageHasNoChannel) {
    std::unique_ptr<WebView> view = WebView::create(nullptr);
    view->loadUrl("http://127.0.0.1:8080/help");
    // Unlike the call from another site, this one is not even sent.
    EXPECT_FALSE(CallFromPage("ivt$1"));
    view.reset();
    EXPECT_FALSE(CallFromPage("ivt$1"));
}

TEST_F(WebViewJvmTest, ACallOnItsWayWhenTheViewGoesIsDropped) {
    testing_support::LogCapture log;
    std::unique_ptr<WebView> view = WebView::create(&mReceiver);
    view->loadUrl("http://127.0.0.1:8080/serial");
    ASSERT_TRUE(eng::jni::CallStaticBoolean(kActivity, "standInWebViewCallFromJS", "(Ljava/lang/String;)Z",
                                            {"ivt$1"}));
    // The view goes between the Java call and the queue's pass, while mReceiver still lives and
    // would record a late delivery.
    view.reset();
    eng::MainThreadQueue::instance().runPending();
    EXPECT_TRUE(mReceiver.texts.empty());
}

}  // namespace
