// The Etc scene file group: the Etc menu and its pages (friends and the friend requests with their
// result dialog, owned items, the present box and its receipt, the collection books, options, official
// links, the user name, the gift serial code, the device-transfer code, the terms and the hand-off to
// the device browser). Every friend request empties the quest helper lists when its key is entered, so
// the next quest start asks the server for fresh helpers; the present request keeps a copy of the box.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "menu/etc/CFriendDetailInfo.h"
#include "menu/etc/CMenuEtc.h"
#include "menu/etc/CMenuEtcAcceptPresent.h"
#include "menu/etc/CMenuEtcBrowser.h"
#include "menu/etc/CMenuEtcDeviceCode.h"
#include "menu/etc/CMenuEtcFriend.h"
#include "menu/etc/CMenuEtcFriendAgreeList.h"
#include "menu/etc/CMenuEtcFriendDelete.h"
#include "menu/etc/CMenuEtcFriendDetail.h"
#include "menu/etc/CMenuEtcFriendDetailButton2.h"
#include "menu/etc/CMenuEtcFriendDialog.h"
#include "menu/etc/CMenuEtcFriendList.h"
#include "menu/etc/CMenuEtcFriendPermission.h"
#include "menu/etc/CMenuEtcFriendRequest.h"
#include "menu/etc/CMenuEtcFriendSearch.h"
#include "menu/etc/CMenuEtcItem.h"
#include "menu/etc/CMenuEtcLibChara.h"
#include "menu/etc/CMenuEtcLibShipParts.h"
#include "menu/etc/CMenuEtcOfficial.h"
#include "menu/etc/CMenuEtcOption.h"
#include "menu/etc/CMenuEtcPresent.h"
#include "menu/etc/CMenuEtcSerialCode.h"
#include "menu/etc/CMenuEtcTerms.h"
#include "menu/etc/CMenuEtcUserName.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/THostMakers.h"
#include "scene/THostScene.h"

class CMenuEtcScene
    : public THostScene<CMenuEtc, tPlainController<CMenuEtc>, eKeep::kKept, &CMenuEtc::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuetc";
};

class CMenuEtcFriendScene
    : public THostScene<CMenuEtcFriend, tPlainController<CMenuEtcFriend>, eKeep::kKept,
                        &CMenuEtcFriend::ReInitialize, &CMenuEtcFriend::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendscene";
};

class CMenuEtcFriendListScene
    : public THostScene<CMenuEtcFriendList, tPlainController<CMenuEtcFriendList>, eKeep::kKept,
                        &CMenuEtcFriendList::ReInitialize, &CMenuQuestListBase::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendlistscene";
};

class CMenuEtcFriendAgreeListScene
    : public THostScene<CMenuEtcFriendAgreeList, tPlainController<CMenuEtcFriendAgreeList>, eKeep::kKept,
                        &CMenuEtcFriendAgreeList::ReInitialize, &CMenuQuestListBase::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendagreelistscene";
};

class CMenuEtcFriendDetailScene
    : public THostScene<CMenuEtcFriendDetail, tControllerNeedingData<CMenuEtcFriendDetail, CFriendDetailInfo>,
                        eKeep::kKept, nullptr, &CMenuEtcFriendDetail::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfrienddetailscene";

    // Only a friend info reaches the detail (which closes when the info says the friend was deleted).
    void ReInitialize(eng::Ref* param) override;
};

class CMenuEtcFriendDetailButton2Scene
    : public THostScene<CMenuEtcFriendDetailButton2,
                        tControllerNeedingData<CMenuEtcFriendDetailButton2, CFriendDetailInfo>, eKeep::kKept,
                        &CMenuEtcFriendDetailButton2::ReInitialize,
                        &CMenuEtcFriendDetailButton2::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfrienddetailbutton2scene";
};

