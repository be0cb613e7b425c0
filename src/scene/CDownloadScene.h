// The scenes that renew the game's data while it runs: "download" fetches a newer resource set behind
// its progress window and covers the screen at the end, "init" reloads the master data and rebuilds
// the menu frame, "updateend_t" reports the end to the server and takes the player home; "reboot"
// (registered with the title keys) empties every cache and boots again. All are entered without a
// parameter. Main thread only; the download itself runs on the resource updater's worker.
#pragma once

#include "network/CNetworkSceneBase.h"
#include "scene/CSceneCatalogue.h"

class CTitleDownloadUpdate;

class CDownloadScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "download";
    static constexpr const char* kNextScene = "init";
    // The HTTP read time-out while a download runs, in seconds: a whole resource set comes in one reply.
    static constexpr int kDownloadReadTimeoutSeconds = 600;

    // Starts the download of the announced resource version. True with the window up while it runs;
    // false when there was nothing to download (the scene then goes on to "init" by itself).
    bool Initialize(eng::Ref* param) override;
    // Unregisters the window from the resource updater.
    void Terminate() override;
    // The window's progress, then the pending step once no wipe moves.
    void update(float dt) override;
    // The download has ended: restores the read time-out and covers the screen; while a wipe moves it
    // waits as the pending step.
    void callbackFinished();
    // The cover is complete: "init" replaces the top scene.
    void callbackFinishedFadeOut();

    CTitleDownloadUpdate* GetWindow() const { return mWindow; }
    bool HasPendingStep() const { return mPendingStep != nullptr; }
    bool HasSavedReadTimeout() const { return mHasSavedReadTimeout; }

private:
    using Step = void (CDownloadScene::*)();
    bool IsOnStack() const;

    CTitleDownloadUpdate* mWindow = nullptr;
    Step mPendingStep = nullptr;
    int mSavedReadTimeout = 0;
    bool mHasSavedReadTimeout = false;
    bool mFinished = false;
};

class CInitScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "init";
    static constexpr const char* kNextScene = "updateend_t";

    // First-run mode off, master data reloaded, engine caches emptied, the menu frame rebuilt when it
    // exists, then "updateend_t" replaces this scene. Always false.
    bool Initialize(eng::Ref* param) override;
};

class CUpdateEndNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "updateend_t";

    // In place of the base's moving on: home (unused textures released) and an uncovering wipe.
    void NetworkSuccess() override;
};

class CReBootScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "reboot";
    static constexpr const char* kNextScene = "boot";

    // Every texture-cache entry, the resources and the engine's shared caches released, then "boot"
    // replaces this scene. Always false.
    bool Initialize(eng::Ref* param) override;
};
