// The factory that every request key registers: it sets the server action the scene sends on entry and
// the key that replaces the scene after success (none: the scene goes back). Request scenes are never
// resident and never stay visible under another scene (flags 0).
#pragma once

#include <type_traits>

#include "app/CSceneFactory.h"
#include "network/CNetworkManager.h"
#include "network/CNetworkSceneBase.h"

// kNextKey must name an array of static storage (a scene key constant), or be null.
template <class T, CNetworkManager::nAction kAction, const char* kNextKey = nullptr>
CSceneBase* IRequestSceneFactoryMethod(const char* key, eng::Ref* param) {
    static_assert(std::is_base_of_v<CNetworkSceneBase, T>, "a request scene derives from a request kind");
    static_assert(kAction >= CNetworkManager::kStartUp && kAction < CNetworkManager::kActionNum,
                  "a request scene sends one of the server actions");
    T* scene = new T();
    scene->SetAction(kAction);
    scene->SetNextKey(kNextKey);
    if (!scene->initEx(key)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}
