/*
 * Turns the parts table into panel items at init and notes which parts are collected, hiding the
 * items of the others. The sort nodes cover the full table, and the panel decides at layout time
 * which of them have a place. A sort press changes the type first, then sorts the nodes and lays
 * them out, because both the order and the labels follow from the type.
 */
#include "menu/etc/CMenuEtcLibShipParts.h"

#include "data/tPartsParam.h"
#include "data/tUserShip.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "ui/etc/CUIEtcLibBase.h"

namespace {

constexpr const char* kLogTag = "CMenuEtcLibShipParts";
constexpr const char* kUnknown = "???";

// The orders by HP, hardness and category, whose labels show a value.
constexpr uint32_t kHpOrder = 2;
constexpr uint32_t kHardnessOrder = 3;
constexpr uint32_t kCategoryOrder = 4;

}  // namespace

bool CMenuEtcLibShipParts::init() {
    if (!eng::Node::init()) return false;
    SetPanel(CUIEtcLibShipParts::create(this));
    CUIEtcLibBase* panel = GetPanel();
    if (!panel) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the book cannot be opened");
        return false;
    }
    tPartsParam::FindByPic(mEntries);
    const tUserPartsLibrary* library = tUserPartsLibrary::Instance();
    unsigned collected = 0;
    for (const tPartsParam* entry : mEntries) {
        const char* id = entry->Id();
        // An empty id is refused like a null one, before it can reach the part's creation or the
        // collection lookup.
        if (!id || !*id) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                           "a part with picture-book number %d has no id: its cell is left out",
                           entry->BookNo());
            continue;
        }
        CPart::tInitData data;
        data.mPartsId = id;
        data.mIsAsync = true;
        // The item size comes from the panel, which is why the panel is made before the parts.
        data.mListSize = panel->GetItemSize();
        CPart* part = CPart::create(data);
        // An entry dropped here still gets a sort node below; PlaceCells passes over it when the
        // panel has no item under its number.
        if (!part) continue;
        if (IsCollected(library, tPartsParam::IdToInt(id), id)) {
            ++collected;
            mCollected.insert(entry);
        } else {
            part->setVisible(false);
        }
        panel->AddItem(entry->BookNo(), part);
    }
    // The total is the size of the table, not the number of items added, so entries skipped above
    // still count towards it.
    panel->SetListNum(collected, static_cast<unsigned>(mEntries.size()));
    panel->ListAjustment();
    for (const tPartsParam* entry : mEntries) {
        CAppShipPartsSort::tSortNode node;
        node.Initialize(entry);
        mOrder.push_back(node);
    }
    // Without entries the type stays 0, and the first press moves it to 1.
    if (!mEntries.empty()) mSortType = kInitialSortType;
    CAppShipPartsSort::Sort(&mOrder, mSortType);
    ExchangeList();
    return true;
}

std::string CMenuEtcLibShipParts::EntryLabel(const tPartsParam* part) const {
    if (!part) return kUnknown;
    // Outside the three value orders the label is the book number, whether the part is collected
    // or not.
    if (mSortType != kHpOrder && mSortType != kHardnessOrder && mSortType != kCategoryOrder)
        return "No." + std::to_string(part->BookNo());
    if (!mCollected.count(part)) return kUnknown;
    // Only order 3 shows hardness; the category order shares the HP value. A collected part with
    // HP 120 and hardness 8 reads "8" in order 3 and "120" in orders 2 and 4.
    return std::to_string(mSortType == kHardnessOrder ? part->Hardness() : part->Hp());
}

void CMenuEtcLibShipParts::ExchangeList() {
    std::vector<tCell> cells;
    for (const CAppShipPartsSort::tSortNode& node : mOrder) {
        if (node.mParam) cells.push_back({node.mParam->BookNo(), EntryLabel(node.mParam)});
    }
    PlaceCells(cells, mSortType < kSortTypeNum ? gEtcMenu_LibShipParts_SortButton_Text[mSortType] : nullptr);
}

void CMenuEtcLibShipParts::callbackMenuyUnique(const char* word) {
    if (!word) return;
    mSortType = (mSortType + 1) % kSortTypeNum;
    // Presses run through 1 to 5 and never stop at 0: from the initial 5, (5 + 1) % 6 gives 0,
    // which becomes 1.
    if (mSortType == 0) mSortType = 1;
    CAppShipPartsSort::Sort(&mOrder, mSortType);
    ExchangeList();
}
