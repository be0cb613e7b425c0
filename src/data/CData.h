// Static sound front for game objects, and CData::CPlayOne: one sound effect at a time for its owner.
// Both only forward to the CAppSound service; they own no sound state of their own. Main thread only.
#pragma once

#include <cstdint>

class CData {
public:
    CData() = delete;

    // Plays background music through the sound service.
    static void PlayBgm(const char* file, bool loop);
    // Plays a sound effect through the sound service; its play id (0 = nothing played).
    static uint32_t PlaySE(const char* file, bool loop);

    // Plays one sound effect for its owner, stopping its previous play before the next.
    class CPlayOne {
    public:
        CPlayOne() = default;

        // Sets the file (not owned: the owner keeps the text alive) and the loop flag; forgets the play
        // id without stopping what still sounds.
        void Init(const char* file, bool loop);
        // Stops the effect this object started last, if any.
        void Stop();
        // Stops the previous play, then plays the file and keeps the new play id.
        void Play();

        uint32_t GetPlayId() const { return mPlayId; }
        // The file given to Init (not owned), or null.
        const char* GetFile() const { return mFile; }

    private:
        const char* mFile = nullptr;
        uint32_t mPlayId = 0;
        bool mLoop = false;
    };
};
