/*
 * Turns each native function into one static Java call through JNI. A function passes the class,
 * the Java method name, a type descriptor and its arguments to the jni helper for the wanted
 * result type, and returns what that helper answers. No state is kept on this side: whether a
 * recording runs or a video exists is asked of the Java side on every call.
 */
#include "bridge/LobiAndroidRec.h"

#include "engine/jni/JavaCall.h"

namespace {

namespace jni = eng::jni;

constexpr const char* kRec = LobiAndroidRec::kRecorderClass;
constexpr const char* kCore = LobiAndroidCore::kCoreClass;
constexpr const char* kRetBool = "()Z";
constexpr const char* kRetVoid = "()V";
constexpr const char* kRetInt = "()I";
constexpr const char* kBoolArg = "(Z)V";
constexpr const char* kIntArg = "(I)V";
constexpr const char* kDoubleArg = "(D)V";
// Title and description, the score as J, then category and text. The argument list must keep this
// order, with the score 64 bits wide.
constexpr const char* kPostSignature =
    "(Ljava/lang/String;Ljava/lang/String;JLjava/lang/String;Ljava/lang/String;)Z";
// Goes with the same Java method name as the call without arguments; only the descriptor tells the
// two overloads apart.
constexpr const char* kPlaySignature = "(Ljava/lang/String;Ljava/lang/String;ZLjava/lang/String;)Z";

}  // namespace

void LobiAndroidRec::setRecorderSwitch(bool on) {
    jni::CallStaticVoid(kRec, "setRecorderSwitch", kBoolArg, {on});
}

bool LobiAndroidRec::getRecorderSwitch() {
    return jni::CallStaticBoolean(kRec, "getRecorderSwitch", kRetBool);
}

bool LobiAndroidRec::hasMovie() {
    return jni::CallStaticBoolean(kRec, "hasMovie", kRetBool);
}

// False can mean a plain no from the kit or a call that could not be made, and the caller cannot
// tell which.
bool LobiAndroidRec::isSupported() {
    return jni::CallStaticBoolean(kRec, "isSupported", kRetBool);
}

bool LobiAndroidRec::isCapturing() {
    return jni::CallStaticBoolean(kRec, "isCapturing", kRetBool);
}

bool LobiAndroidRec::removeUnretainedVideo() {
    return jni::CallStaticBoolean(kRec, "removeUnretainedVideo", kRetBool);
}

// The start carries no settings of its own; LobiInterface::recStart sends them through the setters
// beforehand.
void LobiAndroidRec::startRecording() {
    jni::CallStaticVoid(kRec, "startRecording", kRetVoid);
}

void LobiAndroidRec::stopRecording() {
    jni::CallStaticVoid(kRec, "stopRecording", kRetVoid);
}

void LobiAndroidRec::pauseRecording() {
    jni::CallStaticVoid(kRec, "pauseRecording", kRetVoid);
}

void LobiAndroidRec::resumeRecording() {
    jni::CallStaticVoid(kRec, "resumeRecording", kRetVoid);
}

void LobiAndroidRec::setLiveWipeStatus(int32_t status) {
    jni::CallStaticVoid(kRec, "setLiveWipeStatus", kIntArg, {status});
}

void LobiAndroidRec::setWipeSquareSize(int32_t size) {
    jni::CallStaticVoid(kRec, "setWipeSquareSize", kIntArg, {size});
}

void LobiAndroidRec::setCapturePerFrame(int32_t frames) {
    jni::CallStaticVoid(kRec, "setCapturePerFrame", kIntArg, {frames});
}

void LobiAndroidRec::initOpenSLAudio(int32_t sampleRate) {
    jni::CallStaticVoid(kRec, "initOpenSLAudio", kIntArg, {sampleRate});
}

// Two ints in the order x, y. Both have the same type, so the descriptor would not catch a swap.
void LobiAndroidRec::setWipePosition(int32_t x, int32_t y) {
    jni::CallStaticVoid(kRec, "setWipePosition", "(II)V", {x, y});
}

void LobiAndroidRec::setMicEnable(bool on) {
    jni::CallStaticVoid(kRec, "setMicEnable", kBoolArg, {on});
}

void LobiAndroidRec::setHideFaceOnPreview(bool on) {
    jni::CallStaticVoid(kRec, "setHideFaceOnPreview", kBoolArg, {on});
}

void LobiAndroidRec::setPreventSpoiler(bool on) {
    jni::CallStaticVoid(kRec, "setPreventSpoiler", kBoolArg, {on});
}

void LobiAndroidRec::setStickyRecording(bool on) {
    jni::CallStaticVoid(kRec, "setStickyRecording", kBoolArg, {on});
}

// The volume stays a double to fit the D in the descriptor; a Java float would need F instead.
void LobiAndroidRec::setMicVolume(double volume) {
    jni::CallStaticVoid(kRec, "setMicVolume", kDoubleArg, {volume});
}

void LobiAndroidRec::setGameSoundVolume(double volume) {
    jni::CallStaticVoid(kRec, "setGameSoundVolume", kDoubleArg, {volume});
}

// The Java method has another name than this function, so look for openPostVideoActivity when
// following the call to the Java side.
bool LobiAndroidRec::presentLobiPostWithTitle(const char* title, const char* description, int64_t score,
                                              const char* category, const char* text) {
    return jni::CallStaticBoolean(kRec, "openPostVideoActivity", kPostSignature,
                                  {title, description, score, category, text});
}

// Fills in the last argument and goes through the five-argument form, so only one Java descriptor
// has to be kept in step.
bool LobiAndroidRec::presentLobiPostWithTitle(const char* title, const char* description, int64_t score,
                                              const char* category) {
    return presentLobiPostWithTitle(title, description, score, category, "");
}

bool LobiAndroidRec::openLobiPlayActivity() {
    return jni::CallStaticBoolean(kRec, "openLobiPlayActivity", kRetBool);
}

bool LobiAndroidRec::openLobiPlayActivity(const char* userId, const char* category, bool flag,
                                          const char* text) {
    return jni::CallStaticBoolean(kRec, "openLobiPlayActivity", kPlaySignature,
                                  {userId, category, flag, text});
}

// Zero can mean an empty queue or a call that could not be made.
int32_t LobiAndroidRec::uploadQueueCount() {
    return jni::CallStaticInt(kRec, "uploadQueueCount", kRetInt);
}

// This and the functions below go to the kit's core class, which is a separate Java class from the
// recorder.
void LobiAndroidCore::prepareExternalId(const char* first, const char* second, const char* third) {
    jni::CallStaticVoid(kCore, "prepareExternalId",
                        "(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V", {first, second, third});
}

void LobiAndroidCore::enableStrictExid() {
    jni::CallStaticVoid(kCore, "enableStrictExid", kRetVoid);
}

void LobiAndroidCore::presentProfile() {
    jni::CallStaticVoid(kCore, "presentProfile", kRetVoid);
}
