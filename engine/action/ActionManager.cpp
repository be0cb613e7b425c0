#include "engine/action/ActionManager.h"

#include <algorithm>
#include <cstdint>

#include "engine/action/Action.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

// Prefetch distances in targets: far enough that a fetch from memory lands before the step reaches it
// on a loaded machine, near enough that the lines are still cached then.
constexpr size_t kPrefetchListsAhead = 12;
constexpr size_t kPrefetchActionsAhead = 6;
// Bytes fetched of a target node (its transform state, from its start) and cache lines of an action
// (the bases' state and a subclass's first fields).
constexpr size_t kNodeBytes = 96;
constexpr size_t kActionLines = 2;
// An action's inner actions are made before it (its create takes them made), so they usually lie in the
// heap just below it: a chain of four or five (repeat, sequence, ease, motion) within these lines.
constexpr size_t kInnerActionLines = 5;
constexpr size_t kCacheLine = 64;

}  // namespace

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = mIndex.find(target);
    return it == mIndex.end() ? nullptr : &mElements[it->second];
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = mIndex.find(target);
    return it == mIndex.end() ? nullptr : &mElements[it->second];
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        LogError("ActionManager::addAction: null action or target");
        return;
    }
    Element* element = find(target);
    if (!element) {
        mIndex[target] = mElements.size();
        element = &mElements.emplace_back(Element{target, {}, paused, false});
    }
    if (std::find(element->actions.begin(), element->actions.end(), action) != element->actions.end()) {
        LogError("ActionManager::addAction: the action already runs on this target");
        return;
    }
    // A target whose actions were all removed during this pass comes back to life.
    element->removed = false;
    action->retain();
    element->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Element& element, size_t index) {
    Action* action = element.actions[index];
    if (!action) return;
    if (mInPass) {
        element.actions[index] = nullptr;
        mNeedsSweep = true;
        mRetired.push_back(action);
        return;
    }
    element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->release();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Node* target = action->getOriginalTarget();
    Element* element = find(target);
    if (!element) return;
    auto it = std::find(element->actions.begin(), element->actions.end(), action);
    if (it == element->actions.end()) return;
    removeAt(*element, static_cast<size_t>(it - element->actions.begin()));
    if (!mInPass && element->actions.empty()) dropElement(target);
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Element* element = find(target);
    if (!element) return;
    for (size_t i = 0; i < element->actions.size(); ++i) {
        Action* action = element->actions[i];
        if (action && action->getTag() == tag) {
            removeAt(*element, i);
            if (!mInPass && element->actions.empty()) dropElement(target);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Element* element = find(target);
    if (!element) return;
    if (mInPass) {
        for (size_t i = 0; i < element->actions.size(); ++i) removeAt(*element, i);
        element->removed = true;
        mNeedsSweep = true;
        return;
    }
    const std::vector<Action*> actions(element->actions.begin(), element->actions.end());
    dropElement(target);
    for (Action* action : actions) action->release();
}

void ActionManager::removeAllActions() {
    if (mInPass) {
        for (size_t i = 0; i < mElements.size(); ++i) {
            if (mElements[i].target) removeAllActionsFromTarget(mElements[i].target);
        }
        return;
    }
    std::vector<Element> elements;
    elements.swap(mElements);
    mIndex.clear();
    mDropped = 0;
    for (Element& element : elements) {
        for (Action* action : element.actions) action->release();
    }
}

void ActionManager::dropElement(const Node* target) {
    auto it = mIndex.find(target);
    if (it == mIndex.end()) return;
    Element& element = mElements[it->second];
    element.target = nullptr;
    element.actions.clear();
    mIndex.erase(it);
    ++mDropped;
    if (!mInPass) compact();
}

void ActionManager::compact() {
    // Amortised: a gap is closed only once there are as many gaps as targets.
    if (mDropped == 0 || 2 * mDropped < mElements.size()) return;
    mElements.erase(std::remove_if(mElements.begin(), mElements.end(),
                                   [](const Element& element) { return element.target == nullptr; }),
                    mElements.end());
    mDropped = 0;
    for (size_t i = 0; i < mElements.size(); ++i) mIndex[mElements[i].target] = i;
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    const Element* element = find(target);
    if (!element) return nullptr;
    for (Action* action : element->actions) {
        if (action && action->getTag() == tag) return action;
    }
    return nullptr;
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Element* element = find(target);
    if (!element) return 0;
    return static_cast<size_t>(std::count_if(element->actions.begin(), element->actions.end(),
                                             [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    mInPass = true;
    // Index loops: a step may add targets (the list may move) or actions to the element being stepped.
    for (size_t e = 0; e < mElements.size(); ++e) {
        prefetchAhead(e);
        for (size_t i = 0;; ++i) {
            Element& element = mElements[e];
            if (i >= element.actions.size() || element.removed || element.paused || !element.target) break;
            Action* action = element.actions[i];
            if (!action) continue;
            // A removal during the step only retires the action, so it lives to the end of the pass.
            action->step(dt);
            Element& after = mElements[e];
            if (i < after.actions.size() && after.actions[i] == action && action->isDone()) {
                action->stop();
                removeAt(after, i);
            }
        }
    }
    mInPass = false;
    sweep();
}

void ActionManager::prefetchAhead(size_t e) const {
    // Two stages, so each fetch finds the pointers it reads already fetched: first a target's action
    // list and the node lines its actions write, then, some targets later, the actions in that list.
    const size_t count = mElements.size();
    if (e + kPrefetchListsAhead < count) {
        const Element& far = mElements[e + kPrefetchListsAhead];
        __builtin_prefetch(far.actions.data());
        if (const char* node = reinterpret_cast<const char*>(far.target)) {
            // The lines of its first bytes, whatever their alignment (two for a node on a line's start).
            __builtin_prefetch(node, 1);
            __builtin_prefetch(node + kCacheLine, 1);
            __builtin_prefetch(node + kNodeBytes - 1, 1);
        }
    }
    if (e + kPrefetchActionsAhead < count) {
        for (const Action* action : mElements[e + kPrefetchActionsAhead].actions) {
            // Slots of actions removed during this pass are null.
            if (!action) continue;
            const char* bytes = reinterpret_cast<const char*>(action);
            for (size_t line = 0; line < kActionLines; ++line)
                __builtin_prefetch(bytes + line * kCacheLine, 1);
            // A hint only: lines that hold something else cost a fetch, nothing more.
            for (size_t line = 1; line <= kInnerActionLines; ++line)
                __builtin_prefetch(bytes - line * kCacheLine, 1);
        }
    }
}

void ActionManager::sweep() {
    // Every removal during the pass (finished actions included) goes through removeAt, which flags it.
    if (mNeedsSweep) {
        mNeedsSweep = false;
        for (size_t e = 0; e < mElements.size(); ++e) {
            Element& element = mElements[e];
            if (!element.target) continue;
            element.actions.erase(std::remove(element.actions.begin(), element.actions.end(), nullptr),
                                  element.actions.end());
            if (element.actions.empty()) {
                mIndex.erase(element.target);
                element.target = nullptr;
                ++mDropped;
            }
        }
        compact();
    }
    // Released last: an action's destructor may add or remove actions itself.
    std::vector<Action*> retired;
    retired.swap(mRetired);
    for (Action* action : retired) action->release();
}

}  // namespace eng
