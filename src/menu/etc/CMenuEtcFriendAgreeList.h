// The received friend requests "menuetcfriendagreelistscene", in the shared sort order; a row opens the
// approve-or-refuse detail. Each re-entry also refreshes the menu's friend badge. Main thread only.
#pragma once

#include "menu/etc/CMenuEtcFriendList.h"

class CMenuEtcFriendAgreeList : public CMenuEtcFriendListCommon {
public:
    static constexpr const char* kTitle = "フレンド契約";
    static constexpr const char* kNone = "申請はありません。";
    static constexpr const char* kDetailScene = "menuetcfrienddetailbutton2scene";
    // The global menu's tab whose new badge counts the requests.
    static constexpr unsigned kBadgeTab = 1;

    CMenuEtcFriendAgreeList() : CMenuEtcFriendListCommon(kTitle, kNone, kDetailScene) {}
    bool ReInitialize(eng::Ref* param) override;
    const char* GetClassName() const override { return "CMenuEtcFriendAgreeList"; }

protected:
    const std::vector<tFriendListOne>& Source() const override;
    void Resort() override { ReInitialize(nullptr); }
};
