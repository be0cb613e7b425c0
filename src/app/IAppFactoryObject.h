// Objects made by kind name: the interface they implement, the maker record that a file-level
// initialiser registers, and a fixed table of such records searched in registration order. Each family
// of objects (the battle's ships, for one) keeps its own table. The records are static objects; the
// table does not own them.
#pragma once

#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"

class IAppFactoryObject {
public:
    virtual ~IAppFactoryObject() = default;

    // Keeps the kind name (a static text: the pointer is kept, not copied).
    virtual bool initBase(const char* name) {
        mName = name;
        return true;
    }
    virtual bool Initialize(void* param) = 0;
    virtual void Terminate() = 0;
    virtual bool ReInitialize(void* param) { return true; }
    virtual void ReTerminate() {}

    const char* GetFactoryName() const { return mName; }

protected:
    const char* mName = nullptr;
};

// Makes the object of a kind: null when it cannot be made or initialised.
using IAppFactoryMethodFunction = IAppFactoryObject* (*)(const char* name, void* param);

// The maker of class T (an engine node with the interface as a further base): constructs, then
// initBase(name) and Initialize(param); on failure the object is released and null returned. The caller
// takes over the object's one reference.
template <class T>
IAppFactoryObject* IAppFactoryMethod(const char* name, void* param) {
    T* object = new T();
    if (!object->initBase(name) || !object->Initialize(param)) {
        object->release();
        return nullptr;
    }
    return object;
}

// One kind name and its maker.
struct CAppFactoryMethod {
    const char* mName;
    IAppFactoryMethodFunction mMaker;
};

// A fixed table of maker records; registrations beyond `capacity` are refused with a logged error.
template <size_t capacity>
class TAppFactoryTable {
public:
    bool RegistFactory(const CAppFactoryMethod* method) {
        if (method == nullptr || method->mName == nullptr || method->mMaker == nullptr) return false;
        if (mCount >= capacity) {
            eng::LogError("factory table full (%zu): \"%s\" not registered", capacity, method->mName);
            return false;
        }
        mMethods[mCount++] = method;
        return true;
    }
    // The object made by the first record named `name` (exact text), or null (logged when unknown).
    IAppFactoryObject* Create(const char* name, void* param) const {
        for (size_t i = 0; name != nullptr && i < mCount; ++i) {
            if (std::strcmp(mMethods[i]->mName, name) == 0)
                return mMethods[i]->mMaker(mMethods[i]->mName, param);
        }
        eng::LogError("no maker registered for kind \"%s\"", name ? name : "(null)");
        return nullptr;
    }
    size_t Size() const { return mCount; }

private:
    // Constant-initialised, so file-level registrations of any unit may run first.
    const CAppFactoryMethod* mMethods[capacity] = {};
    size_t mCount = 0;
};
