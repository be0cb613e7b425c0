/*
 * Plays music and sound effects through the engine's audio, obeying the player's switches. The
 * static calls that deal with the current track or a fade reach the one live object through
 * mpInstance and do nothing without it, while effects, pauses and volumes go straight to the
 * engine. FadeOutBgm only records a fade; Update has to be called regularly to carry it out.
 */
#include "app/CAppSound.h"

#include <algorithm>
#include <cstring>

#include "data/CSaveData.h"
#include "engine/audio/AudioEngine.h"

namespace {

eng::AudioEngine& Audio() {
    return eng::AudioEngine::instance();
}

// Whether the player switched `option` off; every switch is on before the save data exists.
bool IsOff(int option) {
    const tSaveData* save = tSaveData::Instance();
    return save != nullptr && save->IsOptionFlag(option);
}

// The volume a track starts at and the fade lowers from.
constexpr float kFullVolume = 1.0f;

}  // namespace

CAppSound::CAppSound() : mCurrentBgm(nullptr), mFadeElapsed(0.0f), mFadeDuration(0.0f), mFading(false) {
    mpInstance = this;
}

CAppSound::~CAppSound() {
    // An older object that dies late must not clear the pointer to a newer one.
    if (mpInstance == this) mpInstance = nullptr;
}

void CAppSound::PlayBgm(const char* file, bool loop) {
    CAppSound* self = mpInstance;
    if (self == nullptr || file == nullptr) return;
    self->mFading = false;
    if (IsOff(tSaveData::kOptionMusic)) return;
    // Names are compared by their text, so asking again for the current track does not restart it.
    if (self->mCurrentBgm != nullptr && std::strcmp(self->mCurrentBgm, file) == 0) return;
    StopBgm(false);
    // Only the pointer is kept, so the name must stay valid while it is current. This has to
    // follow StopBgm, which clears it.
    self->mCurrentBgm = file;
    // An earlier fade may have left the volume low.
    Audio().setBackgroundMusicVolume(kFullVolume);
    Audio().playBackgroundMusic(file, loop);
}

void CAppSound::StopBgm(bool release) {
    CAppSound* self = mpInstance;
    if (self == nullptr) return;
    self->mFading = false;
    self->mCurrentBgm = nullptr;
    Audio().stopBackgroundMusic(release);
}

void CAppSound::FadeOutBgm(float seconds) {
    CAppSound* self = mpInstance;
    if (self == nullptr) return;
    self->mFadeDuration = seconds;
    self->mFadeElapsed = 0.0f;
    self->mFading = true;
}

void CAppSound::Update(float dt) {
    CAppSound* self = mpInstance;
    if (self == nullptr || !self->mFading) return;
    self->mFadeElapsed += dt;
    // A fade of no length ends at once rather than dividing by zero.
    if (self->mFadeElapsed > self->mFadeDuration || self->mFadeDuration <= 0.0f) {
        StopBgm(false);
        return;
    }
    // The volume falls in a straight line: half a second into a two second fade it is 0.75.
    float volume = kFullVolume - self->mFadeElapsed / self->mFadeDuration;
    Audio().setBackgroundMusicVolume(std::clamp(volume, 0.0f, kFullVolume));
}

uint32_t CAppSound::PlaySE(const char* file, bool loop) {
    // A muted or missing effect returns 0 instead of an id from the engine.
    if (file == nullptr || IsOff(tSaveData::kOptionSound)) return 0;
    return Audio().playEffect(file, loop);
}

void CAppSound::StopSE(uint32_t id) {
    Audio().stopEffect(id);
}

void CAppSound::StopAllSE() {
    Audio().stopAllEffects();
}

void CAppSound::PauseSE() {
    Audio().pauseAllEffects();
}

void CAppSound::ResumeSE() {
    Audio().resumeAllEffects();
}

void CAppSound::VolumeBGM(float volume) {
    Audio().setBackgroundMusicVolume(volume);
}

void CAppSound::VolumeSE(float volume) {
    Audio().setEffectsVolume(volume);
}

bool CAppSound::IsPlayBGM() {
    return Audio().isBackgroundMusicPlaying();
}

void CAppSound::pause() {
    Audio().pauseBackgroundMusic();
}

void CAppSound::resume() {
    Audio().resumeBackgroundMusic();
}

const char* CAppSound::CurrentBgm() {
    return mpInstance ? mpInstance->mCurrentBgm : nullptr;
}

bool CAppSound::IsFading() {
    return mpInstance != nullptr && mpInstance->mFading;
}
