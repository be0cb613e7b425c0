// The scene registry: one fixed table of registration records, filled at program start (by the scene
// catalogue's tables in their fixed order, and by any static record of its own) and never changed
// afterwards, and the factory pattern that every scene class uses. The table does not own the records
// (they are static objects).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "app/CSceneBase.h"

// Makes a scene for `key`; the parameter object is not used by the factories of this system.
using SceneFactoryFunction = CSceneBase* (*)(const char* key, eng::Ref* param);

// One registration. Declared as a static object, its constructor enters it into the table; made with
// kInTable, it is a row of a scene file's constant table, which CSceneFactory::Regist enters.
class CSceneFactoryMethod {
public:
    struct tInTable {};
    static constexpr tInTable kInTable{};

    CSceneFactoryMethod(const char* key, SceneFactoryFunction factory);
    constexpr CSceneFactoryMethod(const char* key, SceneFactoryFunction factory, tInTable)
        : mKey(key), mFactory(factory) {}
    CSceneFactoryMethod(const CSceneFactoryMethod&) = delete;
    CSceneFactoryMethod& operator=(const CSceneFactoryMethod&) = delete;

    const char* mKey;
    SceneFactoryFunction mFactory;
};

// The factory of scene class T with `flags`: constructs, sets the flags, initEx(key); the scene is
// autoreleased on success and destroyed (null returned) on failure. The parameter is never used: the
// scene manager hands the scene's parameter to Initialize.
template <class T, uint32_t flags = 0>
CSceneBase* ISceneFactoryMethod(const char* key, eng::Ref* param) {
    T* scene = new T();
    scene->mFlags = flags;
    if (!scene->initEx(key)) {
        scene->release();
        return nullptr;
    }
    scene->autorelease();
    return scene;
}

class CSceneFactory {
public:
    // Room in the table; registrations beyond it are refused with a logged error.
    static constexpr size_t kCapacity = 256;

    CSceneFactory() = delete;

    // The first record whose key equals `key`, in table order; null when none does.
    static const CSceneFactoryMethod* Find(const char* key);
    // The scene made by the record of `key`; null (logged) when the key is not registered or the factory
    // fails.
    static CSceneBase* Create(const char* key, eng::Ref* param);
    static size_t Size();
    // Key of slot `index`; null beyond the count.
    static const char* pName(size_t index);
    // Sorts the table by key (text order). The start-up does not call it.
    static void Initialize();
    // Whether a's key sorts before b's.
    static bool Compare(const CSceneFactoryMethod* a, const CSceneFactoryMethod* b);

    // ISceneFactoryMethod under the registry's name.
    template <class T, uint32_t flags = 0>
    static CSceneBase* Make(const char* key, eng::Ref* param) {
        return ISceneFactoryMethod<T, flags>(key, param);
    }

    // Enters the rows of a scene file's table in their order (the records must outlive the run).
    static void Regist(std::span<const CSceneFactoryMethod> table);

private:
    friend class CSceneFactoryMethod;
    static void Regist(const CSceneFactoryMethod* method);
};
