// Desktop stand-in of the app's activity class: every static method the native side calls, with its
// JNI signature. Each call is recorded; answers are configurable
// (keys are the method names; see standin.CallLog). The "standIn..." methods are for tests and the host
// only; they are not part of the app's interface and are not recorded.
package jp.co.vantel.sp.rulk.brivel;

import standin.CallLog;

public final class brivel {
    private static final CallLog LOG = new CallLog();

    // Sign-in and purchase progress, as the Java side of the app would keep it.
    private static int twitterPolls = -1;
    private static int facebookPolls = -1;
    private static int initializeBusyPolls = 0;
    private static int purchasePolls = -1;
    private static String productId = "";

    // Web-view state.
    private static boolean webViewExists = false;
    private static boolean webViewVisible = false;
    private static long webViewAddress = 0;
    private static String webViewUrl = "";
    private static String webViewRect = "0,0,0,0";

    private brivel() {}

    // The plug-in's native side; bound by the engine when it opens the JavaScript channel.
    private static native void nativeCallbackFromJS(long address, String pageUrl, String text);

    // Device and launch data.

    public static String getDeviceID() {
        LOG.record("getDeviceID");
        return LOG.getString("getDeviceID", "standin-device-0001");
    }

    public static String getRegistID() {
        LOG.record("getRegistID");
        return LOG.getString("getRegistID", "standin-push-0001");
    }

    public static String getURLSchemeQuery() {
        LOG.record("getURLSchemeQuery");
        return LOG.getString("getURLSchemeQuery", "");
    }

    public static String getBrandName() {
        LOG.record("getBrandName");
        return LOG.getString("getBrandName", "brivel");
    }

    public static String getDeviceName() {
        LOG.record("getDeviceName");
        return LOG.getString("getDeviceName", "desktop");
    }

    public static String getModelName() {
        LOG.record("getModelName");
        return LOG.getString("getModelName", "brivel-host");
    }

    public static String getOSVersion() {
        LOG.record("getOSVersion");
        return LOG.getString("getOSVersion", "4.4.2");
    }

    // Memory figures (offered, not used).

    public static long getSysytemAvailMem() {
        LOG.record("getSysytemAvailMem");
        return LOG.getLong("getSysytemAvailMem", Runtime.getRuntime().freeMemory());
    }

    public static long getSystemThreshold() {
        LOG.record("getSystemThreshold");
        return LOG.getLong("getSystemThreshold", 64L * 1024 * 1024);
    }

    public static long getRuntimeTotalMemory() {
        LOG.record("getRuntimeTotalMemory");
        return LOG.getLong("getRuntimeTotalMemory", Runtime.getRuntime().totalMemory());
    }

    public static long getRuntimeFreeMemory() {
        LOG.record("getRuntimeFreeMemory");
        return LOG.getLong("getRuntimeFreeMemory", Runtime.getRuntime().freeMemory());
    }

    public static long getRuntimeMaxMemory() {
        LOG.record("getRuntimeMaxMemory");
        return LOG.getLong("getRuntimeMaxMemory", Runtime.getRuntime().maxMemory());
    }

    public static long getNativeHeapSize() {
        LOG.record("getNativeHeapSize");
        return LOG.getLong("getNativeHeapSize", 0L);
    }

    public static long getNativeHeapFreeSize() {
        LOG.record("getNativeHeapFreeSize");
        return LOG.getLong("getNativeHeapFreeSize", 0L);
    }

    public static long getNativeHeapAllocatedSize() {
        LOG.record("getNativeHeapAllocatedSize");
        return LOG.getLong("getNativeHeapAllocatedSize", 0L);
    }

    public static long getReadAvailMem() {
        LOG.record("getReadAvailMem");
        return LOG.getLong("getReadAvailMem", 0L);
    }

    public static long getReadTotalMem() {
        LOG.record("getReadTotalMem");
        return LOG.getLong("getReadTotalMem", 0L);
    }

    public static boolean getLowMemory() {
        LOG.record("getLowMemory");
        return LOG.getBoolean("getLowMemory", false);
    }

    // Local notifications.

    public static void showLocalNotification(String message, int delaySeconds, int number) {
        LOG.record("showLocalNotification", message, delaySeconds, number);
    }

    public static void cancelLocalNotification(int number) {
        LOG.record("cancelLocalNotification", number);
    }

    // Web view (called by the web-view plug-in's native side).

    public static void createWebView() {
        LOG.record("createWebView");
        synchronized (brivel.class) {
            webViewExists = true;
            webViewVisible = false;
            webViewAddress = 0;
            webViewUrl = "";
            webViewRect = "0,0,0,0";
        }
    }

