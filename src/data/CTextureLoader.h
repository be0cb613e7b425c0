// Loads the pictures and bitmap-font atlases that a set of layout files name into the engine's texture
// cache before a screen needs them, a few per frame, synchronously or through the engine's asynchronous
// loader behind a spinning loading dialog, and runs a done action once all have arrived (or were given
// up). The textures stay the engine cache's; the dialog is the dialog manager's. Main thread only.
#pragma once

#include "app/CAppUIJsonParser.h"
#include "engine/scene/Node.h"

class CAppModalUI2;

namespace eng {
class CallFunc;
class Ref;
class Texture2D;
}  // namespace eng

class CTextureLoader : public eng::Node {
public:
    // Entries of the layout list started per frame.
    static constexpr unsigned kLoadsPerFrame = 5;
    // The loading dialog's spinning icon: one turn per this many seconds.
    static constexpr float kSpinSeconds = 4.0f;
    static constexpr float kSpinDegrees = 360.0f;
    static constexpr const char* kSpinWidget = "image_icon";

    // A new, autoreleased loader for `count` layout files; null when the array is null. The caller adds
    // it to its tree and keeps it until it has finished.
    static CTextureLoader* create(const char** layoutFiles, unsigned count, bool asynchronous,
                                  eng::CallFunc* done);
    ~CTextureLoader() override;

    // False for a null array; with no files nothing happens (done neither kept nor run).
    bool Initialize(const char** layoutFiles, unsigned count, bool asynchronous, eng::CallFunc* done);
    // One more picture; `done` is kept only when none is kept yet. A missing file counts as arrived.
    void AddTexture(const char* picture, eng::CallFunc* done);
    // One texture arrived (null: given up); runs the done action once when all have.
    void CallbackFinishAsync(eng::Texture2D* texture);
    // Starts up to kLoadsPerFrame entries of the layout list.
    void CallbackUpdateOnce();
    void update(float dt) override;
    // Leaving its tree ends the loader's job: the dialog goes now, and loads still pending land
    // without running the done action for an owner that has moved on.
    void cleanup() override;
    void CreateLoadingModal();
    void RemoveLoadingModal();
    // Drops a kept done action without running it and removes the loading dialog.
    void Terminate();

    unsigned GetTotal() const { return mTotal; }
    unsigned GetDone() const { return mDone; }
    CAppModalUI2* GetLoadingModal() const { return mLoadingModal; }

private:
    void LoadPicture(const std::string& path);
    void OnLoaded(eng::Ref* texture);
    void KeepDone(eng::CallFunc* done);

    bool mAsync = false;
    unsigned mTotal = 0;
    unsigned mDone = 0;
    unsigned mNext = 0;
    eng::CallFunc* mDoneAction = nullptr;
    CAppUIJsonParser mScanner;
    CAppModalUI2* mLoadingModal = nullptr;
};
