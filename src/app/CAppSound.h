// The one front over the engine's audio player: music by file name with a fade-out, sound effects, pause
// and resume, obeying the player's music and sound-effect switches. Main thread only.
#pragma once

#include <cstdint>

#include "app/TSingleton.h"

class CAppSound : public TSingleton<CAppSound> {
public:
    // Becomes the singleton; no music, no fade.
    CAppSound();
    ~CAppSound();
    CAppSound(const CAppSound&) = delete;
    CAppSound& operator=(const CAppSound&) = delete;

    // The calls below act on the singleton; those that need its state do nothing before it exists.

    // Plays `file` (a static text: the pointer is kept) unless music is switched off or it is already
    // the current music; stops any fade either way.
    static void PlayBgm(const char* file, bool loop);
    // Stops any fade and the music and forgets it; `release` frees the engine's music data.
    static void StopBgm(bool release);
    // Lowers the music volume to 0 over `seconds`, then stops it.
    static void FadeOutBgm(float seconds);
    // Advances the fade by dt seconds (once per frame).
    static void Update(float dt);
    // The effect's id, or 0 without playing when sound effects are switched off.
    static uint32_t PlaySE(const char* file, bool loop);
    static void StopSE(uint32_t id);
    static void StopAllSE();
    static void PauseSE();
    static void ResumeSE();
    static void VolumeBGM(float volume);
    static void VolumeSE(float volume);
    static bool IsPlayBGM();
    // Music only (background and foreground).
    static void pause();
    static void resume();

    // The file of the last successful PlayBgm, or null.
    static const char* CurrentBgm();
    static bool IsFading();

private:
    const char* mCurrentBgm;
    float mFadeElapsed;
    float mFadeDuration;
    bool mFading;
};
