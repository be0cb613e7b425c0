/*
 * Keeps updates and timers in linked lists, with a record per target for its pause state, timer
 * count and update position. While update() walks the two main lists, new entries go to the
 * pending lists and removed ones are only flagged, so neither the walk nor a running callback
 * loses its list node. Afterwards sweep() frees the flagged entries and the pending ones move
 * over. Records and entries must change together: an entry's paused flag copies its target's
 * record.
 */
#include "engine/scene/Scheduler.h"

#include <iterator>
#include <utility>

namespace eng {
namespace {

// Float frame deltas summed to an interval fall a hair short (60 x 1/60 f), which would slip a timer
// by a whole frame; a tenth of a millisecond of slack absorbs that.
constexpr double kTimerSlackSeconds = 1e-4;

}  // namespace

Scheduler::~Scheduler() {
    unscheduleAll();
}

// `paused` counts only for a target without a record; otherwise the recorded state wins. The
// returned reference dies when dropRecordIfEmpty() erases the record.
Scheduler::TargetRecord& Scheduler::recordFor(Ref* target, bool paused) {
    auto [it, inserted] = mRecords.try_emplace(target);
    if (inserted) it->second.paused = paused;
    return it->second;
}

void Scheduler::dropRecordIfEmpty(Ref* target) {
    auto it = mRecords.find(target);
    if (it == mRecords.end()) return;
    // A paused record stays so that the pause also holds for what the target schedules later.
    if (!it->second.hasUpdate && it->second.timerCount == 0 && !it->second.paused) mRecords.erase(it);
}

// Walks back past higher priorities only. With 0, 0, 5 in the list, a new 0 steps over the 5 and
// lands after the second 0.
std::list<Scheduler::UpdateEntry>::iterator Scheduler::sortedPosition(int priority) {
    // Ascending priority, equal priorities in scheduling order. Searched from the end because most
    // entries share the default priority and so belong there.
    auto pos = mUpdates.end();
    while (pos != mUpdates.begin() && std::prev(pos)->priority > priority) --pos;
    return pos;
}

void Scheduler::insertUpdate(UpdateEntry entry) {
    std::list<UpdateEntry>& into = mInPass ? mPendingUpdates : mUpdates;
    auto pos = mInPass ? into.end() : sortedPosition(entry.priority);
    Ref* target = entry.target;
    auto it = into.insert(pos, std::move(entry));
    TargetRecord& record = mRecords[target];
    record.hasUpdate = true;
    // List iterators survive other inserts, other erasures and the later splice, so this one holds
    // until its own entry is erased. Read it only while hasUpdate is true.
    record.update = it;
}

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, std::function<void(float)> call) {
    if (!target || !call) return;
    TargetRecord& record = recordFor(target, paused);
    if (record.hasUpdate) {
        // Same priority: nothing to change (and the call may be the one running now).
        if (record.update->priority == priority) return;
        unscheduleUpdate(target);
    }
    // Looked up again because unscheduleUpdate() may have erased the record. Only an unpaused
    // record is erased, so a newly made one, unpaused by default, has the same state.
    insertUpdate(
        UpdateEntry{target, priority, mNextSequence++, std::move(call), mRecords[target].paused, false});
}

void Scheduler::unscheduleUpdate(Ref* target) {
    auto it = mRecords.find(target);
    if (it == mRecords.end() || !it->second.hasUpdate) return;
    it->second.hasUpdate = false;
    auto entry = it->second.update;
    if (mInPass) {
        // This may be the entry whose function is running; erasing it here would destroy that
        // function during its own call.
        entry->removed = true;
        mNeedsSweep = true;
    } else {
        mUpdates.erase(entry);
    }
    dropRecordIfEmpty(target);
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    auto it = mRecords.find(target);
    return it != mRecords.end() && it->second.hasUpdate;
}

Scheduler::Timer* Scheduler::findTimer(const Ref* target, SEL_SCHEDULE selector, const std::string* key) {
    return const_cast<Timer*>(static_cast<const Scheduler*>(this)->findTimer(target, selector, key));
}

