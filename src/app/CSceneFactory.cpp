/*
 * Keeps an array of pointers to scene records and makes scenes by looking a key up in it.
 * Registration and lookup both bring in the catalogue first, then work on the first gSceneCount
 * slots; Create goes through Find and calls the factory of the record found.
 */
#include "app/CSceneFactory.h"

#include <algorithm>
#include <cstring>

#include "engine/base/Log.h"
#include "scene/CSceneCatalogue.h"

namespace {

// Constant-initialised, so records of any unit may register before this unit's dynamic initialisers.
const CSceneFactoryMethod* gSceneTable[CSceneFactory::kCapacity];
size_t gSceneCount = 0;

// The catalogue's tables come first, whoever asks the registry first (a static record of a test, or
// the start-up); its own order decides, not the order of static initialisation.
void EnsureCatalogue() {
    // Registration itself comes through here for each record, so the catalogue's Regist has to
    // bear repeated calls, including those made while it is still entering its own rows.
    CSceneCatalogue::Regist();
}

}  // namespace

CSceneFactoryMethod::CSceneFactoryMethod(const char* key, SceneFactoryFunction factory)
    : mKey(key), mFactory(factory) {
    CSceneFactory::Regist(this);
}

void CSceneFactory::Regist(const CSceneFactoryMethod* method) {
    EnsureCatalogue();
    if (method->mKey == nullptr || method->mFactory == nullptr) {
        eng::LogError("scene registration without a key or factory refused");
        return;
    }
    if (gSceneCount >= kCapacity) {
        eng::LogError("scene table full (%zu): \"%s\" not registered", kCapacity, method->mKey);
        return;
    }
    // The duplicate check keeps the keys unique, so Find gives the same record before and after
    // Initialize sorts the table; only the slot numbers used by pName change.
    if (Find(method->mKey) != nullptr) {
        eng::LogError("scene key \"%s\" registered twice; the first registration stays", method->mKey);
        return;
    }
    gSceneTable[gSceneCount++] = method;
}

void CSceneFactory::Regist(std::span<const CSceneFactoryMethod> table) {
    for (const CSceneFactoryMethod& method : table) Regist(&method);
}

const CSceneFactoryMethod* CSceneFactory::Find(const char* key) {
    EnsureCatalogue();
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
    // The factory gets the record's own key text, not the caller's, because the scene keeps that
    // pointer as its name and the caller's string may be short-lived.
    CSceneBase* scene = method->mFactory(method->mKey, param);
    if (scene == nullptr) eng::LogError("scene \"%s\" failed to initialise", key);
    return scene;
}

size_t CSceneFactory::Size() {
    EnsureCatalogue();
    return gSceneCount;
}

const char* CSceneFactory::pName(size_t index) {
    EnsureCatalogue();
    return index < gSceneCount ? gSceneTable[index]->mKey : nullptr;
}

void CSceneFactory::Initialize() {
    EnsureCatalogue();
    std::stable_sort(gSceneTable, gSceneTable + gSceneCount, Compare);
}

bool CSceneFactory::Compare(const CSceneFactoryMethod* a, const CSceneFactoryMethod* b) {
    return std::strcmp(a->mKey, b->mKey) < 0;
}
