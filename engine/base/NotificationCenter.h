// Named notifications on the main thread: observers (a target and a member taking the posted object)
// register for a name, optionally only from one sender object; a post calls every matching observer in
// registration order. Targets are not retained: an object removes itself before it goes. Adding or
// removing observers while a post runs is safe (removed ones are not called, new ones wait for the
// next post).
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"

namespace eng {

class NotificationCenter {
public:
    static NotificationCenter& instance();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // Calls target->*selector(object) for posts of `name`; with a `sender`, only for posts whose
    // object is that sender. The same (target, name) pair is registered once.
    void addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name, Ref* sender);
    void removeObserver(Ref* target, const std::string& name);
    // Removes every registration of `target`; returns how many there were.
    int removeAllObservers(Ref* target);
    void postNotification(const std::string& name) { postNotification(name, nullptr); }
    void postNotification(const std::string& name, Ref* object);
    bool hasObserver(const Ref* target, const std::string& name) const;
    // Forgets every observer (tests, restarts).
    void reset();

private:
    NotificationCenter() = default;
    // Drops the entries marked removed (outside posts only).
    void compact();

    struct Observer {
        Ref* target;
        SEL_CallFuncO selector;
        std::string name;
        Ref* sender;
        bool removed;
    };

    std::vector<Observer> mObservers;
    int mPosting = 0;
};

}  // namespace eng
