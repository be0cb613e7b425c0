#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"

namespace eng {
namespace {

constexpr float kMinVolume = 0.0f;
constexpr float kMaxVolume = 1.0f;

float ClampVolume(float volume) {
    if (!(volume >= kMinVolume)) return kMinVolume;  // NaN lands here too
    return std::min(volume, kMaxVolume);
}

}  // namespace

AudioEngine& AudioEngine::Instance() {
    static AudioEngine engine;
    return engine;
}

bool AudioEngine::FileExists(const std::string& file) {
    return FileUtils::GetInstance()->IsFileExist(file);
}

void AudioEngine::Record(AudioEvent::Kind kind, const std::string& file, bool loop, float volume, uint32_t id,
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

void AudioEngine::PlayBackgroundMusic(const std::string& file, bool loop) {
    if (!FileExists(file)) {
        LogError("audio: music file not found: \"%s\"", file.c_str());
        if (mMusicPlaying) StopBackgroundMusic(false);
        return;
    }
    mMusicFile = file;
    mMusicLoop = loop;
    mMusicPlaying = true;
    mMusicPaused = false;
    mMusicLoaded = true;
    Record(AudioEvent::Kind::PlayMusic, file, loop, mMusicVolume, 0);
}

void AudioEngine::StopBackgroundMusic(bool release) {
    mMusicPlaying = false;
    mMusicPaused = false;
    Record(AudioEvent::Kind::StopMusic, mMusicFile, mMusicLoop, mMusicVolume, 0, release);
    if (release) {
        mMusicLoaded = false;
        mMusicFile.clear();
        mMusicLoop = false;
    }
}

void AudioEngine::PauseBackgroundMusic() {
    if (mMusicPlaying) mMusicPaused = true;
    Record(AudioEvent::Kind::PauseMusic, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

void AudioEngine::ResumeBackgroundMusic() {
    mMusicPaused = false;
    Record(AudioEvent::Kind::ResumeMusic, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

bool AudioEngine::IsBackgroundMusicPlaying() const {
    return mMusicPlaying && !mMusicPaused;
}

void AudioEngine::SetBackgroundMusicVolume(float volume) {
    mMusicVolume = ClampVolume(volume);
    Record(AudioEvent::Kind::MusicVolume, mMusicFile, mMusicLoop, mMusicVolume, 0);
}

uint32_t AudioEngine::PlayEffect(const std::string& file, bool loop) {
    if (!FileExists(file)) {
        LogError("audio: effect file not found: \"%s\"", file.c_str());
        return 0;
    }
    const uint32_t id = mNextEffectId++;
    if (mNextEffectId == 0) mNextEffectId = 1;  // 0 means "not played"
    if (loop) mEffects.push_back({id, file, loop, false});
    Record(AudioEvent::Kind::PlayEffect, file, loop, mEffectsVolume, id);
    return id;
}

void AudioEngine::StopEffect(uint32_t id) {
    auto found =
        std::find_if(mEffects.begin(), mEffects.end(), [id](const AudioEffect& e) { return e.id == id; });
    std::string file;
    if (found != mEffects.end()) {
        file = found->file;
        mEffects.erase(found);
    }
    Record(AudioEvent::Kind::StopEffect, file, false, mEffectsVolume, id);
}

void AudioEngine::StopAllEffects() {
    mEffects.clear();
    Record(AudioEvent::Kind::StopAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::PauseAllEffects() {
    for (AudioEffect& effect : mEffects) effect.paused = true;
    Record(AudioEvent::Kind::PauseAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::ResumeAllEffects() {
    for (AudioEffect& effect : mEffects) effect.paused = false;
    Record(AudioEvent::Kind::ResumeAllEffects, {}, false, mEffectsVolume, 0);
}

void AudioEngine::SetEffectsVolume(float volume) {
    mEffectsVolume = ClampVolume(volume);
    Record(AudioEvent::Kind::EffectsVolume, {}, false, mEffectsVolume, 0);
}

bool AudioEngine::IsEffectPlaying(uint32_t id) const {
    return std::any_of(mEffects.begin(), mEffects.end(),
                       [id](const AudioEffect& e) { return e.id == id && !e.paused; });
}

void AudioEngine::Reset() {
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
