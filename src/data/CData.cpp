// Sound front for game objects: forwards to the sound service.
#include "data/CData.h"

#include "app/CAppSound.h"

void CData::PlayBgm(const char* file, bool loop) {
    CAppSound::PlayBgm(file, loop);
}

uint32_t CData::PlaySE(const char* file, bool loop) {
    return CAppSound::PlaySE(file, loop);
}

void CData::CPlayOne::Init(const char* file, bool loop) {
    mFile = file;
    mLoop = loop;
    mPlayId = 0;
}

void CData::CPlayOne::Stop() {
    // Id 0 means nothing to stop, so calling this before the first Play or twice in a row does
    // nothing.
    if (mPlayId == 0) return;
    CAppSound::StopSE(mPlayId);
    mPlayId = 0;
}

void CData::CPlayOne::Play() {
    Stop();
    // If nothing was played, 0 is stored and the next Stop is a no-op.
    mPlayId = CData::PlaySE(mFile, mLoop);
}
