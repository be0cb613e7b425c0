// The only way screens change: a stack of scenes under the stable node, a map of resident scenes that are
// made once and reused, and the Android back key handed to the top scene. Neither the stack nor the map
// holds a reference: the stable node holds every scene as its child. Main thread only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "app/CSceneBase.h"
#include "app/TSingleton.h"
#include "engine/base/Ref.h"
#include "engine/input/KeypadDispatcher.h"

class CStable;

class CSceneManager : public eng::Ref, public eng::KeypadDelegate, public TSingleton<CSceneManager> {
public:
    // Text of CurrentSceneName() with an empty stack.
    static constexpr const char* kUnknownSceneName = "*unknown*";
    // Answers whether the fade wipe covers the screen or moves (the back key is then ignored). The wipe
    // installs it when it is made; without one the back key is never held back.
    using FadeOutQuery = bool (*)();

    // Becomes the singleton and listens for the back key.
    CSceneManager();
    ~CSceneManager() override;

    void Initialize(CStable* stable);
    CStable* GetStable() const { return mStable; }

    // Makes the one engine scene, hangs the stable node in it, runs it and enters `key` by replacement.
    CSceneBase* First(const char* key);
    // Enters `key`: the resident scene or a new one, pushed (push) or replacing the top, shown and
    // (re)initialised with `param`. Null (logged), with nothing changed, when the key is not registered.
    // Trap: a replaced or popped top is destroyed at once; a scene that changes scene from its own code
    // must not touch itself afterwards.
    CSceneBase* _State(const char* key, eng::Ref* param, bool push);
    // Pops the top; the uncovered scene is shown and re-initialised with `param` and returned.
    CSceneBase* _PopStable(eng::Ref* param);
    // Pops until the top is named `key` and returns it; a key not on the stack empties it (null).
    CSceneBase* _PopRepeatStable(const char* key, eng::Ref* param);
    // First scene of the stack, bottom first, named `key`.
    CSceneBase* SearchScene(const char* key) const;
    const char* CurrentSceneName() const;
    // Adds `node` to the stable node at z 0.
    void AddToStable(eng::Node* node);
    void RegistStable(const char* key) {}
    void _ErrorCheck(CSceneBase* scene) {}
    void AutoPlayExec() {}

    // The engine's back-key callback.
    void keyBackClicked() override;
    static void SetFadeOutQuery(FadeOutQuery query);

    void Print() const;
    // The stacked names, bottom first, joined by " < ", a line break after every fifth.
    std::string PrintS() const;

    const std::vector<CSceneBase*>& GetStack() const { return mStack; }
    const std::map<std::string, CSceneBase*>& GetResident() const { return mResident; }

private:
    void _PushStable(CSceneBase* scene);
    void _ReplaceStable(CSceneBase* scene);
    // Hides a resident top, terminates and removes any other.
    void LeaveTop();

    CStable* mStable;
    std::map<std::string, CSceneBase*> mResident;
    std::vector<CSceneBase*> mStack;
};
