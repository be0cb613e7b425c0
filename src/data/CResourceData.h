// The master-data holder: loads the 36 table images, keeps their buffers for the life of the process
// and answers every lookup (by id, by index, by time, the player-rank curves). Every record pointer it
// returns points into a table buffer and becomes invalid when that table is loaded again.
// Main thread only. Files come through a replaceable reader so the file-access layer can serve them.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <vector>

#include "app/TSingleton.h"
#include "data/MasterTableLayout.h"
#include "engine/io/FileUtils.h"

class tMapParam;
class tQuestParam;
class tEnemyParam;
class tCardParam;
class tBulletParam;
class tBulletPosParam;
class tPartsParam;
class tShipbaseParam;
class tItemParam;
class tItemUseParam;
class tShopParam;
class tRareParam;
class tCurveParam;
class tGachaParam;
class tGoodsParam;
class tBannerParam;
class tConstParam;
class tPassiveParam;
class tBomParam;
class tZakoParam;
class tBuffParam;
class tCompositeParam;
class tSkillResourceParam;
class tDownloadMemoParam;
class tTipsParam;
class tMedalEventParam;
class tMedalItemBaseParam;
class tDuelReachParam;
class tReachRewardParam;

class CResourceData : public TSingleton<CResourceData> {
public:
    // Reads a whole file into a new buffer and its length; null when missing or unreadable.
    using FileReader = std::function<eng::FileBytes(const char* path, size_t* size)>;

    CResourceData();
    ~CResourceData();
    CResourceData(const CResourceData&) = delete;
    CResourceData& operator=(const CResourceData&) = delete;

    // The live holder, or null before one is made.
    static CResourceData* Instance() { return TSingleton<CResourceData>::mpInstance; }

    // Replaces the file reader; by default the installed engine file utilities (the file-access layer
    // once the start-up has installed it). An empty reader restores the default.
    void SetFileReader(FileReader reader);
    // Loads all 36 tables in order. A table that is missing or malformed stays empty, with a logged
    // error; false when any table failed. Each table replaces the old one only once it is prepared.
    bool Initialize();
    // Loads one table from a whole file in memory (taken over); false, table left empty, when malformed.
    bool LoadTable(eMasterTable table, eng::FileBytes bytes, size_t size);
    // Keeps the tables: they live as long as the holder.
    void Terminate() {}
    // Changes whenever a table is replaced or a holder goes: whoever keeps row pointers across frames
    // compares it to know they still point into live tables.
    static uint64_t TablesStamp() { return sTablesStamp; }

    // Rows and sorted flag of a table.
    unsigned NumRows(eMasterTable table) const { return mSlots[Index(table)].mCount; }
    bool IsSorted(eMasterTable table) const { return mSlots[Index(table)].mSorted; }
    // Start of row `index` of a table; null outside the table.
    const unsigned char* Row(eMasterTable table, unsigned index) const;
    // The row whose key equals `id` (binary search on sorted tables, first match otherwise); null for
    // a null id or no match.
    const unsigned char* FindRow(eMasterTable table, const char* id) const;

    const tMapParam* pMap(const char* id) const;
    const tMapParam* pMap(unsigned index) const;
    void pMap(time_t now, std::vector<const tMapParam*>& list) const;
    unsigned NumMap() const { return NumRows(eMasterTable::kMap); }

    const tQuestParam* pQuest(const char* id) const;
    // The row stored after `row` in the quest table; null at the end or for a row of no table.
    const tQuestParam* pQuestNext(const tQuestParam* row) const;
    unsigned NumQuest() const { return NumRows(eMasterTable::kQuest); }

    const tEnemyParam* pEnemy1(const char* id) const;
    const tEnemyParam* pEnemy2(const char* id) const;
    const tEnemyParam* pEnemy(const char* id) const;
    unsigned NumEnemy1() const { return NumRows(eMasterTable::kEnemy1); }
    unsigned NumEnemy2() const { return NumRows(eMasterTable::kEnemy2); }
    unsigned NumEnemy() const { return NumEnemy1() + NumEnemy2(); }

    const tCardParam* pCard1(const char* id) const;
    const tCardParam* pCard2(const char* id) const;
    const tCardParam* pCard(const char* id) const;
    // Rows of the first card table with a picture-book number of 0 or more.
    void pCard(std::vector<const tCardParam*>& list) const;
    unsigned NumCard1() const { return NumRows(eMasterTable::kCard1); }
    unsigned NumCard2() const { return NumRows(eMasterTable::kCard2); }
    unsigned NumCard() const { return NumCard1() + NumCard2(); }

    const tBulletParam* pBullet1(const char* id) const;
    const tBulletParam* pBullet2(const char* id) const;
    const tBulletParam* pBullet(const char* id) const;
    unsigned NumBullet1() const { return NumRows(eMasterTable::kBullet1); }
    unsigned NumBullet2() const { return NumRows(eMasterTable::kBullet2); }
    unsigned NumBullet() const { return NumBullet1() + NumBullet2(); }

    const tBulletPosParam* pBulletPos(const char* id) const;
    const tBulletPosParam* pBulletPosByIndex(unsigned index) const;
    unsigned NumBulletPos() const { return NumRows(eMasterTable::kBulletPos); }

    const tPartsParam* pParts(const char* id) const;
    void pParts(time_t now, std::vector<const tPartsParam*>& list) const;
    // Parts with a picture-book number of 0 or more.
    void pParts(std::vector<const tPartsParam*>& list) const;
    unsigned NumParts() const { return NumRows(eMasterTable::kParts); }

