/*
 * Turns raw table files into typed rows that are viewed in place, never copied. Bytes come from
 * the reader; LoadTable checks record type, row bounds, text pointers and sort order, and only
 * then stores the buffer in the table's slot. Lookups rely on those checks and test little more
 * than null and range. The typed getters are thin casts over FindRow (by key) and Row (by
 * position), while most list getters filter a whole table through Collect. Until a table is loaded
 * its slot is empty, so lookups answer null and lists gain nothing.
 */
#include "data/CResourceData.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/CAppTool.h"
#include "data/RParserImage.h"
#include "data/tBomParam.h"
#include "data/tBulletParam.h"
#include "data/tCardParam.h"
#include "data/tCurveParam.h"
#include "data/tDuelReachParam.h"
#include "data/tEnemyParam.h"
#include "data/tGachaParam.h"
#include "data/tItemParam.h"
#include "data/tMapParam.h"
#include "data/tPartsParam.h"
#include "data/tQuestParam.h"
#include "data/tShipbaseParam.h"
#include "data/tShopParam.h"
#include "engine/base/Log.h"

namespace {

using E = eMasterTable;

// The row is viewed in place, so the result lives only as long as the table buffer. Null casts to
// null, which lets the getters pass on a failed FindRow or Row without testing it.
template <class T>
const T* As(const unsigned char* row) {
    return reinterpret_cast<const T*>(row);
}

// Record types and the tables they view; a mismatch here would read rows at the wrong size.
static_assert(sizeof(tMapParam) == GetMasterTableLayout(E::kMap).mRowSize);
static_assert(sizeof(tQuestParam) == GetMasterTableLayout(E::kQuest).mRowSize);
static_assert(sizeof(tEnemyParam) == GetMasterTableLayout(E::kEnemy1).mRowSize);
static_assert(sizeof(tCardParam) == GetMasterTableLayout(E::kCard1).mRowSize);
static_assert(sizeof(tBulletParam) == GetMasterTableLayout(E::kBullet1).mRowSize);
static_assert(sizeof(tBulletPosParam) == GetMasterTableLayout(E::kBulletPos).mRowSize);
static_assert(sizeof(tPartsParam) == GetMasterTableLayout(E::kParts).mRowSize);
static_assert(sizeof(tShipbaseParam) == GetMasterTableLayout(E::kShipbase).mRowSize);
static_assert(sizeof(tItemParam) == GetMasterTableLayout(E::kItem).mRowSize);
static_assert(sizeof(tItemUseParam) == GetMasterTableLayout(E::kItemUse).mRowSize);
static_assert(sizeof(tShopParam) == GetMasterTableLayout(E::kShop).mRowSize);
static_assert(sizeof(tRareParam) == GetMasterTableLayout(E::kRare).mRowSize);
static_assert(sizeof(tCurveParam) == GetMasterTableLayout(E::kCurve).mRowSize);
static_assert(sizeof(tGachaParam) == GetMasterTableLayout(E::kGacha).mRowSize);
static_assert(sizeof(tGoodsParam) == GetMasterTableLayout(E::kGoods).mRowSize);
static_assert(sizeof(tBannerParam) == GetMasterTableLayout(E::kBanner).mRowSize);
static_assert(sizeof(tConstParam) == GetMasterTableLayout(E::kConst).mRowSize);
static_assert(sizeof(tPassiveParam) == GetMasterTableLayout(E::kPassive).mRowSize);
static_assert(sizeof(tBomParam) == GetMasterTableLayout(E::kBom1).mRowSize);
static_assert(sizeof(tZakoParam) == GetMasterTableLayout(E::kZako).mRowSize);
static_assert(sizeof(tBuffParam) == GetMasterTableLayout(E::kBuff).mRowSize);
static_assert(sizeof(tCompositeParam) == GetMasterTableLayout(E::kComposite).mRowSize);
static_assert(sizeof(tSkillResourceParam) == GetMasterTableLayout(E::kSkillResource).mRowSize);
static_assert(sizeof(tDownloadMemoParam) == GetMasterTableLayout(E::kDownloadMemo).mRowSize);
static_assert(sizeof(tTipsParam) == GetMasterTableLayout(E::kTips).mRowSize);
static_assert(sizeof(tMedalEventParam) == GetMasterTableLayout(E::kMedalEvent).mRowSize);
static_assert(sizeof(tMedalItemBaseParam) == GetMasterTableLayout(E::kMedalChara).mRowSize);
static_assert(sizeof(tDuelReachParam) == GetMasterTableLayout(E::kDuelReach).mRowSize);
static_assert(sizeof(tReachRewardParam) == GetMasterTableLayout(E::kReachReward).mRowSize);

// The key is the text field at offset 0, so the row's own address is what gets resolved. A record
// that kept its id elsewhere would break FindRow, the sort check and the medal lists together.
const char* RowKey(const unsigned char* row) {
    return RParserImage::ResolveText(row);
}

// A row without a key matches nothing. `id` goes to strcmp unchecked, so callers must turn a null
// id away first, as FindRow, MedalList and the pReachReward list do.
bool KeyEquals(const unsigned char* row, const char* id) {
    const char* key = RowKey(row);
    return key && std::strcmp(key, id) == 0;
}

// Straight through the installed file utilities, so that the file-access layer serves downloaded,
// enciphered tables as well as packaged ones.
eng::FileBytes ReadWithEngine(const char* path, size_t* size) {
    // The instance is asked for on each call instead of being kept, so file utilities installed
    // after this holder was made are still the ones that serve it.
    return eng::FileUtils::instance()->getFileData(path, "rb", size);
}

// Player-rank curves: the first of a pair covers ranks 0..100, the second 101..200.
constexpr unsigned kRanksPerCurve = 100;

}  // namespace

