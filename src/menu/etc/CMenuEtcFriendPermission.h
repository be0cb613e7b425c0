// The approve-or-refuse choice on a dialog of its own "menuetcfriendpermissionscene" (no screen enters
// it): the player who asked, approve and refuse as on the request's detail; the return from the result
// closes it. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

class CMenuEtcFriendPermission : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 46;

    // Autoreleased; null (logged) without data or when the dialog cannot be made.
    static CMenuEtcFriendPermission* create(CFriendDetailInfo* data);
    ~CMenuEtcFriendPermission() override;
    bool Initialize(CFriendDetailInfo* data);
    const char* GetClassName() const { return "CMenuEtcFriendPermission"; }
    void ReInitialize();
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackClose(eng::Ref* sender);
    void callbackApprove(eng::Ref* sender);
    void callbackRefuse(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    const CFriendDetailInfo* GetInitData() const { return mData; }

private:
    CFriendDetailInfo* mData = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
