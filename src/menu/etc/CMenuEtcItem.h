// The owned-items page "menuetcitemscene": a list of the player's items with their counts, silver coins
// first, then the items by their list order (an item whose order is -1 is never listed). Its back
// button and the back key leave. Lives inside its scene. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIScrollButtonList;
struct tUIScrollButtonItemData;
struct tUIScrollTitleItemData;
struct tUIScrollCategoryItemData;
namespace eng::ui {
class TouchGroup;
}

class CMenuEtcItem : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kTitle = "アイテム";
    static constexpr const char* kNoItem = "所持しているアイテムがありません";
    static constexpr const char* kFree = "(無償)";
    static constexpr const char* kCount = "×%u";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuEtcItem() = default;
    ~CMenuEtcItem() override;
    bool init() override;
    const char* GetClassName() const { return "CMenuEtcItem"; }

    void callbackMenu(const char* word) override {}
    void callbackScrollButtonList(const char* word, int tag) override;
    void KeyBackClicked();
    void Terminate();

    // A row for the item with that count; false (no row) for a count of 0 or an unknown item.
    static bool addItem(tUIScrollButtonItemData& row, const char* itemId, int count);
    static void SetTitleData(tUIScrollTitleItemData& title, const char* text);
    static void SetNoItemMessage(tUIScrollCategoryItemData& category, const char* text);

    CUIScrollButtonList* GetList() const { return mList; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
};