class CMenuEtcFriendDeleteScene
    : public THostScene<CMenuEtcFriendDelete, tControllerNeedingData<CMenuEtcFriendDelete, CFriendDetailInfo>,
                        eKeep::kKept, &CMenuEtcFriendDelete::ReInitialize,
                        &CMenuEtcFriendDelete::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfrienddeletescene";
};

// A friend request of any kind: entering its key empties the quest helper and newcomer lists.
class CMenuEtcFriendNetworkScene : public CNetworkSceneBase {
public:
    // The friend reply's status that means the server did it.
    static constexpr int32_t kStatusDone = 1;
    static constexpr const char* kCategory = "フレンド";
    static constexpr const char* kEvent = "フレンド総数";

    CMenuEtcFriendNetworkScene();

protected:
    // The friend count event, sent only when the reply's status says the change was done.
    static void TrackFriendCount(const char* reason, int64_t change);
    static bool IsDone();
};

class CMenuEtcFriendDeleteNetworkScene : public CMenuEtcFriendNetworkScene {
public:
    static constexpr char kSceneKey[] = "menuetcfrienddeletenetworkscene";
    static constexpr const char* kReason = "フレンド削除";

    void NetworkSuccess() override;
};

class CMenuEtcFriendDialogScene
    : public THostScene<CMenuEtcFriendDialog,
                        tControllerWithData<CMenuEtcFriendDialog, CMenuEtcFriendDialog::CFriendDialogInfo>> {
public:
    static constexpr char kSceneKey[] = "menuetcfrienddialogscene";
};

class CMenuEtcFriendPermissionScene
    : public THostScene<CMenuEtcFriendPermission,
                        tControllerNeedingData<CMenuEtcFriendPermission, CFriendDetailInfo>, eKeep::kKept,
                        &CMenuEtcFriendPermission::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendpermissionscene";
};

class CMenuEtcFriendApproveNetworkScene : public CMenuEtcFriendNetworkScene {
public:
    static constexpr char kSceneKey[] = "menuetcfriendapprovenetworkscene";
    static constexpr const char* kReason = "フレンド承認";

    void NetworkSuccess() override;
};

class CMenuEtcFriendRefusalNetworkScene : public CMenuEtcFriendNetworkScene {
public:
    static constexpr char kSceneKey[] = "menuetcfriendrefusalnetworkscene";
};

class CMenuEtcFriendSearchScene
    : public THostScene<CMenuEtcFriendSearch, tPlainController<CMenuEtcFriendSearch>, eKeep::kKept,
                        &CMenuEtcFriendSearch::ReInitialize, &CMenuEtcFriendSearch::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendsearchscene";
};

class CMenuEtcFriendSearchNetworkScene : public CMenuEtcFriendNetworkScene {
public:
    static constexpr char kSceneKey[] = "menuetcfriendsearchnetworkscene";
    // A search that found a player goes on to the request confirm; one that found nobody goes back.
    void NetworkSuccess() override;
};

// The request confirm takes its request type from the parameter, which every entering screen gives.
struct tFriendRequestController {
    static CMenuEtcFriendRequest* Make(CHostSceneBase& scene, eng::Ref* param);
};

class CMenuEtcFriendRequestScene
    : public THostScene<CMenuEtcFriendRequest, tFriendRequestController, eKeep::kKept,
                        &CMenuEtcFriendRequest::ReInitialize, &CMenuEtcFriendRequest::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcfriendrequestscene";
};

class CMenuEtcFriendRequestNetworkScene : public CMenuEtcFriendNetworkScene {
public:
    static constexpr char kSceneKey[] = "menuetcfriendrequestnetworkscene";
    static constexpr const char* kReason = "フレンド申請";

    // Reported only once the target is in the friend list (a request the target has still to grant
    // changes no count).
    void NetworkSuccess() override;
};

class CMenuEtcItemScene : public THostScene<CMenuEtcItem, tPlainController<CMenuEtcItem>, eKeep::kKept,
                                            nullptr, &CMenuEtcItem::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuetcitemscene";
};

