// The Java-side fronts without a VM and with the engine's call recorder in its place: defaults,
// the calls as the activity class receives them, the browser's scheme rule, and the device helpers.
#include <gtest/gtest.h>

#include "bridge/Browser.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/LocalNotify.h"
#include "bridge/Palvex.h"
#include "engine/jni/JavaRecorder.h"

namespace {

using eng::jni::JavaRecorder;

// Calls the static Java fronts first with nothing behind them and then with a JavaRecorder in
// place, and compares return values and recorded call texts. Without a Java side each getter falls
// back to an empty text, zero or false. With the recorder, setAnswer scripts a result and
// setMissing takes a method away. The push id and the launch query are kept in static state that
// outlives a test, so the tests set or reset them before relying on them.
TEST(JavaBridgeFronts, WithoutAVmEveryCallAnswersItsDefault) {
    EXPECT_EQ(CJavaAccessor::GetDeviceID(), "");
    EXPECT_EQ(CJavaAccessor::GetOSVersion(), "");
    EXPECT_EQ(CJavaAccessor::TwitterGetResult(), 0);
    EXPECT_EQ(CJavaAccessor::FacebookAuthGetResult(), 0);
    EXPECT_EQ(CJavaAccessor::GetReadTotalMem(), 0);
    EXPECT_FALSE(CJavaAccessor::GetLowMemory());
    LocalNotify::Show("x", 1, LocalNotify::kStaminaFull);  // nothing to reach: no crash
    Palvex::CPushNotificationId::Reset();
    // After Reset the id reads "0", while Initialize without a Java side stores an empty text. The
    // two values tell an id not yet fetched from a fetch that brought nothing.
    EXPECT_EQ(Palvex::CPushNotificationId::getId(), "0");
    Palvex::CPushNotificationId::Initialize("");
    EXPECT_EQ(Palvex::CPushNotificationId::getId(), "");
}

TEST(JavaBridgeFronts, CallsReachTheActivityClassWithTheirArguments) {
    JavaRecorder recorder;
    LocalNotify::Show("スタミナが全回復しました！", 3600, LocalNotify::kStaminaFull);
    LocalNotify::Cancel(LocalNotify::kStaminaFull);
    LocalNotify::Clear();
    CJavaAccessor::SetRectWebView(1, 2, 3, 4);
    CJavaAccessor::SetVisibilityWebView(true);
    // The value needs 41 bits, so it arrives as 1099511627776 only if the whole path is 64 bits
    // wide.
    CJavaAccessor::SetJavascriptIfWebView(int64_t{1} << 40);
    CJavaAccessor::TwitterOAuth("a", "b");
    CJavaAccessor::TwitterOAuthBrowser(nullptr);  // a text that cannot be made: not called
    // The whole list is compared, so the null text above must leave no entry at all, not even one
    // with an empty argument.
    std::vector<std::string> expected = {
        "showLocalNotification(\"スタミナが全回復しました！\",3600,1)",
        "cancelLocalNotification(1)",
        "setRectWebView(1,2,3,4)",
        "setVisibilityWebView(true)",
        "setJavascriptIfWebView(1099511627776)",
        "startTwitter(\"a\",\"b\")",
    };
    EXPECT_EQ(recorder.getCallTexts(CJavaAccessor::kActivityClass), expected);
    std::vector<eng::jni::StaticCall> calls = recorder.getCalls();
    ASSERT_FALSE(calls.empty());
    // The notification's delay and its kind both cross as JNI ints; kStaminaFull arrives as 1.
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;II)V");
}

TEST(JavaBridgeFronts, ResultsAndMissingMethods) {
    JavaRecorder recorder;
    recorder.setAnswer("getDeviceID", std::string("dev-9"));
    recorder.setAnswer("twitterGetResult", int32_t{1});
    // 1 shifted left by 33 is 8589934592, too large for 32 bits, so this catches a result narrowed
    // on the way back.
    recorder.setAnswer("getRuntimeMaxMemory", int64_t{1} << 33);
    // A missing method differs from an unanswered one, but the caller sees the same default: the
    // OS version reads as an empty text.
    recorder.setMissing("getOSVersion");
    EXPECT_EQ(Palvex::CDeviceId::getId(), "dev-9");
    EXPECT_EQ(Palvex::CDeviceId::info(), "");
    EXPECT_EQ(CJavaAccessor::TwitterGetResult(), 1);
    EXPECT_EQ(CJavaAccessor::GetRuntimeMaxMemory(), int64_t{1} << 33);
    EXPECT_EQ(Palvex::CDeviceInfo::GetOSVersion(), "");
    // Counting before and after shows that the recorded call comes from GetSystemAvailMem and not
    // from one of the getters above.
    EXPECT_EQ(recorder.countCalls("getSysytemAvailMem"), 0u);
    CJavaAccessor::GetSystemAvailMem();
    EXPECT_EQ(recorder.countCalls("getSysytemAvailMem"), 1u);  // the Java side's spelling
}

