/*
 * Ties the gacha scene keys to their factories and adds the steps that surround a draw. A request
 * entry in the table also fixes the network action it sends. Scratch screens switch off touch on
 * the gacha top through HideUnderScratch, and ReInitialize switches it back on when the top is
 * re-entered. The two NetworkSuccess overrides report analytics first and then pass control to
 * their base class.
 */
#include "scene/CMenuGachaScene.h"

#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneAnalytics.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

const CSceneFactoryMethod kGachaScenes[] = {
    {CMenuGachaScene::kSceneKey, &ISceneFactoryMethod<CMenuGachaScene, kShown>, M::kInTable},
    {CMenuGachaScratchStartNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuGachaScratchStartNetworkScene, N::kGachaLot>, M::kInTable},
    {CMenuGachaScratchGemAddOneNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuGachaScratchGemAddOneNetworkScene, N::kGachaAdd>, M::kInTable},
    {CMenuGachaScratchGemNormalScene::kSceneKey,
     &ISceneFactoryMethod<CMenuGachaScratchGemNormalScene, kShown>, M::kInTable},
    {CMenuGachaScratchFreeScene::kSceneKey, &ISceneFactoryMethod<CMenuGachaScratchFreeScene, kShown>,
     M::kInTable},
    {CMenuGachaScratchFirstScene::kSceneKey, &ISceneFactoryMethod<CMenuGachaScratchFirstScene, kShown>,
     M::kInTable},
    {CMenuGachaScratchGemScene::kSceneKey, &ISceneFactoryMethod<CMenuGachaScratchGemScene, kShown>,
     M::kInTable},
};

}  // namespace

CSceneCatalogue::Table GachaSceneTable() {
    return kGachaScenes;
}

// Finds the gacha top by key instead of taking a pointer, so a scratch screen entered without one
// on the stack changes nothing.
void CMenuGachaScene::HideUnderScratch() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    if (CSceneBase* gacha = scenes->SearchScene(kSceneKey)) gacha->SetTouchEnable(false);
}

// Undoes HideUnderScratch: without the touch call the gacha top would stay deaf after a scratch
// screen closes. With no controller, only the scene itself is restored.
void CMenuGachaScene::ReInitialize(eng::Ref* param) {
    CHostSceneBase::ReInitialize(param);
    SetTouchEnable(true);
    if (mController) mController->ReInitialize();
}

void CMenuGachaScratchStartNetworkScene::NetworkSuccess() {
    if (const CUserData* user = TSingleton<CUserData>::mpInstance) {
        // Repeated rewards are not merged, so three entries make three calls, and an empty list
        // makes none.
        for (const tRewardData& reward : user->mGacha.mRewardList)
            CSceneAnalytics::EvolveItem(CSceneAnalytics::kEventObtain, reward.mRewardId, kItemReason);
    }
    CNetworkSceneFade::NetworkSuccess();
}

void CMenuGachaScratchGemAddOneNetworkScene::NetworkSuccess() {
    C5Rocks::trackEvent(kCategory, kEvent, kFirst, kSecond);
    C5Rocks::userGemCohort(CSceneAnalytics::Gems());
    CNetworkSceneBase::NetworkSuccess();
}
