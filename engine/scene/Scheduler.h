// Per-frame updates with priorities and member/function timers, driven once per frame by the director
// with the scaled (game-speed) delta. Targets are not retained: a node removes its entries when it is
// cleaned up or destroyed. Scheduling and unscheduling during a pass are safe: an entry unscheduled
// during the pass is not called again, one scheduled during the pass first runs in the next frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <list>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"

namespace eng {

class Scheduler {
public:
    // Repeat count of a timer that never ends.
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();
    // Priority of the root node's update: it runs before every update of default priority 0.
    static constexpr int kRootPriority = -10000;

    Scheduler() = default;
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Runs one pass: updates in ascending priority (equal priorities in scheduling order), then timers.
    void update(float dt);

    // Calls `call` every frame at `priority` (lower first). Scheduling a target again moves it to the new
    // priority. A new target starts paused when `paused` is set; a known one keeps its pause state.
    void scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> call);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // Calls target->*selector every `interval` seconds (0: every frame), first after `delay`, and
    // `repeat` + 1 times in all (kRepeatForever: without end). Scheduling the same pair again only
    // changes its interval.
    void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat, float delay,
                          bool paused);
    void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
    bool isSelectorScheduled(SEL_SCHEDULE selector, const Ref* target) const;
    // The same with a function identified by (target, key).
    void scheduleFunction(std::function<void(float)> call, Ref* target, const std::string& key,
                          float interval, unsigned repeat, float delay, bool paused);
    void unscheduleFunction(Ref* target, const std::string& key);
    bool isFunctionScheduled(const Ref* target, const std::string& key) const;

    // Removes the target's update and timers; its pause state goes too.
    void unscheduleAllForTarget(Ref* target);
    // Removes everything.
    void unscheduleAll();

    // Pausing holds the target's update and timers (their time does not advance) until resumed; the
    // state is kept for entries the target schedules later.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

private:
    struct UpdateEntry {
        Ref* target;
        int priority;
        uint64_t sequence;
        std::function<void(float)> call;
        bool paused;
        bool removed;
    };
    struct Timer {
        Ref* target;
        SEL_SCHEDULE selector;
        std::string key;
        std::function<void(float)> call;
        double interval;
        double delay;
        double elapsed;
        unsigned repeat;
        unsigned timesFired;
        bool delayDone;
        bool paused;
        bool removed;
    };
    struct TargetRecord {
        bool paused = false;
        bool hasUpdate = false;
        std::list<UpdateEntry>::iterator update;
        int timerCount = 0;
    };

    TargetRecord& recordFor(Ref* target, bool paused);
    std::list<UpdateEntry>::iterator sortedPosition(int priority);
    void insertUpdate(UpdateEntry entry);
    Timer* findTimer(const Ref* target, SEL_SCHEDULE selector, const std::string* key);
    const Timer* findTimer(const Ref* target, SEL_SCHEDULE selector, const std::string* key) const;
    void addTimer(Timer timer);
    void removeTimer(Timer& timer);
    void dropRecordIfEmpty(Ref* target);
    void fireTimer(Timer& timer, float dt);
    void sweep();

    std::list<UpdateEntry> mUpdates;
    std::list<UpdateEntry> mPendingUpdates;
    std::list<Timer> mTimers;
    std::list<Timer> mPendingTimers;
    std::unordered_map<const Ref*, TargetRecord> mRecords;
    uint64_t mNextSequence = 0;
    bool mInPass = false;
    bool mNeedsSweep = false;
};

}  // namespace eng
