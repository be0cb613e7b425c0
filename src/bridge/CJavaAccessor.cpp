/*
 * Pairs Java method names with a handful of call shapes: a named front picks the shape, and the
 * shape adds the JNI descriptor and kActivityClass and hands over to eng::jni. A shape's C++
 * argument types and its descriptor must agree, so a new Java signature needs a descriptor of its
 * own. No state is kept between calls, which is why a browser sign-in is started by one call and
 * its outcome fetched by later calls of a result getter. OpenBrowser puts its address through
 * IsWebAddress before anything reaches Java.
 */
#include "bridge/CJavaAccessor.h"

#include <cctype>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/jni/JavaCall.h"

namespace {

namespace jni = eng::jni;

constexpr const char* kRetString = "()Ljava/lang/String;";
constexpr const char* kRetBool = "()Z";
constexpr const char* kRetInt = "()I";
constexpr const char* kRetLong = "()J";
constexpr const char* kRetVoid = "()V";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";
constexpr const char* kTwoStringArgs = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kStringIntIntArgs = "(Ljava/lang/String;II)V";
constexpr const char* kIntArg = "(I)V";
constexpr const char* kFourIntArgs = "(IIII)V";
constexpr const char* kBoolArg = "(Z)V";
constexpr const char* kLongArg = "(J)V";

bool StartsWithNoCase(const char* text, const char* prefix) {
    for (; *prefix != '\0'; ++text, ++prefix) {
        // A text shorter than the prefix is no match: "http:" ends while "//" is still to be
        // compared.
        if (*text == '\0') return false;
        // std::tolower is defined only for unsigned char values and EOF; a plain char may be
        // negative for bytes above 127, hence the cast.
        if (std::tolower(static_cast<unsigned char>(*text)) != *prefix) return false;
    }
    return true;
}

}  // namespace

// A failed call and an empty Java string both arrive as "", so callers cannot tell them apart.
std::string CJavaAccessor::CallVoidRetStringStaticMethod(const char* method) {
    return jni::CallStaticString(kActivityClass, method, kRetString);
}

bool CJavaAccessor::CallVoidRetBoolStaticMethod(const char* method) {
    return jni::CallStaticBoolean(kActivityClass, method, kRetBool);
}

int32_t CJavaAccessor::CallVoidRetIntStaticMethod(const char* method) {
    return jni::CallStaticInt(kActivityClass, method, kRetInt);
}

int64_t CJavaAccessor::CallVoidRetLongStaticMethod(const char* method) {
    return jni::CallStaticLong(kActivityClass, method, kRetLong);
}

void CJavaAccessor::CallVoidRetVoidStaticMethod(const char* method) {
    jni::CallStaticVoid(kActivityClass, method, kRetVoid);
}

void CJavaAccessor::CallStringRetVoidStaticMethod(const char* method, const char* text) {
    jni::CallStaticVoid(kActivityClass, method, kStringArg, {text});
}

// Chosen over the one-text overload by the argument count alone; the Java method must then take
// exactly two strings.
void CJavaAccessor::CallStringRetVoidStaticMethod(const char* method, const char* first, const char* second) {
    jni::CallStaticVoid(kActivityClass, method, kTwoStringArgs, {first, second});
}

void CJavaAccessor::CallStringIntRetVoidStaticMethod(const char* method, const char* text, int32_t first,
                                                     int32_t second) {
    jni::CallStaticVoid(kActivityClass, method, kStringIntIntArgs, {text, first, second});
}

void CJavaAccessor::CallIntRetVoidStaticMethod(const char* method, int32_t value) {
    jni::CallStaticVoid(kActivityClass, method, kIntArg, {value});
}

// Shares its name with the one-int shape but uses the four-int descriptor, so the number of
// arguments decides which Java signature is looked up.
void CJavaAccessor::CallIntRetVoidStaticMethod(const char* method, int32_t a, int32_t b, int32_t c,
                                               int32_t d) {
    jni::CallStaticVoid(kActivityClass, method, kFourIntArgs, {a, b, c, d});
}

void CJavaAccessor::CallBoolRetVoidStaticMethod(const char* method, bool value) {
    jni::CallStaticVoid(kActivityClass, method, kBoolArg, {value});
}

void CJavaAccessor::CallLongRetVoidStaticMethod(const char* method, int64_t value) {
    jni::CallStaticVoid(kActivityClass, method, kLongArg, {value});
}

std::string CJavaAccessor::GetDeviceID() {
    return CallVoidRetStringStaticMethod("getDeviceID");
}

std::string CJavaAccessor::GetRegistID() {
    return CallVoidRetStringStaticMethod("getRegistID");
}

// An empty answer can mean a launch without a query or a Java call that failed.
std::string CJavaAccessor::GetURLSchemeQuery() {
    return CallVoidRetStringStaticMethod("getURLSchemeQuery");
}

std::string CJavaAccessor::GetBrandName() {
    return CallVoidRetStringStaticMethod("getBrandName");
}

std::string CJavaAccessor::GetDeviceName() {
    return CallVoidRetStringStaticMethod("getDeviceName");
}

std::string CJavaAccessor::GetModelName() {
    return CallVoidRetStringStaticMethod("getModelName");
}

std::string CJavaAccessor::GetOSVersion() {
    return CallVoidRetStringStaticMethod("getOSVersion");
}

// "Sysytem" is the Java side's own spelling.
int64_t CJavaAccessor::GetSystemAvailMem() {
    return CallVoidRetLongStaticMethod("getSysytemAvailMem");
}

