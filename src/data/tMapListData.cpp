/*
 * Keeps the player's map progress as nested lists, map to quest to rank, and searches them level
 * by level, with null passed up as soon as one level has no match. SetupPlayableQuest fills gaps
 * in the event list from the master data, so it has to run after the server's maps are in place.
 * The pointers handed out lead into the vectors; Reset, or adding maps, can leave them dangling.
 */
#include "data/tMapListData.h"

#include <algorithm>
#include <limits>

#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "data/tMapParam.h"
#include "engine/base/Log.h"

namespace {

constexpr const char* kLogTag = "tMapListData";
// Open kinds that keep a map from being opened to everybody.
constexpr int kOpenKindClosed = 0;
constexpr int kOpenKindServerOnly = 2;
constexpr int kMapTypeStory = 0;
constexpr int kWeekKindNone = 0;
constexpr int kSalesKindShop = 3;

// The return type follows the list's constness, so one template serves both FindMap and its const
// callers without a cast.
template <class List>
auto FindIn(List& list, const std::string& id) -> decltype(&list.front()) {
    for (auto& entry : list) {
        if (entry.mMapId == id) return &entry;
    }
    return nullptr;
}

}  // namespace

tQuestRankOne* tQuestOne::Find(uint32_t rank) {
    // Casting const away is sound because this overload runs on a non-const object; the search
    // itself lives only in the const version.
    return const_cast<tQuestRankOne*>(static_cast<const tQuestOne*>(this)->Find(rank));
}

const tQuestRankOne* tQuestOne::Find(uint32_t rank) const {
    for (const tQuestRankOne& one : mRankList) {
        if (one.mRank == rank) return &one;
    }
    return nullptr;
}

tQuestOne* tMapListOne::Find(const std::string& questId) {
    return const_cast<tQuestOne*>(static_cast<const tMapListOne*>(this)->Find(questId));
}

const tQuestOne* tMapListOne::Find(const std::string& questId) const {
    for (const tQuestOne& quest : mQuestList) {
        if (quest.mQuestId == questId) return &quest;
    }
    return nullptr;
}

// The caller must pass this map's own master row, as the ids are not compared. The key item id
// doubles as the id of the constant that holds the open time in seconds.
bool tMapListOne::IsOpenKeyTime(const tMapParam* master, time_t now) const {
    if (!master) return false;
    const char* keyId = master->NeedKeyId();
    if (!keyId) return true;
    const tConstParam* duration = tConstParam::Find(keyId);
    if (!duration || duration->Value() <= 0) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                       "no open time for key \"%s\": map %s counts as closed", keyId, mMapId.c_str());
        return false;
    }
    // The last second is included: a key used at 1000 with a duration of 600 is open at 1600 and
    // closed at 1601.
    return static_cast<time_t>(mKeyUseTime) + duration->Value() >= now;
}

tMapListData* tMapListData::Instance() {
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mMapList : nullptr;
}

int32_t tMapListData::TopRank(int32_t openRank, uint32_t maxRank) {
    // Compared in 64 bits because a maximum such as 4294967295 would turn into -1 as int32_t and
    // win as the smaller value. A negative open rank passes through unchanged, so a loop from 0 up
    // to the result lists nothing.
    int64_t top = std::min<int64_t>(openRank, maxRank);
    if (top > kTopRankLimit) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "top rank %lld cut to %d",
                       static_cast<long long>(top), kTopRankLimit);
        top = kTopRankLimit;
    }
    return static_cast<int32_t>(top);
}

void tMapListData::Reset() {
    mEventMapList.clear();
    mStoryMapList.clear();
    mQuestClearList.clear();
}

tMapListOne* tMapListData::FindMap(const std::string& mapId) {
    return const_cast<tMapListOne*>(static_cast<const tMapListData*>(this)->FindMap(mapId));
}

