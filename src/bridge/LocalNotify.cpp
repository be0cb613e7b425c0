/*
 * Passes notifications by number to the activity class, so Cancel needs the same number that Show
 * was given.
 */
#include "bridge/LocalNotify.h"

#include "bridge/CJavaAccessor.h"

void LocalNotify::Show(const char* message, int32_t delaySeconds, int32_t number) {
    CJavaAccessor::LocalNotificationShow(message, delaySeconds, number);
}

void LocalNotify::Cancel(int32_t number) {
    CJavaAccessor::LocalNotificationCancel(number);
}

void LocalNotify::Clear() {}
