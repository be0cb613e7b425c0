// The character collection book "menuetclibcharascene": every card with a collection number, collected
// ones shown and open to their detail, the others hidden; four orders, the attack order showing each
// collected card's attack at level 1 and "???" for the rest. Lives inside its scene; main thread only.
#pragma once

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "data/tUserCard.h"
#include "menu/card/CAppCharaCardSort.h"
#include "menu/etc/CMenuEtcLibBase.h"

class tCardParam;

class CMenuEtcLibChara : public CMenuEtcLibBase {
public:
    static constexpr uint32_t kFirstSortType = 10;
    static constexpr uint32_t kInitialSortType = 13;
    static constexpr uint32_t kAttackSortType = 11;
    static constexpr unsigned kShownLevel = 1;

    CMenuEtcLibChara() = default;
    bool init() override;
    void callbackMenuyUnique(const char* word) override;
    const char* GetClassName() const override { return "CMenuEtcLibChara"; }

    // The label under an entry in the order in force.
    std::string EntryLabel(const tCardParam* card) const;
    const std::deque<CAppCharaCardSort::tSortNode>& GetOrder() const { return mOrder; }

private:
    void ExchangeList();

    std::vector<const tCardParam*> mEntries;
    std::unordered_set<const tCardParam*> mCollected;
    tUserCardOne mBlank;
    std::deque<CAppCharaCardSort::tSortNode> mOrder;
};
