// Runs the actions of every node: retains each action while it runs, steps it once per frame with the
// scaled delta, then stops and drops it once it is done. Targets are not retained; a node drops its
// actions when it is cleaned up or destroyed. Adding and removing actions (or whole targets) while
// actions are being stepped is safe: a removed action is not stepped again, one added to a target
// during the pass is stepped in the same pass if its target comes later or is the current one.
// Targets are stepped in the order they got their first action, from one contiguous list; an action
// removed during a pass is released when the pass ends, so stepping holds no extra count.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace eng {

class Action;
class Node;

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` and keeps it until done. A new target starts paused when `paused`.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    // The first action of `target` with `tag`.
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    // Drops every action of every target (the purge).
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    // Steps every running action once.
    void update(float dt);

private:
    // A target's actions. Most targets run one or two: those are held in the element itself, so that a
    // frame's step reads no separate block per target.
    class ActionList {
    public:
        ActionList() = default;
        ActionList(ActionList&& other) noexcept { take(other); }
        ActionList& operator=(ActionList&& other) noexcept {
            if (this != &other) take(other);
            return *this;
        }
        ActionList(const ActionList&) = delete;
        ActionList& operator=(const ActionList&) = delete;

        Action** data() { return mHeap ? mHeap.get() : mInline; }
        Action* const* data() const { return mHeap ? mHeap.get() : mInline; }
        Action** begin() { return data(); }
        Action** end() { return data() + mSize; }
        Action* const* begin() const { return data(); }
        Action* const* end() const { return data() + mSize; }
        size_t size() const { return mSize; }
        bool empty() const { return mSize == 0; }
        Action*& operator[](size_t index) { return data()[index]; }
        void push_back(Action* action) {
            if (mSize == capacity()) grow();
            data()[mSize++] = action;
        }
        // Removes [first, last), later actions moving up; returns where the first of them now is.
        Action** erase(Action** first, Action** last) {
            std::move(last, end(), first);
            mSize -= static_cast<uint32_t>(last - first);
            return first;
        }
        Action** erase(Action** at) { return erase(at, at + 1); }
        void clear() { mSize = 0; }

    private:
        static constexpr uint32_t kInline = 2;
        size_t capacity() const { return mHeap ? mCapacity : kInline; }
        void grow() {
            const uint32_t capacity = 2 * static_cast<uint32_t>(this->capacity());
            auto heap = std::make_unique<Action*[]>(capacity);
            std::copy(begin(), end(), heap.get());
            mHeap = std::move(heap);
            mCapacity = capacity;
        }
        void take(ActionList& other) {
            mHeap = std::move(other.mHeap);
            std::copy(other.mInline, other.mInline + kInline, mInline);
            mSize = other.mSize;
            mCapacity = other.mCapacity;
            other.mSize = 0;
            other.mCapacity = 0;
        }

        Action* mInline[kInline] = {};
        std::unique_ptr<Action*[]> mHeap;
        uint32_t mSize = 0;
        uint32_t mCapacity = 0;  // of mHeap
    };

    struct Element {
        Node* target;  // null once dropped, until the list is compacted
        // Slots of removed actions are null until the pass ends.
        ActionList actions;
        bool paused;
        bool removed;
    };

    Element* find(const Node* target);
    const Element* find(const Node* target) const;
    void removeAt(Element& element, size_t index);
    void dropElement(const Node* target);
    void sweep();
    // Starts fetching what the step of the targets after `e` reads.
    void prefetchAhead(size_t e) const;
    // Closes the gaps of dropped targets once they are many, keeping the order.
    void compact();

    std::vector<Element> mElements;
    std::unordered_map<const Node*, size_t> mIndex;  // target -> its place in mElements
    size_t mDropped = 0;                             // dropped elements still in the list
    // Actions removed during the pass: still alive (one may be the action being stepped) until it ends.
    std::vector<Action*> mRetired;
    bool mInPass = false;
    bool mNeedsSweep = false;
};

}  // namespace eng
