/*
 * Sorts a friend list by wrapping each friend in a node with its leader card, ordering the nodes
 * and copying the friends out again. ResultSortList drives this: it loads the nodes, sets the key
 * list for the chosen type and sorts. The key list and the type are static, so they are shared by
 * all sorters, and the list must be set before nodes are compared.
 */
#include "menu/etc/CMenuFriendSort.h"

#include <algorithm>
#include <string>

#include "app/BQLog.h"
#include "app/CGameTool.h"
#include "data/tCardParam.h"
#include "engine/base/Value.h"

CMenuFriendSort::nSortType CMenuFriendSort::mSortType = CMenuFriendSort::kSortLogin;
std::vector<CMenuFriendSort::tSortPriorityType::nValue> CMenuFriendSort::tSortNode::gPriorityList;

namespace {
constexpr const char* kTypeLine[CMenuFriendSort::kSortTypeNum] = {
    "**** FriendSort type Login", "**** FriendSort type Element", "**** FriendSort type Rank"};
}  // namespace

uint32_t CMenuFriendSort::tSortNode::GetSortValue(tSortPriorityType::nValue key) const {
    // Zero is the smallest key, so a friend without card data sorts ahead of the others or ties
    // with them.
    if (!mCard) return 0;
    switch (key) {
        case tSortPriorityType::kLogin:
            return mFriend.mLoginElapsed;
        case tSortPriorityType::kLevel:
            // Inverting the bits puts higher levels first: level 5 gives 4294967290 and level 3
            // gives 4294967292, and the smaller number wins.
            return ~static_cast<uint32_t>(mFriend.mLevel);
        case tSortPriorityType::kRare:
            return ~static_cast<uint32_t>(mCard->Rare());
        case tSortPriorityType::kElement:
            return static_cast<uint32_t>(mCard->Element());
        case tSortPriorityType::kCardLevel:
            // Not inverted, unlike the player's level: a lower leader card level comes first.
            return static_cast<uint32_t>(mFriend.mLeaderCardLevel);
        case tSortPriorityType::kCardNo:
            return static_cast<uint32_t>(mCard->BookNo());
    }
    return 0;
}

int CMenuFriendSort::tSortNode::Compare(const tSortNode& other) const {
    // While the list is empty, as it is before the first ResultSortList, any two nodes compare
    // equal.
    for (tSortPriorityType::nValue key : gPriorityList) {
        const uint32_t mine = GetSortValue(key);
        const uint32_t theirs = other.GetSortValue(key);
        if (mine != theirs) return mine < theirs ? -1 : 1;
    }
    return 0;
}

CMenuFriendSort::CMenuFriendSort() {
    BQLog("**** FriendSort constructor");
}

CMenuFriendSort::~CMenuFriendSort() {
    BQLog("**** FriendSort destructor");
}

void CMenuFriendSort::NextSort() {
    // Steps 0, 1, 2 and back to 0.
    mSortType = static_cast<nSortType>((static_cast<int>(mSortType) + 1) % kSortTypeNum);
}

const char* CMenuFriendSort::GetSortText() {
    const int type = static_cast<int>(mSortType);
    // SetSortType stores its value unchecked, so a type outside the table falls back to the first
    // text here.
    return type >= 0 && type < kSortTypeNum ? kSortText[type] : kSortText[0];
}

std::vector<CMenuFriendSort::tSortPriorityType::nValue> CMenuFriendSort::PriorityList(nSortType type) {
    using K = tSortPriorityType;
    switch (type) {
        case kSortElement:
            return {K::kElement, K::kRare, K::kCardLevel, K::kCardNo};
        case kSortRank:
            // Two friends at level 20 with leader rarities 3 and 5 tie on the first key, and the
            // second puts rarity 5 ahead.
            return {K::kLevel, K::kRare, K::kCardLevel, K::kCardNo};
        default:
            return {K::kLogin, K::kLevel, K::kRare, K::kElement, K::kCardLevel, K::kCardNo};
    }
}

void CMenuFriendSort::Initialize(const std::vector<tFriendListOne>& friends) {
    mNodes.clear();
    for (const tFriendListOne& one : friends) {
        tSortNode node;
        node.mFriend = one;
        node.mCard = tCardParam::Find(one.mLeaderCardId.c_str());
        mNodes.push_back(std::move(node));
    }
}

void CMenuFriendSort::LogNodes() const {
    for (const tSortNode& node : mNodes) {
        eng::String* login = CGameTool::Data::LonginTimeText(node.mFriend.mLoginElapsed);
        BQLog("**** %s %d %d %d %d %d", login ? login->getCString() : "", node.mFriend.mLevel,
              node.mCard ? static_cast<int>(node.mCard->Rare()) : 0,
              node.mCard ? static_cast<int>(node.mCard->Element()) : 0, node.mFriend.mLeaderCardLevel,
              node.mCard ? node.mCard->BookNo() : 0);
    }
}

std::vector<tFriendListOne> CMenuFriendSort::ResultSortList(const std::vector<tFriendListOne>& friends) {
    const std::vector<tFriendListOne> copy = friends;
    Initialize(copy);
    // An unknown type is sorted as login, which also keeps the index into kTypeLine within its
    // three entries. The stored type is left as it is.
    const nSortType type = mSortType >= 0 && mSortType < kSortTypeNum ? mSortType : kSortLogin;
    // Set before the sort, since operator< goes through Compare, which reads this list.
    tSortNode::gPriorityList = PriorityList(type);
    BQLog("%s", kTypeLine[type]);
    BQLog("**** Before");
    LogNodes();
    BQLog("%s", "");
    std::stable_sort(mNodes.begin(), mNodes.end());
    BQLog("**** After");
    LogNodes();
    std::vector<tFriendListOne> sorted;
    sorted.reserve(mNodes.size());
    // The friends are copied, so the returned list does not depend on the nodes, which stay until
    // the next Initialize.
    for (const tSortNode& node : mNodes) sorted.push_back(node.mFriend);
    return sorted;
}
