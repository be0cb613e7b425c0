// Static calls through a real JVM into the Java stand-ins: arguments arrive, results come back, missing
// methods give defaults, Java exceptions are logged and cleared.
#include <gtest/gtest.h>

#include <thread>

#include "JvmTestSupport.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/jni/JavaCall.h"
#include "engine/jni/JniHelper.h"
#include "support/TestSupport.h"

namespace {

using namespace jvm_tests;
using eng::jni::CallStaticBoolean;
using eng::jni::CallStaticInt;
using eng::jni::CallStaticLong;
using eng::jni::CallStaticString;
using eng::jni::CallStaticVoid;

// JNI finds a method by its name together with this descriptor, so the text has to match the Java
// declaration exactly: no arguments, a String result.
constexpr const char* kStringResult = "()Ljava/lang/String;";
constexpr const char* kTextArg = "(Ljava/lang/String;)V";

class JavaBridgeTest : public testing::Test {
protected:
    void SetUp() override {
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
    }
};

TEST_F(JavaBridgeTest, AStaticCallReachesJavaWithItsArguments) {
    CallStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                   {"スタミナが全回復しました！", 3600, 1});
    CallStaticVoid(kActivity, "cancelLocalNotification", "(I)V", {1});
    // Zero, a negative number and the largest 32-bit int show that the four ints cross with sign
    // and range intact and in their order.
    CallStaticVoid(kActivity, "setRectWebView", "(IIII)V", {0, -5, 1136, 2147483647});
    CallStaticVoid(kActivity, "setVisibilityWebView", "(Z)V", {false});
    // The value needs 47 bits. Cut to 32 bits it would arrive as 0x12345678, which is 305419896,
    // instead of the 140733498807928 expected below.
    CallStaticVoid(kActivity, "setJavascriptIfWebView", "(J)V", {int64_t{0x7FFF12345678}});
    // The quote, the backslash and the newline come back escaped in the record. The newline
    // matters most: GetCalls splits the record at newlines, so a raw one would turn this call into
    // two entries.
    CallStaticVoid(kActivity, "startTwitter", "(Ljava/lang/String;Ljava/lang/String;)V", {"a\"b", "c\\d\n"});
    CallStaticVoid(kActivity, "callPaymentEvent", "(Ljava/lang/String;I)V", {"gem pack 5", 480});
    CallStaticVoid(kActivity, "TapJoyActionComplete", kTextArg, {"5e2d7a90-31c4-4b8f-a6d2-7c90e14b3f58"});
    CallStaticVoid(kActivity, "openAppliPromotion", "()V");

    std::vector<std::string> expected = {
        "showLocalNotification(\"スタミナが全回復しました！\",3600,1)",
        "cancelLocalNotification(1)",
        "setRectWebView(0,-5,1136,2147483647)",
        "setVisibilityWebView(false)",
        "setJavascriptIfWebView(140733498807928)",
        "startTwitter(\"a\\\"b\",\"c\\\\d\\n\")",
        "callPaymentEvent(\"gem pack 5\",480)",
        "TapJoyActionComplete(\"5e2d7a90-31c4-4b8f-a6d2-7c90e14b3f58\")",
        "openAppliPromotion()",
    };
    EXPECT_EQ(GetCalls(kActivity), expected);
}