// The newest holder becomes the singleton; an earlier one is neither deleted nor told. Tables stay
// empty until Initialize or LoadTable runs.
CResourceData::CResourceData() : mReader(ReadWithEngine) {
    TSingleton<CResourceData>::mpInstance = this;
}

// Every row pointer handed out dies with the slots' buffers, hence the new stamp. The singleton
// pointer is cleared only while it still names this holder, so a second holder made in the
// meantime stays registered.
CResourceData::~CResourceData() {
    ++sTablesStamp;
    if (TSingleton<CResourceData>::mpInstance == this) TSingleton<CResourceData>::mpInstance = nullptr;
}

// Calling an empty std::function throws, so an empty reader is swapped for the default and mReader
// can be called unchecked. Only later loads are affected; tables already loaded stay as they are.
void CResourceData::SetFileReader(FileReader reader) {
    mReader = reader ? std::move(reader) : FileReader(ReadWithEngine);
}

bool CResourceData::Initialize() {
    bool ok = true;
    for (size_t i = 0; i < kMasterTableCount; ++i) {
        // The loop index picks the layout and, for a missing file, the slot too, whereas LoadTable
        // finds its slot from layout.mTable. The two agree only while kTables lists the tables in
        // enum order.
        const tMasterTableLayout& layout = master_layout::kTables[i];
        size_t size = 0;
        eng::FileBytes bytes = mReader(layout.mFile, &size);
        if (!bytes) {
            eng::LogError("master table %s is missing; it stays empty", layout.mFile);
            mSlots[i] = Slot{};
            // Clearing the slot freed the rows of an earlier load, and LoadTable, which otherwise
            // moves the stamp, is skipped on this path.
            ++sTablesStamp;
            ok = false;
            continue;
        }
        // LoadTable stands to the left of && so that it still runs once ok is false. The other way
        // round, the first failure would leave the remaining tables unloaded.
        ok = LoadTable(layout.mTable, std::move(bytes), size) && ok;
    }
    return ok;
}

