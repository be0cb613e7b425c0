// The delete confirm "menuetcfrienddeletescene": names the friend; delete sends the request, and the
// return from its result records in the friend info whether the deletion went through before going
// back to the detail. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

// The confirm's message, formatted with the friend's name.
extern const char* const gEtcMenu_Friend_Delete;

class CMenuEtcFriendDelete : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 6;
    static constexpr const char* kTitle = "フレンドの削除";
    static constexpr const char* kButtonText = "削除";
    static constexpr const char* kDeleteScene = "menuetcfrienddeletenetworkscene";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // Autoreleased; null (logged) without data or when the dialog cannot be made.
    static CMenuEtcFriendDelete* create(CFriendDetailInfo* data);
    ~CMenuEtcFriendDelete() override;
    bool Initialize(CFriendDetailInfo* data);
    const char* GetClassName() const { return "CMenuEtcFriendDelete"; }
    // Back from the result: the done flag from the last reply's error code, then back to the detail.
    void ReInitialize();
    void KeyBackClicked();
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackClose(eng::Ref* sender);
    void callbackDelete(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    const CFriendDetailInfo* GetInitData() const { return mData; }

private:
    void Leave();

    CFriendDetailInfo* mData = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
