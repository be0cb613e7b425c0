// The typed static calls without a VM: defaults, the signature checks, and the recorder in place of Java.
#include "engine/jni/JavaCall.h"

#include <gtest/gtest.h>

#include "engine/jni/JavaRecorder.h"
#include "engine/jni/JniHelper.h"
#include "support/TestSupport.h"

namespace {

using eng::jni::Answer;
using eng::jni::JavaRecorder;

constexpr const char* kActivity = "jp/co/vantel/sp/rulk/brivel/brivel";
constexpr const char* kStringResult = "()Ljava/lang/String;";

TEST(JavaCallTest, WithoutAVmEveryCallGivesItsDefault) {
    ASSERT_EQ(eng::jni::GetJavaVM(), nullptr);
    EXPECT_EQ(eng::jni::GetEnv(), nullptr);
    EXPECT_EQ(eng::jni::CallStaticString(kActivity, "getDeviceID", kStringResult), "");
    EXPECT_FALSE(eng::jni::CallStaticBoolean(kActivity, "getLowMemory", "()Z"));
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    EXPECT_EQ(eng::jni::CallStaticLong(kActivity, "getRuntimeMaxMemory", "()J"), 0);
    eng::jni::CallStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                             {"text", 3600, 1});
    eng::jni::StaticMethodInfo info;
    EXPECT_FALSE(eng::jni::GetStaticMethodInfo(info, kActivity, "getDeviceID", kStringResult));
    EXPECT_EQ(info.env, nullptr);
}

TEST(JavaCallTest, TheRecorderSeesEachCallWithItsArguments) {
    JavaRecorder recorder;
    eng::jni::CallStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                             {"スタミナが全回復しました！", 3600, 1});
    eng::jni::CallStaticVoid(kActivity, "setJavascriptIfWebView", "(J)V", {int64_t{1} << 40});
    eng::jni::CallStaticVoid(kActivity, "setVisibilityWebView", "(Z)V", {true});
    eng::jni::CallStaticVoid(kActivity, "startTwitter", "(Ljava/lang/String;Ljava/lang/String;)V",
                             {std::string("a\"b"), std::string_view("c\\d\n")});
    eng::jni::CallStaticVoid("com/kayac/lobi/libnakamap/rec/LobiRec", "setMicVolume", "(D)V", {1.0});
    eng::jni::CallStaticVoid("com/kayac/lobi/libnakamap/rec/LobiRec", "setGameSoundVolume", "(D)V", {0.5});

    std::vector<std::string> expected = {
        "showLocalNotification(\"スタミナが全回復しました！\",3600,1)",
        "setJavascriptIfWebView(1099511627776)",
        "setVisibilityWebView(true)",
        "startTwitter(\"a\\\"b\",\"c\\\\d\\n\")",
        "setMicVolume(1.0)",
        "setGameSoundVolume(0.5)",
    };
    EXPECT_EQ(recorder.getCallTexts(), expected);
    EXPECT_EQ(recorder.getCallTexts("com/kayac/lobi/libnakamap/rec/LobiRec").size(), 2u);
    EXPECT_EQ(recorder.countCalls("setMicVolume"), 1u);
    std::vector<eng::jni::StaticCall> calls = recorder.getCalls();
    ASSERT_EQ(calls.size(), 6u);
    EXPECT_EQ(calls[0].classPath, kActivity);
    EXPECT_EQ(calls[0].signature, "(Ljava/lang/String;II)V");
    EXPECT_EQ(calls[0].args[2].getInt(), 1);
}

