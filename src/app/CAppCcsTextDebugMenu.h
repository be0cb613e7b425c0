// A scrolling list of text entries for developer builds: one label per entry ("Arial", size 24) in a
// menu, 40 points apart from the top of the visible area, each calling its handler on the target when
// tapped; a vertical drag scrolls the list within its rows. No release screen makes it.
#pragma once

#include <string>

#include "engine/base/Selectors.h"
#include "engine/scene/Layer.h"

namespace eng {
class Menu;
}

class CAppCcsTextDebugMenu : public eng::Layer {
public:
    static constexpr const char* kFontName = "Arial";
    static constexpr float kFontSize = 24.0f;
    // Row pitch of the entries (points).
    static constexpr float kRowHeight = 40.0f;
    static constexpr int kItemZOrder = 20000;

    struct tItem {
        const char* mText;
        eng::SEL_CallFuncO mHandler;
    };
    // Ends every list of entries.
    static const tItem msNullItem;

    static CAppCcsTextDebugMenu* create();
    // Builds the entries before the end marker (`items` must hold one), adds the menu, holds itself and
    // turns touch on. `target` is not retained.
    void Initialize(eng::Ref* target, const tItem* items);
    // Drops the hold Initialize took; the layer then lives as long as its parent keeps it.
    void Terminate();
    void Show(bool show);

    bool touchBegan(eng::Touch* touch) override;
    void touchMoved(eng::Touch* touch) override;

    eng::Menu* GetMenu() const { return mMenu; }
    int GetItemCount() const { return mItemCount; }

private:
    static bool IsNullItem(const tItem& item);

    eng::Menu* mMenu = nullptr;
    eng::Point mTouchPoint;
    eng::Point mMenuPosition;
    int mItemCount = 0;
    bool mHeld = false;
};
