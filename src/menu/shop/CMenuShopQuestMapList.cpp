#include "menu/shop/CMenuShopQuestMapList.h"

#include "app/CGameTool.h"
#include "data/CSaveData.h"
#include "data/tMapListData.h"
#include "data/tMapParam.h"

bool CMenuShopQuestMapList::mIsNew = false;
std::vector<CMenuShopQuestMapList::tShopCache> CMenuShopQuestMapList::mShopCacheList;

namespace {

// The sales kind of a map sold in the shop.
constexpr int kShopSalesKind = 3;

}  // namespace

void CMenuShopQuestMapList::RefreshShopCache() {
    mShopCacheList.clear();
    mIsNew = false;
    std::vector<const tMapParam*> inTerm;
    tMapParam::Find(CGameTool::MenuData::GameTime(), inTerm);
    const tMapListData* maps = tMapListData::Instance();
    const tSaveData* save = tSaveData::Instance();
    for (const tMapParam* map : inTerm) {
        if (!map || !map->Id() || map->SalesKind() != kShopSalesKind) continue;
        const char* needed = map->NeedClearQuestId();
        const bool unlocked = !needed || !*needed || (maps && maps->IsClearMap(needed));
        const bool owned = maps && maps->FindMap(map->Id());
        if (!unlocked || owned) continue;
        const bool isNew = !(save && save->IsLookMap(map->Id()));
        mShopCacheList.push_back({map, isNew});
        mIsNew = mIsNew || isNew;
    }
}

const CMenuShopQuestMapList::tShopCache* CMenuShopQuestMapList::GetShopCacheEnd() {
    return mShopCacheList.empty() ? nullptr : &mShopCacheList.back();
}