// All checks work on the incoming buffer and on locals; the slot changes only in `reject` or in
// the final block. A failed reload does not keep the previous rows, because `reject` empties the
// slot.
bool CResourceData::LoadTable(eMasterTable table, eng::FileBytes bytes, size_t size) {
    const tMasterTableLayout& layout = GetMasterTableLayout(table);
    Slot& slot = mSlots[Index(table)];
    // Raised before the outcome is known, since both outcomes drop the old buffer: success
    // replaces it and `reject` clears it.
    ++sTablesStamp;
    auto reject = [&](const char* reason) {
        eng::LogError("master table %s rejected: %s; it stays empty", layout.mFile, reason);
        slot = Slot{};
        return false;
    };

    RParserImage image;
    if (!bytes || !image.Init(bytes.get(), size)) return reject("not a table image");
    // A count of 0 is a valid empty table: `first` stays null, the row loops do not run, and later
    // lookups stop at mCount.
    const int count = image.NumStruct();
    const unsigned char* first = count > 0 ? image.GetStructTop(nullptr) : nullptr;
    if (count > 0) {
        std::string name;
        // Only record 0 is asked for its type name; the other rows are taken to follow it back to
        // back, each mRowSize bytes long.
        if (!image.View(0, &name, nullptr, nullptr) || name != layout.mTypeName) {
            return reject("its records are of another type");
        }
        // The whole block of rows is checked at once. For example, 3 rows of 40 bytes need 120
        // bytes from `first`; with 119 left the table is rejected.
        if (!first || !image.Contains(first, static_cast<size_t>(count) * layout.mRowSize)) {
            return reject("its rows do not fit in the file");
        }
    }
    // Every text field must be null or a text inside the buffer, relocated or not.
    const unsigned char* end = bytes.get() + size;
    for (int r = 0; r < count; ++r) {
        const unsigned char* row = first + static_cast<size_t>(r) * layout.mRowSize;
        for (const tMasterFieldLayout& field : layout.mFields) {
            if (field.mType != eMasterFieldType::kText) continue;
            // A field may repeat within a row. With offset 8, stride 12 and repeat 3, the texts at
            // bytes 8, 20 and 32 are checked.
            for (unsigned k = 0; k < field.mRepeat; ++k) {
                const char* text = RParserImage::ResolveText(row + field.mOffset + k * field.mStride);
                if (!text) continue;
                auto* at = reinterpret_cast<const unsigned char*>(text);
                // Contains comes first so that end - at is a positive length for memchr. A text
                // without a NUL before the end of the buffer would let a later strcmp run past it.
                if (!image.Contains(at, 1) || !std::memchr(at, 0, static_cast<size_t>(end - at))) {
                    return reject("a text field points outside the file");
                }
            }
        }
    }
    bool sorted = RParserImage::IsSort(bytes.get(), size);
    // The file's own sorted flag counts only if every neighbouring pair is in strcmp order,
    // because a binary search over unsorted rows can miss a row that exists. Equal keys may stand
    // side by side: "a", "b", "b", "c" passes. A null key also clears the flag. The table is kept
    // either way and merely searched more slowly.
    for (int r = 1; sorted && r < count; ++r) {
        const char* previous = RowKey(first + static_cast<size_t>(r - 1) * layout.mRowSize);
        const char* key = RowKey(first + static_cast<size_t>(r) * layout.mRowSize);
        if (!previous || !key || std::strcmp(previous, key) > 0) {
            eng::LogError("master table %s claims sorted rows but is not sorted; searched in order",
                          layout.mFile);
            sorted = false;
        }
    }

    // From here nothing can fail. This assignment frees the old buffer and with it the rows that
    // earlier pointers name. `first` was computed before the move and stays right because the move
    // hands over the same memory.
    slot.mBuffer = std::move(bytes);
    slot.mFirst = first;
    slot.mCount = static_cast<unsigned>(count);
    slot.mSorted = sorted;
    return true;
}