class CMenuEtcPresentScene : public THostScene<CMenuEtcPresent, tPlainController<CMenuEtcPresent>,
                                               eKeep::kKept, &CMenuEtcPresent::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuetcpresentscene";
};

// The receipt of presents: it keeps the present box and the player's money as they were when its key
// was entered, and reports on success the evolve items and the money the receipt brought.
class CMenuEtcPresentNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menuetcpersent_t";
    static constexpr const char* kReason = "プレゼント";
    // Item ids of cards hold this text.
    static constexpr const char* kCardIdMark = "cd";

    struct tData {
        std::string mPresentId;
        std::string mItemId;
        int32_t mNum = 0;
    };

    CMenuEtcPresentNetworkScene();
    // The events, the cohorts, the base's moving on; then the kept box is emptied.
    void NetworkSuccess() override;

    const std::vector<tData>& GetKept() const { return mKept; }
    uint32_t GetKeptMoney() const { return mKeptMoney; }

private:
    std::vector<tData> mKept;
    uint32_t mKeptMoney = 0;
};

class CMenuEtcAcceptPresentScene
    : public THostScene<CMenuEtcAcceptPresent, tPlainController<CMenuEtcAcceptPresent>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcacceptpresentscene";
};

class CMenuEtcLibCharaScene
    : public THostScene<CMenuEtcLibChara, tPlainController<CMenuEtcLibChara>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetclibcharascene";
};

class CMenuEtcPartsLibScene
    : public THostScene<CMenuEtcLibShipParts, tPlainController<CMenuEtcLibShipParts>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetclibpartsscene";
};

class CMenuEtcOptionScene
    : public THostScene<CMenuEtcOption, tPlainController<CMenuEtcOption>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcoptionscene";
};

class CMenuEtcOfficialScene
    : public THostScene<CMenuEtcOfficial, tPlainController<CMenuEtcOfficial>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcofficialscene";
};

class CMenuEtcUserNameScene
    : public THostScene<CMenuEtcUserName,
                        tControllerWithArgument<CMenuEtcUserName, CMenuInputBase::kJsonUserName>,
                        eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcusernamescene";
};

class CMenuEtcUserNameNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuetcusernamescene_t";
};

class CMenuEtcSerialCodeScene : public THostScene<CMenuEtcSerialCode> {
public:
    static constexpr char kSceneKey[] = "menuetcserialcodescene";
};

class CMenuEtcSerialCodeNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuetcserialcodescene_t";
    // The code kind of an invitation code.
    static constexpr const char* kKindInvitation = "ivt";
    static constexpr const char* kCategory = "登録系";
    static constexpr const char* kEvent = "招待登録";

    // An invitation code is reported, then the kind's success.
    void NetworkSuccess() override;
};

class CMenuEtcDeviceCodeScene
    : public THostScene<CMenuEtcDeviceCode, tPlainController<CMenuEtcDeviceCode>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetcdevicecodescene";
};

class CMenuEtcDeviceCodeNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuetcdevicecodescene_t";
};

class CMenuEtcTermScene : public THostScene<CMenuEtcTerms, tPlainController<CMenuEtcTerms>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuetctermscene";
};

// The hand-off to the device browser. The hand-off holds a blocking dialog and the game speed it
// paused, which it gives back in its Terminate: the scene calls it when it is left.
class CEtcBrowserOfficialScene
    : public THostScene<CMenuEtcBrowser, tControllerWithData<CMenuEtcBrowser, CMenuEtcBrowser::CInitData>,
                        eKeep::kKept, &CMenuEtcBrowser::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "browserofficial";

    void Terminate() override;
};

class CMenuEtcOptionNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menuetcoption_t";

    // Back from the request, then from the options page below it, and the menu frame shows what
    // belongs to the scene now on top.
    void NetworkSuccess() override;
};
