// The ship-part detail and build-order screen, reduced to what the lower layers hand to it: the scene
// key and its parameter object. The screen itself is built with the ship menus.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

class CMenuShipPartsReceiveConfirm {
public:
    static constexpr const char* kSceneKey = "menushippartsreceiveconfirm";

    class CInitData : public eng::Ref {
    public:
        // Autoreleased. `order` false shows the part's detail; true the player's build order of it.
        static CInitData* create(const std::string& partsId, bool order);

        std::string mPartsId;
        uint8_t mOrder = 0;
    };
};
