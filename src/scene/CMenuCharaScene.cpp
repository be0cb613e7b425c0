/*
 * Registers the card screens with their requests, and reports what a successful power-up, evolve
 * or sale used up. The facts for the report are gathered before the server answers: the power-up
 * and sale requests copy card ids in their shared base constructor, and the evolve request keeps a
 * pointer to its parameter. On success each of them reports first and then lets CNetworkSceneBase
 * move on. An evolve request without a parameter is refused and removes itself from the stack.
 */
#include "scene/CMenuCharaScene.h"

#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneAnalytics.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
// Given to the four selection screens built on TCardSelectScene; the other rows pass no flag.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// A request row with a third template argument names the scene that follows success, as the sale
// request leads to the sale result. The two deck updates name none.
const CSceneFactoryMethod kCardScenes[] = {
    {CMenuCharaScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaScene>, M::kInTable},
    {CMenuDeckEditScene::kSceneKey, &ISceneFactoryMethod<CMenuDeckEditScene, kShown>, M::kInTable},
    {CMenuCharaCardUpdateDeckNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuCharaCardUpdateDeckNetworkScene, N::kCardUpdate>, M::kInTable},
    {CMenuCharaCardUpdateDeckSelectNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuCharaCardUpdateDeckSelectNetworkScene, N::kUserSetDeck>, M::kInTable},
    {CMenuCharaCardPowerUpScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardPowerUpScene, kShown>,
     M::kInTable},
    {CMenuCharaCardPowerUpConfirmScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardPowerUpConfirmScene>,
     M::kInTable},
    {CMenuCharaCardPoewrUpNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuCharaCardPoewrUpNetworkScene, N::kCompositeLv,
                                 CMenuCharaCardPoewrUpEffectScene::kSceneKey>,
     M::kInTable},
    {CMenuCharaCardPoewrUpEffectScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardPoewrUpEffectScene>,
     M::kInTable},
    {CMenuCharaCardEvolveScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardEvolveScene, kShown>,
     M::kInTable},
    {CMenuCharaCardEvolveConfirmScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardEvolveConfirmScene>,
     M::kInTable},
    {CMenuCharaCardEvolveNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuCharaCardEvolveNetworkScene, N::kCompositeEvo,
                                 CMenuCharaCardEvolveEffectScene::kSceneKey>,
     M::kInTable},
    {CMenuCharaCardEvolveEffectScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardEvolveEffectScene>,
     M::kInTable},
    {CMenuCharaCardEvolveCompleteScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardEvolveCompleteScene>,
     M::kInTable},
    {CMenuCharaCardSaleScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardSaleScene, kShown>, M::kInTable},
    {CMenuCharaCardSaleConfirmScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardSaleConfirmScene>,
     M::kInTable},
    {CMenuCharaCardSaleNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuCharaCardSaleNetworkScene, N::kSell,
                                 CMenuCharaCardSaleCompleteScene::kSceneKey>,
     M::kInTable},
    {CMenuCharaCardSaleCompleteScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardSaleCompleteScene>,
     M::kInTable},
    {CMenuCharaCardPartingGiftScene::kSceneKey, &ISceneFactoryMethod<CMenuCharaCardPartingGiftScene>,
     M::kInTable},
    {CCharaCardDetailScene::kSceneKey, &ISceneFactoryMethod<CCharaCardDetailScene>, M::kInTable},
};

// Read when success is reported, not when the request is made, so the shared composite data must
// still hold that request's cost by then. Without the data the cost is 0.
int64_t CompositeCost() {
    const tCompositeData* composite = tCompositeData::Instance();
    return composite ? composite->mCost : 0;
}

}  // namespace

CSceneCatalogue::Table CardSceneTable() {
    return kCardScenes;
}