TEST(JavaBridgeFronts, TheBrowserOpensOnlyWebAddresses) {
    JavaRecorder recorder;
    // The scheme is matched without regard to case, and the address is passed on unchanged, with
    // HTTPS still in capitals.
    const char* opened[] = {"http://127.0.0.1:8080/help", "HTTPS://example.invalid/a?b=c"};
    const char* refused[] = {"intent://x#Intent;end",
                             "file:///etc/passwd",
                             "javascript:alert(1)",
                             "http://",
                             "httpx://a",
                             "",
                             nullptr};
    for (const char* url : opened) Browser::Open(url);
    for (const char* url : refused) Browser::Open(url);
    std::vector<std::string> expected = {"startBrowser(\"http://127.0.0.1:8080/help\")",
                                         "startBrowser(\"HTTPS://example.invalid/a?b=c\")"};
    // The texts are taken for all classes, so a refused address that caused any Java call would
    // break the comparison.
    EXPECT_EQ(recorder.getCallTexts(), expected);
}

TEST(JavaBridgeFronts, PushIdIsFetchedByInitialize) {
    JavaRecorder recorder;
    recorder.setAnswer("getRegistID", std::string("push-7"));
    Palvex::CPushNotificationId::Reset();
    EXPECT_EQ(Palvex::CPushNotificationId::getId(), "0");
    EXPECT_EQ(recorder.countCalls("getRegistID"), 0u);
    // getId alone never asks the Java side; Initialize does the fetching. The text passed in is
    // not used, because the recorder's answer push-7 becomes the id.
    Palvex::CPushNotificationId::Initialize("ignored");
    EXPECT_EQ(Palvex::CPushNotificationId::getId(), "push-7");
    // The id is static, so without this reset push-7 would remain for whichever test reads it
    // next.
    Palvex::CPushNotificationId::Reset();
}

TEST(JavaBridgeFronts, LaunchQueryParameters) {
    struct Case {
        const char* query;
        const char* name;
        const char* value;
    };
    // A name must match whole and in the same case, so neither xuid nor UID answers for uid. An
    // empty value is passed over for a later one: "uid=&uid=7" gives 7. A value runs to the next
    // ampersand, so "a=b=c" gives "b=c", and %41 is returned undecoded.
    const Case cases[] = {
        {"a=1&uid=42&x=9", "uid", "42"},
        {"a=1&uid=42&x=9", "x", "9"},
        {"a=1&uid=42&x=9", "id", ""},
        {"uid=&uid=7", "uid", "7"},
        {"xuid=5", "uid", ""},
        {"uid=", "uid", ""},
        {"uid", "uid", ""},
        {"UID=1&uid=2", "uid", "2"},
        {"", "uid", ""},
        {"a=b=c", "a", "b=c"},
        {"a=%41", "a", "%41"},
        {"uidx=1&uid=3", "uid", "3"},
    };
    JavaRecorder recorder;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.query) + " / " + c.name);
        recorder.setAnswer("getURLSchemeQuery", std::string(c.query));
        EXPECT_EQ(Palvex::CURLScheme::getParam(c.name), c.value);
        // getParam must run first: it fetches the query and stores it, and GetBaseQuery only
        // returns what was stored.
        EXPECT_EQ(Palvex::CURLScheme::GetBaseQuery(), c.query);
    }
    Palvex::CURLScheme::Initialize("k=v");
    // The recorder still answers with the last case's query, so reading k=v shows that
    // GetBaseQuery does not ask the Java side.
    EXPECT_EQ(Palvex::CURLScheme::GetBaseQuery(), "k=v");
    recorder.setAnswer("getURLSchemeQuery", std::string("n=1"));
    // getQuery does ask, so the new answer n=1 wins over the stored k=v.
    EXPECT_EQ(Palvex::CURLScheme::getQuery(), "n=1");
}

}  // namespace