// With `key` set this looks for a function timer, otherwise for a member timer. The pending list
// is searched too, or scheduling the same timer twice in one pass would add it twice.
const Scheduler::Timer* Scheduler::findTimer(const Ref* target, SEL_SCHEDULE selector,
                                             const std::string* key) const {
    auto it = mRecords.find(target);
    if (it == mRecords.end() || it->second.timerCount == 0) return nullptr;
    for (const std::list<Timer>* list : {&mTimers, &mPendingTimers}) {
        for (const Timer& timer : *list) {
            if (timer.removed || timer.target != target) continue;
            if (key ? (!timer.selector && timer.key == *key) : (timer.selector == selector)) return &timer;
        }
    }
    return nullptr;
}

void Scheduler::addTimer(Timer timer) {
    ++mRecords[timer.target].timerCount;
    (mInPass ? mPendingTimers : mTimers).push_back(std::move(timer));
}

// Outside a pass the closing sweep frees the timer, so callers must not touch `timer` afterwards.
void Scheduler::removeTimer(Timer& timer) {
    if (timer.removed) return;
    timer.removed = true;
    mNeedsSweep = true;
    auto it = mRecords.find(timer.target);
    if (it != mRecords.end()) --it->second.timerCount;
    dropRecordIfEmpty(timer.target);
    if (!mInPass) sweep();
}

void Scheduler::scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned repeat,
                                 float delay, bool paused) {
    if (!selector || !target) return;
    TargetRecord& record = recordFor(target, paused);
    if (Timer* existing = findTimer(target, selector, nullptr)) {
        // Elapsed time and repeat count carry on: a timer 0.4 s into a 1 s interval, now set to
        // 0.5 s, fires 0.1 s later.
        existing->interval = interval;
        return;
    }
    // A delay of zero or less counts as already over, so the first call comes after one full
    // interval.
    addTimer(Timer{
        target, selector, {}, {}, interval, delay, 0.0, repeat, 0, delay <= 0.0f, record.paused, false});
}

void Scheduler::unscheduleSelector(SEL_SCHEDULE selector, Ref* target) {
    if (Timer* timer = findTimer(target, selector, nullptr)) removeTimer(*timer);
}

bool Scheduler::isSelectorScheduled(SEL_SCHEDULE selector, const Ref* target) const {
    return findTimer(target, selector, nullptr) != nullptr;
}

void Scheduler::scheduleFunction(std::function<void(float)> call, Ref* target, const std::string& key,
                                 float interval, unsigned repeat, float delay, bool paused) {
    if (!call || !target) return;
    TargetRecord& record = recordFor(target, paused);
    if (Timer* existing = findTimer(target, nullptr, &key)) {
        existing->interval = interval;
        existing->call = std::move(call);
        return;
    }
    addTimer(Timer{target, nullptr, key, std::move(call), interval, delay, 0.0, repeat, 0, delay <= 0.0f,
                   record.paused, false});
}

void Scheduler::unscheduleFunction(Ref* target, const std::string& key) {
    if (Timer* timer = findTimer(target, nullptr, &key)) removeTimer(*timer);
}

bool Scheduler::isFunctionScheduled(const Ref* target, const std::string& key) const {
    return findTimer(target, nullptr, &key) != nullptr;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    auto it = mRecords.find(target);
    if (it == mRecords.end()) return;
    unscheduleUpdate(target);
    it = mRecords.find(target);
    if (it != mRecords.end() && it->second.timerCount > 0) {
        for (std::list<Timer>* list : {&mTimers, &mPendingTimers}) {
            for (Timer& timer : *list) {
                if (timer.target == target && !timer.removed) {
                    // Flagged here and not through removeTimer(), which outside a pass would sweep
                    // and free the node this loop stands on.
                    timer.removed = true;
                    mNeedsSweep = true;
                }
            }
        }
    }
    mRecords.erase(target);
    if (!mInPass) sweep();
}

