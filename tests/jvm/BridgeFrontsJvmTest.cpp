// The game's Java-side fronts through a real JVM into the activity class's stand-in: arguments arrive,
// results come back, null texts and throwing methods give the defaults.
#include <gtest/gtest.h>

#include "JvmTestSupport.h"
#include "bridge/Browser.h"
#include "bridge/CJavaAccessor.h"
#include "bridge/LocalNotify.h"
#include "bridge/Palvex.h"
#include "engine/jni/JavaCall.h"

namespace {

using namespace jvm_tests;

void SetStandInString(const char* key, const char* value) {
    eng::jni::CallStaticVoid(kActivity, "standInSetString", "(Ljava/lang/String;Ljava/lang/String;)V",
                             {key, value});
}

class BridgeFrontsJvmTest : public testing::Test {
protected:
    void SetUp() override {
        // Skipping returns from SetUp here, so no Java call is tried without a VM, and GoogleTest
        // leaves out the test body.
        if (!StartVM()) GTEST_SKIP() << "no Java stand-ins (JDK missing or VM did not start)";
        ResetStandIns();
    }
};

TEST_F(BridgeFrontsJvmTest, FrontsReachTheActivityClass) {
    LocalNotify::Show("船のパーツが完成しました！", 3600, LocalNotify::kShipPartDone);
    LocalNotify::Cancel(LocalNotify::kStaminaFull);
    Browser::Open("http://127.0.0.1:8080/v10000/help");
    Browser::Open("market://details?id=x");  // refused before Java
    CJavaAccessor::SetRectWebView(10, 20, 300, 400);
    CJavaAccessor::FacebookAuthBrowser("http://127.0.0.1/fb?preparetoken=T");
    // The whole list is compared, so order counts, and the missing market address proves that its
    // call stopped on the C++ side.
    std::vector<std::string> expected = {
        "showLocalNotification(\"船のパーツが完成しました！\",3600,2)",
        "cancelLocalNotification(1)",
        "startBrowser(\"http://127.0.0.1:8080/v10000/help\")",
        "setRectWebView(10,20,300,400)",
        "startFacebookAuthBrowser(\"http://127.0.0.1/fb?preparetoken=T\")",
    };
    EXPECT_EQ(GetCalls(kActivity), expected);
    // Read after the record is compared, because the poll is a Java call too and would add an
    // entry to it.
    EXPECT_EQ(CJavaAccessor::FacebookAuthGetResult(), 1);
}

TEST_F(BridgeFrontsJvmTest, DeviceHelpersReadTheJavaSide) {
    SetStandInString("getURLSchemeQuery", "a=1&uid=42&x=9");
    SetStandInString("getRegistID", "push-jvm");
    EXPECT_EQ(Palvex::CDeviceId::getId(), "standin-device-0001");
    EXPECT_EQ(Palvex::CDeviceInfo::GetBrandName(), "brivel");
    EXPECT_EQ(Palvex::CDeviceInfo::GetModelName(), "brivel-host");
    // The wanted key stands between two others, so both ends of its value are tested:
    // "a=1&uid=42&x=9" has to give "42", not "42&x=9".
    EXPECT_EQ(Palvex::CURLScheme::getParam("uid"), "42");
    Palvex::CPushNotificationId::Initialize("");
    EXPECT_EQ(Palvex::CPushNotificationId::getId(), "push-jvm");
    // ResetStandIns reaches just the Java classes, so the C++ side is reset here by the test
    // itself.
    Palvex::CPushNotificationId::Reset();
    EXPECT_EQ(CJavaAccessor::TwitterGetResult(), 0);  // no sign-in page opened yet
}

TEST_F(BridgeFrontsJvmTest, NullAndThrowingMethodsGiveDefaults) {
    eng::jni::CallStaticVoid(kActivity, "standInSetNull", "(Ljava/lang/String;)V", {"getDeviceID"});
    EXPECT_EQ(CJavaAccessor::GetDeviceID(), "");
    eng::jni::CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                             {"getOSVersion", "boom"});
    // Throws are armed per method name, so this one stands beside the one for getOSVersion and
    // both are pending before the first read.
    eng::jni::CallStaticVoid(kActivity, "standInThrowOn", "(Ljava/lang/String;Ljava/lang/String;)V",
                             {"getLowMemory", "boom"});
    EXPECT_EQ(CJavaAccessor::GetOSVersion(), "");
    EXPECT_FALSE(CJavaAccessor::GetLowMemory());
    // The exception was cleared: the next call works.
    EXPECT_EQ(CJavaAccessor::GetBrandName(), "brivel");
}

}  // namespace
