/*
 * Fills the shared scroll list with the player's part orders, finished ones first and those still
 * building below, and opens the detail of a pressed row. RefreshList rebuilds everything through
 * the same method as init.
 */
#include "menu/ship/CMenuShipPartsReceiveList.h"

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/tUserShip.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"
#include "ui/CMenuTexts.h"
#include "ui/common/CUIScrollButtonList.h"

bool CMenuShipPartsReceiveList::init() {
    if (!CMenuShipPartsListBase::init()) return false;
    CreatePartsList();
    return true;
}

void CMenuShipPartsReceiveList::CreatePartsList() {
    CreateScrollList(kListType);
    AddTitle(gShipMenu_PartOrder_Title);
    const tUserOrder* orders = tUserOrder::Instance();
    if (!orders || orders->mOrderList.empty()) {
        AddCategory(gShipMenu_PartOrder_Category_None);
    } else {
        // One time is used for the counts and the rows. With separate readings, an order finishing
        // in between could appear under neither heading or leave a heading without rows.
        const time_t now = CGameTool::MenuData::GameTime();
        if (orders->GetFinishItemNum(now) != 0) {
            AddCategory(gShipMenu_PartOrder_Category_Finish);
            AddButton(now, true, orders->mOrderList);
        }
        if (orders->GetBuildItemNum(now) != 0) {
            AddCategory(gShipMenu_PartOrder_Category_Build);
            AddButton(now, false, orders->mOrderList);
        }
    }
    // The layout is adjusted after the last row and before the scroll position is reset.
    EndAddItem();
    // Each build shows the list from its top, where the finished parts are.
    if (CUIScrollButtonList* list = GetScrollList()) list->ResetScrollPos();
}

void CMenuShipPartsReceiveList::RefreshList() {
    CreatePartsList();
}

// The word is the part id that SetButtonData stored as the row's name; true asks for its order.
void CMenuShipPartsReceiveList::callbackCommandExec(const char* partsId) {
    if (!partsId) return;
    if (CSceneManager* scenes = CSceneManager::mpInstance)
        scenes->_State(kDetailScene, CMenuShipPartsReceiveConfirm::CInitData::create(partsId, true), true);
}