// An empty or failed table has mCount 0, so this single range test also keeps a null mFirst out of
// the arithmetic. The null for an index just past the end is what stops pQuestNext.
const unsigned char* CResourceData::Row(eMasterTable table, unsigned index) const {
    const Slot& slot = mSlots[Index(table)];
    if (index >= slot.mCount) return nullptr;
    return slot.mFirst + static_cast<size_t>(index) * GetMasterTableLayout(table).mRowSize;
}

const unsigned char* CResourceData::FindRow(eMasterTable table, const char* id) const {
    const Slot& slot = mSlots[Index(table)];
    // A null id must not reach strcmp, and a count of 0 would turn into a last index of -1 below.
    if (!id || slot.mCount == 0) return nullptr;
    const size_t size = GetMasterTableLayout(table).mRowSize;
    if (slot.mSorted) {
        // The search takes the last valid index, not the count: a table of 5 rows passes 4. A
        // negative answer means that no row has the key.
        int index = CAppTool::TwoWaySearchByName(id, slot.mFirst, size, static_cast<int>(slot.mCount) - 1);
        return index < 0 ? nullptr : slot.mFirst + static_cast<size_t>(index) * size;
    }
    // Taken when the file is not marked sorted or LoadTable withdrew the mark. The first match in
    // table order wins.
    for (unsigned i = 0; i < slot.mCount; ++i) {
        const unsigned char* row = slot.mFirst + static_cast<size_t>(i) * size;
        if (KeyEquals(row, id)) return row;
    }
    return nullptr;
}

namespace {

// Appends the rows of a table that pass `keep`, in table order.
template <class T, class Keep>
void Collect(const CResourceData& data, eMasterTable table, std::vector<const T*>& list, Keep keep) {
    // The list is not cleared: matches are added behind whatever the caller left in it, so a
    // reused vector must be emptied first. Row cannot give null here because i stays below
    // NumRows.
    for (unsigned i = 0; i < data.NumRows(table); ++i) {
        const T* row = As<T>(data.Row(table, i));
        if (keep(*row)) list.push_back(row);
    }
}

// The first enabled row whose term covers now, else the last enabled row without a term.
template <class T, class Match>
const T* PickByTerm(const CResourceData& data, eMasterTable table, time_t now, Match match) {
    // Each later row without a term overwrites the fallback, so the last one wins, while a running
    // term returns at once. Given A without a term, B with a term that is over and C without a
    // term, the answer is C; add D with a running term and it is D, wherever D stands.
    const T* open = nullptr;
    for (unsigned i = 0; i < data.NumRows(table); ++i) {
        const T* row = As<T>(data.Row(table, i));
        if (!row->IsEnabled() || !match(*row)) continue;
        if (!row->IsTermEnable()) {
            open = row;
        } else if (row->IsTermTime(now)) {
            return row;
        }
    }
    return open;
}

}  // namespace

const tMapParam* CResourceData::pMap(const char* id) const {
    return As<tMapParam>(FindRow(E::kMap, id));
}
const tMapParam* CResourceData::pMap(unsigned index) const {
    return As<tMapParam>(Row(E::kMap, index));
}
void CResourceData::pMap(time_t now, std::vector<const tMapParam*>& list) const {
    Collect(*this, E::kMap, list, [now](const tMapParam& row) { return row.IsTermOpen(now); });
}

const tQuestParam* CResourceData::pQuest(const char* id) const {
    return As<tQuestParam>(FindRow(E::kQuest, id));
}
const tQuestParam* CResourceData::pQuestNext(const tQuestParam* row) const {
    const Slot& slot = mSlots[Index(E::kQuest)];
    auto* bytes = reinterpret_cast<const unsigned char*>(row);
    // A pointer from below the table, or one that is not on a row boundary, is refused before it
    // can become an index.
    if (!row || !slot.mFirst || bytes < slot.mFirst) return nullptr;
    size_t offset = static_cast<size_t>(bytes - slot.mFirst);
    if (offset % sizeof(tQuestParam) != 0) return nullptr;
    // The byte distance divided by the row size gives the index; sizeof equals mRowSize here
    // thanks to the static assert. In a table of 3 rows, the row at index 1 leads to row 2, and
    // the row at index 2 asks for row 3 and gets null.
    return As<tQuestParam>(Row(E::kQuest, static_cast<unsigned>(offset / sizeof(tQuestParam)) + 1));
}

