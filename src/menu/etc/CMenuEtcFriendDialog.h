// The result dialog "menuetcfrienddialogscene" of a friend request, approval, refusal or deletion: the
// server's friend result code picks the text (code 1, success, by the kind of step); OK closes it.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

class CMenuEtcFriendDialog : public eng::Node, public CUIDelegate {
public:
    // The kind of step whose result is shown.
    class CFriendDialogInfo : public eng::Ref {
    public:
        enum eKind : int32_t { kDelete = 0, kApprove = 1, kRefuse = 2, kRequest = 3 };
        // Autoreleased.
        static CFriendDialogInfo* create(int32_t kind) {
            auto* data = eng::MakeAutoreleased<CFriendDialogInfo>();
            data->mKind = kind;
            return data;
        }
        int32_t mKind = 0;
    };

    static constexpr int kDialogType = 14;
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // Autoreleased; null (logged) when the dialog cannot be made. Null data shows an empty message.
    static CMenuEtcFriendDialog* create(CFriendDialogInfo* data);
    ~CMenuEtcFriendDialog() override;
    bool Initialize(CFriendDialogInfo* data);
    const char* GetClassName() const { return "CMenuEtcFriendDialog"; }
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackOk(eng::Ref* sender);

    // The text of a result code for a kind; "" (logged) for a code outside 1 to 9 or, with code 1, a kind
    // outside 0 to 3.
    static const char* ResultText(int32_t code, int32_t kind);

    // The data it was made from; null when none.
    const CFriendDialogInfo* GetInitData() const { return mData; }
    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CFriendDialogInfo* mData = nullptr;
    CAppModalUI2* mDialog = nullptr;
};
