// The detail of a received friend request "menuetcfrienddetailbutton2scene": the player who asked,
// with approve and refuse; either sends its request, and the return from the result closes it.
// Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CUIDelegate.h"

class CUIEtcFriendDetailButton2;

class CMenuEtcFriendDetailButton2 : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kApproveText = "承認";
    static constexpr const char* kRefuseText = "拒否";
    static constexpr const char* kApproveScene = "menuetcfriendapprovenetworkscene";
    static constexpr const char* kRefuseScene = "menuetcfriendrefusalnetworkscene";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased; null (logged) without data or when the dialog cannot be made.
    static CMenuEtcFriendDetailButton2* create(CFriendDetailInfo* data);
    ~CMenuEtcFriendDetailButton2() override;
    bool Initialize(CFriendDetailInfo* data);
    const char* GetClassName() const { return "CMenuEtcFriendDetailButton2"; }
    // Back from the result: closes, back to the request list.
    void ReInitialize();
    void KeyBackClicked();
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackClose(eng::Ref* sender);
    void callbackApprove(eng::Ref* sender);
    void callbackRefuse(eng::Ref* sender);

    CUIEtcFriendDetailButton2* GetPanel() const { return mPanel; }
    const CFriendDetailInfo* GetInitData() const { return mData; }

private:
    CFriendDetailInfo* mData = nullptr;
    CUIEtcFriendDetailButton2* mPanel = nullptr;
};