const tEnemyParam* CResourceData::pEnemy1(const char* id) const {
    return As<tEnemyParam>(FindRow(E::kEnemy1, id));
}
const tEnemyParam* CResourceData::pEnemy2(const char* id) const {
    return As<tEnemyParam>(FindRow(E::kEnemy2, id));
}
// The first table takes precedence: an id present in both yields the kEnemy1 row. pCard, pBullet
// and pBom follow the same rule.
const tEnemyParam* CResourceData::pEnemy(const char* id) const {
    const tEnemyParam* row = pEnemy1(id);
    return row ? row : pEnemy2(id);
}

const tCardParam* CResourceData::pCard1(const char* id) const {
    return As<tCardParam>(FindRow(E::kCard1, id));
}
const tCardParam* CResourceData::pCard2(const char* id) const {
    return As<tCardParam>(FindRow(E::kCard2, id));
}
const tCardParam* CResourceData::pCard(const char* id) const {
    const tCardParam* row = pCard1(id);
    return row ? row : pCard2(id);
}
void CResourceData::pCard(std::vector<const tCardParam*>& list) const {
    // A negative book number only keeps the row out of this list; pCard(id) still finds it.
    Collect(*this, E::kCard1, list, [](const tCardParam& row) { return row.BookNo() >= 0; });
}

const tBulletParam* CResourceData::pBullet1(const char* id) const {
    return As<tBulletParam>(FindRow(E::kBullet1, id));
}
const tBulletParam* CResourceData::pBullet2(const char* id) const {
    return As<tBulletParam>(FindRow(E::kBullet2, id));
}
const tBulletParam* CResourceData::pBullet(const char* id) const {
    const tBulletParam* row = pBullet1(id);
    return row ? row : pBullet2(id);
}

const tBulletPosParam* CResourceData::pBulletPos(const char* id) const {
    return As<tBulletPosParam>(FindRow(E::kBulletPos, id));
}
const tBulletPosParam* CResourceData::pBulletPosByIndex(unsigned index) const {
    return As<tBulletPosParam>(Row(E::kBulletPos, index));
}

const tPartsParam* CResourceData::pParts(const char* id) const {
    return As<tPartsParam>(FindRow(E::kParts, id));
}
void CResourceData::pParts(time_t now, std::vector<const tPartsParam*>& list) const {
    Collect(*this, E::kParts, list, [now](const tPartsParam& row) { return row.IsTermOpen(now); });
}
void CResourceData::pParts(std::vector<const tPartsParam*>& list) const {
    Collect(*this, E::kParts, list, [](const tPartsParam& row) { return row.BookNo() >= 0; });
}

const tShipbaseParam* CResourceData::pShipbase(const char* id) const {
    return As<tShipbaseParam>(FindRow(E::kShipbase, id));
}

const tItemParam* CResourceData::pItem(const char* id) const {
    return As<tItemParam>(FindRow(E::kItem, id));
}
const tItemUseParam* CResourceData::pItemUse(const char* id) const {
    return As<tItemUseParam>(FindRow(E::kItemUse, id));
}

const tShopParam* CResourceData::pShop(const char* id) const {
    return As<tShopParam>(FindRow(E::kShop, id));
}
void CResourceData::pShop(time_t now, std::vector<const tShopParam*>& list) const {
    Collect(*this, E::kShop, list, [now](const tShopParam& row) { return row.IsOpen(now); });
}

