/*
 * Turns the serials in the composite record into cards, counts and a gold sum for the sale confirm
 * panel. The record must be complete before init reads it. One card that cannot be made gives up
 * the whole confirm, so the panel never shows a partial sale.
 */
#include "menu/card/CMenuCharaSaleConfirm.h"

#include <cstring>
#include <string_view>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaSaleConfirm.h"

static_assert(std::string_view(CUICharaSaleConfirm::kWordClose) == CMenuCharaConfirmBase::kWordClose &&
              std::string_view(CUICharaSaleConfirm::kWordOk) == CMenuCharaConfirmBase::kWordOk);

namespace {
constexpr const char* kLogTag = "CMenuCharaSaleConfirm";
// Rarity 2 and up counts as rare; rarity 1 does not.
constexpr unsigned kRareAbove = 1;
}  // namespace

CMenuCharaSaleConfirm::~CMenuCharaSaleConfirm() {
    ReleasePanel();
}

void CMenuCharaSaleConfirm::ReleasePanel() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

bool CMenuCharaSaleConfirm::init() {
    if (!eng::Node::init()) return false;
    const tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    CUICharaSaleConfirm::tInitializeData data;
    bool missing = !record || !box;
    if (!missing) {
        size_t slot = 0;
        for (int32_t serial : record->mFoodSerial) {
            // The list ends at its first empty slot, and serials behind a gap are not read.
            if (serial == tCompositeData::kEmptySlot) break;
            ++data.mCount;
            tUserCardOne* owned = box->FindCardOne(serial);
            CCard* card = owned ? CCard::create(owned, false, false) : nullptr;
            if (!card) {
                eng::LogTagged(eng::LogLevel::Error, kLogTag,
                               "card serial %d is not in the card box or has no master record", serial);
                missing = true;
                break;
            }
            // The slot index moves only when a card was made, so the cards lie without gaps from
            // index 0.
            data.mCards[slot++] = card;
            if (card->GetParam() && static_cast<unsigned>(card->GetParam()->Rare()) > kRareAbove)
                ++data.mRareCount;
        }
        data.mGold = record->mCost;
    }
    // Missing data and a failed panel both end as a null panel and share one way out.
    mPanel = missing ? nullptr : CUICharaSaleConfirm::create(this, data);
    if (!mPanel) {
        LeaveLater();
        return true;
    }
    // This reference keeps the panel alive until ReleasePanel gives it back.
    mPanel->retain();
    return true;
}
