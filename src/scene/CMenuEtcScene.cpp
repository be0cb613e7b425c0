/*
 * Registers the Etc scenes in three tables and holds the reply handling of their requests. A
 * request scene takes any snapshot or clears shared lists in its constructor, and when the reply
 * has come NetworkSuccess reads the shared player and friend data, reports analytics and then
 * calls its base to move on. That order matters, because moving on can remove the scene from the
 * stack. Handlers that still have work after the base call hold a reference to themselves until it
 * is done.
 */
#include "scene/CMenuEtcScene.h"

#include <algorithm>

#include "app/CSceneManager.h"
#include "bridge/C5Rocks.h"
#include "data/CUserData.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneFactory.h"
#include "scene/CSceneAnalytics.h"
#include "scene/CSceneCatalogue.h"

namespace {

using M = CSceneFactoryMethod;
using N = CNetworkManager;
// Set on the friend list, agree list, both detail pages, the friend search and the browser
// hand-off.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

constexpr const char* kDialogKey = CMenuEtcFriendDialogScene::kSceneKey;

// The friend pages up to the friend request; the notice list follows them in the menu file.
const CSceneFactoryMethod kEtcFriendScenes[] = {
    {CMenuEtcScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcScene>, M::kInTable},
    {CMenuEtcFriendScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendScene>, M::kInTable},
    {CMenuEtcFriendListScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendListScene, kShown>, M::kInTable},
    {CMenuEtcFriendAgreeListScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendAgreeListScene, kShown>,
     M::kInTable},
    {CMenuEtcFriendDetailScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendDetailScene, kShown>,
     M::kInTable},
    {CMenuEtcFriendDetailButton2Scene::kSceneKey,
     &ISceneFactoryMethod<CMenuEtcFriendDetailButton2Scene, kShown>, M::kInTable},
    {CMenuEtcFriendDeleteScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendDeleteScene>, M::kInTable},
    {CMenuEtcFriendDeleteNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcFriendDeleteNetworkScene, N::kFriendCancel,
                                 CMenuEtcFriendDialogScene::kSceneKey>,
     M::kInTable},
    {CMenuEtcFriendDialogScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendDialogScene>, M::kInTable},
    {CMenuEtcFriendPermissionScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendPermissionScene>,
     M::kInTable},
    {CMenuEtcFriendApproveNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcFriendApproveNetworkScene, N::kFriendGrant,
                                 CMenuEtcFriendDialogScene::kSceneKey>,
     M::kInTable},
    {CMenuEtcFriendRefusalNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcFriendRefusalNetworkScene, N::kFriendRefuse,
                                 CMenuEtcFriendDialogScene::kSceneKey>,
     M::kInTable},
    {CMenuEtcFriendSearchScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendSearchScene, kShown>,
     M::kInTable},
    {CMenuEtcFriendSearchNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcFriendSearchNetworkScene, N::kFriendSearch>, M::kInTable},
    {CMenuEtcFriendRequestScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcFriendRequestScene>, M::kInTable},
    {CMenuEtcFriendRequestNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcFriendRequestNetworkScene, N::kFriendRequest,
                                 CMenuEtcFriendDialogScene::kSceneKey>,
     M::kInTable},
};

// The other pages, after the notice list.
const CSceneFactoryMethod kEtcPageScenes[] = {
    {CMenuEtcItemScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcItemScene>, M::kInTable},
    {CMenuEtcPresentScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcPresentScene>, M::kInTable},
    {CMenuEtcPresentNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcPresentNetworkScene, N::kPresentReceive,
                                 CMenuEtcAcceptPresentScene::kSceneKey>,
     M::kInTable},
    {CMenuEtcAcceptPresentScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcAcceptPresentScene>, M::kInTable},
    {CMenuEtcLibCharaScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcLibCharaScene>, M::kInTable},
    {CMenuEtcPartsLibScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcPartsLibScene>, M::kInTable},
    {CMenuEtcOptionScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcOptionScene>, M::kInTable},
    {CMenuEtcOfficialScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcOfficialScene>, M::kInTable},
    {CMenuEtcUserNameScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcUserNameScene>, M::kInTable},
    {CMenuEtcUserNameNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcUserNameNetworkScene, N::kUserSetName>, M::kInTable},
    {CMenuEtcSerialCodeScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcSerialCodeScene>, M::kInTable},
    {CMenuEtcSerialCodeNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcSerialCodeNetworkScene, N::kSerial>, M::kInTable},
    {CMenuEtcDeviceCodeNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcDeviceCodeNetworkScene, N::kIssueTransferCode,
                                 CMenuEtcDeviceCodeScene::kSceneKey>,
     M::kInTable},
    {CMenuEtcDeviceCodeScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcDeviceCodeScene>, M::kInTable},
    {CMenuEtcTermScene::kSceneKey, &ISceneFactoryMethod<CMenuEtcTermScene>, M::kInTable},
    {CEtcBrowserOfficialScene::kSceneKey, &ISceneFactoryMethod<CEtcBrowserOfficialScene, kShown>,
     M::kInTable},
};

// Registered last in the menu file.
const CSceneFactoryMethod kEtcOptionScenes[] = {
    {CMenuEtcOptionNetworkScene::kSceneKey,
     &IRequestSceneFactoryMethod<CMenuEtcOptionNetworkScene, N::kUserOption>, M::kInTable},
};

}  // namespace