    const tShipbaseParam* pShipbase(const char* id) const;
    unsigned NumShipbase() const { return NumRows(eMasterTable::kShipbase); }

    const tItemParam* pItem(const char* id) const;
    unsigned NumItem() const { return NumRows(eMasterTable::kItem); }
    const tItemUseParam* pItemUse(const char* id) const;
    unsigned NumItemUse() const { return NumRows(eMasterTable::kItemUse); }

    const tShopParam* pShop(const char* id) const;
    void pShop(time_t now, std::vector<const tShopParam*>& list) const;
    unsigned NumShop() const { return NumRows(eMasterTable::kShop); }

    // The rarity row at position `rarity` (rows are in rarity order); null outside the table.
    const tRareParam* pRare(unsigned rarity) const;
    unsigned NumRare() const { return NumRows(eMasterTable::kRare); }

    const tCurveParam* pCurve(const char* id) const;
    unsigned NumCurve() const { return NumRows(eMasterTable::kCurve); }

    const tGachaParam* pGacha(const char* id) const;
    // Among the enabled rows of `kind`: the first whose term covers now, else the last without a term.
    const tGachaParam* pGacha(unsigned kind, time_t now) const;
    unsigned NumGacha() const { return NumRows(eMasterTable::kGacha); }

    const tGoodsParam* pGoods(const char* id) const;
    void pGoods(unsigned kind, time_t now, std::vector<const tGoodsParam*>& list) const;
    // Enabled rows of `kind`, terms ignored.
    void pGoods(unsigned kind, std::vector<const tGoodsParam*>& list) const;
    unsigned NumGoods() const { return NumRows(eMasterTable::kGoods); }

    const tBannerParam* pBanner(const char* id) const;
    void pBanner(time_t now, std::vector<const tBannerParam*>& list) const;
    unsigned NumBanner() const { return NumRows(eMasterTable::kBanner); }

    const tConstParam* pConst(const char* name) const;
    unsigned NumConst() const { return NumRows(eMasterTable::kConst); }

    const tPassiveParam* pPassive(const char* id) const;
    unsigned NumPassive() const { return NumRows(eMasterTable::kPassive); }

    const tBomParam* pBom1(const char* id) const;
    const tBomParam* pBom2(const char* id) const;
    const tBomParam* pBom(const char* id) const;
    unsigned NumBom1() const { return NumRows(eMasterTable::kBom1); }
    unsigned NumBom2() const { return NumRows(eMasterTable::kBom2); }
    unsigned NumBom() const { return NumBom1() + NumBom2(); }

    const tZakoParam* pZako(const char* id) const;
    unsigned NumZako() const { return NumRows(eMasterTable::kZako); }

    const tBuffParam* pBuff(const char* id) const;
    unsigned NumBuff() const { return NumRows(eMasterTable::kBuff); }

    const tCompositeParam* pComposite(const char* id) const;
    void pComposite(time_t now, std::vector<const tCompositeParam*>& list) const;
    unsigned NumComposite() const { return NumRows(eMasterTable::kComposite); }

    const tSkillResourceParam* pSkillResource(const char* id) const;
    unsigned NumSkillResource() const { return NumRows(eMasterTable::kSkillResource); }

    const tDownloadMemoParam* pDownloadMemo(const char* id) const;
    void pDownloadMemo(time_t now, std::vector<const tDownloadMemoParam*>& list) const;
    unsigned NumDownloadMemo() const { return NumRows(eMasterTable::kDownloadMemo); }

    const tTipsParam* pTips(const char* id) const;
    unsigned NumTips() const { return NumRows(eMasterTable::kTips); }

    const tMedalEventParam* pMedalEvent(const char* id) const;
    void pMedalEvent(time_t now, std::vector<const tMedalEventParam*>& list) const;
    // Rows of one medal item table whose event id equals `event`, in table order.
    void pMedalChara(const char* event, std::vector<const tMedalItemBaseParam*>& list) const;
    void pMedalParts(const char* event, std::vector<const tMedalItemBaseParam*>& list) const;
    void pMedalMaterial(const char* event, std::vector<const tMedalItemBaseParam*>& list) const;
    void pMedalJewel(const char* event, std::vector<const tMedalItemBaseParam*>& list) const;

    const tDuelReachParam* pDuelReach(const char* id) const;
    // Among the enabled rows: the first whose term covers now, else the last without a term.
    const tDuelReachParam* pDuelReach(time_t now) const;
    unsigned NumDuelReach() const { return NumRows(eMasterTable::kDuelReach); }

    const tReachRewardParam* pReachReward(const char* group) const;
    // The first run of consecutive rows of `group`.
    void pReachReward(const char* group, std::vector<const tReachRewardParam*>& list) const;
    unsigned NumReachReward() const { return NumRows(eMasterTable::kReachReward); }

    // Player-rank curves: ranks 0..100 read the first curve, 101..200 the second at rank - 100.
    unsigned RankExp(unsigned rank) const;
    unsigned RankAp(unsigned rank) const;
    unsigned RankLimitFriend(unsigned rank) const;

private:
    struct Slot {
        eng::FileBytes mBuffer;
        const unsigned char* mFirst = nullptr;
        unsigned mCount = 0;
        bool mSorted = false;
    };
    static size_t Index(eMasterTable table) { return static_cast<size_t>(table); }
    static inline uint64_t sTablesStamp = 0;
    unsigned RankCurve(const char* low, const char* high, unsigned rank) const;
    void MedalList(eMasterTable table, const char* event,
                   std::vector<const tMedalItemBaseParam*>& list) const;

    std::array<Slot, kMasterTableCount> mSlots;
    FileReader mReader;
};
