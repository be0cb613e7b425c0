// The home, quest and common scene keys of the menu scene file: the menu frame ("menubg", "menu"), the
// home screen, the quest path (map, area, difficulty, helper, rival, confirm), the common dialogs, the
// first-run onboarding, the web view, the title notices and the hand-offs to the recording community
// and the app promotion. Each hosts one screen or runs one request; three requests add analytics or a
// follow-up step to their success.
#pragma once

#include "menu/common/CMenuBattleContinue.h"
#include "menu/common/CMenuCommonAnnounce.h"
#include "menu/common/CMenuExcessCharaCard.h"
#include "menu/common/CMenuGemShortageDialog.h"
#include "menu/common/CMenuMainBgLayer.h"
#include "menu/common/CMenuMainUILayer.h"
#include "menu/etc/CMenuMovie.h"
#include "menu/etc/CMenuToAppliPromotion.h"
#include "menu/etc/CMenuToLobi.h"
#include "menu/etc/CMenuWebView.h"
#include "menu/first/CMenuFirstCharaSelect.h"
#include "menu/first/CMenuFirstCharaSelectConfirm.h"
#include "menu/first/CMenuFirstNameInput.h"
#include "menu/first/CMenuFirstPolicy.h"
#include "menu/home/CMenuHome.h"
#include "menu/home/CMenuLoginBonus.h"
#include "menu/quest/CMenuApRecovery.h"
#include "menu/quest/CMenuAreaList.h"
#include "menu/quest/CMenuHelperList.h"
#include "menu/quest/CMenuMapList.h"
#include "menu/quest/CMenuMapUseKeyConfirm.h"
#include "menu/quest/CMenuQuestConfirm.h"
#include "menu/quest/CMenuQusetNewOpen.h"
#include "menu/quest/CMenuRankList.h"
#include "menu/quest/CMenuVsAreaList.h"
#include "menu/quest/CMenuVsUserList.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/CSceneCatalogue.h"
#include "scene/THostScene.h"

// A controller whose create takes no data.
template <class C>
struct tCreatedController {
    static C* Make(CHostSceneBase& scene, eng::Ref* param) { return C::create(); }
};

// The menu background, with its per-frame update only when the scene was entered without a parameter.
struct tMenuBgLayerMaker {
    static CMenuMainBgLayer* Make(CHostSceneBase& scene, eng::Ref* param) {
        return CMenuMainBgLayer::create(param == nullptr);
    }
};

// The first-run name entry (text-entry kind 1).
struct tFirstNameInputMaker {
    static CMenuFirstNameInput* Make(CHostSceneBase& scene, eng::Ref* param) {
        return CMenuFirstNameInput::create(CMenuInputBase::kJsonFirstName);
    }
};

// The quest lists' back key.
inline constexpr auto kQuestListBack = &CMenuQuestListBase::KeyBackClicked;

class CMenuBgScene : public THostScene<CMenuMainBgLayer, tMenuBgLayerMaker, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menubg";
};

// The menu frame: it draws above every scene entered after it, and its re-entry tells the frame
// whether the scenes above were popped without a parameter.
class CMenuMainScene : public THostScene<CMenuMainUILayer> {
public:
    static constexpr char kSceneKey[] = "menu";
    static constexpr int kZOrder = 10;

    bool Initialize(eng::Ref* param) override;
    void ReInitialize(eng::Ref* param) override;
};

class CMenuHomeScene
    : public THostScene<CMenuHome, tPlainController<CMenuHome>, eKeep::kKept, &CMenuHome::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menuhome";
};

class CMenuMovieScene : public THostScene<CMenuMovie, tPlainController<CMenuMovie>, eKeep::kKept,
                                          &CMenuMovie::ReInitialize, &CMenuMovie::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menumovie";
};

class CMenuLonginBonusScene
    : public THostScene<CMenuLoginBonus, tPlainController<CMenuLoginBonus>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "menuloginbonus";
};

class CMenuReLoginNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "menurelogin_t";
};

class CMenuQuestScene : public THostScene<CMenuMapList, tPlainController<CMenuMapList>, eKeep::kKept,
                                          &CMenuMapList::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menumap";
};

class CMenuMapUseKeyScene
    : public THostScene<CMenuMapUseKeyConfirm,
                        tControllerWithData<CMenuMapUseKeyConfirm, CMenuMapUseKeyConfirm::CInitializeData>> {
public:
    static constexpr char kSceneKey[] = "menumapusekeyconfirm";
};

class CMenuMapUseKeyNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menumapusekeyconfirm_t";
};

class CMenuAreaListScene
    : public THostScene<CMenuAreaList, tControllerWithData<CMenuAreaList, CMenuAreaList::CInitializeData>,
                        eKeep::kKept, &CMenuAreaList::ReInitialize, kQuestListBack> {
public:
    static constexpr char kSceneKey[] = "menuarea";
};

class CMenuRankListScene
    : public THostScene<CMenuRankList, tControllerWithData<CMenuRankList, CMenuRankList::CInitializeData>,
                        eKeep::kKept, &CMenuRankList::ReInitialize, kQuestListBack> {
public:
    static constexpr char kSceneKey[] = "menurank";
};

class CMenuHelperListScene : public THostScene<CMenuHelperList, tCreatedController<CMenuHelperList>,
                                               eKeep::kKept, nullptr, kQuestListBack> {
public:
    static constexpr char kSceneKey[] = "menuhelper";
};

class CMenuHelperListNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menuhelper_t";
};

