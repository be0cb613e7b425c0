/*
 * Delivers named posts by walking one list of observers in registration order. Removal only marks
 * an entry; marked entries are erased at once when no post is running, otherwise when the
 * outermost post ends. The depth counter mPosting decides which, so the indexes used by running
 * posts stay valid.
 */
#include "engine/base/NotificationCenter.h"

#include <algorithm>

namespace eng {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter* center = new NotificationCenter;
    return *center;
}

void NotificationCenter::compact() {
    mObservers.erase(
        std::remove_if(mObservers.begin(), mObservers.end(), [](const Observer& o) { return o.removed; }),
        mObservers.end());
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
    return std::any_of(mObservers.begin(), mObservers.end(),
                       [&](const Observer& o) { return !o.removed && o.target == target && o.name == name; });
}

void NotificationCenter::addObserver(Ref* target, SEL_CallFuncO selector, const std::string& name,
                                     Ref* sender) {
    // An entry marked removed does not count as registered, so a target can remove and re-add
    // itself within one post; the new entry goes to the end.
    if (!target || !selector || hasObserver(target, name)) return;
    mObservers.push_back(Observer{target, selector, name, sender, false});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
    for (Observer& o : mObservers) {
        if (!o.removed && o.target == target && o.name == name) o.removed = true;
    }
    if (mPosting == 0) {
        compact();
    }
}

int NotificationCenter::removeAllObservers(Ref* target) {
    int count = 0;
    for (Observer& o : mObservers) {
        if (!o.removed && o.target == target) {
            o.removed = true;
            ++count;
        }
    }
    if (mPosting == 0) {
        compact();
    }
    return count;
}

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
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
    // A nested post brings mPosting from 2 to 1 and erases nothing: the outer loop still indexes
    // up to its own `count`.
    if (--mPosting == 0) {
        compact();
    }
}

void NotificationCenter::reset() {
    // Clearing here would shrink the vector under a running post, so the entries are marked and
    // that post erases them.
    if (mPosting > 0) {
        for (Observer& o : mObservers) o.removed = true;
        return;
    }
    mObservers.clear();
}

}  // namespace eng
