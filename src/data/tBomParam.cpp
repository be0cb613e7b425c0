/*
 * Passes bomb lookups to the master data, null without it.
 */
#include "data/tBomParam.h"

#include "data/CResourceData.h"

const tBomParam* tBomParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pBom(id) : nullptr;
}
