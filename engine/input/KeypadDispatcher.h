// The Android keys as the host injects them: back and menu. Every registered delegate hears each key,
// in registration order; delegates added or removed while a key is being delivered take effect for the
// next key (a removed one is not called again). Delegates are not retained. Main thread only.
#pragma once

#include <vector>

namespace eng {

class KeypadDelegate {
public:
    virtual ~KeypadDelegate() = default;
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

class KeypadDispatcher {
public:
    static KeypadDispatcher& instance();
    KeypadDispatcher(const KeypadDispatcher&) = delete;
    KeypadDispatcher& operator=(const KeypadDispatcher&) = delete;

    // A delegate is registered once.
    void addDelegate(KeypadDelegate* delegate);
    void removeDelegate(KeypadDelegate* delegate);
    bool isRegistered(const KeypadDelegate* delegate) const;
    void backClicked();
    void menuClicked();
    void reset();

private:
    KeypadDispatcher() = default;

    struct Entry {
        KeypadDelegate* delegate;
        bool removed;
    };
    void deliver(bool back);
    // Drops the entries marked removed (outside deliveries only).
    void compact();

    std::vector<Entry> mDelegates;
    int mDispatching = 0;
};

}  // namespace eng
