#include "engine/action/ActionManager.h"

#include <algorithm>

#include "engine/action/Action.h"
#include "engine/base/Log.h"

namespace eng {

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Element* ActionManager::find(const Node* target) {
    auto it = mIndex.find(target);
    return it == mIndex.end() ? nullptr : &*it->second;
}

const ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = mIndex.find(target);
    return it == mIndex.end() ? nullptr : &*it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        LogError("ActionManager::addAction: null action or target");
        return;
    }
    Element* element = find(target);
    if (!element) {
        mElements.push_back(Element{target, {}, paused, false});
        mIndex[target] = std::prev(mElements.end());
        element = &mElements.back();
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
    } else {
        element.actions.erase(element.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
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
    std::vector<Action*> actions;
    actions.swap(element->actions);
    dropElement(target);
    for (Action* action : actions) action->release();
}

void ActionManager::removeAllActions() {
    if (mInPass) {
        for (Element& element : mElements) removeAllActionsFromTarget(element.target);
        return;
    }
    std::list<Element> elements;
    elements.swap(mElements);
    mIndex.clear();
    for (Element& element : elements) {
        for (Action* action : element.actions) action->release();
    }
}

void ActionManager::dropElement(const Node* target) {
    auto it = mIndex.find(target);
    if (it == mIndex.end()) return;
    mElements.erase(it->second);
    mIndex.erase(it);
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
    for (Element& element : mElements) {
        // Index loops: actions may be added to this element while it is being stepped.
        for (size_t i = 0; i < element.actions.size() && !element.removed && !element.paused; ++i) {
            Action* action = element.actions[i];
            if (!action) continue;
            // Held for the step: the action may stop itself or its whole target.
            action->retain();
            action->step(dt);
            if (i < element.actions.size() && element.actions[i] == action && action->isDone()) {
                action->stop();
                removeAt(element, i);
            }
            action->release();
        }
    }
    mInPass = false;
    sweep();
}

void ActionManager::sweep() {
    // Every removal during the pass (finished actions included) goes through removeAt, which flags it.
    if (!mNeedsSweep) return;
    mNeedsSweep = false;
    for (auto it = mElements.begin(); it != mElements.end();) {
        Element& element = *it;
        element.actions.erase(std::remove(element.actions.begin(), element.actions.end(), nullptr),
                              element.actions.end());
        if (element.actions.empty()) {
            mIndex.erase(element.target);
            it = mElements.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
