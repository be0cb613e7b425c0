// The friend request confirm "menuetcfriendrequestscene": the player found by the search, or the
// helper of the quest just played, with the request button, dark for the player's own id and for a
// friend. The request's result closes it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "data/tFriendListData.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CUIEtcFriendDetail;

class CMenuEtcFriendRequest : public eng::Node, public CUIDelegate {
public:
    // What the request confirm is entered with.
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

    static constexpr const char* kButtonText = "フレンド申請";
    static constexpr const char* kRequestScene = "menuetcfriendrequestnetworkscene";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased; null (logged) when there is no player of that kind to ask or no dialog.
    static CMenuEtcFriendRequest* create(CFriendRequestType::eRequestType type);
    ~CMenuEtcFriendRequest() override;
    bool Initialize(CFriendRequestType::eRequestType type);
    const char* GetClassName() const { return "CMenuEtcFriendRequest"; }
    // Back from the result: closes.
    void ReInitialize();
    void KeyBackClicked();
    void Terminate();
    void callbackMenu(const char* word) override {}
    void callbackClose(eng::Ref* sender);
    void callbackRequest(eng::Ref* sender);
    // The request button goes dark for the player's own id and for a friend's; else it stays.
    void ButtonCheck();

    CFriendRequestType::eRequestType GetType() const { return mType; }
    const std::string& GetTargetId() const { return mTargetId; }
    CUIEtcFriendDetail* GetPanel() const { return mPanel; }

private:
    CFriendRequestType::eRequestType mType = CFriendRequestType::kRequestSearch;
    std::string mTargetId;
    CUIEtcFriendDetail* mPanel = nullptr;
};
