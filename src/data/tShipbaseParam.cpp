#include "data/tShipbaseParam.h"

#include "data/CResourceData.h"

const tShipbaseParam* tShipbaseParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pShipbase(id) : nullptr;
}
