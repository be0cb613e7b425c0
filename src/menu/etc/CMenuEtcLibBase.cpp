/*
 * Subclasses fill the panel in their init, then hand sorted cells to PlaceCells, which moves the
 * panel's items into that order. The holder keeps one reference on the panel from SetPanel until
 * Terminate, which the destructor also runs.
 */
#include "menu/etc/CMenuEtcLibBase.h"

#include <cstring>
#include <unordered_set>

#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "ui/etc/CUIEtcLibBase.h"

CMenuEtcLibBase::~CMenuEtcLibBase() {
    Terminate();
}

void CMenuEtcLibBase::callbackMenu(const char* word) {
    if (!word) return;
    if (std::strcmp(word, CUIEtcLibBase::kWordClose) == 0) {
        if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
        return;
    }
    callbackMenuyUnique(word);
}

void CMenuEtcLibBase::Terminate() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

void CMenuEtcLibBase::PlaceCells(const std::vector<tCell>& cells, const char* sortLabel) {
    CUIEtcLibBase* panel = GetPanel();
    if (!panel) return;
    unsigned position = 0;
    std::unordered_set<int> placed;
    for (const tCell& cell : cells) {
        // The seek comes first, so a number without an item never uses a position. For cells 7, 9,
        // 7 with no item 9, only the first 7 is placed, at position 0.
        if (!panel->SeekPanel(cell.mNumber) || !placed.insert(cell.mNumber).second) continue;
        panel->ExchangeItem(cell.mNumber, position++, cell.mLabel.c_str());
    }
    panel->ListAjustment();
    if (sortLabel) panel->SetSortTypeLabel(sortLabel);
}

void CMenuEtcLibBase::SetPanel(CUIEtcLibBase* panel) {
    // Retained before the release, so that passing the panel already held cannot drop its last
    // reference.
    if (panel) panel->retain();
    if (mPanel) mPanel->release();
    mPanel = panel;
}

void CMenuEtcLibBase::WarnBeyondLibrary(const char* id, uint32_t number, uint32_t bits) {
    eng::LogTagged(eng::LogLevel::Warning, "CMenuEtcLib",
                   "%s has number %u, beyond the %u numbers of the collection: shown as not collected", id,
                   number, bits);
}
