/*
 * Maps the ship menu, part order and ship-base keys to their factories, and reports the money
 * spent on a ship-base purchase. That report spans two moments: the request scene looks up the
 * next base when it is constructed and reads its price when the request succeeds.
 */
#include "scene/CMenuShipScene.h"

#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneAnalytics.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// The two finish-early keys differ only in their ending: with "_t" the key sends the kShipFast
// request, without it the completion screen opens.
const CSceneFactoryMethod kShipScenes[] = {
    {CMenuShipScene::kSceneKey, &ISceneFactoryMethod<CMenuShipScene>, M::kInTable},
    {CMenuShipPartsReceiveListScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPartsReceiveListScene, kShown>,
     M::kInTable},
    {CMenuShipPartsReceiveConfirmScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPartsReceiveConfirmScene>,
     M::kInTable},
    {CMenuShipPartsReceiveNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShipPartsReceiveNetworkScene, N::kShipTake>, M::kInTable},
    {CMenuShipPartsShortOfTimeScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPartsShortOfTimeScene, kShown>,
     M::kInTable},
    {CMenuShipPartsShortOfTimeNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShipPartsShortOfTimeNetworkScene, N::kShipFast>, M::kInTable},
    {CMenuShipPartsShortOfTimeCompleteScene::kSceneKey,
     &ISceneFactoryMethod<CMenuShipPartsShortOfTimeCompleteScene, kShown>, M::kInTable},
    {CMenuShipPowerUpConditionScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPowerUpConditionScene, kShown>,
     M::kInTable},
    {CMenuShipPowerUpBuyScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPowerUpBuyScene, kShown>,
     M::kInTable},
    {CMenuShipPowerUpBuyNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuShipPowerUpBuyNetworkScene, N::kShipBuyBase>, M::kInTable},
    {CMenuShipPowerUpNewOpenScene::kSceneKey, &ISceneFactoryMethod<CMenuShipPowerUpNewOpenScene, kShown>,
     M::kInTable},
    {CMenuShipConditionScene::kSceneKey, &ISceneFactoryMethod<CMenuShipConditionScene>, M::kInTable},
};

}  // namespace

CSceneCatalogue::Table ShipSceneTable() {
    return kShipScenes;
}

// The lookup has to happen here, since its answer depends on the current base. With base 2 current
// it keeps base 3; asked again once 3 is current, it would no longer give the base just bought.
CMenuShipPowerUpBuyNetworkScene::CMenuShipPowerUpBuyNetworkScene()
    : mNextBase(tShipbaseParam::NextRelease()) {}

void CMenuShipPowerUpBuyNetworkScene::NetworkSuccess() {
    if (mNextBase) CSceneAnalytics::MoneySpent(kMoneyReason, mNextBase->Price());
    CNetworkSceneAllowTheError::NetworkSuccess();
}