TEST_F(JavaBridgeTest, ResultsComeBackWithTheirTypes) {
    EXPECT_EQ(CallStaticString(kActivity, "getDeviceID", kStringResult), "standin-device-0001");
    // The four bytes F0 9F 98 80 are one character outside the 16-bit range. Java holds it as two
    // surrogates and JNI's modified UTF-8 writes those as six bytes, so the text survives the
    // round trip only if the bridge converts between the two forms.
    CallStaticVoid(kActivity, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"getDeviceID", "端末-\xF0\x9F\x98\x80-42"});
    EXPECT_EQ(CallStaticString(kActivity, "getDeviceID", kStringResult), "端末-\xF0\x9F\x98\x80-42");
    // A null String result has to become an empty text, the same value a missing method gives.
    CallStaticVoid(kActivity, "standInSetNull", kTextArg, {"getOSVersion"});
    EXPECT_EQ(CallStaticString(kActivity, "getOSVersion", kStringResult), "");

    // The low 32 bits of 1 << 40 are all zero, so a result cut to an int would read 0 and could
    // not pass by chance.
    CallStaticVoid(kActivity, "standInSetLong", "(Ljava/lang/String;J)V",
                   {"getReadTotalMem", int64_t{1} << 40});
    EXPECT_EQ(CallStaticLong(kActivity, "getReadTotalMem", "()J"), int64_t{1} << 40);
    CallStaticVoid(kActivity, "standInSetBoolean", "(Ljava/lang/String;Z)V", {"getLowMemory", true});
    EXPECT_TRUE(CallStaticBoolean(kActivity, "getLowMemory", "()Z"));

    // Sign-in: unknown (0) until the page was opened, then the configured outcome.
    EXPECT_EQ(CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    // The key with ".delay" sets how many polls after the page opens still answer 0. With 1, the
    // first poll below gives 0 and the second gives the configured 2.
    CallStaticVoid(kActivity, "standInSetInt", "(Ljava/lang/String;I)V", {"twitterGetResult.delay", 1});
    CallStaticVoid(kActivity, "standInSetInt", "(Ljava/lang/String;I)V", {"twitterGetResult", 2});
    CallStaticVoid(kActivity, "startTwitterOAuthBrowser", kTextArg, {"http://127.0.0.1/tw?preparetoken=T"});
    EXPECT_EQ(CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    EXPECT_EQ(CallStaticInt(kActivity, "twitterGetResult", "()I"), 2);
    // A number given as text (the host's java-set) is read as the number.
    CallStaticVoid(kActivity, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"FacebookGetResult", "3"});
    CallStaticVoid(kActivity, "startFacebookAuthBrowser", kTextArg, {"http://127.0.0.1/fb?preparetoken=T"});
    // No delay was set for this method, so the first poll after the page opens already gives the
    // outcome.
    EXPECT_EQ(CallStaticInt(kActivity, "FacebookGetResult", "()I"), 3);
}

TEST_F(JavaBridgeTest, APurchaseRunsThroughItsStates) {
    // With 2 polls the kit answers busy twice after the helper starts, and the third question gets
    // false.
    CallStaticVoid(kActivity, "standInSetInt", "(Ljava/lang/String;I)V",
                   {"PalvexPurchaseIsInitializeBusy.polls", 2});
    // With a delay of 1, one poll after the request reads 2, the running state, and the next reads
    // 3. Before the request the state is 0, whatever the delay.
    CallStaticVoid(kActivity, "standInSetInt", "(Ljava/lang/String;I)V",
                   {"PalvexPurchaseGetPurchaseState.delay", 1});
    CallStaticVoid(kActivity, "PalvexPurchaseInitializeHelper", "()V");
    EXPECT_TRUE(CallStaticBoolean(kActivity, "PalvexPurchaseIsInitializeBusy", "()Z"));
    EXPECT_TRUE(CallStaticBoolean(kActivity, "PalvexPurchaseIsInitializeBusy", "()Z"));
    EXPECT_FALSE(CallStaticBoolean(kActivity, "PalvexPurchaseIsInitializeBusy", "()Z"));
    EXPECT_EQ(CallStaticInt(kActivity, "PalvexPurchaseGetPurchaseState", "()I"), 0);
    CallStaticVoid(kActivity, "requestPurchaseStart", kTextArg, {"jp.brivel.gem500"});
    EXPECT_EQ(CallStaticInt(kActivity, "PalvexPurchaseGetPurchaseState", "()I"), 2);
    EXPECT_EQ(CallStaticInt(kActivity, "PalvexPurchaseGetPurchaseState", "()I"), 3);
    EXPECT_EQ(CallStaticString(kActivity, "PalvexPurchaseGetProductId", kStringResult), "jp.brivel.gem500");
    // Finalising makes the Java side forget the product, so the same question that gave
    // "jp.brivel.gem500" now gives an empty text.
    CallStaticVoid(kActivity, "PalvexPurchaseFinalize", "()V");
    EXPECT_EQ(CallStaticString(kActivity, "PalvexPurchaseGetProductId", kStringResult), "");
}