TEST(JavaCallTest, AnswersComeFromTheRecorderOrAreTheDefaults) {
    JavaRecorder recorder;
    EXPECT_EQ(eng::jni::CallStaticString(kActivity, "getDeviceID", kStringResult), "");
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "PalvexPurchaseGetPurchaseState", "()I"), 0);

    recorder.setAnswer("getDeviceID", std::string("device-42"));
    recorder.setAnswer(kActivity, "getModelName", std::string("by class"));
    recorder.setAnswer("getModelName", std::string("by method"));
    recorder.setAnswer("getRuntimeMaxMemory", int64_t{1} << 33);
    recorder.setAnswer("getLowMemory", true);
    recorder.queueAnswers("twitterGetResult", {int32_t{0}, int32_t{2}});
    recorder.setAnswer("twitterGetResult", int32_t{1});
    EXPECT_EQ(eng::jni::CallStaticString(kActivity, "getDeviceID", kStringResult), "device-42");
    EXPECT_EQ(eng::jni::CallStaticString(kActivity, "getModelName", kStringResult), "by class");
    EXPECT_EQ(eng::jni::CallStaticString("other/Class", "getModelName", kStringResult), "by method");
    EXPECT_EQ(eng::jni::CallStaticLong(kActivity, "getRuntimeMaxMemory", "()J"), int64_t{1} << 33);
    EXPECT_TRUE(eng::jni::CallStaticBoolean(kActivity, "getLowMemory", "()Z"));
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "twitterGetResult", "()I"), 2);
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "twitterGetResult", "()I"), 1);
}

TEST(JavaCallTest, AMissingMethodIsNotRecordedAndGivesTheDefault) {
    JavaRecorder recorder;
    recorder.setAnswer("getDeviceID", std::string("never"));
    recorder.setMissing("getDeviceID");
    EXPECT_EQ(eng::jni::CallStaticString(kActivity, "getDeviceID", kStringResult), "");
    EXPECT_TRUE(recorder.getCalls().empty());
}

TEST(JavaCallTest, AnAnswerOfTheWrongTypeGivesTheDefault) {
    testing_support::LogCapture log;
    JavaRecorder recorder;
    recorder.setAnswer("twitterGetResult", std::string("1"));
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "twitterGetResult", "()I"), 0);
    EXPECT_TRUE(log.HasErrors());
}

TEST(JavaCallTest, ArgumentsThatDoNotFitTheSignatureAreNotSent) {
    testing_support::LogCapture log;
    JavaRecorder recorder;
    eng::jni::CallStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V", {"text", 3600});
    eng::jni::CallStaticVoid(kActivity, "showLocalNotification", "(Ljava/lang/String;II)V",
                             {"text", 3600, true});
    eng::jni::CallStaticVoid(kActivity, "callEvent", "(I)V", {int64_t{16825}});
    // The result in the signature must be the call's.
    EXPECT_EQ(eng::jni::CallStaticInt(kActivity, "getDeviceID", kStringResult), 0);
    // Shapes the game never uses are refused rather than guessed.
    eng::jni::CallStaticVoid(kActivity, "setArray", "([I)V");
    eng::jni::CallStaticVoid(kActivity, "setObject", "(Ljava/lang/Object;)V");
    eng::jni::CallStaticVoid(kActivity, "broken", "(I");
    eng::jni::CallStaticVoid(nullptr, "broken", "()V");
    EXPECT_TRUE(recorder.getCalls().empty());
    EXPECT_TRUE(log.HasErrors());
}

TEST(JavaCallTest, ATextThatCannotBeMadeStopsTheCall) {
    testing_support::LogCapture log;
    JavaRecorder recorder;
    const char* none = nullptr;
    eng::jni::CallStaticVoid(kActivity, "startBrowser", "(Ljava/lang/String;)V", {none});
    eng::jni::CallStaticVoid(kActivity, "startBrowser", "(Ljava/lang/String;)V", {std::string("\xC3\x28")});
    EXPECT_TRUE(recorder.getCalls().empty());
    EXPECT_TRUE(log.HasErrors());
    eng::jni::CallStaticVoid(kActivity, "startBrowser", "(Ljava/lang/String;)V", {"https://example.com/"});
    EXPECT_EQ(recorder.getCalls().size(), 1u);
}

TEST(JavaCallTest, TheRecorderPutsThePreviousHandlerBack) {
    JavaRecorder outer;
    {
        JavaRecorder inner;
        eng::jni::CallStaticVoid(kActivity, "openAppliPromotion", "()V");
        EXPECT_EQ(inner.getCalls().size(), 1u);
    }
    eng::jni::CallStaticVoid(kActivity, "openAppliPromotion", "()V");
    EXPECT_EQ(outer.getCalls().size(), 1u);
    outer.clearCalls();
    EXPECT_TRUE(outer.getCalls().empty());
}

}  // namespace
