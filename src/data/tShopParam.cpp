/*
 * Forwards shop and goods lookups to the master-data holder. Without a holder, the single lookups
 * return null and the list lookups add nothing. The vector is not cleared here, so a caller that
 * reuses one must empty it first.
 */
#include "data/tShopParam.h"

#include "data/CResourceData.h"

const tShopParam* tShopParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pShop(id) : nullptr;
}

void tShopParam::Find(time_t now, std::vector<const tShopParam*>& list) {
    if (const CResourceData* data = CResourceData::Instance()) data->pShop(now, list);
}

const tGoodsParam* tGoodsParam::Find(const char* id) {
    const CResourceData* data = CResourceData::Instance();
    return data ? data->pGoods(id) : nullptr;
}

void tGoodsParam::Find(unsigned kind, time_t now, std::vector<const tGoodsParam*>& list) {
    if (const CResourceData* data = CResourceData::Instance()) data->pGoods(kind, now, list);
}

void tGoodsParam::Find(unsigned kind, std::vector<const tGoodsParam*>& list) {
    if (const CResourceData* data = CResourceData::Instance()) data->pGoods(kind, list);
}
