// Panel base of the battle display: an engine node holding one GUI layer with a loaded layout, a busy
// flag for its own moves and shakes, and name lookups into the layout. The cockpit's sub-panels and the
// damage and combo numbers derive from it. Main thread only.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Node.h"

namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CWBase : public eng::Node {
public:
    CWBase() = default;
    ~CWBase() override = default;

    virtual void Show(bool show);
    virtual void SetEnabled(bool enabled);

    // Adds this node to `parent` at `z` and loads `layout` (aligned by `nResolutionType`) into a new GUI
    // layer under it. A layout that cannot be read is logged; the panel then has no root and every lookup
    // answers null.
    bool Initialize(eng::Node* parent, const char* layout, int nResolutionType, int z);
    bool IsShow() const { return isVisible(); }
    bool IsEnabled() const;
    bool IsBusy() const { return mBusy; }
    void Stop();
    void MoveTo(float duration, const eng::Point& from, const eng::Point& to);
    // Random shake of `seconds` (fractions kept) with amplitude (amplitude, 0); skipped while busy when
    // onlyWhenIdle.
    void ShakeTo(float seconds, float amplitude, bool onlyWhenIdle);
    void SetTouchPriority(int priority);
    void _callbackfinishAnime() { mBusy = false; }

    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    eng::ui::Widget* GetRoot() const { return mRoot; }
    // The first widget named `name` in the layout, or null.
    eng::ui::Widget* Find(const char* name) const;
    template <class T>
    T* FindAs(const char* name) const {
        return dynamic_cast<T*>(Find(name));
    }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    bool mBusy = false;
};
