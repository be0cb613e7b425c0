// The native fronts of the activity class's static Java methods: device data, memory figures, local
// notifications, web view, browser, Twitter and Facebook sign-in. Every call looks its method up anew and
// answers the default (false, 0, "" or nothing) when the VM or the method is missing, a text cannot be
// made a Java string, or the method throws (the exception is logged and cleared). Main thread only.
#pragma once

#include <cstdint>
#include <string>

class CJavaAccessor {
public:
    // The app's activity class, whose static methods these are.
    static constexpr const char* kActivityClass = "jp/co/vantel/sp/rulk/brivel/brivel";

    CJavaAccessor() = delete;

    // The call shapes, all on kActivityClass. A null text means the method is not called.
    static std::string CallVoidRetStringStaticMethod(const char* method);
    static bool CallVoidRetBoolStaticMethod(const char* method);
    static int32_t CallVoidRetIntStaticMethod(const char* method);
    static int64_t CallVoidRetLongStaticMethod(const char* method);
    static void CallVoidRetVoidStaticMethod(const char* method);
    static void CallStringRetVoidStaticMethod(const char* method, const char* text);
    static void CallStringRetVoidStaticMethod(const char* method, const char* first, const char* second);
    static void CallStringIntRetVoidStaticMethod(const char* method, const char* text, int32_t first,
                                                 int32_t second);
    static void CallIntRetVoidStaticMethod(const char* method, int32_t value);
    static void CallIntRetVoidStaticMethod(const char* method, int32_t a, int32_t b, int32_t c, int32_t d);
    static void CallBoolRetVoidStaticMethod(const char* method, bool value);
    static void CallLongRetVoidStaticMethod(const char* method, int64_t value);

    // Device and launch data.
    static std::string GetDeviceID();
    static std::string GetRegistID();
    // The query of the address that opened the app ("" when none).
    static std::string GetURLSchemeQuery();
    static std::string GetBrandName();
    static std::string GetDeviceName();
    static std::string GetModelName();
    static std::string GetOSVersion();

    // Memory figures in bytes (offered; nothing in the game uses them).
    static int64_t GetSystemAvailMem();
    static int64_t GetSystemThreshold();
    static int64_t GetRuntimeTotalMemory();
    static int64_t GetRuntimeFreeMemory();
    static int64_t GetRuntimeMaxMemory();
    static int64_t GetNativeHeapSize();
    static int64_t GetNativeHeapFreeSize();
    static int64_t GetNativeHeapAllocatedSize();
    static int64_t GetReadAvailMem();
    static int64_t GetReadTotalMem();
    static bool GetLowMemory();

    // Local notification `number` showing `message` after `delaySeconds`; and its cancel.
    static void LocalNotificationShow(const char* message, int32_t delaySeconds, int32_t number);
    static void LocalNotificationCancel(int32_t number);

    // Web view (the web-view plug-in's native side calls these).
    static void CreateWebView();
    // `address` is the native view object's number that page-script calls hand back.
    static void SetJavascriptIfWebView(int64_t address);
    static void LoadUrlWebView(const char* url);
    static void EvaluateJS_WebView(const char* script);
    static void SetVisibilityWebView(bool visible);
    static void SetRectWebView(int32_t x, int32_t y, int32_t width, int32_t height);
    static void DestroyWebView();

    // Opens `url` in the device's browser; only http and https addresses are passed on (others are
    // refused with a logged error).
    static void OpenBrowser(const char* url);
    // Whether `url` is an http or https address (scheme compared without regard to case).
    static bool IsWebAddress(const char* url);

    // Twitter and Facebook sign-in through a browser page; results: 0 not known yet, 1 signed in, any
    // other value failed or cancelled.
    static void TwitterOAuthBrowser(const char* url);
    static int32_t TwitterGetResult();
    static void TwitterOAuth(const char* first, const char* second);
    static void TwitterPostMessage(const char* message);
    static void TwitterRemoveAccessToken();
    static void FacebookAuthBrowser(const char* url);
    static int32_t FacebookAuthGetResult();
};
