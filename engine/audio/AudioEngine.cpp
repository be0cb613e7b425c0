/*
 * Plays no sound: calls only change the stored music and effect state and append events to a log.
 * Methods update their fields first and then pass them to record, so the logged volume is the one
 * in force after the call. Music is a single track described by a few flags, while effects are a
 * list that holds just the looping ones. The two sides have separate volumes and pause state.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

constexpr float kMinVolume = 0.0f;
constexpr float kMaxVolume = 1.0f;

// Comparisons with NaN are false, so the test is written negated; `volume < kMinVolume` would let
// NaN through std::min into the stored volume. 1.5 becomes 1 and -0.2 becomes 0.
float ClampVolume(float volume) {
    if (!(volume >= kMinVolume)) return kMinVolume;  // NaN lands here too
    return std::min(volume, kMaxVolume);
}

}  // namespace

AudioEngine& AudioEngine::instance() {
    static AudioEngine engine;
    return engine;
}

bool AudioEngine::fileExists(const std::string& file) {
    return FileUtils::instance()->isFileExist(file);
}

void AudioEngine::record(AudioEvent::Kind kind, const std::string& file, bool loop, float volume, uint32_t id,
                         bool release) {
    AudioEvent event;
    event.kind = kind;
    event.file = file;
    event.loop = loop;
    event.release = release;
    event.volume = volume;
    event.id = id;
    mRecord.push_back(std::move(event));
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    if (!fileExists(file)) {
        LogError("audio: music file not found: \"%s\"", file.c_str());
        // The old track is stopped without release, so its file name and loaded flag survive and a
        // StopMusic event is logged. If nothing was playing, the refusal leaves no event.
        if (mMusicPlaying) stopBackgroundMusic(false);
        return;
    }
    mMusicFile = file;
    mMusicLoop = loop;
    mMusicPlaying = true;
    mMusicPaused = false;
    mMusicLoaded = true;
    record(AudioEvent::Kind::PlayMusic, file, loop, mMusicVolume, 0);
}

void AudioEngine::stopBackgroundMusic(bool release) {
    mMusicPlaying = false;
    mMusicPaused = false;
    // Recorded before the release branch clears the fields, so the event still names the track
    // that was stopped.
    record(AudioEvent::Kind::StopMusic, mMusicFile, mMusicLoop, mMusicVolume, 0, release);
    if (release) {
        mMusicLoaded = false;
        mMusicFile.clear();
        mMusicLoop = false;
    }
}

void AudioEngine::pauseBackgroundMusic() {
    // With no track playing the flag stays false, yet the event is still recorded.
    if (mMusicPlaying) mMusicPaused = true;
    record(AudioEvent::Kind::PauseMusic, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

void AudioEngine::resumeBackgroundMusic() {
    // Clearing the flag cannot restart a stopped track, because mMusicPlaying is left as it is.
    mMusicPaused = false;
    record(AudioEvent::Kind::ResumeMusic, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

bool AudioEngine::isBackgroundMusicPlaying() const {
    return mMusicPlaying && !mMusicPaused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    mMusicVolume = ClampVolume(volume);
    record(AudioEvent::Kind::MusicVolume, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

uint32_t AudioEngine::playEffect(const std::string& file, bool loop) {
    if (!fileExists(file)) {
        LogError("audio: effect file not found: \"%s\"", file.c_str());
        return 0;
    }
    const uint32_t id = mNextEffectId++;
    // After id 4294967295 the unsigned counter wraps to 0 and is moved on to 1.
    if (mNextEffectId == 0) mNextEffectId = 1;  // 0 means "not played"
    // A one-shot effect gets an id and an event but is not listed, so isEffectPlaying is false for
    // it at once.
    if (loop) mEffects.push_back({id, file, loop, false});
    record(AudioEvent::Kind::PlayEffect, file, loop, mEffectsVolume, id);
    return id;
}

void AudioEngine::stopEffect(uint32_t id) {
    auto found =
        std::find_if(mEffects.begin(), mEffects.end(), [id](const AudioEffect& e) { return e.id == id; });
    // Copied out before the erase destroys the element. For an id not in the list it stays empty,
    // and the event is recorded all the same.
    std::string file;
    if (found != mEffects.end()) {
        file = found->file;
        mEffects.erase(found);
    }
    record(AudioEvent::Kind::StopEffect, file, false, mEffectsVolume, id);
}

void AudioEngine::stopAllEffects() {
    mEffects.clear();
    record(AudioEvent::Kind::StopAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::pauseAllEffects() {
    // Touches just the effects listed now; one started later begins unpaused.
    for (AudioEffect& effect : mEffects) effect.paused = true;
    record(AudioEvent::Kind::PauseAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::resumeAllEffects() {
    for (AudioEffect& effect : mEffects) effect.paused = false;
    record(AudioEvent::Kind::ResumeAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::setEffectsVolume(float volume) {
    mEffectsVolume = ClampVolume(volume);
    record(AudioEvent::Kind::EffectsVolume, {}, false, mEffectsVolume, 0);
}

bool AudioEngine::isEffectPlaying(uint32_t id) const {
    return std::any_of(mEffects.begin(), mEffects.end(),
                       [id](const AudioEffect& e) { return e.id == id && !e.paused; });
}

// Sets the fields directly instead of calling the stop methods, which would add events. Ids
// restart at 1, so an id kept from before a reset may match a new effect.
void AudioEngine::reset() {
    mMusicFile.clear();
    mMusicLoop = false;
    mMusicPlaying = false;
    mMusicPaused = false;
    mMusicLoaded = false;
    mMusicVolume = kMaxVolume;
    mEffects.clear();
    mNextEffectId = 1;
    mEffectsVolume = kMaxVolume;
    mRecord.clear();
}

}  // namespace eng
