#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::Instance() {
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::Compact() {
    mObservers.erase(
        std::remove_if(mObservers.begin(), mObservers.end(), [](const Observer& o) { return o.removed; }),
        mObservers.end());
}

bool NotificationCenter::HasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(mObservers.begin(), mObservers.end(),
                       [&](const Observer& o) { return !o.removed && o.target == target && o.name == name; });
}

void NotificationCenter::AddObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    if (!target || !selector || HasObserver(target, name)) return;
    mObservers.push_back(Observer{target, selector, name, sender, false});
}

void NotificationCenter::RemoveObserver(Ref* target, const std::string& name) {
    for (Observer& o : mObservers) {
        if (!o.removed && o.target == target && o.name == name) o.removed = true;
    }
    if (mPosting == 0) {
        Compact();
    }
}

int NotificationCenter::RemoveAllObservers(Ref* target) {
    int count = 0;
    for (Observer& o : mObservers) {
        if (!o.removed && o.target == target) {
            o.removed = true;
            ++count;
        }
    }
    if (mPosting == 0) {
        Compact();
    }
    return count;
}

void NotificationCenter::PostNotification(const std::string& name, Ref* object) {
    ++mPosting;
    // Observers added during the post land beyond `count` and wait for the next post.
    size_t count = mObservers.size();
    for (size_t i = 0; i < count; ++i) {
        // Copied: the vector may grow (and move) during the call.
        Observer o = mObservers[i];
        if (o.removed || o.name != name) continue;
        if (o.sender && o.sender != object) continue;
        (o.target->*o.selector)(object);
    }
    if (--mPosting == 0) {
        Compact();
    }
}

void NotificationCenter::Reset() {
    if (mPosting > 0) {
        for (Observer& o : mObservers) o.removed = true;
        return;
    }
    mObservers.clear();
}

}  // namespace eng
