// What the construction editor's placement area tells its owner (the edit view): the pin picture it
// clones for every part, the parts inside the grid, the stat sums and whether a part is focused.
#pragma once

#include <cstdint>
#include <deque>

#include "engine/base/Geometry.h"

namespace eng::ui {
class ImageView;
}

struct tShipParts;

class CConstractPartsDelegate {
public:
    // The owner's pictures the area takes as templates.
    struct tOut {
        eng::ui::ImageView* mPin = nullptr;
    };

    virtual ~CConstractPartsDelegate() = default;
    virtual void getBaseParts(tOut* out) = 0;
    // The parts inside the grid, in list order.
    virtual void setNumPartsView(const std::deque<tShipParts>& parts) = 0;
    virtual void setParamView(uint32_t hp, uint32_t hardness) = 0;
    virtual void setFocus(bool focused) = 0;
    // The area never calls it.
    virtual eng::Point getEditSubPos() const { return eng::Point(); }
};
