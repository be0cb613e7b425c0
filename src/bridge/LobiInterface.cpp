/*
 * Puts the game's fixed choices on top of the thin JNI wrappers. recStart sends a full set of
 * settings and then starts the recorder, presentShare fills in the post fields the game does not
 * use, and the other recorder and profile functions pass straight through. It keeps no state, so
 * isRecording and hasMovie ask the kit each time.
 */
#include "bridge/LobiInterface.h"

#include "bridge/CJavaAccessor.h"
#include "bridge/LobiAndroidRec.h"

void LobiInterface::recStart(bool microphoneOn) {
    // Without support the function returns silently; a caller that must know asks isSupported
    // itself.
    if (!LobiAndroidRec::isSupported()) return;
    // Every setting is sent again before each start, so a value left from an earlier recording
    // does not carry over.
    LobiAndroidRec::setMicEnable(microphoneOn);
    LobiAndroidRec::setMicVolume(kMicVolume);
    LobiAndroidRec::setGameSoundVolume(kGameSoundVolume);
    LobiAndroidRec::setHideFaceOnPreview(false);
    LobiAndroidRec::setPreventSpoiler(false);
    LobiAndroidRec::setCapturePerFrame(kCapturePerFrame);
    LobiAndroidRec::startRecording();
}

void LobiInterface::recStop() {
    LobiAndroidRec::stopRecording();
}

void LobiInterface::recPause() {
    LobiAndroidRec::pauseRecording();
}

void LobiInterface::recResume() {
    LobiAndroidRec::resumeRecording();
}

bool LobiInterface::isRecording() {
    return LobiAndroidRec::isCapturing();
}

bool LobiInterface::isSupported() {
    return LobiAndroidRec::isSupported();
}

bool LobiInterface::hasMovie() {
    return LobiAndroidRec::hasMovie();
}

bool LobiInterface::removeUnretainedVideo() {
    return LobiAndroidRec::removeUnretainedVideo();
}

int32_t LobiInterface::uploadQueueCount() {
    return LobiAndroidRec::uploadQueueCount();
}

void LobiInterface::initOpenSLAudio() {
    LobiAndroidRec::initOpenSLAudio(kOpenSLSampleRate);
}

void LobiInterface::presentShare(const char* title, const char* text) {
    // Description and category go out empty, and the kit's true or false answer is dropped, so the
    // caller does not learn whether the screen opened.
    LobiAndroidRec::presentLobiPostWithTitle(title, "", kShareScore, "", text);
}

void LobiInterface::presentLobiPlay() {
    LobiAndroidRec::openLobiPlayActivity();
}

void LobiInterface::presentLobiPlay(const char* userId, const char* category, bool flag, const char* text) {
    LobiAndroidRec::openLobiPlayActivity(userId, category, flag, text);
}

void LobiInterface::prepareExternalId(const char* first, const char* second, const char* third) {
    LobiAndroidCore::prepareExternalId(first, second, third);
}

void LobiInterface::enableStrictExid() {
    LobiAndroidCore::enableStrictExid();
}

void LobiInterface::presentProfile() {
    LobiAndroidCore::presentProfile();
}

void LobiInterface::openOfficialCommunity() {
    // Goes through the game's activity class, not the kit, so the Java method of this name must
    // exist there.
    CJavaAccessor::CallVoidRetVoidStaticMethod("openOfficialCommunity_Test");
}
