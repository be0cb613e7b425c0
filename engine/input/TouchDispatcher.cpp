/*
 * Routes injected finger events to handlers. dispatch keeps one Touch per tracked finger in
 * mTouches, offers it to the targeted handlers, and hands the touches none of them swallowed to
 * the standard handlers as one group. Handlers may change the registrations while they are being
 * called, so mDispatching counts the running dispatches; meanwhile removals are only marked and
 * additions and priority changes are queued. applyPending carries them out when the outermost
 * dispatch ends. Both handler lists stay sorted by priority, which is what makes a plain walk
 * serve handlers in order.
 */
#include "engine/input/TouchDispatcher.h"

#include <algorithm>

#include "engine/base/Log.h"

namespace eng {
namespace {

// Keeps the remaining entries in their order, so the list stays sorted by priority. It shifts
// indices and must not run while a dispatch is walking the list.
template <class T>
void EraseRemoved(std::vector<T>& entries) {
    entries.erase(std::remove_if(entries.begin(), entries.end(), [](const T& e) { return e.removed; }),
                  entries.end());
}

// Expects a list already sorted by priority. upper_bound lands behind the entries of equal
// priority, which keeps those in registration order: a new 5 put into 0, 5, 5, 9 goes between the
// second 5 and the 9.
template <class T>
void InsertByPriority(std::vector<T>& entries, T entry) {
    auto pos = std::upper_bound(entries.begin(), entries.end(), entry.priority,
                                [](int priority, const T& e) { return priority < e.priority; });
    entries.insert(pos, std::move(entry));
}

// Marks the delegate's entries, live and pending, removed; they are erased at once unless a dispatch is
// walking the lists.
template <class T, class Delegate>
void RemoveEntries(std::vector<T>& entries, std::vector<T>& pending, const Delegate* delegate,
                   bool dispatching) {
    // The pending list is marked too, so that a handler added and then removed within one event is
    // skipped by applyPending. The pointer is only compared here, not followed.
    for (std::vector<T>* list : {&entries, &pending}) {
        for (T& entry : *list) {
            if (entry.delegate == delegate) entry.removed = true;
        }
    }
    if (!dispatching) {
        EraseRemoved(entries);
        EraseRemoved(pending);
    }
}

bool Contains(const std::vector<int>& ids, int id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

void EraseId(std::vector<int>& ids, int id) {
    ids.erase(std::remove(ids.begin(), ids.end(), id), ids.end());
}

}  // namespace

TouchDispatcher& TouchDispatcher::instance() {
    // Never deleted, so handlers destroyed during static destruction can still remove themselves.
    static TouchDispatcher* dispatcher = new TouchDispatcher;
    return *dispatcher;
}

void TouchDispatcher::insertTargeted(Targeted entry) {
    InsertByPriority(mTargeted, std::move(entry));
}

void TouchDispatcher::insertStandard(Standard entry) {
    InsertByPriority(mStandard, std::move(entry));
}

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority,
                                          bool swallowsTouches) {
    if (!delegate) return;
    // dispatchTargeted walks mTargeted by index, and an insertion could shift the entry it is
    // working on, so additions wait in mPendingTargeted.
    if (mDispatching > 0) {
        for (Targeted& pending : mPendingTargeted) {
            if (pending.delegate == delegate) {
                pending.priority = priority;
                pending.swallows = swallowsTouches;
                return;
            }
        }
        mPendingTargeted.push_back(Targeted{delegate, priority, swallowsTouches, false, {}});
        return;
    }
    for (Targeted& entry : mTargeted) {
        if (entry.delegate == delegate && !entry.removed) {
            entry.swallows = swallowsTouches;
            // setPriority takes the entry out and inserts it again, so the reference is stale
            // afterwards and the loop must not go on. The claims move along with the entry.
            setPriority(delegate, priority);
            return;
        }
    }
    insertTargeted(Targeted{delegate, priority, swallowsTouches, false, {}});
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
    if (!delegate) return;
    if (mDispatching > 0) {
        // The same handler may be queued twice. applyPending sends each one through this method
        // again, so the second becomes a priority change and the last priority wins.
        mPendingStandard.push_back(Standard{delegate, priority, false});
        return;
    }
    for (const Standard& entry : mStandard) {
        if (entry.delegate == delegate && !entry.removed) {
            setPriority(delegate, priority);
            return;
        }
    }
    insertStandard(Standard{delegate, priority, false});
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
    RemoveEntries(mTargeted, mPendingTargeted, delegate, mDispatching > 0);
}

// Empties the handler's claims but leaves it registered, so it can still claim new touches. Each
// returned touch carries a reference that the caller has to release.
std::vector<Touch*> TouchDispatcher::takeClaims(TargetedTouchDelegate* delegate) {
    std::vector<Touch*> taken;
    for (Targeted& entry : mTargeted) {
        if (entry.delegate != delegate || entry.removed) continue;
        for (int id : entry.claimed) {
            auto it = mTouches.find(id);
            // A finger that is just ending has already left mTouches, so its id is dropped without
            // a result.
            if (it == mTouches.end()) continue;
            // The dispatcher gives up its own reference when the finger ends, which may come
            // before the caller is done with the touch.
            it->second->retain();
            taken.push_back(it->second);
        }
        entry.claimed.clear();
    }
    return taken;
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
    RemoveEntries(mStandard, mPendingStandard, delegate, mDispatching > 0);
}

void TouchDispatcher::removeAllDelegates() {
    // During a dispatch the marked entries stay in place for the loops walking them, and
    // applyPending erases them later. Tracked touches are kept and simply have no handler left.
    for (Targeted& entry : mTargeted) entry.removed = true;
    for (Standard& entry : mStandard) entry.removed = true;
    mPendingTargeted.clear();
    mPendingStandard.clear();
    mPendingPriorities.clear();
    if (mDispatching == 0) {
        mTargeted.clear();
        mStandard.clear();
    }
}

void TouchDispatcher::setPriority(TargetedTouchDelegate* delegate, int priority) {
    if (mDispatching > 0) {
        // The flag records which handler type the untyped pointer came from, so that applyPending
        // can cast it back.
        mPendingPriorities.push_back(PendingPriority{delegate, true, priority});
        return;
    }
    for (Targeted& pending : mPendingTargeted) {
        if (pending.delegate == delegate) pending.priority = priority;
    }
    auto it = std::find_if(mTargeted.begin(), mTargeted.end(),
                           [&](const Targeted& e) { return e.delegate == delegate && !e.removed; });
    if (it == mTargeted.end()) return;
    // Moved out before the erase so that the claimed ids survive; without them the handler would
    // miss the end of a touch it holds. Insertion puts the entry behind its equals, so even
    // setting the same priority again moves it to the back of its group.
    Targeted entry = std::move(*it);
    mTargeted.erase(it);
    entry.priority = priority;
    insertTargeted(std::move(entry));
}

void TouchDispatcher::setPriority(StandardTouchDelegate* delegate, int priority) {
    if (mDispatching > 0) {
        mPendingPriorities.push_back(PendingPriority{delegate, false, priority});
        return;
    }
    auto it = std::find_if(mStandard.begin(), mStandard.end(),
                           [&](const Standard& e) { return e.delegate == delegate && !e.removed; });
    if (it == mStandard.end()) return;
    Standard entry = *it;
    mStandard.erase(it);
    entry.priority = priority;
    insertStandard(entry);
}

// A change queued during a dispatch does not show here until it is applied. Since 0 is also a
// valid priority, isRegistered has to be asked to tell an unknown handler apart.
int TouchDispatcher::getPriority(const TargetedTouchDelegate* delegate) const {
    for (const Targeted& entry : mTargeted) {
        if (entry.delegate == delegate && !entry.removed) return entry.priority;
    }
    for (const Targeted& entry : mPendingTargeted) {
        if (entry.delegate == delegate && !entry.removed) return entry.priority;
    }
    return 0;
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
    auto live = [&](const Targeted& e) { return e.delegate == delegate && !e.removed; };
    return std::any_of(mTargeted.begin(), mTargeted.end(), live) ||
           std::any_of(mPendingTargeted.begin(), mPendingTargeted.end(), live);
}

// Must run with mDispatching at 0, otherwise the add and priority calls below would put their work
// straight back in the queues. Priorities come last so that they find handlers added in the same
// event: one added with 5 and then set to 2 ends at 2.
void TouchDispatcher::applyPending() {
    EraseRemoved(mTargeted);
    EraseRemoved(mStandard);
    std::vector<Targeted> targeted;
    targeted.swap(mPendingTargeted);
    for (Targeted& entry : targeted) {
        if (!entry.removed) addTargetedDelegate(entry.delegate, entry.priority, entry.swallows);
    }
    std::vector<Standard> standard;
    standard.swap(mPendingStandard);
    for (Standard& entry : standard) {
        if (!entry.removed) addStandardDelegate(entry.delegate, entry.priority);
    }
    std::vector<PendingPriority> priorities;
    priorities.swap(mPendingPriorities);
    for (const PendingPriority& change : priorities) {
        if (change.targeted) {
            // The cast must name the type the pointer had when it was stored, because an object
            // deriving from both handler classes has a different address for each.
            setPriority(static_cast<TargetedTouchDelegate*>(change.delegate), change.priority);
        } else {
            setPriority(static_cast<StandardTouchDelegate*>(change.delegate), change.priority);
        }
    }
}

bool TouchDispatcher::dispatchTargeted(Phase phase, Touch* touch) {
    const int id = touch->getID();
    if (phase == Phase::Began) {
        // Reported as swallowed, so the touch does not join the standard group. It stays tracked
        // without a claim, and its later phases reach no targeted handler.
        if (!mDispatchEvents) return true;
        // Index loop over a vector that cannot grow during the dispatch (additions are pending).
        for (size_t i = 0; i < mTargeted.size(); ++i) {
            if (mTargeted[i].removed) continue;
            bool claimed = mTargeted[i].delegate->touchBegan(touch);
            // A handler may remove itself while answering; its claim is then not recorded and the
            // touch goes on to the next handler.
            if (!claimed || mTargeted[i].removed) continue;
            mTargeted[i].claimed.push_back(id);
            // With A claiming, B claiming and swallowing, and C behind them, A and B both hold the
            // touch and C never sees it.
            if (mTargeted[i].swallows) return true;
        }
        return false;
    }
    if (phase == Phase::Moved && !mDispatchEvents) return true;
    for (size_t i = 0; i < mTargeted.size(); ++i) {
        if (mTargeted[i].removed || !Contains(mTargeted[i].claimed, id)) continue;
        TargetedTouchDelegate* delegate = mTargeted[i].delegate;
        // Dropped before the handler is called. cancelTracked still has the touch in mTouches at
        // that point, so a takeClaims from inside the callback would otherwise hand back a touch
        // that is being cancelled.
        if (phase != Phase::Moved) EraseId(mTargeted[i].claimed, id);
        switch (phase) {
            case Phase::Moved:
                delegate->touchMoved(touch);
                break;
            case Phase::Ended:
                delegate->touchEnded(touch);
                break;
            case Phase::Cancelled:
                delegate->touchCancelled(touch);
                break;
            case Phase::Began:
                break;
        }
        if (!mTargeted[i].removed && mTargeted[i].swallows) return true;
    }
    return false;
}

void TouchDispatcher::dispatchStandard(Phase phase, const std::vector<Touch*>& touches) {
    if (touches.empty()) return;
    // Ends and cancels pass even with dispatch off, so a handler that saw a touch begin can still
    // finish it.
    if ((phase == Phase::Began || phase == Phase::Moved) && !mDispatchEvents) return;
    for (size_t i = 0; i < mStandard.size(); ++i) {
        if (mStandard[i].removed) continue;
        StandardTouchDelegate* delegate = mStandard[i].delegate;
        switch (phase) {
            case Phase::Began:
                delegate->touchesBegan(touches);
                break;
            case Phase::Moved:
                delegate->touchesMoved(touches);
                break;
            case Phase::Ended:
                delegate->touchesEnded(touches);
                break;
            case Phase::Cancelled:
                delegate->touchesCancelled(touches);
                break;
        }
    }
}

// Cancels the tracked touches when a second finger lands in kModeSingleTouchOnce. Their ids go to
// mIgnored, so the later moves and the lift of those fingers are absorbed.
void TouchDispatcher::cancelTracked() {
    std::vector<Touch*> cancelled;
    for (auto& [id, touch] : mTouches) {
        if (!dispatchTargeted(Phase::Cancelled, touch)) cancelled.push_back(touch);
        mIgnored.push_back(id);
    }
    dispatchStandard(Phase::Cancelled, cancelled);
    // Released only after the standard pass, because the cancelled list holds bare pointers to the
    // same touches.
    for (auto& [id, touch] : mTouches) touch->release();
    mTouches.clear();
}

void TouchDispatcher::dispatch(Phase phase, const std::vector<TouchInput>& inputs) {
    ++mDispatching;
    std::vector<Touch*> unswallowed;
    std::vector<Touch*> finished;
    for (const TouchInput& input : inputs) {
        Touch* touch = nullptr;
        if (phase == Phase::Began) {
            // An id is free again only after its end or cancel, and that holds for ignored fingers
            // too.
            if (mTouches.count(input.id) || Contains(mIgnored, input.id)) {
                LogError("TouchDispatcher: touch %d began twice", input.id);
                continue;
            }
            if (mTouchMode != kModeMultiTouch && !mTouches.empty()) {
                if (mTouchMode == kModeSingleTouchOnce) cancelTracked();
                // Stays listed until the finger lifts, so a change back to multi-touch does not
                // bring it in halfway through its life.
                mIgnored.push_back(input.id);
                continue;
            }
            touch = new Touch(input.id, input.location);
            mTouches[input.id] = touch;
            // Runs before the handlers can claim or swallow the touch. It stays silent while
            // dispatch is off and for ignored fingers.
            if (mBeganHook && mDispatchEvents) mBeganHook(*touch);
        } else {
            if (Contains(mIgnored, input.id)) {
                // The lift frees the id, so the next finger with the same number is accepted.
                if (phase != Phase::Moved) EraseId(mIgnored, input.id);
                continue;
            }
            auto it = mTouches.find(input.id);
            // Events for a finger that is not tracked, for instance one that was down before a
            // reset, are dropped.
            if (it == mTouches.end()) continue;
            touch = it->second;
            touch->moveTo(input.location);
            if (phase != Phase::Moved) {
                // Leaves the map before the handlers run but is not released yet: they and the
                // standard pass still use the pointer, and the finished list gives up the
                // reference at the end.
                mTouches.erase(it);
                finished.push_back(touch);
            }
        }
        // If fingers 1, 2 and 3 move together and 2 is swallowed, the standard handlers get one
        // call with 1 and 3.
        if (!dispatchTargeted(phase, touch)) unswallowed.push_back(touch);
    }
    dispatchStandard(phase, unswallowed);
    for (Touch* touch : finished) touch->release();
    // An event injected from inside a handler nests; only the outermost call may change the lists,
    // since outer loops are still walking them.
    if (--mDispatching == 0) applyPending();
}

void TouchDispatcher::touchesBegan(const std::vector<TouchInput>& touches) {
    dispatch(Phase::Began, touches);
}
void TouchDispatcher::touchesMoved(const std::vector<TouchInput>& touches) {
    dispatch(Phase::Moved, touches);
}
void TouchDispatcher::touchesEnded(const std::vector<TouchInput>& touches) {
    dispatch(Phase::Ended, touches);
}
void TouchDispatcher::touchesCancelled(const std::vector<TouchInput>& touches) {
    dispatch(Phase::Cancelled, touches);
}

void TouchDispatcher::reset() {
    removeAllDelegates();
    // Handlers hear no cancel for these touches, as they have already been dropped.
    for (auto& [id, touch] : mTouches) touch->release();
    mTouches.clear();
    mIgnored.clear();
    mDispatchEvents = true;
    mTouchMode = kModeMultiTouch;
    mBeganHook = nullptr;
}

}  // namespace eng
