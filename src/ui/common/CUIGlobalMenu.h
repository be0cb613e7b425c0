// The global menu's tab keys: the seven scenes its tabs open, in tab order.
// The global menu panel itself belongs to the menu frame, which is not built yet.
#pragma once

class CUIGlobalMenu {
public:
    static constexpr int kTabNum = 7;
    static constexpr const char* kSceneNames[kTabNum] = {"menuhome", "menumap",   "menudueltop", "menuchara",
                                                         "menuship", "menugacha", "menushop"};

    CUIGlobalMenu() = delete;
};