// Byte counts use the long shape because a Java int ends at 2147483647, while 3 GiB is already
// 3221225472.
int64_t CJavaAccessor::GetSystemThreshold() {
    return CallVoidRetLongStaticMethod("getSystemThreshold");
}

int64_t CJavaAccessor::GetRuntimeTotalMemory() {
    return CallVoidRetLongStaticMethod("getRuntimeTotalMemory");
}

int64_t CJavaAccessor::GetRuntimeFreeMemory() {
    return CallVoidRetLongStaticMethod("getRuntimeFreeMemory");
}

int64_t CJavaAccessor::GetRuntimeMaxMemory() {
    return CallVoidRetLongStaticMethod("getRuntimeMaxMemory");
}

int64_t CJavaAccessor::GetNativeHeapSize() {
    return CallVoidRetLongStaticMethod("getNativeHeapSize");
}

int64_t CJavaAccessor::GetNativeHeapFreeSize() {
    return CallVoidRetLongStaticMethod("getNativeHeapFreeSize");
}

int64_t CJavaAccessor::GetNativeHeapAllocatedSize() {
    return CallVoidRetLongStaticMethod("getNativeHeapAllocatedSize");
}

int64_t CJavaAccessor::GetReadAvailMem() {
    return CallVoidRetLongStaticMethod("getReadAvailMem");
}

int64_t CJavaAccessor::GetReadTotalMem() {
    return CallVoidRetLongStaticMethod("getReadTotalMem");
}

// False is also the answer of a failed call, so it does not prove that memory is plentiful.
bool CJavaAccessor::GetLowMemory() {
    return CallVoidRetBoolStaticMethod("getLowMemory");
}

// The delay and the number are both ints, so swapping them would still match the descriptor and
// fail without any error; keep the order of the Java method.
void CJavaAccessor::LocalNotificationShow(const char* message, int32_t delaySeconds, int32_t number) {
    CallStringIntRetVoidStaticMethod("showLocalNotification", message, delaySeconds, number);
}

void CJavaAccessor::LocalNotificationCancel(int32_t number) {
    CallIntRetVoidStaticMethod("cancelLocalNotification", number);
}

void CJavaAccessor::CreateWebView() {
    CallVoidRetVoidStaticMethod("createWebView");
}

// Uses the long shape because a native address may need 64 bits, which the int shape would cut
// off.
void CJavaAccessor::SetJavascriptIfWebView(int64_t address) {
    CallLongRetVoidStaticMethod("setJavascriptIfWebView", address);
}

void CJavaAccessor::LoadUrlWebView(const char* url) {
    CallStringRetVoidStaticMethod("loadUrlWebView", url);
}

void CJavaAccessor::EvaluateJS_WebView(const char* script) {
    CallStringRetVoidStaticMethod("evaluateJS_WebView", script);
}

void CJavaAccessor::SetVisibilityWebView(bool visible) {
    CallBoolRetVoidStaticMethod("setVisibilityWebView", visible);
}

void CJavaAccessor::SetRectWebView(int32_t x, int32_t y, int32_t width, int32_t height) {
    CallIntRetVoidStaticMethod("setRectWebView", x, y, width, height);
}

void CJavaAccessor::DestroyWebView() {
    CallVoidRetVoidStaticMethod("destroyWebView");
}

bool CJavaAccessor::IsWebAddress(const char* url) {
    if (url == nullptr) return false;
    const char* rest = nullptr;
    if (StartsWithNoCase(url, "http://")) {
        rest = url + std::strlen("http://");
    } else if (StartsWithNoCase(url, "https://")) {
        rest = url + std::strlen("https://");
    } else {
        return false;
    }
    return *rest != '\0';  // a host must follow
}

void CJavaAccessor::OpenBrowser(const char* url) {
    // Addresses can come from server texts; other schemes (intent:, file:, javascript:) stay closed.
    if (!IsWebAddress(url)) {
        // Null addresses end here too. The message leaves the refused address out.
        eng::LogTagged(eng::LogLevel::Error, "CJavaAccessor",
                       "browser refused an address that is not http(s)");
        return;
    }
    CallStringRetVoidStaticMethod("startBrowser", url);
}

void CJavaAccessor::TwitterOAuthBrowser(const char* url) {
    CallStringRetVoidStaticMethod("startTwitterOAuthBrowser", url);
}

// A failed call gives 0, the same as an answer still pending, so whoever polls this needs a time
// limit of their own.
int32_t CJavaAccessor::TwitterGetResult() {
    return CallVoidRetIntStaticMethod("twitterGetResult");
}

void CJavaAccessor::TwitterOAuth(const char* first, const char* second) {
    CallStringRetVoidStaticMethod("startTwitter", first, second);
}

void CJavaAccessor::TwitterPostMessage(const char* message) {
    CallStringRetVoidStaticMethod("twitterPostMessage", message);
}

void CJavaAccessor::TwitterRemoveAccessToken() {
    CallVoidRetVoidStaticMethod("twitterRemoveAccessToken");
}

void CJavaAccessor::FacebookAuthBrowser(const char* url) {
    CallStringRetVoidStaticMethod("startFacebookAuthBrowser", url);
}

// The Java name starts with a capital F, unlike its neighbours; JNI names are case-sensitive, so
// it must stay as it is.
int32_t CJavaAccessor::FacebookAuthGetResult() {
    return CallVoidRetIntStaticMethod("FacebookGetResult");
}
