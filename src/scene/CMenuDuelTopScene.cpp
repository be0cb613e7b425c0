/*
 * Builds the table that ties each duel scene key to the function that constructs its scene. Screen
 * rows go through ISceneFactoryMethod, and request rows go through IRequestSceneFactoryMethod,
 * which also fixes the network action and, in some rows, the key of the scene that follows.
 * DuelSceneTable hands the whole array to the scene catalogue. A scene class needs a row here
 * before this table can offer its key.
 */
#include "scene/CMenuDuelTopScene.h"

#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
// Given to the rival list, defence list, reach list and medal trade rows; the other screen rows
// keep the factory's default flags.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// Each row takes its key from the same class that it constructs, so the two must be changed
// together. A third template argument names the next scene: "menuduel_rivallist_t" sends
// kPvpGetList and leads to "menuduel_rivallist". The request rows without one keep the factory's
// default next key.
const CSceneFactoryMethod kDuelScenes[] = {
    {CMenuDuelTopScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelTopScene>, M::kInTable},
    {CMenuDuelTopNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelTopNetworkScene, N::kPvpGetList>, M::kInTable},
    {CMenuDuelConditionScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelConditionScene>, M::kInTable},
    {CMenuDuelRivalListNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelRivalListNetworkScene, N::kPvpGetList,
                                 CMenuDuelRivalListScene::kSceneKey>,
     M::kInTable},
    {CMenuDuelRivalListScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelRivalListScene, kShown>, M::kInTable},
    {CMenuDuelListRefreshScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelListRefreshScene>, M::kInTable},
    {CMenuDuelListRefreshNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelListRefreshNetworkScene, N::kPvpGetList>, M::kInTable},
    {CMenuDuelDeckSelectScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelDeckSelectScene>, M::kInTable},
    {CDuelStartNetworkScene::kSceneKey, &IRequestSceneFactoryMethod<CDuelStartNetworkScene, N::kPvp>,
     M::kInTable},
    {CMenuBpRecoveryScene::kSceneKey, &ISceneFactoryMethod<CMenuBpRecoveryScene>, M::kInTable},
    {CDuelBpRecoveryNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CDuelBpRecoveryNetworkScene, N::kUseItem>, M::kInTable},
    {CMenuDuelScoutConfirmScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelScoutConfirmScene>, M::kInTable},
    {CMenuDuelScoutingNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelScoutingNetworkScene, N::kPvpScout,
                                 CMenuDuelScoutResultScene::kSceneKey>,
     M::kInTable},
    {CMenuDuelScoutResultScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelScoutResultScene>, M::kInTable},
    {CMenuDuelDefenseListNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelDefenseListNetworkScene, N::kPvpGetLog,
                                 CMenuDuelDefenseListScene::kSceneKey>,
     M::kInTable},
    {CMenuDuelDefenseListScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelDefenseListScene, kShown>,
     M::kInTable},
    {CMenuDuelReachListScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelReachListScene, kShown>, M::kInTable},
    {CMenuDuelMedalTradeNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuDuelMedalTradeNetworkScene, N::kMedal>, M::kInTable},
    {CMenuDuelMedalTradeScene::kSceneKey, &ISceneFactoryMethod<CMenuDuelMedalTradeScene, kShown>,
     M::kInTable},
};

}  // namespace

// The array has static storage, so its rows outlive this call.
CSceneCatalogue::Table DuelSceneTable() {
    return kDuelScenes;
}