TEST_F(JavaBridgeTest, TheRecordingKitClassesAnswer) {
    CallStaticVoid(kLobiRec, "setMicVolume", "(D)V", {1.0});
    CallStaticVoid(kLobiRec, "initOpenSLAudio", "(I)V", {22050});
    CallStaticVoid(kLobiRec, "setWipePosition", "(II)V", {3, 4});
    EXPECT_TRUE(CallStaticBoolean(kLobiRec, "isSupported", "()Z"));
    CallStaticVoid(kLobiRec, "startRecording", "()V");
    EXPECT_TRUE(CallStaticBoolean(kLobiRec, "isCapturing", "()Z"));
    CallStaticVoid(kLobiRec, "stopRecording", "()V");
    EXPECT_TRUE(CallStaticBoolean(kLobiRec, "hasMovie", "()Z"));
    EXPECT_TRUE(
        CallStaticBoolean(kLobiRec, "openPostVideoActivity",
                          "(Ljava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;)Z",
                          {"Quest 1 S", "", int64_t{100}, "", "meta"}));
    EXPECT_TRUE(CallStaticBoolean(kLobiRec, "openLobiPlayActivity", "()Z"));
    // The same Java name as the call above with another descriptor, so the signature alone selects
    // the overload. The boolean between the strings also checks that mixed argument types keep
    // their places.
    EXPECT_TRUE(CallStaticBoolean(kLobiRec, "openLobiPlayActivity",
                                  "(Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;)Z",
                                  {"u", "c", true, "t"}));
    CallStaticVoid(kLobiCore, "prepareExternalId",
                   "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {"a", "b", "c"});

    std::vector<std::string> rec = GetCalls(kLobiRec);
    // An assertion that ends the test, because the indexes below go up to 10. Questions are
    // recorded as well as commands: three settings, five calls from isSupported to hasMovie, the
    // post at index 8 and the two openLobiPlayActivity calls.
    ASSERT_EQ(rec.size(), 11u);
    EXPECT_EQ(rec[0], "setMicVolume(1.0)");
    EXPECT_EQ(rec[2], "setWipePosition(3,4)");
    EXPECT_EQ(rec[8], "openPostVideoActivity(\"Quest 1 S\",\"\",100,\"\",\"meta\")");
    EXPECT_EQ(rec[10], "openLobiPlayActivity(\"u\",\"c\",true,\"t\")");
    EXPECT_EQ(GetCalls(kLobiCore), std::vector<std::string>{"prepareExternalId(\"a\",\"b\",\"c\")"});

    CallStaticVoid(kLobiRec, "standInSetBoolean", "(Ljava/lang/String;Z)V", {"isSupported", false});
    EXPECT_FALSE(CallStaticBoolean(kLobiRec, "isSupported", "()Z"));
}

TEST_F(JavaBridgeTest, AMissingMethodOrClassGivesTheDefaultWithoutACrash) {
    // The capture has to exist before the calls whose messages are checked.
    testing_support::LogCapture log;
    EXPECT_EQ(CallStaticString(kActivity, "getNoSuchText", kStringResult), "");
    EXPECT_EQ(CallStaticInt(kActivity, "noSuchNumber", "()I"), 0);
    EXPECT_FALSE(CallStaticBoolean(kActivity, "noSuchFlag", "()Z"));
    EXPECT_EQ(CallStaticLong(kActivity, "noSuchLong", "()J"), 0);
    CallStaticVoid(kActivity, "noSuchVoid", kTextArg, {"x"});
    // The name exists with another signature.
    EXPECT_EQ(CallStaticInt(kActivity, "getDeviceID", "()I"), 0);
    EXPECT_EQ(CallStaticString("jp/co/vantel/NoSuchClass", "getDeviceID", kStringResult), "");
    EXPECT_TRUE(log.Contains("NoSuchClass is missing"));
    EXPECT_TRUE(log.Contains("getNoSuchText()Ljava/lang/String; is missing"));
    // A missing method is logged, but not as an error, unlike a Java exception, which the next
    // test expects among the errors.
    EXPECT_FALSE(log.HasErrors());
    // Nothing is left pending: the next call works and nothing reached Java before it.
    EXPECT_TRUE(GetCalls(kActivity).empty());
    EXPECT_EQ(CallStaticString(kActivity, "getDeviceID", kStringResult), "standin-device-0001");
}

TEST_F(JavaBridgeTest, AJavaExceptionIsLoggedAndClearedAndGivesTheDefault) {
    testing_support::LogCapture log;
    CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"getDeviceID", "device id store broken"});
    CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"twitterGetResult", "no network"});
    CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"startBrowser", "no browser"});
    CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"PalvexPurchaseIsInitializeBusy", "kit gone"});
    // From here each result type meets a throw: the text gives "", the int 0, the boolean false,
    // and the void call simply returns. A pending exception left by one of them would spoil the
    // JNI calls after it.
    EXPECT_EQ(CallStaticString(kActivity, "getDeviceID", kStringResult), "");
    EXPECT_EQ(CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    CallStaticVoid(kActivity, "startBrowser", kTextArg, {"https://example.com/"});
    EXPECT_FALSE(CallStaticBoolean(kActivity, "PalvexPurchaseIsInitializeBusy", "()Z"));
    EXPECT_TRUE(log.Contains(
        "getDeviceID()Ljava/lang/String; threw java.lang.IllegalStateException: device id store broken"));
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: no network"));
    EXPECT_TRUE(log.Contains("java.lang.IllegalStateException: no browser"));
    EXPECT_TRUE(log.HasErrors());

    // Each call did reach Java, and the VM is usable again afterwards.
    EXPECT_EQ(GetCalls(kActivity).size(), 4u);
    // An exception without a message must be handled as well. The cast gives the null the type of
    // a text argument, and the empty answer below, instead of "standin-device-0001", shows that a
    // null message does not disarm the throw.
    CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                   {"getDeviceID", static_cast<const char*>(nullptr)});
    EXPECT_EQ(CallStaticString(kActivity, "getDeviceID", kStringResult), "");
    EXPECT_EQ(CallStaticString(kActivity, "getModelName", kStringResult), "brivel-host");
}

