/*
 * Finds ship-base rows and steps from the player's current base to the one its row names next. A
 * missing holder, player status or current row comes out as null.
 */
#include "data/tShipbaseParam.h"

#include "data/CResourceData.h"
#include "data/tUserStatus.h"

const tShipbaseParam* tShipbaseParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pShipbase(id) : nullptr;
}

const tShipbaseParam* tShipbaseParam::FindNow() {
    const tUserStatus* status = tUserStatus::Instance();
    return status ? Find(status->mShipBaseId.c_str()) : nullptr;
}

const tShipbaseParam* tShipbaseParam::NextRelease() {
    const tShipbaseParam* now = FindNow();
    return now ? now->Next() : nullptr;
}
