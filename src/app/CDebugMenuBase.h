// One button menu of the debug overlay: a scroll view of buttons registered with the manager, opened
// over its parent menu (which it hides) with a "[BACK]" button that returns to it. Subclasses add their
// buttons with RegistButton. The manager holds every registered menu until its back button removes it;
// the creator releases its own reference after Initialize.
#pragma once

#include "engine/base/Ref.h"
#include "engine/base/Selectors.h"

namespace eng::ui {
class ScrollView;
}

class CDebugMenuBase : public eng::Ref {
public:
    static constexpr const char* kBackText = "[BACK]";

    ~CDebugMenuBase() override = default;

    // Builds and registers the scroll view; with a parent, hides it and adds "[BACK]"; then shows.
    // Without a manager nothing is built (logged).
    virtual void Initialize(CDebugMenuBase* parent);
    void Show(bool show);
    bool IsShow() const;
    void RegistButton(const char* text, eng::SEL_CallFuncO handler);
    // The title of the tapped button, or of the button named `name`.
    void updateButtonText(eng::Ref* sender, const char* text);
    void updateButtonText(const char* name, const char* text);
    // While the manager shows: back to the parent, this menu hidden and queued for removal.
    void onBackButtonPush(eng::Ref* sender);

    eng::ui::ScrollView* GetScrollView() const { return mScrollView; }
    CDebugMenuBase* GetParent() const { return mParent; }

private:
    eng::ui::ScrollView* mScrollView = nullptr;
    CDebugMenuBase* mParent = nullptr;
};
