/*
 * Passes registrations, posts and removals on to the engine's single notification centre and keeps
 * no state itself. Calls lacking a required argument are dropped silently before they reach it.
 */
#include "app/CAppObserver.h"

#include "engine/base/NotificationCenter.h"

void CAppObserver::Initialize() {
    eng::NotificationCenter::instance();
}

void CAppObserver::Add(eng::Ref* target, eng::SEL_CallFuncO member, const char* name, eng::Ref* sender) {
    // A null sender is accepted, since it means that posts are not filtered by sender.
    if (target == nullptr || member == nullptr || name == nullptr) return;
    eng::NotificationCenter::instance().addObserver(target, member, name, sender);
}

void CAppObserver::Notification(const char* name, eng::Ref* object) {
    if (name == nullptr) return;
    eng::NotificationCenter::instance().postNotification(name, object);
}

void CAppObserver::Notification(const char* name) {
    Notification(name, nullptr);
}

void CAppObserver::Remove(eng::Ref* target, const char* name) {
    if (target == nullptr || name == nullptr) return;
    eng::NotificationCenter::instance().removeObserver(target, name);
}
