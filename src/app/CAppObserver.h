// The static front over the engine's notification centre: loose events by name, with an optional
// object, between objects that do not know each other. Main thread only.
#pragma once

#include "engine/base/Selectors.h"

namespace eng {
class Ref;
}

class CAppObserver {
public:
    // Name posted after the GL context came back.
    static constexpr const char* kComeToForeground = "event_come_to_foreground";

    CAppObserver() = delete;

    // Makes sure the notification centre exists (the start-up calls it).
    static void Initialize();
    // target->*member(object) for every post of `name`; with a sender, only for its posts. Targets are
    // not retained: remove them before they go.
    static void Add(eng::Ref* target, eng::SEL_CallFuncO member, const char* name, eng::Ref* sender);
    static void Notification(const char* name, eng::Ref* object);
    static void Notification(const char* name);
    static void Remove(eng::Ref* target, const char* name);
};
