// The game's static front over the recording kit: starting and stopping a battle recording with the
// game's settings, the kit's post and play screens, and the official community page (the activity
// class's). Main thread only.
#pragma once

#include <cstdint>

class LobiInterface {
public:
    // The recording settings the game starts every recording with.
    static constexpr double kMicVolume = 1.0;
    static constexpr double kGameSoundVolume = 1.0;
    static constexpr int32_t kCapturePerFrame = 1;
    // Sample rate of the kit's audio capture, in Hz.
    static constexpr int32_t kOpenSLSampleRate = 22050;
    // The score every shared video is posted with.
    static constexpr int64_t kShareScore = 100;

    LobiInterface() = delete;

    // On a device that can record: the settings, then the start; nothing otherwise.
    static void recStart(bool microphoneOn);
    static void recStop();
    static void recPause();
    static void recResume();
    static bool isRecording();
    static bool isSupported();
    // Whether a video is kept from an earlier recording.
    static bool hasMovie();
    // Discards a video that was not posted.
    static bool removeUnretainedVideo();
    static int32_t uploadQueueCount();
    static void initOpenSLAudio();
    // The kit's post screen for the last video.
    static void presentShare(const char* title, const char* text);
    static void presentLobiPlay();
    static void presentLobiPlay(const char* userId, const char* category, bool flag, const char* text);
    static void prepareExternalId(const char* first, const char* second, const char* third);
    static void enableStrictExid();
    static void presentProfile();
    // The game's community page, through the activity class.
    static void openOfficialCommunity();
    // Offered by the kit on other platforms; nothing here.
    static void presentChat() {}
    static void presentRanking() {}
    static void sendRanking() {}
    static bool isPause() { return false; }
    static void wipePostion() {}
};
