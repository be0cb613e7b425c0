// The friend request confirmation.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen).
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"
#include "ui/CStandInScreen.h"

class CMenuEtcFriendRequest : public CStandInScreen {
public:
    // What the request confirmation is entered with.
    class CFriendRequestType : public eng::Ref {
    public:
        enum eRequestType : int32_t { kRequestSearch = 0, kRequestQuestHelper = 1 };
        // Autoreleased.
        static CFriendRequestType* create(eRequestType type) {
            auto* data = eng::MakeAutoreleased<CFriendRequestType>();
            data->mType = type;
            return data;
        }
        eRequestType mType = kRequestSearch;
    };

    CMenuEtcFriendRequest() : CStandInScreen("CMenuEtcFriendRequest") {}
    static CMenuEtcFriendRequest* create(CFriendRequestType::eRequestType type) {
        CMenuEtcFriendRequest* screen = CreateStandIn<CMenuEtcFriendRequest>(nullptr, std::to_string(type));
        if (screen) screen->mType = type;
        return screen;
    }
    CFriendRequestType::eRequestType GetType() const { return mType; }
    void ReInitialize() { Record("ReInitialize"); }
    void KeyBackClicked() { Record("KeyBackClicked"); }

private:
    CFriendRequestType::eRequestType mType = CFriendRequestType::kRequestSearch;
};
