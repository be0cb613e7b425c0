// The base of the shop lists: the list types their scenes make them with, the re-entry refresh and the
// back key they share.
// A stand-in until the shop screens are built: it records what the scenes call on it (CStandInScreen).
#pragma once

#include <cstdint>

#include "ui/CStandInScreen.h"

class CMenuShopBaseList : public CStandInScreen {
public:
    enum nListType : int32_t {
        kListOwnLayer = 0,
        kListInDialog = 1,
        kListOwnLayerWithPartsDialog = 2,
    };

    // Refreshes the list on re-entry.
    virtual void ReInitialize() { Record("ReInitialize"); }
    virtual void KeyBackClicked() { Record("KeyBackClicked"); }

protected:
    explicit CMenuShopBaseList(const char* className) : CStandInScreen(className) {}
};
