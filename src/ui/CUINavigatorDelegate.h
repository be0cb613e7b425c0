// The interface through which the guide character's dialog reports to the screen that shows it: one
// command word per report ("push_ok", "push_image_began"). A screen that does not override it ignores
// the reports. No state.
#pragma once

class CUINavigatorDelegate {
public:
    virtual void callbackNavi(const char* command) {}

protected:
    // The dialog never deletes its screen through this base.
    ~CUINavigatorDelegate() = default;
};
