#include "app/CSceneFactory.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"

namespace {

// Constant-initialised, so records of any unit may register before this unit's dynamic initialisers.
CSceneFactoryMethod* gSceneTable[CSceneFactory::kCapacity];
size_t gSceneCount = 0;

}  // namespace

CSceneFactoryMethod::CSceneFactoryMethod(const char* key, SceneFactoryFunction factory)
    : mKey(key), mFactory(factory) {
    CSceneFactory::Regist(this);
}

void CSceneFactory::Regist(CSceneFactoryMethod* method) {
    if (method->mKey == nullptr || method->mFactory == nullptr) {
        eng::LogError("scene registration without a key or factory refused");
        return;
    }
    if (gSceneCount >= kCapacity) {
        eng::LogError("scene table full (%zu): \"%s\" not registered", kCapacity, method->mKey);
        return;
    }
    if (Find(method->mKey) != nullptr) {
        eng::LogError("scene key \"%s\" registered twice; the first registration stays", method->mKey);
        return;
    }
    gSceneTable[gSceneCount++] = method;
}

const CSceneFactoryMethod* CSceneFactory::Find(const char* key) {
    if (key == nullptr) return nullptr;
    for (size_t i = 0; i < gSceneCount; ++i) {
        if (std::strcmp(gSceneTable[i]->mKey, key) == 0) return gSceneTable[i];
    }
    return nullptr;
}

CSceneBase* CSceneFactory::Create(const char* key, eng::Ref* param) {
    const CSceneFactoryMethod* method = Find(key);
    if (method == nullptr) {
        eng::LogError("scene key \"%s\" is not registered", key ? key : "(null)");
        return nullptr;
    }
    CSceneBase* scene = method->mFactory(method->mKey, param);
    if (scene == nullptr) eng::LogError("scene \"%s\" failed to initialise", key);
    return scene;
}

size_t CSceneFactory::Size() {
    return gSceneCount;
}

const char* CSceneFactory::pName(size_t index) {
    return index < gSceneCount ? gSceneTable[index]->mKey : nullptr;
}

void CSceneFactory::Initialize() {
    std::stable_sort(gSceneTable, gSceneTable + gSceneCount, Compare);
}

bool CSceneFactory::Compare(const CSceneFactoryMethod* a, const CSceneFactoryMethod* b) {
    return std::strcmp(a->mKey, b->mKey) < 0;
}
