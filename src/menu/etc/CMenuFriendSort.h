// The friend lists' sorter: three orders (login, element, rank) shared by both friend lists for the
// whole process, each a list of keys compared in turn as unsigned numbers, smaller first; equal friends
// keep their order. Writes its before and after orders to the debug log. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "data/tFriendListData.h"

class tCardParam;

class CMenuFriendSort {
public:
    enum nSortType : int32_t { kSortLogin = 0, kSortElement = 1, kSortRank = 2, kSortTypeNum = 3 };
    static constexpr const char* kSortText[kSortTypeNum] = {"ログイン", "属性", "ランク"};

    struct tSortPriorityType {
        enum nValue : int32_t {
            kLogin = 0,
            kLevel = 1,
            kRare = 2,
            kElement = 3,
            kCardLevel = 4,
            kCardNo = 5,
        };
    };

    struct tSortNode {
        tFriendListOne mFriend;
        // Null when the leader card is not in the master data: then every key reads 0.
        const tCardParam* mCard = nullptr;

        static std::vector<tSortPriorityType::nValue> gPriorityList;

        uint32_t GetSortValue(tSortPriorityType::nValue key) const;
        // Over gPriorityList: the first key that differs decides.
        int Compare(const tSortNode& other) const;
        bool operator==(const tSortNode& o) const { return Compare(o) == 0; }
        bool operator!=(const tSortNode& o) const { return Compare(o) != 0; }
        bool operator<(const tSortNode& o) const { return Compare(o) < 0; }
        bool operator<=(const tSortNode& o) const { return Compare(o) <= 0; }
        bool operator>(const tSortNode& o) const { return Compare(o) > 0; }
        bool operator>=(const tSortNode& o) const { return Compare(o) >= 0; }
    };

    CMenuFriendSort();
    virtual ~CMenuFriendSort();

    static void NextSort();
    static const char* GetSortText();
    static nSortType GetSortType() { return mSortType; }
    static void SetSortType(nSortType type) { mSortType = type; }
    // The keys of an order, in priority.
    static std::vector<tSortPriorityType::nValue> PriorityList(nSortType type);

    void Initialize(const std::vector<tFriendListOne>& friends);
    std::vector<tFriendListOne> ResultSortList(const std::vector<tFriendListOne>& friends);

private:
    void LogNodes() const;

    static nSortType mSortType;
    std::deque<tSortNode> mNodes;
};