// The rarity is used directly as the row index and no key is compared, so reordering the rows of
// this table changes what each rarity means.
const tRareParam* CResourceData::pRare(unsigned rarity) const {
    return As<tRareParam>(Row(E::kRare, rarity));
}

const tCurveParam* CResourceData::pCurve(const char* id) const {
    return As<tCurveParam>(FindRow(E::kCurve, id));
}

const tGachaParam* CResourceData::pGacha(const char* id) const {
    return As<tGachaParam>(FindRow(E::kGacha, id));
}
// Rows of another kind are skipped before their term is looked at, so they cannot become the
// fallback either.
const tGachaParam* CResourceData::pGacha(unsigned kind, time_t now) const {
    return PickByTerm<tGachaParam>(*this, E::kGacha, now,
                                   [kind](const tGachaParam& row) { return row.Kind() == kind; });
}

const tGoodsParam* CResourceData::pGoods(const char* id) const {
    return As<tGoodsParam>(FindRow(E::kGoods, id));
}
void CResourceData::pGoods(unsigned kind, time_t now, std::vector<const tGoodsParam*>& list) const {
    Collect(*this, E::kGoods, list,
            [kind, now](const tGoodsParam& row) { return row.Kind() == kind && row.IsOpen(now); });
}
void CResourceData::pGoods(unsigned kind, std::vector<const tGoodsParam*>& list) const {
    Collect(*this, E::kGoods, list,
            [kind](const tGoodsParam& row) { return row.Kind() == kind && row.IsEnabled(); });
}

const tBannerParam* CResourceData::pBanner(const char* id) const {
    return As<tBannerParam>(FindRow(E::kBanner, id));
}
void CResourceData::pBanner(time_t now, std::vector<const tBannerParam*>& list) const {
    Collect(*this, E::kBanner, list, [now](const tBannerParam& row) { return row.IsOpen(now); });
}

const tConstParam* CResourceData::pConst(const char* name) const {
    return As<tConstParam>(FindRow(E::kConst, name));
}

const tPassiveParam* CResourceData::pPassive(const char* id) const {
    return As<tPassiveParam>(FindRow(E::kPassive, id));
}

const tBomParam* CResourceData::pBom1(const char* id) const {
    return As<tBomParam>(FindRow(E::kBom1, id));
}
const tBomParam* CResourceData::pBom2(const char* id) const {
    return As<tBomParam>(FindRow(E::kBom2, id));
}
const tBomParam* CResourceData::pBom(const char* id) const {
    const tBomParam* row = pBom1(id);
    return row ? row : pBom2(id);
}

const tZakoParam* CResourceData::pZako(const char* id) const {
    return As<tZakoParam>(FindRow(E::kZako, id));
}

const tBuffParam* CResourceData::pBuff(const char* id) const {
    return As<tBuffParam>(FindRow(E::kBuff, id));
}

const tCompositeParam* CResourceData::pComposite(const char* id) const {
    return As<tCompositeParam>(FindRow(E::kComposite, id));
}
void CResourceData::pComposite(time_t now, std::vector<const tCompositeParam*>& list) const {
    Collect(*this, E::kComposite, list, [now](const tCompositeParam& row) { return row.IsOpen(now); });
}

const tSkillResourceParam* CResourceData::pSkillResource(const char* id) const {
    return As<tSkillResourceParam>(FindRow(E::kSkillResource, id));
}

const tDownloadMemoParam* CResourceData::pDownloadMemo(const char* id) const {
    return As<tDownloadMemoParam>(FindRow(E::kDownloadMemo, id));
}
void CResourceData::pDownloadMemo(time_t now, std::vector<const tDownloadMemoParam*>& list) const {
    Collect(*this, E::kDownloadMemo, list, [now](const tDownloadMemoParam& row) { return row.IsOpen(now); });
}

const tTipsParam* CResourceData::pTips(const char* id) const {
    return As<tTipsParam>(FindRow(E::kTips, id));
}

