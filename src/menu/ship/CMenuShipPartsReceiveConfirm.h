// The ship-part detail and build-order dialog: its scene key and its parameter object. A stand-in until
// the screen is built with the ship menus: it shows its class name and records what the scenes call on
// it (CStandInScreen).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuShipPartsReceiveConfirm : public CStandInScreen {
public:
    static constexpr const char* kSceneKey = "menushippartsreceiveconfirm";

    class CInitData : public eng::Ref {
    public:
        // Autoreleased. `order` false shows the part's detail; true the player's build order of it.
        static CInitData* create(const std::string& partsId, bool order);

        std::string mPartsId;
        uint8_t mOrder = 0;
    };

    CMenuShipPartsReceiveConfirm() : CStandInScreen("CMenuShipPartsReceiveConfirm") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuShipPartsReceiveConfirm* create(CInitData* data) {
        return CreateStandIn<CMenuShipPartsReceiveConfirm>(data);
    }
    void KeyBackClicked() { Record("KeyBackClicked"); }
    // The data it was made from; null when none.
    const CInitData* GetInitData() const { return static_cast<const CInitData*>(GetKeptData()); }
};
