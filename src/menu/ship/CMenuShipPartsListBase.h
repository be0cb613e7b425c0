// The base of the ship-part list screens: their own UI layer with the shared scroll list, the title,
// category and order rows, the back key and the list's back button (both leave the scene). Other row
// presses go to the subclass. Leaving refreshes the ship tab's badges. Main thread only.
#pragma once

#include <ctime>
#include <vector>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIScrollButtonList;
class tUserOrderOne;
struct tUIScrollButtonItemData;
struct tUIScrollCategoryItemData;
struct tUIScrollTitleItemData;
namespace eng::ui {
class TouchGroup;
}

class CMenuShipPartsListBase : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kAttributeFormat = "zk%02d.png";
    // The global menu's refresh of the ship tab's badges.
    static constexpr unsigned kShipTabMask = 16;

    ~CMenuShipPartsListBase() override;
    // Makes the UI layer.
    bool init() override;
    void callbackMenu(const char* command) override {}
    // "backbutton" and the close button's word leave; any other word goes to callbackCommandExec.
    void callbackScrollButtonList(const char* command, int index) override;
    virtual void callbackCommandExec(const char* command) = 0;
    virtual const char* GetClassName() const = 0;
    // The cancel sound and "backbutton".
    void KeyBackClicked();
    // Releases the list and refreshes the ship tab's badges; a second call does nothing.
    void Terminate();

    // The list of that layout type the first time (types above the last count as the last); afterwards
    // only emptied.
    void CreateScrollList(int type);
    void AllReleaseScrollItem();
    void EndAddItem();
    static void SetTitleData(tUIScrollTitleItemData* row, const char* text);
    void AddTitle(const char* text);
    static void SetCategoryData(tUIScrollCategoryItemData* row, const char* text);
    void AddCategory(const char* text);
    // One order's row; false (logged) when its part has no record.
    static bool SetButtonData(tUIScrollButtonItemData* row, time_t now, bool finished,
                              const tUserOrderOne& order);
    // The rows of the orders that are finished at now (or, with false, still building), in list order.
    void AddButton(time_t now, bool finished, const std::vector<tUserOrderOne>& orders);

    CUIScrollButtonList* GetScrollList() const { return mList; }

protected:
    CMenuShipPartsListBase() = default;

    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    bool mTerminated = false;
};