const tMedalEventParam* CResourceData::pMedalEvent(const char* id) const {
    return As<tMedalEventParam>(FindRow(E::kMedalEvent, id));
}
void CResourceData::pMedalEvent(time_t now, std::vector<const tMedalEventParam*>& list) const {
    Collect(*this, E::kMedalEvent, list, [now](const tMedalEventParam& row) { return row.IsOpen(now); });
}

// The four medal getters differ only in the table they pass. The key of these rows is an event id
// that several rows may share, so the whole table is scanned; FindRow would stop at a single row.
void CResourceData::MedalList(eMasterTable table, const char* event,
                              std::vector<const tMedalItemBaseParam*>& list) const {
    if (!event) return;
    Collect(*this, table, list,
            [event](const tMedalItemBaseParam& row) { return KeyEquals(row.Bytes(), event); });
}
void CResourceData::pMedalChara(const char* event, std::vector<const tMedalItemBaseParam*>& list) const {
    MedalList(E::kMedalChara, event, list);
}
void CResourceData::pMedalParts(const char* event, std::vector<const tMedalItemBaseParam*>& list) const {
    MedalList(E::kMedalParts, event, list);
}
void CResourceData::pMedalMaterial(const char* event, std::vector<const tMedalItemBaseParam*>& list) const {
    MedalList(E::kMedalMaterial, event, list);
}
void CResourceData::pMedalJewel(const char* event, std::vector<const tMedalItemBaseParam*>& list) const {
    MedalList(E::kMedalJewel, event, list);
}

const tDuelReachParam* CResourceData::pDuelReach(const char* id) const {
    return As<tDuelReachParam>(FindRow(E::kDuelReach, id));
}
const tDuelReachParam* CResourceData::pDuelReach(time_t now) const {
    // The match accepts every row, so only the enabled flag and the term decide.
    return PickByTerm<tDuelReachParam>(*this, E::kDuelReach, now,
                                       [](const tDuelReachParam&) { return true; });
}

// Gives a single row even when the group has several; the list overload gives the run.
const tReachRewardParam* CResourceData::pReachReward(const char* group) const {
    return As<tReachRewardParam>(FindRow(E::kReachReward, group));
}
void CResourceData::pReachReward(const char* group, std::vector<const tReachRewardParam*>& list) const {
    if (!group) return;
    // Turns true at the first match, so that the next different key ends the scan. With the keys
    // a, b, b, c, b, group "b" yields rows 1 and 2; row 4 is not reached.
    bool inRun = false;
    for (unsigned i = 0; i < NumReachReward(); ++i) {
        const unsigned char* row = Row(E::kReachReward, i);
        if (KeyEquals(row, group)) {
            list.push_back(As<tReachRewardParam>(row));
            inRun = true;
        } else if (inRun) {
            break;
        }
    }
}

// Rank 100 reads `low` at 100, rank 101 reads `high` at 1 and rank 200 reads `high` at 100. There
// is no upper limit here: rank 250 asks `high` for 150. A missing curve gives 0, which a caller
// cannot tell from a curve value of 0 except by the log.
unsigned CResourceData::RankCurve(const char* low, const char* high, unsigned rank) const {
    const char* id = rank <= kRanksPerCurve ? low : high;
    const tCurveParam* curve = pCurve(id);
    if (!curve) {
        eng::LogError("player-rank curve %s is missing", id);
        return 0;
    }
    return MasterTruncate(curve->Value(rank <= kRanksPerCurve ? rank : rank - kRanksPerCurve));
}

// The three rank getters differ only in their pair of curve ids, which must be keys of the curve
// table.
unsigned CResourceData::RankExp(unsigned rank) const {
    return RankCurve("cvr0000", "cvr0001", rank);
}
unsigned CResourceData::RankAp(unsigned rank) const {
    return RankCurve("cvp0000", "cvp0001", rank);
}
unsigned CResourceData::RankLimitFriend(unsigned rank) const {
    return RankCurve("cvt0000", "cvt0001", rank);
}
