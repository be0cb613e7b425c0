/*
 * Finds the player to ask, shows them in a detail panel and starts the friend request. Initialize
 * picks the target from tFriendListData by request type and keeps the id in mTargetId. ButtonCheck
 * compares that id with the player's own and the friends' ids, and callbackRequest hands it on
 * through mTargetUserId. Closing, or coming back through ReInitialize, pops the scene.
 */
#include "menu/etc/CMenuEtcFriendRequest.h"

#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tQuestGameData.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "menu/etc/CMenuEtcFriendDialog.h"
#include "ui/etc/CUIEtcFriendDetail.h"

namespace {

constexpr const char* kLogTag = "CMenuEtcFriendRequest";

// Returns a pointer into the list itself, valid only while that list is not changed; the first
// match wins, and no match gives null.
const tFriendListOne* FirstWithId(const std::vector<tFriendListOne>& list, const std::string& id) {
    for (const tFriendListOne& one : list) {
        if (one.mUserId == id) return &one;
    }
    return nullptr;
}

}  // namespace

CMenuEtcFriendRequest* CMenuEtcFriendRequest::create(CFriendRequestType::eRequestType type) {
    auto* screen = new CMenuEtcFriendRequest();
    if (!screen->Initialize(type)) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

CMenuEtcFriendRequest::~CMenuEtcFriendRequest() {
    Terminate();
}

bool CMenuEtcFriendRequest::Initialize(CFriendRequestType::eRequestType type) {
    if (!eng::Node::init()) return false;
    mType = type;
    const tFriendListData* friends = tFriendListData::Instance();
    const tFriendListOne* target = nullptr;
    if (friends && type == CFriendRequestType::kRequestSearch) {
        // An empty search result leaves target null, which ends in the logged failure below.
        if (!friends->mSearchList.empty()) target = &friends->mSearchList.front();
    } else if (friends && type == CFriendRequestType::kRequestQuestHelper) {
        const tQuestGameData* quest = tQuestGameData::Instance();
        mTargetId = quest ? quest->mHelperId : std::string();
        target = FirstWithId(friends->mHelperList, mTargetId);
        // The rookies are searched only after the helpers gave no match, so a player in both lists
        // is shown from the helper entry.
        if (!target) target = FirstWithId(friends->mRookieList, mTargetId);
    }
    if (!target) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no player to ask (request type %d)",
                       static_cast<int>(type));
        return false;
    }
    // The quest branch needed the id for its lookup and has set it already; the search takes it
    // from the entry found.
    if (type == CFriendRequestType::kRequestSearch) mTargetId = target->mUserId;
    // Should the panel run ButtonCheck while it is still being created, mPanel is null and the
    // check does nothing, so it is called again once the panel is set up.
    mPanel = CUIEtcFriendDetail::create(
        *target, eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuEtcFriendRequest::ButtonCheck)));
    if (!mPanel) return false;
    mPanel->retain();
    mPanel->setCloseDelegate(this, eng::CallFuncOSelector(&CMenuEtcFriendRequest::callbackClose));
    mPanel->setButtonDelegate(this, eng::CallFuncOSelector(&CMenuEtcFriendRequest::callbackRequest));
    mPanel->setButtonText(kButtonText);
    ButtonCheck();
    return true;
}

// Only ever disables the button. Missing user status or friend data counts as neither own id nor
// friend.
void CMenuEtcFriendRequest::ButtonCheck() {
    if (!mPanel) return;
    const tUserStatus* status = tUserStatus::Instance();
    const tFriendListData* friends = tFriendListData::Instance();
    const bool own = status && status->mId == mTargetId;
    const bool isFriend = friends && FirstWithId(friends->mFriendList, mTargetId) != nullptr;
    if (own || isFriend) mPanel->setButtonState(CUIEtcFriendDetail::kButtonStateDisable, false);
}

void CMenuEtcFriendRequest::callbackRequest(eng::Ref* sender) {
    // Stored before the scene change, so the id is in place when the request scene starts.
    if (tFriendListData* friends = tFriendListData::Instance()) friends->mTargetUserId = mTargetId;
    if (CSceneManager* scenes = CSceneManager::mpInstance) {
        // The info carries kind 3: a result dialog made from it shows kSuccess[3] for code 1.
        scenes->_State(kRequestScene,
                       CMenuEtcFriendDialog::CFriendDialogInfo::create(
                           CMenuEtcFriendDialog::CFriendDialogInfo::kRequest),
                       true);
    }
    CAppSound::PlaySE(kSoundOk, false);
}

void CMenuEtcFriendRequest::ReInitialize() {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}

void CMenuEtcFriendRequest::KeyBackClicked() {
    callbackClose(nullptr);
}

void CMenuEtcFriendRequest::callbackClose(eng::Ref* sender) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}

void CMenuEtcFriendRequest::Terminate() {
    if (mPanel) mPanel->release();
    mPanel = nullptr;
}
