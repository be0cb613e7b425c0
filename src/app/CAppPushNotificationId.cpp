/*
 * Passes both calls straight to the bridge and keeps no id here.
 */
#include "app/CAppPushNotificationId.h"

#include "bridge/Palvex.h"

void CAppPushNotificationId::Initialize() {
    Palvex::CPushNotificationId::Initialize("");
}

std::string CAppPushNotificationId::getId() {
    return Palvex::CPushNotificationId::getId();
}