// If the selection or the player's cards are missing, all ids stay empty and the request itself is
// not hindered.
CMenuCharaCardMaterialNetworkScene::CMenuCharaCardMaterialNetworkScene() {
    const tCompositeData* composite = tCompositeData::Instance();
    const tUserCard* cards = tUserCard::Instance();
    if (!composite || !cards) return;
    // Every slot is looked at: the selection may leave holes, and a card after a hole still counts.
    for (int slot = 0; slot < kSlotNum; ++slot) {
        // Ids keep their slot's index. With an owned card in slot 0, slot 1 empty and an unknown
        // serial in slot 2, only mCardId[0] is filled.
        const int32_t serial = composite->mFoodSerial[slot];
        if (serial == tCompositeData::kEmptySlot) continue;
        if (const tUserCardOne* card = cards->FindCardOne(serial)) mCardId[slot] = card->mCardId;
    }
}

// Passes on every slot's id, empty ones included; nothing is filtered here, so telling evolve
// items apart is left to CSceneAnalytics::EvolveItem.
void CMenuCharaCardMaterialNetworkScene::TrackEvolveItemsUsed(const char* reason) const {
    for (const std::string& cardId : mCardId)
        CSceneAnalytics::EvolveItem(CSceneAnalytics::kEventUse, cardId, reason);
}

// The base call comes last because it moves on to the effect scene.
void CMenuCharaCardPoewrUpNetworkScene::NetworkSuccess() {
    CSceneAnalytics::MoneySpent(kMoneyReason, CompositeCost());
    TrackEvolveItemsUsed(kItemReason);
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuCharaCardSaleNetworkScene::NetworkSuccess() {
    TrackEvolveItemsUsed(kItemReason);
    CNetworkSceneBase::NetworkSuccess();
}

bool CMenuCharaCardEvolveNetworkScene::Initialize(eng::Ref* param) {
    if (!param) {
        eng::LogError("scene \"%s\" refused to start: no parameter", mName ? mName : "(unnamed)");
        mRefused = true;
        // The pop waits for the scheduler because the scene is still being entered at this point.
        scheduleOnce(eng::ScheduleSelector(&CMenuCharaCardEvolveNetworkScene::PopRefused), 0.0f);
        return false;
    }
    if (!CNetworkSceneBase::Initialize(param)) return false;
    // The cast gives null for a parameter of another class. The request still runs, and its
    // success then reports the money but no items.
    mEvolveData = dynamic_cast<CMenuCharaEvolveEffect::CInitializeData*>(param);
    return true;
}

// The pop is scheduled for one try only, so a try that found another scene on top has to be
// scheduled anew here. A scene that was not refused does nothing on re-entry.
void CMenuCharaCardEvolveNetworkScene::ReInitialize(eng::Ref* param) {
    if (mRefused) scheduleOnce(eng::ScheduleSelector(&CMenuCharaCardEvolveNetworkScene::PopRefused), 0.0f);
}

void CMenuCharaCardEvolveNetworkScene::PopRefused(float dt) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // The empty check must stand before back(), which is undefined on an empty vector.
    if (!scenes || scenes->GetStack().empty()) return;
    // Under a scene pushed meanwhile it waits: its re-entry tries again.
    if (scenes->GetStack().back() != this) return;
    // Keeps this object alive while the stack lets go of it; the release afterwards may destroy
    // it, so nothing may follow that touches a member.
    retain();
    scenes->_PopStable(nullptr);
    release();
}

void CMenuCharaCardEvolveNetworkScene::NetworkSuccess() {
    CSceneAnalytics::MoneySpent(kMoneyReason, CompositeCost());
    if (mEvolveData) {
        // Walks the addresses of the five ids in order, so no string is copied. As with the
        // material slots, an empty id is passed on as it is.
        for (const std::string* cardId :
             {&mEvolveData->mMaterialId1, &mEvolveData->mMaterialId2, &mEvolveData->mMaterialId3,
              &mEvolveData->mMaterialId4, &mEvolveData->mMaterialId5}) {
            CSceneAnalytics::EvolveItem(CSceneAnalytics::kEventUse, *cardId, kItemReason);
        }
    }
    CNetworkSceneBase::NetworkSuccess();
}
