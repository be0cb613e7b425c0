// The player's progress over the quest maps: open maps, their open quests and ranks with the new,
// cleared and star-complete marks, and every quest ever cleared. Rebuilt whole by the "quest" reply
// block; the quest screens and the game-wide helpers only read it.
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

class tMapParam;

// One rank of one quest.
struct tQuestRankOne {
    uint32_t mRank = 0;
    bool mIsNew = false;
    bool mIsClear = false;
    bool mIsStarComplete = false;
};

// One open quest of a map.
class tQuestOne {
public:
    // The first rank entry with that rank number, or null.
    tQuestRankOne* Find(uint32_t rank);
    const tQuestRankOne* Find(uint32_t rank) const;

    std::string mQuestId;
    bool mIsNew = false;
    bool mIsAllClear = false;
    std::vector<tQuestRankOne> mRankList;
};

// One map the player may enter.
class tMapListOne {
public:
    // The first quest with that id, or null.
    tQuestOne* Find(const std::string& questId);
    const tQuestOne* Find(const std::string& questId) const;
    // Whether the map's key still holds it open at `now`: true without a key, false without a master
    // row; a key whose duration constant is missing or not positive counts as expired (logged).
    bool IsOpenKeyTime(const tMapParam* master, time_t now) const;

    std::string mMapId;
    std::vector<tQuestOne> mQuestList;
    bool mIsNew = false;
    bool mIsComplete = false;
    int32_t mBossHaveNum = 0;
    int32_t mBossClear = 0;
    uint32_t mKeyUseTime = 0;
};

class tMapListData {
public:
    static constexpr int kQuestSlotNum = 5;
    // Ranks 0..31: the reply's new and star marks are 32-bit masks. A larger top rank (from a hostile
    // reply or table) is cut to this with a logged warning instead of listing billions of ranks.
    static constexpr int32_t kTopRankLimit = 31;

    // The top rank to list for an open rank and a master maximum: the smaller, cut to the limit.
    static int32_t TopRank(int32_t openRank, uint32_t maxRank);

    static tMapListData* Instance();

    // Empties the three lists; the texts and the first-clear count stay.
    void Reset();
    // First entry with that id, the event list before the story list; null when absent.
    tMapListOne* FindMap(const std::string& mapId);
    const tMapListOne* FindMap(const std::string& mapId) const;
    tQuestOne* FindQuest(const std::string& mapId, const std::string& questId);
    const tQuestOne* FindQuest(const std::string& mapId, const std::string& questId) const;
    tQuestRankOne* FindQuestRank(const std::string& mapId, const std::string& questId, uint32_t rank);
    const tQuestRankOne* FindQuestRank(const std::string& mapId, const std::string& questId,
                                       uint32_t rank) const;
    // The quest has at least rank 0 cleared.
    bool IsClearMap(const std::string& questId) const;
    // Any map of either list is new; the time is not used.
    bool IsExistNewMap(time_t now) const;
    // Adds the event and weekday maps that the master data opens to everybody and that the server did
    // not list, all new, to the event list. Needs the master data (nothing without it).
    void SetupPlayableQuest();

    std::string mUseKeyMapId;
    std::vector<tMapListOne> mEventMapList;
    std::vector<tMapListOne> mStoryMapList;
    std::vector<std::string> mQuestClearList;
    std::string mFirstClearQuestId;
    int32_t mFirstClearNum = 0;
    std::string mBuyMapId;
};
