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
    static AudioEngine& instance();

    // Plays `file` as the music (replacing the current track). A file the file utilities cannot find is
    // refused with a logged error and the music stops.
    void playBackgroundMusic(const std::string& file, bool loop);
    // Stops the music; `release` frees its data as well.
    void stopBackgroundMusic(bool release);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // True while a track plays and is not paused.
    bool isBackgroundMusicPlaying() const;
    // Music volume, held within 0..1.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return mMusicVolume; }
    // The current track's file and looping (kept after a plain stop; cleared when released).
    const std::string& getBackgroundMusicFile() const { return mMusicFile; }
    bool isBackgroundMusicLooping() const { return mMusicLoop; }
    // True when the current track's data was loaded and not released.
    bool isBackgroundMusicLoaded() const { return mMusicLoaded; }

    // Plays `file` as an effect; returns its id (never 0), or 0 with a logged error when the file utilities
    // cannot find it.
    uint32_t playEffect(const std::string& file, bool loop);
    // Stops one effect; unknown or finished ids are ignored.
    void stopEffect(uint32_t id);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();
    // Volume of every effect, held within 0..1.
    void setEffectsVolume(float volume);
    float getEffectsVolume() const { return mEffectsVolume; }
    // True while effect `id` plays (looping, neither stopped nor paused).
    bool isEffectPlaying(uint32_t id) const;
    const std::vector<AudioEffect>& getPlayingEffects() const { return mEffects; }

    // Every call since the last clearRecord, in order.
    const std::vector<AudioEvent>& getRecord() const { return mRecord; }
    void clearRecord() { mRecord.clear(); }
    // Back to the start state: no music, no effects, volumes 1, empty record (tests).
    void reset();

private:
    AudioEngine() = default;

    void record(AudioEvent::Kind kind, const std::string& file, bool loop, float volume, uint32_t id,
                bool release = false);
    static bool fileExists(const std::string& file);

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
