/*
 * Fills both friend lists and opens the detail of a chosen player. init and ReInitialize lead to
 * BuildRows, which puts a sorted copy of Source() into mSorted and makes the buttons from it;
 * callbackCommandExec then takes a button's tag as an index into that same vector. The subclasses
 * supply the friends or the requests through Source().
 */
#include <string>

#include "app/CSceneManager.h"
#include "data/tFriendListData.h"
#include "menu/common/CMenuCommon.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "menu/etc/CMenuEtcFriendAgreeList.h"
#include "menu/etc/CMenuEtcFriendList.h"
#include "ui/common/CUIScrollButtonList.h"

namespace {
// Source() returns a reference, so its fallback for missing data must outlive the call; a local
// vector would dangle.
const std::vector<tFriendListOne> kNoFriends;
}  // namespace

CMenuEtcFriendListCommon::~CMenuEtcFriendListCommon() {
    Terminate();
}

bool CMenuEtcFriendListCommon::init() {
    if (!CMenuQuestListBase::init()) return false;
    CreateScrollList(CUIScrollButtonList::kListFriendList);
    SetWidgetText(kSortLabel, GetSortText());
    BuildRows();
    return true;
}

void CMenuEtcFriendListCommon::BuildRows() {
    if (!mList) return;
    AllReleaseScrollItem();
    AddTitle(mTitle);
    // mSorted and the rows are renewed together, so that a tag still means the player its button
    // shows.
    mSorted = ResultSortList(Source());
    if (mSorted.empty()) {
        AddCategory(mNone);
    } else {
        AddButtonTag(mSorted);
    }
    EndAddItem();
}

bool CMenuEtcFriendListCommon::ReInitialize(eng::Ref* param) {
    if (!CMenuQuestListBase::ReInitialize(param)) return false;
    ReleaseDetail();
    BuildRows();
    return true;
}

void CMenuEtcFriendListCommon::callbackCommandExec(const char* command, int tag) {
    if (!command) return;
    if (std::string(command) == CUIScrollButtonList::kSortCommand) {
        NextSort();
        SetWidgetText(kSortLabel, GetSortText());
        Resort();
        return;
    }
    // With three players only tags 0 to 2 pass; an empty list lets no tag through.
    if (tag < 0 || static_cast<size_t>(tag) >= mSorted.size()) return;
    ReleaseDetail();
    mDetail = CFriendDetailInfo::create(mSorted[static_cast<size_t>(tag)]);
    // The list's own reference keeps the detail alive until ReleaseDetail, which also clears the
    // pointer, so repeated calls do no harm.
    mDetail->retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(mDetailScene, mDetail, true);
}

void CMenuEtcFriendListCommon::ReleaseDetail() {
    if (mDetail) mDetail->release();
    mDetail = nullptr;
}

void CMenuEtcFriendListCommon::Terminate() {
    ReleaseDetail();
    CMenuQuestListBase::Terminate();
}

const std::vector<tFriendListOne>& CMenuEtcFriendList::Source() const {
    const tFriendListData* data = tFriendListData::Instance();
    return data ? data->mFriendList : kNoFriends;
}

const std::vector<tFriendListOne>& CMenuEtcFriendAgreeList::Source() const {
    const tFriendListData* data = tFriendListData::Instance();
    return data ? data->mRequestList : kNoFriends;
}

bool CMenuEtcFriendAgreeList::ReInitialize(eng::Ref* param) {
    if (!CMenuEtcFriendListCommon::ReInitialize(param)) return false;
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->RefreshGlobalMenu(kBadgeTab, true);
    return true;
}
