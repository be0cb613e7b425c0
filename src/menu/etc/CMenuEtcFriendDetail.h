// The friend detail "menuetcfrienddetailscene": one friend's leader, name, level and last login, and
// the delete button that opens the delete confirm. It closes by itself when the confirm reports the
// friend deleted. Main thread only.
#pragma once

#include "engine/scene/Node.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "ui/CUIDelegate.h"

class CUIEtcFriendDetail;

class CMenuEtcFriendDetail : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kButtonText = "削除";
    static constexpr const char* kDeleteScene = "menuetcfrienddeletescene";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased; null (logged) without data or when the dialog cannot be made.
    static CMenuEtcFriendDetail* create(CFriendDetailInfo* data);
    ~CMenuEtcFriendDetail() override;
    bool Initialize(CFriendDetailInfo* data);
    const char* GetClassName() const { return "CMenuEtcFriendDetail"; }
    // Back from the delete confirm: closes when the info says the friend was deleted.
    void ReInitialize(CFriendDetailInfo* info);
    void KeyBackClicked();
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackClose(eng::Ref* sender);
    void callbackDelete(eng::Ref* sender);

    CUIEtcFriendDetail* GetPanel() const { return mPanel; }
    const CFriendDetailInfo* GetInitData() const { return mData; }

private:
    CFriendDetailInfo* mData = nullptr;
    CUIEtcFriendDetail* mPanel = nullptr;
};