    public static void destroyWebView() {
        LOG.record("destroyWebView");
        synchronized (brivel.class) {
            webViewExists = false;
            webViewVisible = false;
            webViewAddress = 0;
        }
    }

    public static void setJavascriptIfWebView(long address) {
        LOG.record("setJavascriptIfWebView", address);
        synchronized (brivel.class) {
            webViewAddress = address;
        }
    }

    public static void loadUrlWebView(String url) {
        LOG.record("loadUrlWebView", url);
        synchronized (brivel.class) {
            webViewUrl = url == null ? "" : url;
        }
    }

    public static void evaluateJS_WebView(String script) {
        LOG.record("evaluateJS_WebView", script);
    }

    public static void setVisibilityWebView(boolean visible) {
        LOG.record("setVisibilityWebView", visible);
        synchronized (brivel.class) {
            webViewVisible = visible;
        }
    }

    public static void setRectWebView(int x, int y, int width, int height) {
        LOG.record("setRectWebView", x, y, width, height);
        synchronized (brivel.class) {
            webViewRect = x + "," + y + "," + width + "," + height;
        }
    }

    // Browser.

    public static void startBrowser(String url) {
        LOG.record("startBrowser", url);
    }

    // Twitter and Facebook: 0 until the sign-in page was opened and the configured
    // number of polls ("<method>.delay") passed, then the configured outcome (1 signed in by default).

    public static void startTwitterOAuthBrowser(String url) {
        LOG.record("startTwitterOAuthBrowser", url);
        synchronized (brivel.class) {
            twitterPolls = LOG.getInt("twitterGetResult.delay", 0);
        }
    }

    public static int twitterGetResult() {
        LOG.record("twitterGetResult");
        synchronized (brivel.class) {
            if (twitterPolls < 0) return 0;
            if (twitterPolls > 0) {
                --twitterPolls;
                return 0;
            }
        }
        return LOG.getInt("twitterGetResult", 1);
    }

    public static void startTwitter(String first, String second) {
        LOG.record("startTwitter", first, second);
    }

    public static void twitterPostMessage(String message) {
        LOG.record("twitterPostMessage", message);
    }

    public static void twitterRemoveAccessToken() {
        LOG.record("twitterRemoveAccessToken");
    }

    public static void startFacebookAuthBrowser(String url) {
        LOG.record("startFacebookAuthBrowser", url);
        synchronized (brivel.class) {
            facebookPolls = LOG.getInt("FacebookGetResult.delay", 0);
        }
    }

    public static int FacebookGetResult() {
        LOG.record("FacebookGetResult");
        synchronized (brivel.class) {
            if (facebookPolls < 0) return 0;
            if (facebookPolls > 0) {
                --facebookPolls;
                return 0;
            }
        }
        return LOG.getInt("FacebookGetResult", 1);
    }

    // Purchase kit: busy for "PalvexPurchaseIsInitializeBusy.polls" polls after the
    // helper ran; a purchase runs (state 2) for "PalvexPurchaseGetPurchaseState.delay" polls, then takes
    // the configured state (3 bought by default).

    public static void PalvexPurchaseInitialize() {
        LOG.record("PalvexPurchaseInitialize");
    }

    public static void PalvexPurchaseSetDevURL(String url) {
        LOG.record("PalvexPurchaseSetDevURL", url);
    }

    public static void PalvexPurchaseSetCompURL(String url) {
        LOG.record("PalvexPurchaseSetCompURL", url);
    }

    public static void PalvexPurchaseNoPurchaseTokenURL(String url) {
        LOG.record("PalvexPurchaseNoPurchaseTokenURL", url);
    }

    public static void PalvexPurchaseSetSaveFile(String name) {
        LOG.record("PalvexPurchaseSetSaveFile", name);
    }

    public static void PalvexAddProductID(String id) {
        LOG.record("PalvexAddProductID", id);
    }

    public static void SetUserId(String id) {
        LOG.record("SetUserId", id);
    }

    public static void SetApplicationName(String name) {
        LOG.record("SetApplicationName", name);
    }

    public static void requestPurchaseStart(String id) {
        LOG.record("requestPurchaseStart", id);
        synchronized (brivel.class) {
            productId = id == null ? "" : id;
            purchasePolls = LOG.getInt("PalvexPurchaseGetPurchaseState.delay", 0);
        }
    }

    public static void PalvexPurchaseInitializeHelper() {
        LOG.record("PalvexPurchaseInitializeHelper");
        synchronized (brivel.class) {
            initializeBusyPolls = LOG.getInt("PalvexPurchaseIsInitializeBusy.polls", 0);
        }
    }