// Also carries the row of the Etc menu itself, "menuetc", which is not in EtcSceneTable. The group
// is split into separate tables because registration order matters to the menu file.
CSceneCatalogue::Table EtcFriendSceneTable() {
    return kEtcFriendScenes;
}

// Holds the pages that are registered after the notice list.
CSceneCatalogue::Table EtcSceneTable() {
    return kEtcPageScenes;
}

// Kept apart from the pages although it holds a single row, so that it can be registered last.
CSceneCatalogue::Table EtcOptionSceneTable() {
    return kEtcOptionScenes;
}

// Overrides the host's method instead of naming a handler in the template, because the parameter
// has to be cast to CFriendDetailInfo first.
void CMenuEtcFriendDetailScene::ReInitialize(eng::Ref* param) {
    CHostSceneBase::ReInitialize(param);
    // The cast gives null for a null parameter as well as for another class, and in both cases the
    // detail keeps what it shows.
    auto* info = dynamic_cast<CFriendDetailInfo*>(param);
    if (info && mController) mController->ReInitialize(info);
}

// Runs when the request scene is built, before any reply, so the lists are emptied even if the
// request then fails. The delete, approve, refusal, search and request scenes all inherit this.
CMenuEtcFriendNetworkScene::CMenuEtcFriendNetworkScene() {
    tFriendListData* friends = tFriendListData::Instance();
    if (!friends) return;
    friends->mHelperList.clear();
    friends->mRookieList.clear();
}

// Reads the status from the shared friend data, so it is meaningful only once the reply has been
// stored there. Missing friend data counts as not done.
bool CMenuEtcFriendNetworkScene::IsDone() {
    const tFriendListData* friends = tFriendListData::Instance();
    return friends && friends->mResponseStatus == kStatusDone;
}

// The change is signed: -1 for a deleted friend, 1 for a gained one. A reply with another status
// sends no event, and the caller still moves on.
void CMenuEtcFriendNetworkScene::TrackFriendCount(const char* reason, int64_t change) {
    if (IsDone()) C5Rocks::trackEvent(kCategory, kEvent, reason, nullptr, change);
}

