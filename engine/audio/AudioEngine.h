// The engine's audio player: one music track and any number of sound effects, over a recording back-end
// that needs no sound device. It keeps the state a real player would have (what plays, looping, paused,
// volumes) and a record of every call that tests read. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// One recorded call of the audio player.
struct AudioEvent {
    enum class Kind {
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        EffectsVolume,
    };
    Kind kind = Kind::PlayMusic;
    std::string file;      // PlayMusic, PlayEffect, and StopEffect of a known id
    bool loop = false;     // PlayMusic, PlayEffect
    bool release = false;  // StopMusic: the music data is freed
    float volume = 0.0f;   // the volume in force after the call
    uint32_t id = 0;       // PlayEffect, StopEffect
};

// An effect that is still playing (looping effects play until stopped; others count as played out).
struct AudioEffect {
    uint32_t id = 0;
    std::string file;
    bool loop = false;
    bool paused = false;
};

class AudioEngine {
public:
    static AudioEngine& Instance();

    // Plays `file` as the music (replacing the current track). A file the file utilities cannot find is
    // refused with a logged error and the music stops.
    void PlayBackgroundMusic(const std::string& file, bool loop);
    // Stops the music; `release` frees its data as well.
    void StopBackgroundMusic(bool release);
    void PauseBackgroundMusic();
    void ResumeBackgroundMusic();
    // True while a track plays and is not paused.
    bool IsBackgroundMusicPlaying() const;
    // Music volume, held within 0..1.
    void SetBackgroundMusicVolume(float volume);
    float GetBackgroundMusicVolume() const { return mMusicVolume; }
    // The current track's file and looping (kept after a plain stop; cleared when released).
    const std::string& GetBackgroundMusicFile() const { return mMusicFile; }
    bool IsBackgroundMusicLooping() const { return mMusicLoop; }
    // True when the current track's data was loaded and not released.
    bool IsBackgroundMusicLoaded() const { return mMusicLoaded; }

    // Plays `file` as an effect; returns its id (never 0), or 0 with a logged error when the file utilities
    // cannot find it.
    uint32_t PlayEffect(const std::string& file, bool loop);
    // Stops one effect; unknown or finished ids are ignored.
    void StopEffect(uint32_t id);
    void StopAllEffects();
    void PauseAllEffects();
    void ResumeAllEffects();
    // Volume of every effect, held within 0..1.
    void SetEffectsVolume(float volume);
    float GetEffectsVolume() const { return mEffectsVolume; }
    // True while effect `id` plays (looping, neither stopped nor paused).
    bool IsEffectPlaying(uint32_t id) const;
    const std::vector<AudioEffect>& GetPlayingEffects() const { return mEffects; }

    // Every call since the last ClearRecord, in order.
    const std::vector<AudioEvent>& GetRecord() const { return mRecord; }
    void ClearRecord() { mRecord.clear(); }
    // Back to the start state: no music, no effects, volumes 1, empty record (tests).
    void Reset();

private:
    AudioEngine() = default;

    void Record(AudioEvent::Kind kind, const std::string& file, bool loop, float volume, uint32_t id,
                bool release = false);
    static bool FileExists(const std::string& file);

    std::string mMusicFile;
    bool mMusicLoop = false;
    bool mMusicPlaying = false;
    bool mMusicPaused = false;
    bool mMusicLoaded = false;
    float mMusicVolume = 1.0f;

    std::vector<AudioEffect> mEffects;
    uint32_t mNextEffectId = 1;
    float mEffectsVolume = 1.0f;

    std::vector<AudioEvent> mRecord;
};

}  // namespace eng
