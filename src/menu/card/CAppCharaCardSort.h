// The multi-key order of owned cards and of the character collection book: a list type names the keys
// compared in turn; entries equal on every key keep their incoming order. Holds only statics; the
// priority list in force is process-wide and replaced by each sort.
#pragma once

#include <cstdint>
#include <deque>
#include <vector>

class tCardParam;
class tUserCardOne;

class CAppCharaCardSort {
public:
    struct tSortListType {
        // 0..9 serve owned cards, 10..13 the collection book; any other value sorts by library number.
        enum nType : unsigned int { kTypeNum = 14 };
    };
    struct tSortValueType {
        enum nValue : unsigned int {
            kElement = 0,
            kAttack = 1,
            kLevel = 2,
            kRare = 3,
            kLibraryNo = 4,
            kGetTime = 5,
            kLock = 6,
            kBulletKind = 7,
            kLineIcon = 8,
            kPassiveKind = 9,
            kPassiveLevel = 10,
        };
    };

    struct tSortNode {
        // The keys that every comparison reads, in priority order.
        static std::vector<int> gPriorityList;

        void Initialize(const tUserCardOne* card, const tCardParam* param) {
            mCard = card;
            mParam = param;
        }
        // Smaller sorts first; keys that order from high to low give the complement. 0 without a card
        // or master record, and for an unknown key.
        unsigned int GetSortValue(tSortValueType::nValue key) const;

        bool operator<(const tSortNode& other) const { return Compare(other) < 0; }
        bool operator<=(const tSortNode& other) const { return Compare(other) <= 0; }
        bool operator>(const tSortNode& other) const { return Compare(other) > 0; }
        bool operator>=(const tSortNode& other) const { return Compare(other) >= 0; }
        bool operator==(const tSortNode& other) const { return Compare(other) == 0; }
        bool operator!=(const tSortNode& other) const { return Compare(other) != 0; }

        const tUserCardOne* mCard = nullptr;
        const tCardParam* mParam = nullptr;

    private:
        // -1, 0 or 1 by the first key of the priority list on which the two differ.
        int Compare(const tSortNode& other) const;
    };

    CAppCharaCardSort() = delete;

    // Replaces the priority list with the keys of the list type.
    static void SetPriorityList(unsigned int type);
    // Sets the list type's keys, then sorts the whole list in place, stably; null is ignored.
    static void Sort(std::deque<tSortNode>* list, unsigned int type);
};

// The card screens' sort-button text of each list type (index = list type).
extern const char* const gCharaMenu_SortButton_Text[CAppCharaCardSort::tSortListType::kTypeNum];
