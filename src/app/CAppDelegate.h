// The lifecycle hub: actions that run when the app goes to the background, when it comes back and on the
// first frame after it came back; the game speed held at 0 while in the background; the stamina-full
// local notification scheduled on the way out and cancelled on return. CAppDelegate is one keyed list.
// Main thread only.
#pragma once

#include <cstdint>

#include "app/TSingleton.h"
#include "engine/base/Ref.h"

namespace eng {
class Array;
class FiniteTimeAction;
}  // namespace eng

// Texts of the two local notifications (number 1 stamina full, number 2 ship part done).
extern const char* const gNotificationAP;
extern const char* const gNotificationParts;

class CAppDelegate {
public:
    // One registered action with its id; the action is retained until Terminate or destruction.
    class CCallback : public eng::Ref {
    public:
        CCallback(unsigned id, eng::FiniteTimeAction* action);
        ~CCallback() override;
        void Terminate();
        unsigned mId;
        eng::FiniteTimeAction* mAction;
    };

    CAppDelegate() = default;
    ~CAppDelegate();
    CAppDelegate(const CAppDelegate&) = delete;
    CAppDelegate& operator=(const CAppDelegate&) = delete;

    // Makes the list with room for `capacity` (once; later calls do nothing).
    bool Initialize(unsigned capacity);
    void Regist(unsigned id, eng::FiniteTimeAction* action);
    // Removes the first callback with `id`; false for 0, an empty list or no such id.
    bool Release(unsigned id);
    // Steps every action once to its end, in list order. Callbacks removed by an earlier one of the same
    // run are skipped.
    void Callback();
    unsigned Count() const;

private:
    eng::Array* mList = nullptr;
};

class CAppDelegateST : public TSingleton<CAppDelegateST> {
public:
    // Number of the stamina-full notification, and the shortest wait worth one (30 minutes).
    static constexpr int kNotificationAp = 1;
    static constexpr int kNotificationParts = 2;
    static constexpr int64_t kMinimumApWaitSeconds = 1800;

    // Becomes the singleton; each list has room for `capacity`.
    explicit CAppDelegateST(unsigned capacity);
    ~CAppDelegateST();
    CAppDelegateST(const CAppDelegateST&) = delete;
    CAppDelegateST& operator=(const CAppDelegateST&) = delete;

    // Register in one of the three lists under a new id (shared counter, first id 1).
    unsigned RegistDidEnterBackground(eng::FiniteTimeAction* action);
    unsigned RegistWillEnterForeground(eng::FiniteTimeAction* action);
    unsigned RegistWillEnterForegroundUpdate(eng::FiniteTimeAction* action);
    // Removes the callback from whichever list holds it; false for 0 or an unknown id.
    bool ReleaseCallback(unsigned id);
    // In the background, or back but before the first frame.
    bool IsBackFore() const;

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    // Each frame: on the first one after a return, the foreground-update list and the speed back.
    void Update();

    // Schedules notification 1 when notifications are on and the player's stamina fills in 30 minutes
    // or more; nothing without player data.
    void setNotificationAp();
    // The same for given stamina values (ap valid at apTime), with the clock's now.
    void setNotificationAp(uint32_t ap, uint32_t apMax, int64_t apTime);
    // Seconds until ap points of apMax are full, recovering one point every `recoverSeconds` since
    // apTime; 0 when already full.
    static int64_t ApFullWait(uint32_t ap, uint32_t apMax, int64_t apTime, int64_t now,
                              int64_t recoverSeconds);
    // Schedules notification 2 for when the first ship part still being built is done.
    void setNotificationParts();

private:
    unsigned NextId() { return ++mIdCounter; }

    CAppDelegate mBackground;
    CAppDelegate mForeground;
    CAppDelegate mForegroundUpdate;
    unsigned mIdCounter;
    bool mForegroundPending;
    bool mInBackground;
};
