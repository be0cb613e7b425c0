// The ship-part collection book "menuetclibpartsscene": every part with a picture-book number, collected
// ones shown and open to their detail, the others hidden; five orders, those by HP, hardness and
// category showing a collected part's HP or hardness and "???" for the rest. Lives inside its scene;
// main thread only.
#pragma once

#include <deque>
#include <string>
#include <unordered_set>
#include <vector>

#include "menu/etc/CMenuEtcLibBase.h"
#include "menu/ship/CAppShipPartsSort.h"

class tPartsParam;

class CMenuEtcLibShipParts : public CMenuEtcLibBase {
public:
    static constexpr uint32_t kSortTypeNum = 6;
    static constexpr uint32_t kInitialSortType = 5;

    CMenuEtcLibShipParts() = default;
    bool init() override;
    void callbackMenuyUnique(const char* word) override;
    const char* GetClassName() const override { return "CMenuEtcLibShipParts"; }

    std::string EntryLabel(const tPartsParam* part) const;
    const std::deque<CAppShipPartsSort::tSortNode>& GetOrder() const { return mOrder; }

private:
    void ExchangeList();

    std::vector<const tPartsParam*> mEntries;
    std::unordered_set<const tPartsParam*> mCollected;
    std::deque<CAppShipPartsSort::tSortNode> mOrder;
};
