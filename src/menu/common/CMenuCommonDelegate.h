// The interface through which the menu frame reports a released global-menu tab to the menu layer that
// owns it: the tab's scene key. Every implementer must answer it. No state.
#pragma once

class CMenuCommonDelegate {
public:
    // `sceneKey`: the scene key of the released tab ("menuhome", "menumap", ...).
    virtual void callbackGlobalButtonRelease(const char* sceneKey) = 0;

protected:
    // The frame never deletes its owner through this base.
    ~CMenuCommonDelegate() = default;
};
