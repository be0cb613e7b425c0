/*
 * Builds the book once at init: each entry that yields a card gets an item in the panel, and the
 * collected ones go into a set that later decides the labels. The entries are then wrapped in sort
 * nodes. A sort press advances the type, sorts those same nodes again and moves the existing
 * items, matched by book number.
 */
#include "menu/etc/CMenuEtcLibChara.h"

#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/etc/CUIEtcLibBase.h"

namespace {
constexpr const char* kLogTag = "CMenuEtcLibChara";
constexpr const char* kUnknown = "???";
}  // namespace

bool CMenuEtcLibChara::init() {
    if (!eng::Node::init()) return false;
    SetPanel(CUIEtcLibChara::create(this));
    CUIEtcLibBase* panel = GetPanel();
    if (!panel) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the book cannot be opened");
        return false;
    }
    // The nodes below are all initialized with this one blank user card, so its level has to be
    // set before they are made.
    mBlank.mLevel = 1;
    tCardParam::Find(mEntries);
    const tUserLibrary* library = tUserLibrary::Instance();
    unsigned collected = 0;
    for (const tCardParam* entry : mEntries) {
        const char* id = entry->Id();
        // A null id skips the creation and lands in the same branch as a failed card, so the code
        // after that branch can rely on id.
        CCard* card = id ? CCard::createFromCardParam(entry, kShownLevel, false, false, true) : nullptr;
        if (!card) {
            eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                           "card \"%s\" cannot be shown: its cell is left out", id ? id : "(no id)");
            continue;
        }
        if (IsCollected(library, tCardParam::IdToInt(id), id)) {
            ++collected;
            mCollected.insert(entry);
        } else {
            card->setVisibles(false, false, false);
            card->setVisible(false);
        }
        // Added even when hidden, so that PlaceCells can still give it a position and a label.
        panel->AddItem(entry->BookNo(), card);
    }
    // The total also counts entries left out above: with 50 entries, 2 of them without a card and
    // 20 collected, the panel gets 20 and 50.
    panel->SetListNum(collected, static_cast<unsigned>(mEntries.size()));
    panel->ListAjustment();
    for (const tCardParam* entry : mEntries) {
        CAppCharaCardSort::tSortNode node;
        node.Initialize(&mBlank, entry);
        mOrder.push_back(node);
    }
    // A book without entries keeps type 0 until the first press.
    if (!mEntries.empty()) mSortType = kInitialSortType;
    CAppCharaCardSort::Sort(&mOrder, mSortType);
    ExchangeList();
    return true;
}

std::string CMenuEtcLibChara::EntryLabel(const tCardParam* card) const {
    if (!card) return kUnknown;
    // The label depends on the type in force, so mSortType must be updated before ExchangeList
    // builds the cells.
    if (mSortType != kAttackSortType) return "No." + std::to_string(card->BookNo());
    return mCollected.count(card) ? std::to_string(card->Attack(kShownLevel)) : kUnknown;
}

void CMenuEtcLibChara::ExchangeList() {
    std::vector<tCell> cells;
    for (const CAppCharaCardSort::tSortNode& node : mOrder) {
        if (node.mParam) cells.push_back({node.mParam->BookNo(), EntryLabel(node.mParam)});
    }
    PlaceCells(cells, mSortType < CAppCharaCardSort::tSortListType::kTypeNum
                          ? gCharaMenu_SortButton_Text[mSortType]
                          : nullptr);
}

void CMenuEtcLibChara::callbackMenuyUnique(const char* word) {
    if (!word) return;
    mSortType = (mSortType + 1) % CAppCharaCardSort::tSortListType::kTypeNum;
    // Types below 10 are skipped: a wrap to 0 is raised to 10, and so is the 1 reached from type 0
    // in an empty book.
    if (mSortType < kFirstSortType) mSortType = kFirstSortType;
    CAppCharaCardSort::Sort(&mOrder, mSortType);
    ExchangeList();
}
