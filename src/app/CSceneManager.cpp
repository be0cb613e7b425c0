/*
 * Changes screens by moving scenes on and off a stack whose back is the current scene. _State
 * finds or makes a scene, lets the push or replace step deal with the old top, then shows and
 * (re)initialises the new one; the pop operations go the other way through LeaveTop. First must
 * follow Initialize, because a new scene can only be entered once there is a stable node to hold
 * it.
 */
#include "app/CSceneManager.h"

#include <cstring>

#include "app/CSceneFactory.h"
#include "app/CStable.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace {

CSceneManager::FadeOutQuery gFadeOutQuery = nullptr;
// PrintS breaks the line after this many names.
constexpr size_t kNamesPerPrintLine = 5;

// Writes the save file when the record changed; there is nothing to write before the save data exists.
void WriteSaveData() {
    if (CSaveData::mpInstance != nullptr) CSaveData::mpInstance->Write(false);
}

bool SameName(const CSceneBase* scene, const char* key) {
    return scene->mName != nullptr && key != nullptr && std::strcmp(scene->mName, key) == 0;
}

}  // namespace

CSceneManager::CSceneManager() : mStable(nullptr) {
    mpInstance = this;
    eng::KeypadDispatcher::instance().addDelegate(this);
}

CSceneManager::~CSceneManager() {
    eng::KeypadDispatcher::instance().removeDelegate(this);
    if (mpInstance == this) mpInstance = nullptr;
}

void CSceneManager::Initialize(CStable* stable) {
    mStable = stable;
}

CSceneBase* CSceneManager::First(const char* key) {
    eng::Scene* root = eng::Scene::create();
    if (mStable != nullptr) root->addChild(mStable);
    eng::Director::instance().runWithScene(root);
    return _State(key, nullptr, false);
}

CSceneBase* CSceneManager::_State(const char* key, eng::Ref* param, bool push) {
    CSceneBase* scene = nullptr;
    bool isNew = false;
    // A null key must not reach the map, since a std::string can't be built from null.
    auto resident = key != nullptr ? mResident.find(key) : mResident.end();
    if (resident != mResident.end()) {
        scene = resident->second;
    } else {
        if (mStable == nullptr) {
            eng::LogError("scene \"%s\" asked for before the scene manager has a stable node", key);
            return nullptr;
        }
        scene = CSceneFactory::Create(key, nullptr);
        if (scene == nullptr) return nullptr;
        if (scene->mFlags & CSceneBase::kFlagResident) mResident[scene->mName] = scene;
        // The factory returns an autoreleased scene, so becoming a child of the stable node is
        // what keeps it alive.
        AddToStable(scene);
        isNew = true;
    }
    if (push) {
        _PushStable(scene);
    } else {
        _ReplaceStable(scene);
    }
    // The scene is on the stack and shown before its (re)initialisation, so code run there already
    // finds it as the current scene.
    scene->Show(true);
    if (isNew) {
        scene->Initialize(param);
    } else {
        scene->ReInitialize(param);
    }
    // Written after the scene's entry code, so that changes made there to the record are included.
    WriteSaveData();
    return scene;
}

void CSceneManager::_PushStable(CSceneBase* scene) {
    if (!mStack.empty() && !(mStack.back()->mFlags & CSceneBase::kFlagShowUnderPush)) {
        mStack.back()->Show(false);
    }
    mStack.push_back(scene);
}

void CSceneManager::_ReplaceStable(CSceneBase* scene) {
    if (!mStack.empty() && !(mStack.back()->mFlags & CSceneBase::kFlagStayOnReplace)) LeaveTop();
    mStack.push_back(scene);
}

void CSceneManager::LeaveTop() {
    CSceneBase* top = mStack.back();
    // Popped before Terminate and removal, so code run by Terminate no longer finds this scene on
    // top.
    mStack.pop_back();
    if (top->mFlags & CSceneBase::kFlagResident) {
        top->Show(false);
    } else {
        top->Terminate();
        top->removeFromParentAndCleanup(true);
    }
}

CSceneBase* CSceneManager::_PopStable(eng::Ref* param) {
    CSceneBase* result = nullptr;
    if (!mStack.empty()) {
        LeaveTop();
        if (!mStack.empty()) {
            result = mStack.back();
            result->Show(true);
            result->ReInitialize(param);
        }
    }
    WriteSaveData();
    return result;
}

// Each pop shows and re-initialises the scene it uncovers, even one that is popped next. With A,
// B, C stacked and key A, C goes, B gets ReInitialize(param), B goes, then A gets it. If the top
// already has the name, nothing is popped and it is not re-initialised.
CSceneBase* CSceneManager::_PopRepeatStable(const char* key, eng::Ref* param) {
    while (!mStack.empty() && !SameName(mStack.back(), key)) _PopStable(param);
    WriteSaveData();
    return mStack.empty() ? nullptr : mStack.back();
}

CSceneBase* CSceneManager::SearchScene(const char* key) const {
    for (CSceneBase* scene : mStack) {
        if (SameName(scene, key)) return scene;
    }
    return nullptr;
}

const char* CSceneManager::CurrentSceneName() const {
    if (mStack.empty() || mStack.back()->mName == nullptr) return kUnknownSceneName;
    return mStack.back()->mName;
}

void CSceneManager::AddToStable(eng::Node* node) {
    if (mStable == nullptr || node == nullptr) {
        eng::LogError("AddToStable without a stable node or a node");
        return;
    }
    mStable->addChild(node, 0);
}

void CSceneManager::keyBackClicked() {
    if (gFadeOutQuery != nullptr && gFadeOutQuery()) return;
    if (mStack.empty()) return;
    mStack.back()->KeyBackClicked();
}

void CSceneManager::SetFadeOutQuery(FadeOutQuery query) {
    gFadeOutQuery = query;
}

void CSceneManager::Print() const {
    for (CSceneBase* scene : mStack) scene->Print();
}

std::string CSceneManager::PrintS() const {
    std::string text;
    for (size_t i = 0; i < mStack.size(); ++i) {
        if (i > 0) text += " < ";
        text += mStack[i]->mName ? mStack[i]->mName : "";
        // The separator opens the new line: six names a to f give "a < b < c < d < e", a line
        // break, then " < f".
        if ((i + 1) % kNamesPerPrintLine == 0) text += "\n";
    }
    return text;
}
