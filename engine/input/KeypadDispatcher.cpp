/*
 * Passes back and menu key presses to a list of delegates through one loop, deliver. While
 * mDispatching is above zero, entries are only marked removed, since erasing would shift the
 * indices the loop is using. The outermost delivery erases them when it ends.
 */
#include "engine/input/KeypadDispatcher.h"

#include <algorithm>

namespace eng {

KeypadDispatcher& KeypadDispatcher::instance() {
    // Never deleted, so delegates destroyed during static destruction can still unregister.
    static KeypadDispatcher* dispatcher = new KeypadDispatcher;
    return *dispatcher;
}

void KeypadDispatcher::compact() {
    mDelegates.erase(
        std::remove_if(mDelegates.begin(), mDelegates.end(), [](const Entry& e) { return e.removed; }),
        mDelegates.end());
}

bool KeypadDispatcher::isRegistered(const KeypadDelegate* delegate) const {
    // Marked entries do not count, so a delegate removed and added again during a delivery gets a
    // fresh entry.
    return std::any_of(mDelegates.begin(), mDelegates.end(),
                       [&](const Entry& e) { return e.delegate == delegate && !e.removed; });
}

void KeypadDispatcher::addDelegate(KeypadDelegate* delegate) {
    if (!delegate || isRegistered(delegate)) return;
    mDelegates.push_back(Entry{delegate, false});
}

void KeypadDispatcher::removeDelegate(KeypadDelegate* delegate) {
    for (Entry& entry : mDelegates) {
        if (entry.delegate == delegate) entry.removed = true;
    }
    if (mDispatching == 0) {
        compact();
    }
}

void KeypadDispatcher::deliver(bool back) {
    ++mDispatching;
    // Delegates added during delivery sit beyond `count`.
    size_t count = mDelegates.size();
    for (size_t i = 0; i < count; ++i) {
        if (mDelegates[i].removed) continue;
        KeypadDelegate* delegate = mDelegates[i].delegate;
        if (back) {
            delegate->keyBackClicked();
        } else {
            delegate->keyMenuClicked();
        }
    }
    // A key injected from inside a handler nests to a depth of 2; only the return to 0 may erase.
    if (--mDispatching == 0) {
        compact();
    }
}

void KeypadDispatcher::backClicked() {
    deliver(true);
}

void KeypadDispatcher::menuClicked() {
    deliver(false);
}

void KeypadDispatcher::reset() {
    if (mDispatching > 0) {
        for (Entry& entry : mDelegates) entry.removed = true;
        return;
    }
    mDelegates.clear();
}

}  // namespace eng
