// The shared table of bullet makers.
#include "battle/CBattleBulletFactoryMethod.h"

TAppFactoryTable<CBattleBulletFactoryMethod::kCapacity>& CBattleBulletFactoryMethod::Table() {
    // Made on first use, so a registration from any unit's initialiser finds it ready.
    static TAppFactoryTable<kCapacity> table;
    return table;
}

bool CBattleBulletFactoryMethod::RegistFactory(const CAppFactoryMethod* maker) {
    return Table().RegistFactory(maker);
}

IAppFactoryObject* CBattleBulletFactoryMethod::Create(const char* name, void* argument) {
    return Table().Create(name, argument);
}

size_t CBattleBulletFactoryMethod::Size() {
    return Table().Size();
}
