// The shop top: the special-sale records on sale now and one entry per shop, each pushing its goods
// list. Reads the map and part caches as they stand (the menu frame rebuilds them). Main thread only.
#pragma once

#include <array>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIScrollButtonList;
namespace eng::ui {
class TouchGroup;
}

extern const char* const gShopMenu_TopList_Title;
extern const char* const gShopMenu_TopList_Category_Sale;
extern const char* const gShopMenu_TopList_Category_Base;
extern const char* const gShopMenu_TopList_Item_Gem_Title;
extern const char* const gShopMenu_TopList_Item_Gem_Text;
extern const char* const gShopMenu_TopList_Item_Map_Title;
extern const char* const gShopMenu_TopList_Item_Parts_Title;
extern const char* const gShopMenu_TopList_Item_Parts_Text;
extern const char* const gShopMenu_TopList_Item_CardSlot_Title;
extern const char* const gShopMenu_TopList_Item_CardSlot_Text;

class CMenuShop : public eng::Node, public CUIDelegate {
public:
    static constexpr int kShopTypeCount = 4;
    // By shop type: its list's scene, icon frame and name.
    static const std::array<const char*, kShopTypeCount> kShopTypeSceneNames;
    static const std::array<const char*, kShopTypeCount> kShopTypeIconNames;
    static const std::array<const char*, kShopTypeCount> kShopTypeNames;
    // The row name of the shop entries (a sale row is named by its record's id).
    static constexpr const char* kBaseName = "base";
    static constexpr unsigned kShopTabMask = 64;

    ~CMenuShop() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuShop"; }
    void ReInitialize() { RefreshList(); }
    void callbackMenu(const char* command) override {}
    void callbackScrollButtonList(const char* command, int tag) override;
    void RefreshList();
    void Terminate();

    CUIScrollButtonList* GetScrollList() const { return mList; }

private:
    void CreateScrollButtonList();
    void AddTitle();
    void AddSpecialSaleList();
    void AddBaseTransList();

    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
};
