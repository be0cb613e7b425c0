// The friend list "menuetcfriendlistscene": the player's friends in the shared sort order, a row
// opening the friend's detail. The sort button cycles the order for both friend lists. Main thread only.
#pragma once

#include <vector>

#include "data/tFriendListData.h"
#include "menu/etc/CMenuFriendSort.h"
#include "menu/quest/CMenuQuestListBase.h"

class CFriendDetailInfo;

// What both friend lists share: the sorted rows, the sort button and the detail they open.
class CMenuEtcFriendListCommon : public CMenuQuestListBase, public CMenuFriendSort {
public:
    static constexpr const char* kSortLabel = "text_button_sort";

    ~CMenuEtcFriendListCommon() override;
    bool init() override;
    bool ReInitialize(eng::Ref* param) override;
    void callbackCommandExec(const char* command, int tag) override;
    void Terminate();

    const std::vector<tFriendListOne>& GetSortedList() const { return mSorted; }
    const CFriendDetailInfo* GetDetailInfo() const { return mDetail; }

protected:
    CMenuEtcFriendListCommon(const char* title, const char* none, const char* detailScene)
        : mTitle(title), mNone(none), mDetailScene(detailScene) {}
    virtual const std::vector<tFriendListOne>& Source() const = 0;
    // The sort button's rebuild.
    virtual void Resort() { BuildRows(); }
    void BuildRows();
    void ReleaseDetail();

private:
    const char* mTitle;
    const char* mNone;
    const char* mDetailScene;
    std::vector<tFriendListOne> mSorted;
    CFriendDetailInfo* mDetail = nullptr;
};

class CMenuEtcFriendList : public CMenuEtcFriendListCommon {
public:
    static constexpr const char* kTitle = "フレンド一覧";
    static constexpr const char* kNone = "フレンドはいません。";
    static constexpr const char* kDetailScene = "menuetcfrienddetailscene";

    CMenuEtcFriendList() : CMenuEtcFriendListCommon(kTitle, kNone, kDetailScene) {}
    const char* GetClassName() const override { return "CMenuEtcFriendList"; }

protected:
    const std::vector<tFriendListOne>& Source() const override;
};
