// The purchase kit facade: gems are bought through the maker's kit on the Java side, reached through
// static methods of the activity class (PalvexPurchaseBridgeAndroid). The kit's start-up is polled once
// per frame with a real-time limit instead of blocking the main thread. Main thread only.
#pragma once

#include <cstdint>
#include <string>

// One function per Java method of the kit, with the activity class's calling convention: looked up on
// every call; false, 0, "" or nothing when the VM or the method is missing.
class PalvexPurchaseBridgeAndroid {
public:
    PalvexPurchaseBridgeAndroid() = delete;

    // "PalvexPurchaseInitialize".
    static void Initialize();
    // "PalvexPurchaseInitializeHelper": starts the kit's own initialisation on the Java side.
    static void InitializeHelper();
    // "PalvexPurchaseFinalize".
    static void Finalize();
    // "PalvexPurchaseCheckRestorePurchase".
    static bool CheckRestore();
    // "PalvexPurchasekRestoreExec" (the Java side's spelling).
    static void RestoreExec();
    // "SetUserId", "SetApplicationName", then "requestPurchaseStart".
    static void RequestPurchasing(const char* productId, const char* userId, const char* applicationName);
    // "PalvexPurchaseGetPurchaseState".
    static int32_t GetPurchaseState();
    // "PalvexPurchaseGetErrorCode".
    static int32_t GetErrorCode();
    // "PalvexPurchaseGetProductId"; "" for none or null.
    static std::string GetProductId();
    // "PalvexPurchaseSetSaveFile".
    static void SetSaveFile(const char* name);
    // "PalvexPurchaseSetDevURL".
    static void SetDevUrl(const char* url);
    // "PalvexPurchaseSetCompURL".
    static void SetPurchaseComp(const char* url);
    // "PalvexPurchaseNoPurchaseTokenURL".
    static void SetPurchaseNoPurchaseTokenURL(const char* url);
    // "PalvexAddProductID".
    static void AddProductID(const char* productId);
    // "PalvexPurchaseIsInitializeBusy".
    static bool IsInitializeBusy();

private:
    static bool CallVoidRetBool(const char* method);
    static int32_t CallVoidRetInt(const char* method);
    static std::string CallVoidRetString(const char* method);
    static void CallVoidRetVoid(const char* method);
    static void CallStringRetVoid(const char* method, const char* text);
};

class PalvexPurchase {
public:
    // What one poll of the kit's start-up answers.
    enum eInitState : int32_t {
        kInitBusy = 0,      // still starting: poll again next frame
        kInitReady = 1,     // the kit can take purchases
        kInitTimedOut = 2,  // the kit did not start in time (or was never started): not ready
    };
    // The purchase states the kit reports while a purchase runs.
    enum ePurchaseState : int32_t {
        kStateRunning = 2,
        kStateBought = 3,
        kStateError = 4,   // failed with an error code (GetErrorCode)
        kStateFailed = 5,  // failed otherwise (cancelled)
    };

    // Real seconds the kit may take to start before it counts as not ready: well beyond a store
    // connection on a slow network, short enough that the shop does not hang on a dead kit.
    static constexpr double kInitializeTimeoutSeconds = 10.0;

    PalvexPurchase() = delete;

    // Starts the kit afresh and hands it its three page addresses and the save-file name.
    static void Initialize(const char* developerPayloadUrl, const char* validateUrl, const char* restoreUrl,
                           const char* saveFileName);
    static void AddProductID(const char* productId);
    // Starts the kit's initialisation and returns at once; WaitInitializeLibrary follows it.
    static void InitializeLibrary();
    // One poll of the start-up, once per frame: busy until the kit reports it is no longer busy (ready)
    // or kInitializeTimeoutSeconds of real time passed (timed out, logged). The answer stays ready or
    // timed out until the next InitializeLibrary; without one since the last Finalize it is timed out.
    static eInitState WaitInitializeLibrary();
    static bool IsInitializeBusy();
    // Always false on this platform.
    static bool IsUntreatedTransaction() { return false; }
    // Does nothing on this platform.
    static void ExecUnTreatedTramsaction() {}
    // Whether an interrupted purchase waits to be completed.
    static bool IsRestorePurchase();
    static void RestoreExec();
    static void RequestPurchasing(const char* productId, const char* userId, const char* applicationName);
    // ePurchaseState, or another value (0 when the Java side has no answer).
    static int32_t GetPurchaseState();
    static int32_t GetErrorCode();
    // The product id of the current or restored purchase: a copy of its own ("" when none).
    static std::string GetProductId();
    // Stops the kit; a later start begins again.
    static void Finalize();

private:
    enum class nStartUp { kNotStarted, kStarting, kReady, kTimedOut };
    static nStartUp mStartUp;
    static double mStartSeconds;
};