TEST_F(JavaBridgeTest, ATextThatCannotBeMadeIsNotSent) {
    testing_support::LogCapture log;
    // These are the first two bytes of a three-byte UTF-8 character, so no Java string can be made
    // from them. The whole call is dropped and logged as an error; Java does not see it with a
    // null or shortened text.
    CallStaticVoid(kActivity, "startBrowser", kTextArg, {"\xE3\x81"});
    EXPECT_TRUE(GetCalls(kActivity).empty());
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(JavaBridgeTest, ManyCallsLeaveNoLocalReferencesBehind) {
    testing_support::LogCapture log;
    // The checked VM (-Xcheck:jni) warns on the console as soon as the thread holds more local
    // references than it planned for; every call must delete its class, text and result references.
    testing::internal::CaptureStdout();
    // Each round takes a different way out of a call: a text result, a void call with an argument,
    // a missing method and a thrown exception. One reference leaked per round would add up to
    // 2000, far above the 16 that JNI guarantees a native method.
    for (int i = 0; i < 2000; ++i) {
        ASSERT_EQ(CallStaticString(kActivity, "getBrandName", kStringResult), "brivel");
        CallStaticVoid(kActivity, "startBrowser", kTextArg, {"https://example.com/"});
        CallStaticVoid(kActivity, "noSuchMethod", kTextArg, {"x"});
        CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                       {"getDeviceID", "x"});
        CallStaticString(kActivity, "getDeviceID", kStringResult);
    }
    std::string console = testing::internal::GetCapturedStdout();
    // On a failure only the first 400 characters of the console are shown, as the VM may repeat
    // its warning many times.
    EXPECT_EQ(console.find("JNI local refs"), std::string::npos) << console.substr(0, 400);
}

TEST_F(JavaBridgeTest, TheMainThreadIsAttachedOnFirstUseAndOtherThreadsAreRefused) {
    bool refused = false;
    // A thread that is not the main thread gets no environment, not even by being attached. The
    // join comes before the flag is read, so the two threads do not race on it.
    std::thread([&] { refused = eng::jni::GetEnv() == nullptr; }).join();
    EXPECT_TRUE(refused);

    std::string answer;
    // Starts as true so that the check below can pass only if the thread really found itself
    // unattached.
    bool wasAttached = true;
    std::thread([&] {
        // The test's own thread has been attached since it created the VM. To see a first use, a
        // fresh thread takes over the role of main thread.
        eng::MainThreadQueue::instance().setMainThread();
        JNIEnv* env = nullptr;
        // Asks the VM directly, since this query reports a detached thread without attaching it.
        // The bridge's own GetEnv would attach the thread and hide the state being tested.
        wasAttached =
            eng::jni::GetJavaVM()->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_4) == JNI_OK;
        answer = CallStaticString(kActivity, "getModelName", kStringResult);
        // JNI requires an attached native thread to detach before it ends.
        eng::jni::GetJavaVM()->DetachCurrentThread();
    }).join();
    // Gives the role back to the test's thread. Without this its later Java calls would be
    // refused, starting with the reset in the next test's SetUp.
    eng::MainThreadQueue::instance().setMainThread();
    EXPECT_FALSE(wasAttached);
    EXPECT_EQ(answer, "brivel-host");
}

}  // namespace