// The event goes out before the base call, which leaves this scene.
void CMenuEtcFriendDeleteNetworkScene::NetworkSuccess() {
    TrackFriendCount(kReason, -1);
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuEtcFriendApproveNetworkScene::NetworkSuccess() {
    TrackFriendCount(kReason, 1);
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuEtcFriendRequestNetworkScene::NetworkSuccess() {
    const tFriendListData* friends = tFriendListData::Instance();
    // Two conditions must hold: the target is already in the friend list, and TrackFriendCount
    // finds the status done. A request that still waits for approval fails the first.
    if (friends && friends->Friend(friends->mTargetUserId)) TrackFriendCount(kReason, 1);
    CNetworkSceneBase::NetworkSuccess();
}

void CMenuEtcFriendSearchNetworkScene::NetworkSuccess() {
    const tFriendListData* friends = tFriendListData::Instance();
    // Must be set before the base call, which uses it to move on. With an empty result the key
    // stays as the factory left it.
    if (friends && !friends->mSearchList.empty()) mNextKey = CMenuEtcFriendRequestScene::kSceneKey;
    CNetworkSceneBase::NetworkSuccess();
}

// Returns a screen or null, and each null comes with a refusal on the scene that tells the cause.
CMenuEtcFriendRequest* tFriendRequestController::Make(CHostSceneBase& scene, eng::Ref* param) {
    auto* request = dynamic_cast<CMenuEtcFriendRequest::CFriendRequestType*>(param);
    if (!request) {
        // A failed cast has two causes, and the original pointer tells them apart.
        scene.Refuse(param ? "a parameter of the wrong class" : "no parameter");
        return nullptr;
    }
    // Only the type is taken from the parameter; the player to ask must be found by create itself,
    // which gives null if there is none.
    CMenuEtcFriendRequest* screen = CMenuEtcFriendRequest::create(request->mType);
    if (!screen) scene.Refuse("no player to ask");
    return screen;
}

// Copies the box before the receipt changes it, since the reply handler needs the item id of each
// present and the result list holds only present ids.
CMenuEtcPresentNetworkScene::CMenuEtcPresentNetworkScene() {
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user) return;
    mKept.reserve(user->mPresentList.size());
    for (const tPresentDataOne& present : user->mPresentList)
        mKept.push_back({present.mPresentId, present.mItemId, present.mNum});
    // The balance before the receipt, against which NetworkSuccess works out the gain.
    mKeptMoney = CSceneAnalytics::Money();
}

void CMenuEtcPresentNetworkScene::NetworkSuccess() {
    if (const CUserData* user = TSingleton<CUserData>::mpInstance) {
        const std::vector<std::string>& received = user->mPresentResultList;
        // The count is raised to at least 0 before the cast, because -1 as size_t would be a huge
        // number. It is then capped by the list: 5 ids with a count of 3 give 3, with 9 give 5,
        // and with -1 give 0.
        const size_t count =
            std::min(received.size(), static_cast<size_t>(std::max(user->mPresentResultCount, 0)));
        for (size_t i = 0; i < count; ++i) {
            // Matches each received id against the whole kept box, since the two lists need not
            // share an order. An id missing from the copy reports nothing.
            for (const tData& kept : mKept) {
                // The mark may stand anywhere in the item id, not just at the start.
                if (received[i] != kept.mPresentId || kept.mItemId.find(kCardIdMark) == std::string::npos)
                    continue;
                CSceneAnalytics::EvolveItem(CSceneAnalytics::kEventObtain, kept.mItemId, kReason);
            }
        }
        const uint32_t money = CSceneAnalytics::Money();
        // An unchanged balance sends neither the gain event nor the gold cohort; the gem cohort
        // below is sent either way.
        if (money != mKeptMoney) {
            // Both sides are widened before subtracting, because the balances are unsigned. A fall
            // from 500 to 300 gives -200, where uint32_t would wrap to 4294967096.
            CSceneAnalytics::MoneyGained(kReason,
                                         static_cast<int64_t>(money) - static_cast<int64_t>(mKeptMoney));
            C5Rocks::userGoldCohort(money);
        }
        C5Rocks::userGemCohort(CSceneAnalytics::Gems());
    }
    // Moving on replaces this scene, which would go with it before the list is emptied.
    retain();
    CNetworkSceneBase::NetworkSuccess();
    // Touches a member, so it has to come before release.
    mKept.clear();
    // May destroy this scene; nothing may use its members afterwards.
    release();
}

// Only the event depends on the code kind. With missing status data or another kind the base
// success still runs.
void CMenuEtcSerialCodeNetworkScene::NetworkSuccess() {
    const tUserStatus* status = tUserStatus::Instance();
    if (status && status->mWebCodeKind == kKindInvitation)
        C5Rocks::trackEvent(kCategory, kEvent, nullptr, nullptr);
    CNetworkSceneAllowTheError::NetworkSuccess();
}

// The host may have no screen, for instance after a refusal, hence the null check.
void CEtcBrowserOfficialScene::Terminate() {
    if (mController) mController->Terminate();
}

// Closes two scenes in order, the request by the base call and then the options page by a direct
// pop. With the stack home, options, request, the base leaves home, options and the pop leaves
// home.
void CMenuEtcOptionNetworkScene::NetworkSuccess() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Going back pops this scene, which is released then.
    retain();
    CNetworkSceneErrorToTitle::NetworkSuccess();
    // Looks for this scene's address in the stack to learn whether the base call really popped it.
    // The reference held since before that call keeps the address from being reused by a new
    // scene.
    const bool wentBack = scenes && std::find(scenes->GetStack().begin(), scenes->GetStack().end(), this) ==
                                        scenes->GetStack().end();
    // Stands before the early returns so that each path gives the reference back. The code below
    // uses only locals and static data.
    release();
    if (!scenes) return;
    // Only the options page below this request goes as well: a request covered by another scene when
    // its reply came stays, and so does everything under it.
    if (!wentBack) {
        // Popping here would remove whichever scene covers the request, not the options page.
        eng::LogTagged(eng::LogLevel::Warning, "scene",
                       "\"%s\" answered while covered: the options page stays", kSceneKey);
        return;
    }
    scenes->_PopStable(nullptr);
    // Must follow the pop, since the frame goes by the scene that is current when it is called.
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}