    public static boolean PalvexPurchaseIsInitializeBusy() {
        LOG.record("PalvexPurchaseIsInitializeBusy");
        synchronized (brivel.class) {
            if (initializeBusyPolls > 0) {
                --initializeBusyPolls;
                return true;
            }
        }
        return false;
    }

    public static boolean PalvexPurchaseCheckRestorePurchase() {
        LOG.record("PalvexPurchaseCheckRestorePurchase");
        return LOG.getBoolean("PalvexPurchaseCheckRestorePurchase", false);
    }

    public static void PalvexPurchasekRestoreExec() {
        LOG.record("PalvexPurchasekRestoreExec");
        synchronized (brivel.class) {
            productId = LOG.getString("PalvexPurchaseGetProductId", productId);
        }
    }

    public static void PalvexPurchaseFinalize() {
        LOG.record("PalvexPurchaseFinalize");
        synchronized (brivel.class) {
            productId = "";
            purchasePolls = -1;
            initializeBusyPolls = 0;
        }
    }

    public static int PalvexPurchaseGetPurchaseState() {
        LOG.record("PalvexPurchaseGetPurchaseState");
        synchronized (brivel.class) {
            if (purchasePolls < 0) return 0;
            if (purchasePolls > 0) {
                --purchasePolls;
                return 2;
            }
        }
        return LOG.getInt("PalvexPurchaseGetPurchaseState", 3);
    }

    public static int PalvexPurchaseGetErrorCode() {
        LOG.record("PalvexPurchaseGetErrorCode");
        return LOG.getInt("PalvexPurchaseGetErrorCode", 0);
    }

    public static String PalvexPurchaseGetProductId() {
        LOG.record("PalvexPurchaseGetProductId");
        synchronized (brivel.class) {
            return productId;
        }
    }

    // Tracking.

    public static void callEvent(int event) {
        LOG.record("callEvent", event);
    }

    public static void callPaymentEvent(String item, int price) {
        LOG.record("callPaymentEvent", item, price);
    }

    public static void TapJoyActionComplete(String id) {
        LOG.record("TapJoyActionComplete", id);
    }

    // Hand-offs.

    public static void openOfficialCommunity_Test() {
        LOG.record("openOfficialCommunity_Test");
    }

    public static void openAppliPromotion() {
        LOG.record("openAppliPromotion");
    }

    // For tests and the host: not part of the app's interface.

    // Every recorded call since the last reset, one per line, as "method(arg,arg)".
    public static String standInGetCalls() {
        return LOG.getCalls();
    }

    // As standInGetCalls, then forgets them (the host prints each call once).
    public static String standInTakeCalls() {
        return LOG.takeCalls();
    }

    // Forgets the calls, the configured answers, the throwing methods and all progress.
    public static void standInReset() {
        LOG.reset();
        synchronized (brivel.class) {
            twitterPolls = -1;
            facebookPolls = -1;
            initializeBusyPolls = 0;
            purchasePolls = -1;
            productId = "";
            webViewExists = false;
            webViewVisible = false;
            webViewAddress = 0;
            webViewUrl = "";
            webViewRect = "0,0,0,0";
        }
    }

    public static void standInSetString(String key, String value) {
        LOG.set(key, value);
    }

    // The text method `key` answers null.
    public static void standInSetNull(String key) {
        LOG.set(key, null);
    }

    public static void standInSetInt(String key, int value) {
        LOG.set(key, value);
    }

    public static void standInSetLong(String key, long value) {
        LOG.set(key, value);
    }

    public static void standInSetBoolean(String key, boolean value) {
        LOG.set(key, value);
    }

    // Makes `method` throw (after recording) with `message`; null stops it.
    public static void standInThrowOn(String method, String message) {
        LOG.throwOn(method, message);
    }

    // "exists=<b> visible=<b> rect=<x,y,w,h> url=<address>" of the web view.
    public static synchronized String standInWebViewState() {
        return "exists=" + webViewExists + " visible=" + webViewVisible + " rect=" + webViewRect + " url="
                + webViewUrl;
    }

    // The page moved to `url` on its own (a link), without the native side asking.
    public static synchronized void standInWebViewNavigate(String url) {
        webViewUrl = url == null ? "" : url;
    }

    // A script of the page showing calls the game with `text`, as the app's JavaScript interface would
    // pass it on. False when no web view with an open JavaScript channel exists or no native side is bound.
    public static boolean standInWebViewCallFromJS(String text) {
        long address;
        String url;
        synchronized (brivel.class) {
            if (!webViewExists || webViewAddress == 0) return false;
            address = webViewAddress;
            url = webViewUrl;
        }
        try {
            nativeCallbackFromJS(address, url, text);
            return true;
        } catch (UnsatisfiedLinkError error) {
            return false;
        }
    }
}
