/*
 * Forwards straight to the device helper and keeps no copy here.
 */
#include "app/CAppDeviceId.h"

#include "bridge/Palvex.h"

std::string CAppDeviceId::getId() {
    return Palvex::CDeviceId::getId();
}
