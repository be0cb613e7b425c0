/*
 * Registers the home, quest, onboarding and common scene keys in one table and holds the steps
 * that a few scenes add to the shared host and request classes. Host and Request build the table
 * entries from a scene class, so each key sits beside the class it opens. The menu frame overrides
 * entry and re-entry. Two requests report the quest being played before their base class moves on,
 * while the title notice request lets the base go first and opens the notice list afterwards.
 */
#include "scene/CMenuHomeScene.h"

#include <algorithm>

#include "app/CAppModalUI2.h"
#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "network/CNetworkSceneFactory.h"

// A namespace-scope const is private to its file by default in C++; the extern declarations in the
// included header are what let other files link to these three.
const char* const gAnalytics_Category_ConsumeDetail = "消費詳細";
const char* const gAnalytics_Event_ApRecovery = "スタミナ回復";
const char* const gAnalytics_Event_Continue = "コンティニュー";

namespace {

constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;
constexpr auto kTable = CSceneFactoryMethod::kInTable;

template <class T, uint32_t flags = 0>
constexpr CSceneFactoryMethod Host() {
    return {T::kSceneKey, &ISceneFactoryMethod<T, flags>, kTable};
}
// kNext is a template argument, so it must name a static array such as a kSceneKey; a string
// literal would not compile.
template <class T, CNetworkManager::nAction kAction, const char* kNext = nullptr>
constexpr CSceneFactoryMethod Request() {
    return {T::kSceneKey, &IRequestSceneFactoryMethod<T, kAction, kNext>, kTable};
}

const CSceneFactoryMethod kHomeScenes[] = {
    Host<CMenuBgScene, kShown>(),
    Host<CMenuMainScene, kShown>(),
    Host<CMenuHomeScene, kShown>(),
    Host<CMenuMovieScene>(),
    Host<CMenuLonginBonusScene>(),
    Request<CMenuReLoginNetworkScene, CNetworkManager::kUserLogin>(),
    Host<CMenuQuestScene>(),
    Host<CMenuMapUseKeyScene>(),
    Request<CMenuMapUseKeyNetworkScene, CNetworkManager::kQuestKey>(),
    Host<CMenuAreaListScene>(),
    Host<CMenuRankListScene>(),
    Host<CMenuHelperListScene, kShown>(),
    Request<CMenuHelperListNetworkScene, CNetworkManager::kQuestHelper, CMenuHelperListScene::kSceneKey>(),
    Host<CMenuVsAreaListScene>(),
    Request<CMenuVsUserListNetworkScene, CNetworkManager::kQuestRival, CMenuVsUserListScene::kSceneKey>(),
    Host<CMenuVsUserListScene, kShown>(),
    Host<CMenuQuestConfirmScene>(),
    Host<CMenuQuestNewOpenScene>(),
    Host<CMenuApRecoveryScene>(),
    Request<CMenuApRecoveryNetworkScene, CNetworkManager::kUseItem>(),
    Host<CMenuExcessCharaCardScene>(),
    Host<CMenuGemShortageDialogScene>(),
    Host<CMenuWebViewScene, kShown>(),
    Host<CMenuCommonAnnounceScene>(),
    Host<CMenuBattleContinueScene>(),
    Request<CMenuBattleContinueConsumeNetworkScene, CNetworkManager::kUseItem>(),
    Host<CMenuFirstPolicyScene, kShown>(),
    Host<CMenuFirstCharaSelectScene, kShown>(),
    Host<CMenuFirstCharaSelectConfirmScene>(),
    Host<CMenuFirstNameInputScene, kShown>(),
    Request<CMenuFirstUserBuildNetworkScene, CNetworkManager::kStartUpBuild>(),
    Request<CTitleNoticeNetworkScene, CNetworkManager::kTitleInfo>(),
    Host<CMenuToLobiScene, kShown>(),
    Host<CMenuToAppliPromotionScene, kShown>(),
};

// Clamps before the cast, because -1 cast directly would become 4294967295; here it gives 0.
uint32_t NonNegative(int32_t value) {
    return static_cast<uint32_t>(std::max(value, 0));
}

// The consume event of the quest being played: its id and its difficulty's label.
void TrackQuestConsume(const char* event) {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    // Without user data the event is dropped, and the callers still go on to their base success.
    if (!user) return;
    const tQuestGameData& quest = user->mQuestGame;
    C5Rocks::trackEvent(gAnalytics_Category_ConsumeDetail, event, quest.mQuestId.c_str(),
                        CMenuRankList::GetLevelText(quest.mRank));
}

}  // namespace

CSceneCatalogue::Table HomeSceneTable() {
    return kHomeScenes;
}

bool CMenuMainScene::Initialize(eng::Ref* param) {
    const bool ok = THostScene::Initialize(param);
    // Set whether or not the base succeeded; its result is only passed on.
    setZOrder(kZOrder);
    return ok;
}

void CMenuMainScene::ReInitialize(eng::Ref* param) {
    CHostSceneBase::ReInitialize(param);
    // The frame's refresh takes a flag, so it is called here by hand: true when no parameter came
    // back, false when one did.
    if (CMenuMainUILayer* frame = GetController()) frame->ReInitialize(param == nullptr);
}

void CMenuApRecoveryNetworkScene::NetworkSuccess() {
    TrackQuestConsume(gAnalytics_Event_ApRecovery);
    CNetworkSceneAllowTheError::NetworkSuccess();
}

void CMenuBattleContinueConsumeNetworkScene::NetworkSuccess() {
    TrackQuestConsume(gAnalytics_Event_Continue);
    if (const CUserData* user = TSingleton<CUserData>::mpInstance)
        C5Rocks::userGemCohort(NonNegative(user->GetGem()));
    CNetworkSceneBase::NetworkSuccess();
}

// Base success runs first, then the presence of a message dialog decides when the list opens: at
// once without one, or after button 1 is released.
void CTitleNoticeNetworkScene::NetworkSuccess() {
    // Moving on pops this scene.
    retain();
    CNetworkSceneAllowTheError::NetworkSuccess();
    if (CAppModalUI2* notice = GetMessageDialog()) {
        // The success message waits for its OK; the list follows that.
        notice->SetReleaseDelegate(
            CAppModalUI2::kButton1, this,
            eng::CallFuncOSelector(&CTitleNoticeNetworkScene::CallbackReleaseButton_NoticeThenList));
    } else {
        PushNoticeList();
    }
    // Balances the retain at the top. This may destroy the scene, so no member may be used after
    // it.
    release();
}

// The inherited handler moves on first, so the list is pushed onto the stack it leaves behind. The
// extra reference keeps this object valid until the final release.
void CTitleNoticeNetworkScene::CallbackReleaseButton_NoticeThenList(eng::Ref* sender) {
    retain();
    CallbackReleaseButton_Notice(sender);
    PushNoticeList();
    release();
}

// Static, so it needs nothing from a scene that may already have left the stack. Without a scene
// manager no list opens.
void CTitleNoticeNetworkScene::PushNoticeList() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kNoticeScene, nullptr, true);
}
