/*
 * Previews an evolution from the composite record and, on OK, packs the card ids that the evolve
 * effect needs. init resolves the base serial to a box card, that card to its master record and
 * the record to the evolved id, then gives both cards to the panel. The panel's words arrive
 * through callbackMenu in the base class, which calls OnOk. OnOk looks the cards up again instead
 * of keeping pointers from init, then releases the panel before it requests the next scene.
 */
#include "menu/card/CMenuCharaEvolveConfirm.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "menu/card/CMenuCharaEvolveEffect.h"
#include "ui/card/CUICharaCompositeConfirm.h"

// callbackMenu compares the panel's words with the base class's own copies, so a changed word
// would match neither branch and the button would do nothing. The string views compare the
// characters, not the addresses, and stop the build on a difference.
static_assert(std::string_view(CUICharaCompositeConfirm::kWordClose) == CMenuCharaConfirmBase::kWordClose &&
              std::string_view(CUICharaCompositeConfirm::kWordOk) == CMenuCharaConfirmBase::kWordOk);

namespace {
constexpr const char* kLogTag = "CMenuCharaEvolveConfirm";
constexpr int kEvolveKind = 1;
constexpr size_t kMaterialIds = 5;
}  // namespace

CMenuCharaEvolveConfirm::~CMenuCharaEvolveConfirm() {
    ReleasePanel();
}

// Gives back the reference taken in init. OnOk and the destructor both come here, and the null
// test makes the second call do nothing.
void CMenuCharaEvolveConfirm::ReleasePanel() {
    if (!mPanel) return;
    mPanel->Terminate();
    mPanel->release();
    mPanel = nullptr;
}

bool CMenuCharaEvolveConfirm::init() {
    if (!eng::Node::init()) return false;
    const tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    tUserCardOne* base = record && box ? box->FindCardOne(record->mBaseSerial) : nullptr;
    const tCardParam* param = base ? tCardParam::Find(base->mCardId.c_str()) : nullptr;
    CCard* before = base ? CCard::create(base, false, false) : nullptr;
    // A missing composite record, box card or master record leaves param null, so after is null as
    // well and the single test below catches each case.
    CCard* after = param && param->IsEvolution()
                       ? CCard::createFromCardId(param->EvolutionId(), 1, false, false, false)
                       : nullptr;
    if (!before || !after) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "base card serial %d is not in the card box, has no master record or does not evolve",
                       record ? static_cast<int>(record->mBaseSerial) : -1);
        LeaveLater();
        return true;
    }
    CUICharaCompositeConfirm::tInitializeData data;
    data.mKind = kEvolveKind;
    data.mCardBefore = before;
    data.mCardAfter = after;
    // -1 becomes a level no card reaches: "MAX".
    data.mLevelBefore = static_cast<unsigned>(record->mViewValue[tCompositeData::kLevelBefore]);
    // The same conversion as above: with a 32-bit unsigned, a stored -1 arrives as 4294967295.
    data.mLevelAfter = static_cast<unsigned>(record->mViewValue[tCompositeData::kLevelAfter]);
    // Every slot is tested, so gaps between filled ones do not matter: serials 7, empty, 9 count
    // as 2.
    for (int32_t serial : record->mFoodSerial) {
        if (serial != tCompositeData::kEmptySlot) ++data.mMaterialCount;
    }
    data.mCost = record->mCost;
    data.mPartingGift = 0;
    mPanel = CUICharaCompositeConfirm::create(this, data);
    if (!mPanel) {
        LeaveLater();
        return true;
    }
    mPanel->retain();
    return true;
}

void CMenuCharaEvolveConfirm::OnOk(CSceneManager& scenes) {
    const tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    const tUserCardOne* base = record && box ? box->FindCardOne(record->mBaseSerial) : nullptr;
    const tCardParam* param = base ? tCardParam::Find(base->mCardId.c_str()) : nullptr;
    // Nothing has been released at this point, so a failed lookup leaves the panel up and CLOSE
    // still works.
    if (!param || !param->IsEvolution()) return;
    std::array<std::string, kMaterialIds> materials;
    // Moves only when a card is found, so the ids close up at the front: slots 7, empty, 9 fill
    // materials 0 and 1, and the others stay empty strings.
    size_t next = 0;
    for (int32_t serial : record->mFoodSerial) {
        if (next >= materials.size()) break;
        if (serial == tCompositeData::kEmptySlot) continue;
        if (const tUserCardOne* material = box->FindCardOne(serial)) materials[next++] = material->mCardId;
    }
    ReleasePanel();
    auto* data = CMenuCharaEvolveEffect::CInitializeData::create(base->mCardId, param->EvolutionId(),
                                                                 materials[0], materials[1], materials[2],
                                                                 materials[3], materials[4]);
    scenes._State(kRequestKey, data, false);
}
