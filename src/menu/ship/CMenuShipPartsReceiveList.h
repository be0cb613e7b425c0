// The list of the player's part orders: the finished ones first, then those still building with their
// time left (as at the list's build), a just-bought part marked new once. A row opens the order's
// detail. Every return here rebuilds the list from the orders at the game time of that moment.
// Main thread only.
#pragma once

#include "menu/ship/CMenuShipPartsListBase.h"

class CMenuShipPartsReceiveList : public CMenuShipPartsListBase {
public:
    static constexpr int kListType = 7;
    static constexpr const char* kDetailScene = "menushippartsreceiveconfirm";

    CMenuShipPartsReceiveList() = default;
    bool init() override;
    const char* GetClassName() const override { return "CMenuShipPartsReceiveList"; }
    void CreatePartsList();
    // The scene's re-entry: the list rebuilt.
    void RefreshList();
    // A row: the order's detail.
    void callbackCommandExec(const char* partsId) override;
};
