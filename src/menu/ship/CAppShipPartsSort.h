// The multi-key order of ship parts for the ship-part collection book and the parts shop: a list type
// names the keys compared in turn; entries equal on every key keep their incoming order. Holds only
// statics; the priority list in force is process-wide and replaced by each sort.
#pragma once

#include <deque>
#include <vector>

class tPartsParam;

class CAppShipPartsSort {
public:
    struct tSortListType {
        // 0..5 serve the collection book, 6 the parts shop; any other value sorts by picture-book number.
        enum nType : unsigned int { kTypeNum = 7, kShopOrder = 6 };
    };
    struct tSortValueType {
        enum nValue : unsigned int {
            kElement = 0,
            kHp = 1,
            kHardness = 2,
            kCategory = 3,
            kBookNo = 4,
            kShopOrder = 5,
        };
    };

    struct tSortNode {
        // The keys that every comparison reads, in priority order.
        static std::vector<int> gPriorityList;

        void Initialize(const tPartsParam* param) { mParam = param; }
        // Smaller sorts first; keys that order from high to low give the complement. 0 without a
        // record, and for an unknown key.
        unsigned int GetSortValue(tSortValueType::nValue key) const;

        bool operator<(const tSortNode& other) const { return Compare(other) < 0; }
        bool operator<=(const tSortNode& other) const { return Compare(other) <= 0; }
        bool operator>(const tSortNode& other) const { return Compare(other) > 0; }
        bool operator>=(const tSortNode& other) const { return Compare(other) >= 0; }
        bool operator==(const tSortNode& other) const { return Compare(other) == 0; }
        bool operator!=(const tSortNode& other) const { return Compare(other) != 0; }

        const tPartsParam* mParam = nullptr;

    private:
        // -1, 0 or 1 by the first key of the priority list on which the two differ.
        int Compare(const tSortNode& other) const;
    };

    CAppShipPartsSort() = delete;

    // Replaces the priority list with the keys of the list type.
    static void SetPriorityList(unsigned int type);
    // Sets the list type's keys, then sorts the whole list in place, stably; null is ignored.
    static void Sort(std::deque<tSortNode>* list, unsigned int type);
};

// The ship-part collection book's sort-button text of list types 0..5 (the shop's type 6 has none).
extern const char* const gEtcMenu_LibShipParts_SortButton_Text[6];
