#include "menu/shop/CMenuShopShipPartsList.h"

#include <algorithm>

#include "app/CGameTool.h"
#include "data/CSaveData.h"
#include "data/CUserData.h"
#include "data/tMapListData.h"
#include "data/tPartsParam.h"

bool CMenuShopShipPartsList::mIsNew = false;
std::deque<CAppShipPartsSort::tSortNode> CMenuShopShipPartsList::mSortList;
std::vector<CMenuShopShipPartsList::tShopCache> CMenuShopShipPartsList::mShopCacheList;

namespace {

bool IsUnlocked(const tPartsParam& part) {
    const char* mapId = part.UnlockMapId();
    if (!mapId || !*mapId) return true;
    const tMapListData* maps = tMapListData::Instance();
    return maps && maps->IsClearMap(mapId);
}

bool IsInLibrary(const tPartsParam& part) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user) return false;
    return std::any_of(user->mPartsList.begin(), user->mPartsList.end(),
                       [&part](const tUserPartsOne& one) { return one.mPartsId == part.Id(); });
}

bool IsOnOrder(const tPartsParam& part) {
    const tUserOrder* orders = tUserOrder::Instance();
    return orders && orders->GetOne(part.Id());
}

}  // namespace

time_t CMenuShopShipPartsList::RefreshShopCache() {
    mShopCacheList.clear();
    mIsNew = false;
    const time_t now = CGameTool::MenuData::GameTime();
    std::vector<const tPartsParam*> onSale;
    tPartsParam::Find(now, onSale);
    mSortList.clear();
    for (const tPartsParam* part : onSale) {
        mSortList.emplace_back();
        mSortList.back().Initialize(part);
    }
    CAppShipPartsSort::Sort(&mSortList, CAppShipPartsSort::tSortListType::kShopOrder);
    const tSaveData* save = tSaveData::Instance();
    for (const CAppShipPartsSort::tSortNode& node : mSortList) {
        const tPartsParam* part = node.mParam;
        if (!part || !part->Id() || !IsUnlocked(*part) || IsInLibrary(*part) || IsOnOrder(*part)) continue;
        const bool isNew = !(save && save->IsLookShopParts(part->Id()));
        mShopCacheList.push_back({part, isNew});
        mIsNew = mIsNew || isNew;
    }
    return now;
}

const CMenuShopShipPartsList::tShopCache* CMenuShopShipPartsList::GetShopCacheBegin() {
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.front();
}

const CMenuShopShipPartsList::tShopCache* CMenuShopShipPartsList::GetShopCacheEnd() {
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.back();
}
