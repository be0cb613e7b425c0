// The registry of bullet makers by kind name: one table of up to 32 makers shared by every instance,
// filled in registration order. Nothing in the battle registers a maker, so it stays empty and every
// Create answers null.
#pragma once

#include <cstddef>

#include "app/IAppFactoryObject.h"

class CBattleBulletFactoryMethod : public CAppFactoryMethod {
public:
    static constexpr size_t kCapacity = 32;

    CBattleBulletFactoryMethod(const char* name, IAppFactoryMethodFunction maker)
        : CAppFactoryMethod{name, maker} {}
    virtual ~CBattleBulletFactoryMethod() = default;

    // Adds `maker` (kept, not copied) to the shared table; refused (false) beyond 32.
    virtual bool RegistFactory(const CAppFactoryMethod* maker);
    // The object made by the first maker named `name`, called with the name and `argument`; null when
    // none has that name.
    static IAppFactoryObject* Create(const char* name, void* argument);
    // Makers registered so far.
    static size_t Size();

private:
    static TAppFactoryTable<kCapacity>& Table();
};
