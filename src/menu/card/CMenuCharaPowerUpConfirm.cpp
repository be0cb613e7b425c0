/*
 * Gathers what the power-up confirm panel shows from the composite record and the card box, then
 * hands it over in one structure. The record must be written before init, which reads it once.
 * When the base card or the panel cannot be had, the node stays alive without a panel and
 * LeaveLater takes over.
 */
#include "menu/card/CMenuCharaPowerUpConfirm.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaCompositeConfirm.h"

// Panel and base class each define the command words. The comparison goes through string_view
// because comparing the bare pointers would compare addresses, not text.
static_assert(std::string_view(CUICharaCompositeConfirm::kWordClose) == CMenuCharaConfirmBase::kWordClose &&
              std::string_view(CUICharaCompositeConfirm::kWordOk) == CMenuCharaConfirmBase::kWordOk);

namespace {
constexpr const char* kLogTag = "CMenuCharaPowerUpConfirm";
}  // namespace

CMenuCharaPowerUpConfirm::~CMenuCharaPowerUpConfirm() {
    ReleasePanel();
}

void CMenuCharaPowerUpConfirm::ReleasePanel() {
    if (!mPanel) return;
    // The panel is terminated while this node's reference still keeps it alive; the release then
    // balances the retain in init.
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

bool CMenuCharaPowerUpConfirm::init() {
    if (!eng::Node::init()) return false;
    const tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    tUserCardOne* base = record && box ? box->FindCardOne(record->mBaseSerial) : nullptr;
    // Both pictures come from the same owned card, so they carry the same data; the difference
    // between before and after is passed separately as levels.
    CCard* before = base ? CCard::create(base, false, false) : nullptr;
    CCard* after = base ? CCard::create(base, false, false) : nullptr;
    if (!before || !after) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "base card serial %d is not in the card box or has no master record",
                       record ? static_cast<int>(record->mBaseSerial) : -1);
        LeaveLater();
        return true;
    }
    CUICharaCompositeConfirm::tInitializeData data;
    data.mKind = 0;
    data.mCardBefore = before;
    data.mCardAfter = after;
    // Clamping comes before the cast, since -1 as unsigned would show as 4294967295.
    data.mLevelBefore = static_cast<unsigned>(std::max(record->mViewValue[tCompositeData::kLevelBefore], 0));
    data.mLevelAfter = static_cast<unsigned>(std::max(record->mViewValue[tCompositeData::kLevelAfter], 0));
    int gift = 0;
    int count = 0;
    bool counting = true;
    // Every filled slot counts as a material, but gifts are summed only up to the first empty
    // slot. For the serials 11, 12, empty, 13 the count is 3 and the gift comes from 11 and 12.
    for (int32_t serial : record->mFoodSerial) {
        if (serial == tCompositeData::kEmptySlot) {
            counting = false;
            continue;
        }
        ++count;
        if (!counting) continue;
        const tUserCardOne* material = box->FindCardOne(serial);
        const tCardParam* param = material ? tCardParam::Find(material->mCardId.c_str()) : nullptr;
        // A material without an owned card or master row adds no gift, yet it stays in the count.
        if (param) gift += static_cast<int>(param->SellGainDiamond());
    }
    data.mMaterialCount = count;
    data.mCost = record->mCost;
    data.mPartingGift = gift;
    mPanel = CUICharaCompositeConfirm::create(this, data);
    if (!mPanel) {
        LeaveLater();
        return true;
    }
    mPanel->retain();
    return true;
}
