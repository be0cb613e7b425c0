// The result dialog of a friend request, approval or deletion.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendDialog : public CStandInScreen {
public:
    // The kind of result, which picks the text and the button.
    class CFriendDialogInfo : public eng::Ref {
    public:
        // Autoreleased.
        static CFriendDialogInfo* create(int32_t kind) {
            auto* data = eng::MakeAutoreleased<CFriendDialogInfo>();
            data->mKind = kind;
            return data;
        }
        int32_t mKind = 0;
    };

    CMenuEtcFriendDialog() : CStandInScreen("CMenuEtcFriendDialog") {}
    // Null (logged) when made to fail; null data is accepted.
    static CMenuEtcFriendDialog* create(CFriendDialogInfo* data) {
        return CreateStandIn<CMenuEtcFriendDialog>(data);
    }
    // The data it was made from; null when none.
    const CFriendDialogInfo* GetInitData() const {
        return static_cast<const CFriendDialogInfo*>(GetKeptData());
    }
};
