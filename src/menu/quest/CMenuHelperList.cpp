/*
 * Offers helpers for a quest from the user's friends, the helper list and the rookie list, in that
 * order. Each source appends its picks to one shared candidate vector, with its quota taken from a
 * named constant, and the rows are made from that vector once all have run. Friends must have
 * passed a recovery time and are partly chosen by recent login; the other two sources are drawn
 * purely at random. A tap stores the chosen id and opens the confirm scene.
 */
#include "menu/quest/CMenuHelperList.h"

#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"

const char* const gHelperList_Title = "助っ人";

namespace {

// A missing constant offers nothing from its source (logged).
int32_t Constant(const char* name) {
    const tConstParam* constant = tConstParam::Find(name);
    if (!constant) {
        eng::LogError("CMenuHelperList: no constant %s; that source offers nobody", name);
        return 0;
    }
    return constant->Value();
}

tFriendListData* Friends() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? &user->mFriend : nullptr;
}

}  // namespace

CMenuHelperList* CMenuHelperList::create() {
    return eng::MakeInitialized<CMenuHelperList>([](CMenuHelperList* list) { return list->Initialize(); });
}

CMenuHelperList::~CMenuHelperList() {
    Terminate();
}

bool CMenuHelperList::Initialize() {
    if (!CMenuQuestListBase::init()) return false;
    CreateHelperList();
    return true;
}

void CMenuHelperList::Terminate() {
    mCandidates.clear();
    CMenuQuestListBase::Terminate();
}

void CMenuHelperList::CreateHelperList() {
    CreateScrollList(CUIScrollButtonList::kListIconText4);
    if (!mList) return;
    AddTitle(gHelperList_Title);
    ChoiceByFriend();
    ChoiceByHelper();
    ChoiceByRookie();
    AddButton_Ascend(mCandidates);
    EndAddItem();
}

void CMenuHelperList::ChoiceByFriend() {
    const int32_t num = Constant(kFriendNum);
    const int32_t recovery = Constant(kRecoveryTime);
    // A negative recovery constant counts as 0; cast directly to unsigned it would become a huge
    // wait and exclude practically every friend.
    ChoiceByFriend(num, recovery > 0 ? static_cast<uint32_t>(recovery) : 0u);
}

void CMenuHelperList::ChoiceByFriend(int32_t num, uint32_t recoverySeconds) {
    const tFriendListData* friends = Friends();
    if (!friends) return;
    std::vector<tFriendListOne> candidates;
    const uint64_t now = mTime > 0 ? static_cast<uint64_t>(mTime) : 0u;
    for (const tFriendListOne& one : friends->mFriendList) {
        // The sum is made in 64 bits so it can't wrap. With a help value of 1000 and a recovery of
        // 600, a friend is offered from time 1600 on.
        if (static_cast<uint64_t>(one.mHelpValue) + recoverySeconds <= now) candidates.push_back(one);
    }
    if (candidates.empty() || num <= 0) return;
    // Moves the friend with the smallest mLoginElapsed into the shared candidates; on a tie the
    // earlier one wins. Needs a non-empty vector, which both calls check first.
    auto takeMostActive = [&] {
        size_t best = 0;
        for (size_t i = 1; i < candidates.size(); ++i) {
            if (candidates[i].mLoginElapsed < candidates[best].mLoginElapsed) best = i;
        }
        mCandidates.push_back(tChoiceHelperOne{candidates[best], 1});
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(best));
    };
    int32_t taken = 0;
    takeMostActive();
    ++taken;
    if (!candidates.empty() && num != 1) {
        takeMostActive();
        ++taken;
    }
    // Random picks fill what is left of the quota: with num 5 and four eligible friends, two come
    // by login and two by draw, then the loop ends for lack of candidates.
    while (taken < num && !candidates.empty()) {
        int index = CAppTool::RandAreaI(0, static_cast<int>(candidates.size()) - 1);
        if (index < 0) index = 0;
        if (static_cast<size_t>(index) >= candidates.size()) index = static_cast<int>(candidates.size()) - 1;
        mCandidates.push_back(tChoiceHelperOne{candidates[static_cast<size_t>(index)], 1});
        candidates.erase(candidates.begin() + index);
        ++taken;
    }
}

void CMenuHelperList::ChoiceByHelper() {
    if (const tFriendListData* friends = Friends()) ChoiceByList(friends->mHelperList, Constant(kNearLvNum));
}

void CMenuHelperList::ChoiceByRookie() {
    if (const tFriendListData* friends = Friends()) ChoiceByList(friends->mRookieList, Constant(kRookieNum));
}

void CMenuHelperList::ChoiceByList(const std::vector<tFriendListOne>& source, int32_t num) {
    if (source.empty() || num <= 0) return;
    // Works on a copy, since each pick is erased to keep it from being drawn twice and the user's
    // own list must stay whole.
    std::vector<tFriendListOne> candidates = source;
    for (int32_t i = 0; i < num && !candidates.empty(); ++i) {
        const float draw = CAppTool::RandArea(0.0f, static_cast<float>(candidates.size()));
        size_t index = draw > 0.0f ? static_cast<size_t>(draw) : 0u;
        // Truncation turns a draw of 2.7 from three candidates into index 2; a draw of exactly 3.0
        // would point past the end and is pulled back to 2.
        if (index >= candidates.size()) index = candidates.size() - 1;
        mCandidates.push_back(tChoiceHelperOne{candidates[index], 0});
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void CMenuHelperList::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    if (CUserData* user = TSingleton<CUserData>::mpInstance) {
        user->mQuestGame.mHelperId = command;
        // Choosing a helper drops any rival id left in the quest data, before the confirm scene is
        // pushed.
        user->mQuestGame.mRivalId.clear();
    }
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kConfirmScene, nullptr, true);
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}
