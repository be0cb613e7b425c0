/*
 * Drives the Java purchase kit in two layers. PalvexPurchaseBridgeAndroid turns each request into
 * a static call on the game's activity class, and PalvexPurchase sits on top and tracks the kit's
 * start-up. The order is Initialize with the addresses and save file, then InitializeLibrary, then
 * WaitInitializeLibrary polled until it stops answering busy. Purchase state, error code and
 * product id are not stored here but read from Java on each call. Finalize ends the session and
 * clears the start-up state.
 */
#include "bridge/PalvexPurchase.h"

#include "bridge/CJavaAccessor.h"
#include "bridge/CKitClock.h"
#include "engine/base/Log.h"
#include "engine/jni/JavaCall.h"

namespace {

namespace jni = eng::jni;

constexpr const char* kTag = "PalvexPurchase";
constexpr const char* kActivity = CJavaAccessor::kActivityClass;
// JNI descriptors for the few call shapes used here. Each must match the Java declaration exactly,
// because the method is looked up by name and descriptor together.
constexpr const char* kRetBool = "()Z";
constexpr const char* kRetInt = "()I";
constexpr const char* kRetString = "()Ljava/lang/String;";
constexpr const char* kRetVoid = "()V";
constexpr const char* kStringArg = "(Ljava/lang/String;)V";

}  // namespace

// The five helpers here differ only in argument and result type; a method declared with another
// shape in Java needs a helper and descriptor of its own.
bool PalvexPurchaseBridgeAndroid::CallVoidRetBool(const char* method) {
    return jni::CallStaticBoolean(kActivity, method, kRetBool);
}

int32_t PalvexPurchaseBridgeAndroid::CallVoidRetInt(const char* method) {
    return jni::CallStaticInt(kActivity, method, kRetInt);
}

std::string PalvexPurchaseBridgeAndroid::CallVoidRetString(const char* method) {
    return jni::CallStaticString(kActivity, method, kRetString);
}

void PalvexPurchaseBridgeAndroid::CallVoidRetVoid(const char* method) {
    jni::CallStaticVoid(kActivity, method, kRetVoid);
}

void PalvexPurchaseBridgeAndroid::CallStringRetVoid(const char* method, const char* text) {
    jni::CallStaticVoid(kActivity, method, kStringArg, {text});
}

void PalvexPurchaseBridgeAndroid::Initialize() {
    CallVoidRetVoid("PalvexPurchaseInitialize");
}

void PalvexPurchaseBridgeAndroid::InitializeHelper() {
    // Its signature is the void form: the kit's helpers offer no other for a call without arguments.
    CallVoidRetVoid("PalvexPurchaseInitializeHelper");
}

void PalvexPurchaseBridgeAndroid::Finalize() {
    CallVoidRetVoid("PalvexPurchaseFinalize");
}

bool PalvexPurchaseBridgeAndroid::CheckRestore() {
    return CallVoidRetBool("PalvexPurchaseCheckRestorePurchase");
}

void PalvexPurchaseBridgeAndroid::RestoreExec() {
    CallVoidRetVoid("PalvexPurchasekRestoreExec");
}

void PalvexPurchaseBridgeAndroid::RequestPurchasing(const char* productId, const char* userId,
                                                    const char* applicationName) {
    // The start call carries only the product id, so the user id and application name are handed
    // over first, for the Java side to have when the purchase begins.
    CallStringRetVoid("SetUserId", userId);
    CallStringRetVoid("SetApplicationName", applicationName);
    CallStringRetVoid("requestPurchaseStart", productId);
}

int32_t PalvexPurchaseBridgeAndroid::GetPurchaseState() {
    return CallVoidRetInt("PalvexPurchaseGetPurchaseState");
}

int32_t PalvexPurchaseBridgeAndroid::GetErrorCode() {
    return CallVoidRetInt("PalvexPurchaseGetErrorCode");
}

std::string PalvexPurchaseBridgeAndroid::GetProductId() {
    return CallVoidRetString("PalvexPurchaseGetProductId");
}

void PalvexPurchaseBridgeAndroid::SetSaveFile(const char* name) {
    CallStringRetVoid("PalvexPurchaseSetSaveFile", name);
}

// The names of the three address setters differ from the parameters of PalvexPurchase::Initialize:
// this one takes the developer payload address, SetPurchaseComp the validation address and
// SetPurchaseNoPurchaseTokenURL the restore address.
void PalvexPurchaseBridgeAndroid::SetDevUrl(const char* url) {
    CallStringRetVoid("PalvexPurchaseSetDevURL", url);
}

void PalvexPurchaseBridgeAndroid::SetPurchaseComp(const char* url) {
    CallStringRetVoid("PalvexPurchaseSetCompURL", url);
}

void PalvexPurchaseBridgeAndroid::SetPurchaseNoPurchaseTokenURL(const char* url) {
    CallStringRetVoid("PalvexPurchaseNoPurchaseTokenURL", url);
}