const tMapListOne* tMapListData::FindMap(const std::string& mapId) const {
    // Should both lists hold the same id, the event entry hides the story one.
    if (const tMapListOne* map = FindIn(mEventMapList, mapId)) return map;
    return FindIn(mStoryMapList, mapId);
}

tQuestOne* tMapListData::FindQuest(const std::string& mapId, const std::string& questId) {
    tMapListOne* map = FindMap(mapId);
    return map ? map->Find(questId) : nullptr;
}

const tQuestOne* tMapListData::FindQuest(const std::string& mapId, const std::string& questId) const {
    const tMapListOne* map = FindMap(mapId);
    return map ? map->Find(questId) : nullptr;
}

tQuestRankOne* tMapListData::FindQuestRank(const std::string& mapId, const std::string& questId,
                                           uint32_t rank) {
    tQuestOne* quest = FindQuest(mapId, questId);
    return quest ? quest->Find(rank) : nullptr;
}

const tQuestRankOne* tMapListData::FindQuestRank(const std::string& mapId, const std::string& questId,
                                                 uint32_t rank) const {
    const tQuestOne* quest = FindQuest(mapId, questId);
    return quest ? quest->Find(rank) : nullptr;
}

bool tMapListData::IsClearMap(const std::string& questId) const {
    return std::find(mQuestClearList.begin(), mQuestClearList.end(), questId) != mQuestClearList.end();
}

bool tMapListData::IsExistNewMap(time_t) const {
    auto isNew = [](const tMapListOne& map) { return map.mIsNew; };
    return std::any_of(mEventMapList.begin(), mEventMapList.end(), isNew) ||
           std::any_of(mStoryMapList.begin(), mStoryMapList.end(), isNew);
}

void tMapListData::SetupPlayableQuest() {
    const CResourceData* master = CResourceData::Instance();
    if (!master) return;
    const unsigned count = master->NumMap();
    for (unsigned i = 0; i < count; ++i) {
        const tMapParam* row = master->pMap(i);
        // An id is required because it becomes a std::string below, which must not be built from
        // null.
        if (!row || !row->Id()) continue;
        if (row->OpenKind() == kOpenKindClosed) continue;
        // Story maps are left out only when they have no weekday kind; one tied to a weekday is
        // still added.
        if (row->MapType() == kMapTypeStory && row->WeekKind() == kWeekKindNone) continue;
        if (row->SalesKind() == kSalesKindShop) continue;
        if (row->OpenKind() == kOpenKindServerOnly) continue;
        // Keeps server entries, with their real progress, from being doubled by a blank copy. Maps
        // added earlier in this loop are found too, so a repeated master id is added once.
        if (FindMap(row->Id())) continue;

        tMapListOne map;
        map.mMapId = row->Id();
        map.mIsNew = true;
        map.mIsComplete = false;
        // An unranked map takes its first quest slot only.
        const int slots = row->IsRanked() ? kQuestSlotNum : 1;
        for (int slot = 0; slot < slots; ++slot) {
            const char* questId = row->QuestId(slot);
            // The first empty slot ends the list, so quests in later slots are not added.
            if (!questId) break;
            tQuestOne quest;
            quest.mQuestId = questId;
            quest.mIsNew = true;
            quest.mIsAllClear = false;
            // The open rank is set to the largest int32_t so that only the master maximum and the
            // limit decide. A maximum of 4 lists ranks 0..4, five entries; an unranked map gets
            // rank 0 alone.
            const int32_t top =
                row->IsRanked() ? TopRank(std::numeric_limits<int32_t>::max(), row->MaxRank(slot)) : 0;
            for (int32_t rank = 0; rank <= top; ++rank) {
                // The flags follow the field order of tQuestRankOne: new, not cleared, not
                // star-complete.
                quest.mRankList.push_back({static_cast<uint32_t>(rank), true, false, false});
            }
            map.mQuestList.push_back(std::move(quest));
        }
        mEventMapList.push_back(std::move(map));
    }
}
