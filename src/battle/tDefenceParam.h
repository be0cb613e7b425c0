// What a defending ship opposes to a bullet: its defence value (its rate applied) and its element.
// A plain value made by the battle ship and read by the battle formulas and the bombs.
#pragma once

#include "data/tMasterRow.h"

struct tDefenceParam {
    unsigned mValue = 0;
    nElement mElement = kElementNone;
};