void Scheduler::unscheduleAll() {
    if (mInPass) {
        // The lists may be in the middle of a walk, so entries are only flagged; the records can
        // go at once because sweep() needs just the flags.
        for (UpdateEntry& entry : mUpdates) entry.removed = true;
        for (UpdateEntry& entry : mPendingUpdates) entry.removed = true;
        for (Timer& timer : mTimers) timer.removed = true;
        for (Timer& timer : mPendingTimers) timer.removed = true;
        mNeedsSweep = true;
    } else {
        mUpdates.clear();
        mPendingUpdates.clear();
        mTimers.clear();
        mPendingTimers.clear();
    }
    mRecords.clear();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!target) return;
    TargetRecord& record = recordFor(target, true);
    record.paused = true;
    // Copied to the entries so that the pass needs no record lookup; entries it has not reached
    // yet are held back already in this frame.
    if (record.hasUpdate) record.update->paused = true;
    if (record.timerCount == 0) return;
    for (std::list<Timer>* list : {&mTimers, &mPendingTimers}) {
        for (Timer& timer : *list) {
            if (timer.target == target) timer.paused = true;
        }
    }
}

void Scheduler::resumeTarget(Ref* target) {
    auto it = mRecords.find(target);
    if (it == mRecords.end()) return;
    TargetRecord& record = it->second;
    record.paused = false;
    if (record.hasUpdate) record.update->paused = false;
    if (record.timerCount > 0) {
        for (std::list<Timer>* list : {&mTimers, &mPendingTimers}) {
            for (Timer& timer : *list) {
                if (timer.target == target) timer.paused = false;
            }
        }
    }
    dropRecordIfEmpty(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    auto it = mRecords.find(target);
    return it != mRecords.end() && it->second.paused;
}

// Fires at most once per pass, however long the frame was. With interval 0.5 and frames of 0.2,
// the third frame brings the sum to 0.6; the callback gets 0.6 and counting restarts at 0, the
// extra 0.1 not carried over.
void Scheduler::fireTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    double due = timer.delayDone ? timer.interval : timer.delay;
    if (timer.elapsed + kTimerSlackSeconds < due) return;
    float passed = static_cast<float>(timer.elapsed);
    timer.elapsed = 0.0;
    timer.delayDone = true;
    ++timer.timesFired;
    // `repeat` counts the calls after the first: with 2, the third call makes timesFired 3 and is
    // the last.
    bool last = timer.repeat != kRepeatForever && timer.timesFired > timer.repeat;
    // Removed before the call so that a callback rescheduling itself gets a fresh timer.
    Ref* target = timer.target;
    SEL_SCHEDULE selector = timer.selector;
    // A copy runs because the callback may schedule its own key again, which overwrites
    // timer.call. A finished timer can give its function away.
    std::function<void(float)> call = last ? std::move(timer.call) : timer.call;
    if (last) removeTimer(timer);
    if (selector) {
        (target->*selector)(passed);
    } else {
        call(passed);
    }
}

void Scheduler::update(float dt) {
    mInPass = true;
    for (UpdateEntry& entry : mUpdates) {
        if (!entry.removed && !entry.paused) entry.call(dt);
    }
    for (Timer& timer : mTimers) {
        if (!timer.removed && !timer.paused) fireTimer(timer, dt);
    }
    mInPass = false;
    // Sweeping before the move also drops entries that were both scheduled and unscheduled during
    // this pass.
    sweep();
    // What was scheduled during the pass joins now, in place, ready for the next frame.
    while (!mPendingUpdates.empty()) {
        auto entry = mPendingUpdates.begin();
        // splice moves the node itself, so the iterator in the target's record still points to
        // this entry.
        mUpdates.splice(sortedPosition(entry->priority), mPendingUpdates, entry);
    }
    mTimers.splice(mTimers.end(), mPendingTimers);
}

// Must not run during a pass, since it frees nodes that update() may be standing on.
void Scheduler::sweep() {
    if (!mNeedsSweep) return;
    mNeedsSweep = false;
    mUpdates.remove_if([](const UpdateEntry& e) { return e.removed; });
    mPendingUpdates.remove_if([](const UpdateEntry& e) { return e.removed; });
    mTimers.remove_if([](const Timer& t) { return t.removed; });
    mPendingTimers.remove_if([](const Timer& t) { return t.removed; });
}

}  // namespace eng