class CMenuVsAreaListScene
    : public THostScene<CMenuVsAreaList,
                        tControllerWithData<CMenuVsAreaList, CMenuVsAreaList::CInitializeData>, eKeep::kKept,
                        &CMenuVsAreaList::ReInitialize, kQuestListBack> {
public:
    static constexpr char kSceneKey[] = "menuvsarea";
};

class CMenuVsUserListNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menuvsuser_t";
};

class CMenuVsUserListScene
    : public THostScene<CMenuVsUserList,
                        tControllerWithData<CMenuVsUserList, CMenuVsUserList::CInitializeData>, eKeep::kKept,
                        nullptr, kQuestListBack> {
public:
    static constexpr char kSceneKey[] = "menuvsuser";
};

class CMenuQuestConfirmScene : public THostScene<CMenuQuestConfirm, tPlainController<CMenuQuestConfirm>,
                                                 eKeep::kKept, nullptr, &CMenuQuestConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuquestconfirm";
};

class CMenuQuestNewOpenScene : public THostScene<CMenuQusetNewOpen> {
public:
    static constexpr char kSceneKey[] = "menuquestnewopen";
};

class CMenuApRecoveryScene : public THostScene<CMenuApRecovery, tPlainController<CMenuApRecovery>,
                                               eKeep::kKept, nullptr, &CMenuApRecovery::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuquest_aprecovery";
};

// Stamina recovery by item or gems: reports the quest and its difficulty before moving on.
class CMenuApRecoveryNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuquest_aprecovery_t";

    void NetworkSuccess() override;
};

class CMenuExcessCharaCardScene
    : public THostScene<CMenuExcessCharaCard, tPlainController<CMenuExcessCharaCard>, eKeep::kKept, nullptr,
                        &CMenuExcessCharaCard::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuexcesscharacard";
};

class CMenuGemShortageDialogScene
    : public THostScene<CMenuGemShortageDialog, tPlainController<CMenuGemShortageDialog>, eKeep::kKept,
                        &CMenuGemShortageDialog::ReInitialize, &CMenuGemShortageDialog::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menugemshortagedialog";
};

// The web view needs its page; a view that cannot be made leaves its scene too.
struct tWebViewMaker {
    static CMenuWebView* Make(CHostSceneBase& scene, eng::Ref* param) {
        CMenuWebView* view = tControllerNeedingData<CMenuWebView, CMenuWebView::CParam>::Make(scene, param);
        if (!view && !scene.IsRefused()) scene.Refuse("the web view could not be made");
        return view;
    }
};

class CMenuWebViewScene : public THostScene<CMenuWebView, tWebViewMaker, eKeep::kKept,
                                            &CMenuWebView::ReInitialize, &CMenuWebView::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menuwebview";
};

class CMenuCommonAnnounceScene
    : public THostScene<CMenuCommonAnnounce,
                        tControllerWithData<CMenuCommonAnnounce, CMenuCommonAnnounce::CInitData>> {
public:
    static constexpr char kSceneKey[] = "menucommonannounce";
};

class CMenuBattleContinueScene : public THostScene<CMenuBattleContinue, tPlainController<CMenuBattleContinue>,
                                                   eKeep::kKept, &CMenuBattleContinue::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menubattlecontinue";
};

// The continue of a lost battle: reports the quest, its difficulty and the gems left before moving on.
class CMenuBattleContinueConsumeNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "menubattlecontinueconsume_t";

    void NetworkSuccess() override;
};

class CMenuFirstPolicyScene : public THostScene<CMenuFirstPolicy, tPlainController<CMenuFirstPolicy>,
                                                eKeep::kKept, &CMenuFirstPolicy::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menufirstpolicy";
};

class CMenuFirstCharaSelectScene
    : public THostScene<CMenuFirstCharaSelect, tPlainController<CMenuFirstCharaSelect>, eKeep::kKept,
                        &CMenuFirstCharaSelect::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menufirstcharaselect";
};

class CMenuFirstCharaSelectConfirmScene
    : public THostScene<CMenuFirstCharaSelectConfirm, tPlainController<CMenuFirstCharaSelectConfirm>,
                        eKeep::kKept, &CMenuFirstCharaSelectConfirm::ReInitialize,
                        &CMenuFirstCharaSelectConfirm::KeyBackClicked> {
public:
    static constexpr char kSceneKey[] = "menufirstcharaselect_confirm";
};

class CMenuFirstNameInputScene : public THostScene<CMenuFirstNameInput, tFirstNameInputMaker, eKeep::kKept,
                                                   &CMenuFirstNameInput::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "menufirstnameinpput";
};

class CMenuFirstUserBuildNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "menuuserbuild_t";
};

// The title notices: back to the screen that asked, then the notice list on top.
class CTitleNoticeNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "titlenotice_t";
    static constexpr const char* kNoticeScene = "menuetcnoticescene";

    void NetworkSuccess() override;
    // The success message's OK, when the request carried one: moves on, then the list.
    void CallbackReleaseButton_NoticeThenList(eng::Ref* sender);

private:
    static void PushNoticeList();
};

class CMenuToLobiScene
    : public THostScene<CMenuToLobi, tControllerNeedingData<CMenuToLobi, CMenuToLobi::CInitData>> {
public:
    static constexpr char kSceneKey[] = "menutolobiscene";
};

class CMenuToAppliPromotionScene : public THostScene<CMenuToAppliPromotion> {
public:
    static constexpr char kSceneKey[] = "menutoapplipromotionscene";
};

// The consume events' category and names (UTF-8).
extern const char* const gAnalytics_Category_ConsumeDetail;
extern const char* const gAnalytics_Event_ApRecovery;
extern const char* const gAnalytics_Event_Continue;
