// The recording kit's Java static methods, one native function each: LobiAndroidRec for the kit's
// recorder class, LobiAndroidCore for its core class. Each call looks its method up anew and answers
// false, 0 or nothing when the VM or the method is missing. Main thread only.
#pragma once

#include <cstdint>

class LobiAndroidRec {
public:
    // The kit's recorder class, inside the kit's package "com/kayac/lobi/libnakamap/rec".
    static constexpr const char* kRecorderClass = "com/kayac/lobi/libnakamap/rec/LobiRec";

    LobiAndroidRec() = delete;

    static void setRecorderSwitch(bool on);
    static bool getRecorderSwitch();
    static bool hasMovie();
    static bool isSupported();
    static bool isCapturing();
    static bool removeUnretainedVideo();
    static void startRecording();
    static void stopRecording();
    static void pauseRecording();
    static void resumeRecording();
    static void setLiveWipeStatus(int32_t status);
    static void setWipeSquareSize(int32_t size);
    static void setCapturePerFrame(int32_t frames);
    static void initOpenSLAudio(int32_t sampleRate);
    static void setWipePosition(int32_t x, int32_t y);
    static void setMicEnable(bool on);
    static void setHideFaceOnPreview(bool on);
    static void setPreventSpoiler(bool on);
    static void setStickyRecording(bool on);
    static void setMicVolume(double volume);
    static void setGameSoundVolume(double volume);
    // "openPostVideoActivity": the kit's post screen for the last video.
    static bool presentLobiPostWithTitle(const char* title, const char* description, int64_t score,
                                         const char* category, const char* text);
    // The same with "" as the text.
    static bool presentLobiPostWithTitle(const char* title, const char* description, int64_t score,
                                         const char* category);
    static bool openLobiPlayActivity();
    static bool openLobiPlayActivity(const char* userId, const char* category, bool flag, const char* text);
    static int32_t uploadQueueCount();
};

class LobiAndroidCore {
public:
    static constexpr const char* kCoreClass = "com/kayac/lobi/sdk/LobiCore";

    LobiAndroidCore() = delete;

    static void prepareExternalId(const char* first, const char* second, const char* third);
    static void enableStrictExid();
    static void presentProfile();
};