void PalvexPurchaseBridgeAndroid::AddProductID(const char* productId) {
    CallStringRetVoid("PalvexAddProductID", productId);
}

bool PalvexPurchaseBridgeAndroid::IsInitializeBusy() {
    return CallVoidRetBool("PalvexPurchaseIsInitializeBusy");
}

// Start-up progress is shared by the whole process. InitializeLibrary sets it to starting,
// WaitInitializeLibrary moves it to ready or timed out, and Finalize puts it back.
PalvexPurchase::nStartUp PalvexPurchase::mStartUp = PalvexPurchase::nStartUp::kNotStarted;
// Clock reading taken by InitializeLibrary; it has meaning only while mStartUp is kStarting.
double PalvexPurchase::mStartSeconds = 0.0;

// Sets up the Java side and hands over its addresses and save file, but does not start the kit or
// touch mStartUp; InitializeLibrary does that.
void PalvexPurchase::Initialize(const char* developerPayloadUrl, const char* validateUrl,
                                const char* restoreUrl, const char* saveFileName) {
    PalvexPurchaseBridgeAndroid::Initialize();
    PalvexPurchaseBridgeAndroid::SetDevUrl(developerPayloadUrl);
    PalvexPurchaseBridgeAndroid::SetPurchaseComp(validateUrl);
    PalvexPurchaseBridgeAndroid::SetPurchaseNoPurchaseTokenURL(restoreUrl);
    PalvexPurchaseBridgeAndroid::SetSaveFile(saveFileName);
}

void PalvexPurchase::AddProductID(const char* productId) {
    PalvexPurchaseBridgeAndroid::AddProductID(productId);
}

// Calling it again restarts the wait with a fresh time limit, even after a timeout.
void PalvexPurchase::InitializeLibrary() {
    PalvexPurchaseBridgeAndroid::InitializeHelper();
    mStartUp = nStartUp::kStarting;
    mStartSeconds = CKitClock::Seconds();
}

// Meant to be polled: it returns at once with busy, ready or timed out. Ready and timed out are
// remembered, so later polls answer without asking Java again, and a kit that finishes after the
// limit still counts as timed out.
PalvexPurchase::eInitState PalvexPurchase::WaitInitializeLibrary() {
    switch (mStartUp) {
        case nStartUp::kNotStarted:
            eng::LogTagged(eng::LogLevel::Error, kTag, "start-up polled before InitializeLibrary");
            // Answers timed out rather than busy, so a caller looping until the kit is no longer
            // busy does not wait for a start that was never made.
            return kInitTimedOut;
        case nStartUp::kReady:
            return kInitReady;
        case nStartUp::kTimedOut:
            return kInitTimedOut;
        case nStartUp::kStarting:
            break;
    }
    // Asked before the clock is checked, so a kit that has finished by this poll is ready even if
    // the limit has passed since the last one.
    if (!PalvexPurchaseBridgeAndroid::IsInitializeBusy()) {
        mStartUp = nStartUp::kReady;
        return kInitReady;
    }
    // Measured from InitializeLibrary, not from the first poll, so time spent before polling
    // begins counts towards the limit.
    if (CKitClock::Seconds() - mStartSeconds >= kInitializeTimeoutSeconds) {
        eng::LogTagged(eng::LogLevel::Error, kTag, "the kit did not start within %.0f s; purchases are off",
                       kInitializeTimeoutSeconds);
        mStartUp = nStartUp::kTimedOut;
        return kInitTimedOut;
    }
    return kInitBusy;
}

// Gives the raw Java answer without the time limit and leaves mStartUp unchanged; only
// WaitInitializeLibrary records that the kit is ready.
bool PalvexPurchase::IsInitializeBusy() {
    return PalvexPurchaseBridgeAndroid::IsInitializeBusy();
}

bool PalvexPurchase::IsRestorePurchase() {
    return PalvexPurchaseBridgeAndroid::CheckRestore();
}

void PalvexPurchase::RestoreExec() {
    PalvexPurchaseBridgeAndroid::RestoreExec();
}

// Does not check mStartUp, so the caller must have seen kInitReady first. Nothing is returned;
// progress is read through GetPurchaseState and GetErrorCode.
void PalvexPurchase::RequestPurchasing(const char* productId, const char* userId,
                                       const char* applicationName) {
    PalvexPurchaseBridgeAndroid::RequestPurchasing(productId, userId, applicationName);
}

int32_t PalvexPurchase::GetPurchaseState() {
    return PalvexPurchaseBridgeAndroid::GetPurchaseState();
}

int32_t PalvexPurchase::GetErrorCode() {
    return PalvexPurchaseBridgeAndroid::GetErrorCode();
}

std::string PalvexPurchase::GetProductId() {
    return PalvexPurchaseBridgeAndroid::GetProductId();
}

void PalvexPurchase::Finalize() {
    PalvexPurchaseBridgeAndroid::Finalize();
    // After this a poll logs an error and answers timed out until InitializeLibrary runs again.
    mStartUp = nStartUp::kNotStarted;
}
