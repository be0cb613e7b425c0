// The key tables of the construction, duel, card, ship, gacha, shop and etc/friend scenes over the real
// boot: per key the scene class, its flags, what a host makes (the screen, whether it keeps it, the
// argument it is made with) and where re-entry and the back key go; per request its kind, action and
// next key. Then the host steps beyond the shape: the card lists' two refreshes, the pop-ups that stay
// empty without their data, the screens refused without it, the friend detail's re-entry, the gacha
// top moved aside by its scratch screens, and the browser hand-off told when its scene goes.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppSpeed.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/CUserData.h"
#include "data/tDuelRivalListData.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/jni/JavaRecorder.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIText.h"
#include "menu/card/CMenuCharaPartingGift.h"
#include "menu/gacha/CMenuGachaBase.h"
#include "menu/ship/CMenuShip.h"
#include "menu/ship/CMenuShipCondition.h"
#include "menu/ship/CMenuShipDeckSelect.h"
#include "menu/ship/CMenuShipPowerUpBuy.h"
#include "menu/ship/CMenuShipPowerUpCondition.h"
#include "menu/ship/CMenuShipPowerUpNewOpen.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneBase2.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "network/CNetworkSceneGiveUpError.h"
#include "scene/CConstractNeoScene.h"
#include "scene/CMenuCharaScene.h"
#include "scene/CMenuDuelTopScene.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuGachaScene.h"
#include "scene/CMenuShipScene.h"
#include "scene/CMenuShopScene.h"
#include "support/MainThreadPump.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"
#include "ui/etc/CUIEtcBrowser.h"
#include "ui/gacha/CUIGachaTop.h"

namespace {

using testing_support::TestApp;
using N = CNetworkManager;
using Ops = std::vector<std::string>;

// These two keys exist for the tests alone and are registered in SetUp. kUnder is the floor of the
// stack: the tests unwind back to it, and pushing it once more serves to cover a scene.
constexpr char kUnder[] = "c3_under";
constexpr char kGachaProbe[] = "c3_gacha_probe";
// The hosts in the table carry either this flag alone or no flag.
constexpr uint32_t kShown = CSceneBase::kFlagShowUnderPush;

// An empty scene, used for the boot key and for kUnder so that neither of them brings up a real
// screen.
class CPlain : public CSceneBase {};

// The friend points the gacha top shows, or "(none)".
std::string GachaTopPoints(CHostSceneBase* scene) {
    // Each link may be missing: the scene may be null or keep another screen, the top panel may
    // not exist yet, or its label may be of another type. These cases end in "(none)", which
    // cannot be mistaken for a number of points.
    auto* top = scene ? dynamic_cast<CMenuGacha*>(scene->GetKeptController()) : nullptr;
    auto* label =
        top && top->GetTop() ? eng::ui::WidgetAs<eng::ui::LabelBMFont>(top->GetTop()->GetLabel(1)) : nullptr;
    return label ? label->getStringValue() : "(none)";
}

// The gacha top with its moves recorded in the stand-ins' call log, each with the friend points shown at
// that moment, so that their order against the screen's refresh shows. Made under the key "menugacha",
// as the scratch screens look for it by name.
class CGachaProbe : public CMenuGachaScene {
public:
    // The call is recorded before the base class handles it, so the points are those shown when
    // the call arrived. An entry reads like "true 10". The scratch screen test compares such texts
    // to see whether touch came back before or after the refresh.
    void SetTouchEnable(bool enable) override {
        CStandInScreen::RecordCall("menugacha", "SetTouchEnable", nullptr,
                                   std::string(enable ? "true " : "false ") + GachaTopPoints(this));
        CMenuGachaScene::SetTouchEnable(enable);
    }
};
// The probe is registered under its own key but built with the real gacha key as its name, and the
// key passed in is not used. SearchScene therefore finds it as the scratch screens expect, and it
// has the same flag as the menugacha row.
CSceneBase* MakeGachaProbe(const char* key, eng::Ref* param) {
    return ISceneFactoryMethod<CGachaProbe, kShown>(CMenuGachaScene::kSceneKey, param);
}

// The class name of a screen that is built (no stand-in); null for any other node.
const char* BuiltClassName(eng::Node* child) {
    if (auto* browser = dynamic_cast<CMenuEtcBrowser*>(child)) return browser->GetClassName();
    if (auto* top = dynamic_cast<CMenuCharacter*>(child)) return top->GetClassName();
    if (auto* etc = dynamic_cast<CMenuEtc*>(child)) return etc->GetClassName();
    if (auto* friendTop = dynamic_cast<CMenuEtcFriend*>(child)) return friendTop->GetClassName();
    // A cast to a base type matches whatever is derived from it, so one line can serve several
    // screens. The name that comes back has to be the derived screen's own, because that is what
    // the rows list.
    if (auto* friends = dynamic_cast<CMenuEtcFriendListCommon*>(child)) return friends->GetClassName();
    if (auto* items = dynamic_cast<CMenuEtcItem*>(child)) return items->GetClassName();
    if (auto* result = dynamic_cast<CMenuEtcFriendDialog*>(child)) return result->GetClassName();
    if (auto* box = dynamic_cast<CMenuEtcPresent*>(child)) return box->GetClassName();
    if (auto* detail = dynamic_cast<CMenuEtcFriendDetail*>(child)) return detail->GetClassName();
    if (auto* answer = dynamic_cast<CMenuEtcFriendDetailButton2*>(child)) return answer->GetClassName();
    if (auto* confirm = dynamic_cast<CMenuEtcFriendDelete*>(child)) return confirm->GetClassName();
    if (auto* choice = dynamic_cast<CMenuEtcFriendPermission*>(child)) return choice->GetClassName();
    if (auto* request = dynamic_cast<CMenuEtcFriendRequest*>(child)) return request->GetClassName();
    if (auto* search = dynamic_cast<CMenuEtcFriendSearch*>(child)) return search->GetClassName();
    if (auto* notice = dynamic_cast<CMenuEtcAcceptPresent*>(child)) return notice->GetClassName();
    if (auto* terms = dynamic_cast<CMenuEtcTerms*>(child)) return terms->GetClassName();
    if (auto* links = dynamic_cast<CMenuEtcOfficial*>(child)) return links->GetClassName();
    if (auto* deck = dynamic_cast<CMenuDeckEdit*>(child)) return deck->GetClassName();
    if (auto* detail = dynamic_cast<CMenuCharactorDetail*>(child)) return detail->GetClassName();
    if (auto* scratch = dynamic_cast<CMenuGachaBase*>(child)) return scratch->GetClassName();
    if (auto* gacha = dynamic_cast<CMenuGacha*>(child)) return gacha->GetClassName();
    if (auto* powerUp = dynamic_cast<CMenuCharaCardPowerUp*>(child)) return powerUp->GetClassName();
    if (auto* confirm = dynamic_cast<CMenuCharaPowerUpConfirm*>(child)) return confirm->GetClassName();
    if (auto* result = dynamic_cast<CMenuCharaPowerUpEffect*>(child)) return result->GetClassName();
    if (auto* sale = dynamic_cast<CMenuCharaCardSale*>(child)) return sale->GetClassName();
    if (auto* saleConfirm = dynamic_cast<CMenuCharaSaleConfirm*>(child)) return saleConfirm->GetClassName();
    if (auto* saleDone = dynamic_cast<CMenuCharaSaleComplete*>(child)) return saleDone->GetClassName();
    if (auto* evolve = dynamic_cast<CMenuCharaCardEvolve*>(child)) return evolve->GetClassName();
    if (auto* evolveConfirm = dynamic_cast<CMenuCharaEvolveConfirm*>(child))
        return evolveConfirm->GetClassName();
    if (auto* effect = dynamic_cast<CMenuCharaEvolveEffect*>(child)) return effect->GetClassName();
    if (auto* evolveDone = dynamic_cast<CMenuCharaEvolveComplete*>(child)) return evolveDone->GetClassName();
    if (auto* editor = dynamic_cast<CConstractRoot*>(child)) return editor->GetClassName();
    if (auto* reach = dynamic_cast<CMenuDuelReachList*>(child)) return reach->GetClassName();
    if (auto* medals = dynamic_cast<CMenuDuelMedalTrade*>(child)) return medals->GetClassName();
    if (auto* duelTop = dynamic_cast<CMenuDuelTop*>(child)) return duelTop->GetClassName();
    if (auto* duelLock = dynamic_cast<CMenuDuelCondition*>(child)) return duelLock->GetClassName();
    if (auto* rivals = dynamic_cast<CMenuDuelRivalList*>(child)) return rivals->GetClassName();
    if (auto* renewal = dynamic_cast<CMenuDuelRivalListRefresh*>(child)) return renewal->GetClassName();
    if (auto* decks = dynamic_cast<CMenuDuelDeckSelect*>(child)) return decks->GetClassName();
    if (auto* bp = dynamic_cast<CMenuDuelBpRecovery*>(child)) return bp->GetClassName();
    if (auto* scout = dynamic_cast<CMenuDuelScoutConfirm*>(child)) return scout->GetClassName();
    if (auto* scouted = dynamic_cast<CMenuDuelScoutResult*>(child)) return scouted->GetClassName();
    if (auto* log = dynamic_cast<CMenuDuelDefenseList*>(child)) return log->GetClassName();
    if (auto* shop = dynamic_cast<CMenuShop*>(child)) return shop->GetClassName();
    if (auto* list = dynamic_cast<CMenuShopBaseList*>(child)) return list->GetClassName();
    if (auto* age = dynamic_cast<CMenuShopAgeVerification*>(child)) return age->GetClassName();
    if (auto* run = dynamic_cast<CMenuShopGemBuy*>(child)) return run->GetClassName();
    if (auto* notice = dynamic_cast<CMenuShopGemBuyError*>(child)) return notice->GetClassName();
    if (auto* shipDeck = dynamic_cast<CMenuShipDeckSelect*>(child)) return shipDeck->GetClassName();
    if (auto* ship = dynamic_cast<CMenuShip*>(child)) return ship->GetClassName();
    if (auto* locked = dynamic_cast<CMenuShipCondition*>(child)) return locked->GetClassName();
    if (auto* baseLocked = dynamic_cast<CMenuShipPowerUpCondition*>(child)) return baseLocked->GetClassName();
    if (auto* buy = dynamic_cast<CMenuShipPowerUpBuy*>(child)) return buy->GetClassName();
    if (auto* opened = dynamic_cast<CMenuShipPowerUpNewOpen*>(child)) return opened->GetClassName();
    if (auto* orders = dynamic_cast<CMenuShipPartsListBase*>(child)) return orders->GetClassName();
    if (auto* partDetail = dynamic_cast<CMenuShipPartsReceiveConfirm*>(child))
        return partDetail->GetClassName();
    if (auto* finishNow = dynamic_cast<CMenuShipPartsShortOfTime*>(child)) return finishNow->GetClassName();
    if (auto* finished = dynamic_cast<CMenuShipPartsShortOfTimeComplete*>(child))
        return finished->GetClassName();
    if (auto* book = dynamic_cast<CMenuEtcLibBase*>(child)) return book->GetClassName();
    if (auto* options = dynamic_cast<CMenuEtcOption*>(child)) return options->GetClassName();
    if (auto* name = dynamic_cast<CMenuEtcUserName*>(child)) return name->GetClassName();
    if (auto* gift = dynamic_cast<CMenuEtcSerialCode*>(child)) return gift->GetClassName();
    if (auto* transfer = dynamic_cast<CMenuEtcDeviceCode*>(child)) return transfer->GetClassName();
    return nullptr;
}

// Which request kind a scene is of (the most derived one).
std::string KindOf(CSceneBase* scene) {
    // The first match wins, so the special kinds have to be asked before Base2, and Base last. A
    // dynamic_cast succeeds for base classes too: with Base at the top, every request would be
    // reported as "Base".
    if (dynamic_cast<CNetworkSceneAllowTheError*>(scene)) return "AllowTheError";
    if (dynamic_cast<CNetworkSceneErrorToTitle*>(scene)) return "ErrorToTitle";
    if (dynamic_cast<CNetworkSceneFade*>(scene)) return "Fade";
    if (dynamic_cast<CNetworkSceneGiveUpError*>(scene)) return "GiveUpError";
    if (dynamic_cast<CNetworkSceneBase2*>(scene)) return "Base2";
    if (dynamic_cast<CNetworkSceneBase*>(scene)) return "Base";
    return "(no request)";
}

// One key: its scene class and flags; a host's screen (class name, whether kept, the text of the
// argument it was made with, what re-entry with an object and the back key call on it) or a request's
// kind, action and next key.
struct Row {
    const char* key;
    // A type_index can be copied and compared, which the type_info behind typeid cannot. It has no
    // default constructor, so a Row has to be started with its key and its type, as Host and
    // Request do.
    std::type_index scene;
    uint32_t flags = 0;
    const char* hosted = nullptr;
    // This asks the scene for the screen it keeps. A plain function pointer is enough, since the
    // lambda that Host stores here captures nothing.
    eng::Node* (*controller)(CSceneBase*) = nullptr;
    bool kept = false;
    std::string made{};
    Ops reentry{};
    Ops back{};
    // A function and not an object, because the table is built once and outlives a single test.
    // The parameter, and the records some makers fill, come into being just before the row's scene
    // is entered.
    eng::Ref* (*param)() = nullptr;
    // Whether the screen is made from that parameter (or with nothing, whatever the parameter).
    bool madeFromParam = true;
    // This field splits the table: null marks a host and a name marks a request. The table test
    // branches on it and then reads only the fields of that side.
    const char* kind = nullptr;
    N::nAction action = N::kActionNone;
    const char* next = nullptr;
};

// T supplies both the expected type and the cast inside controller, so the two cannot drift apart.
// The defaults describe a screen that hears nothing on re-entry or the back key, takes no
// parameter and is made without an argument.
template <class T>
Row Host(const char* key, uint32_t flags, const char* hosted, eKeep keep, Ops reentry = {}, Ops back = {},
         eng::Ref* (*param)() = nullptr, std::string made = "") {
    Row row{key, typeid(T)};
    row.flags = flags;
    row.hosted = hosted;
    // A scene of another class gives null here, which a kept row then reports as a mismatch with
    // the child.
    row.controller = [](CSceneBase* scene) -> eng::Node* {
        auto* host = dynamic_cast<T*>(scene);
        return host ? host->GetController() : nullptr;
    };
    row.kept = keep == eKeep::kKept;
    row.made = std::move(made);
    row.reentry = std::move(reentry);
    row.back = std::move(back);
    row.param = param;
    return row;
}

// The flags stay at 0, so a request scene that sets one fails the flag check. Leaving next out is
// a statement too: the request must then return null as its next key.
template <class T>
Row Request(const char* key, const char* kind, N::nAction action, const char* next = nullptr) {
    Row row{key, typeid(T)};
    row.kind = kind;
    row.action = action;
    row.next = next;
    return row;
}

constexpr auto kKept = eKeep::kKept;
constexpr auto kNotKept = eKeep::kNotKept;
const Ops kBack{"KeyBackClicked"};
const Ops kReInit{"ReInitialize"};

// The evolution effect refuses to start without this object, so its row has to bring one. Three
// card ids are given and the other four texts stay empty.
eng::Ref* EvolveData() {
    return CMenuCharaEvolveEffect::CInitializeData::create("cd0001", "cd0002", "cd0013", "", "", "", "");
}
// Without this object the detail scene comes up with no child, and the table test would stop at
// its check for one. PartsData below does the same for the parts confirmation.
eng::Ref* DetailData() {
    return CMenuCharactorDetail::CDetailData::create("cd0001", 3, nullptr, false, false, 1, 1);
}
eng::Ref* PartsData() {
    return CMenuShipPartsReceiveConfirm::CInitData::create("pt0001", false);
}
// Two rows use this: the error notice, which is made from it, and the purchase screen, which is
// handed it but must be made without it.
eng::Ref* GemBuyError() {
    return CMenuShopGemBuyError::CInitData::create(CMenuShopGemBuyError::kKindMonthlyLimit);
}
// A search result to ask, and the type that asks it.
eng::Ref* RequestType() {
    // The person to ask comes from the friend record and not from the parameter, so the search
    // list needs an entry first. Assigning exactly one replaces whatever the list held, and the
    // row does not depend on what ran before it.
    tFriendListData::Instance()->mSearchList.assign(1, tFriendListOne{});
    tFriendListData::Instance()->mSearchList[0].mUserId = "10000004";
    return CMenuEtcFriendRequest::CFriendRequestType::create(
        CMenuEtcFriendRequest::CFriendRequestType::kRequestSearch);
}
eng::Ref* FriendInfo() {
    tFriendListOne one;
    one.mUserId = "10000002";
    // The lambda runs once, as the initialiser of the static, and the four rows that name this
    // maker share its object. The retain has no matching release, so the info outlives the scenes
    // that take it. It is not marked as done, because a done info makes the friend detail leave on
    // re-entry.
    static CFriendDetailInfo* info = [&] {
        CFriendDetailInfo* made = CFriendDetailInfo::create(one);
        made->retain();
        return made;
    }();
    return info;
}
// No parameter: the deck choice reads its rival from the duel record, which this fills.
eng::Ref* WithDuelTarget() {
    // The entry in the attack list and mTargetId carry the same id, so the target names a rival
    // that is in the list. The three rows that use this depend on that record, and the null
    // returned below is their real parameter.
    tDuelRivalListData* duel = tDuelRivalListData::Instance();
    duel->mAttackList.assign(1, tDuelRivalListOne{});
    duel->mAttackList[0].mFriend.mUserId = "rival-1";
    duel->mTargetId = "rival-1";
    duel->mTargetTime = 0;
    return nullptr;
}
eng::Ref* RenewalByItem() {
    return CMenuDuelRivalListRefresh::CInitializeData::create(CMenuDuelRivalListRefresh::kModeItem);
}
// Used by the table row and by the hand-off test, which then expects the panel to report the same
// site.
eng::Ref* BrowserData() {
    return CMenuEtcBrowser::CInitData::create(CUIEtcBrowser::kSiteTwitter, "");
}

// The helper that builds a row, and not the ending of its key, tells a request from a host:
// menuetcfrienddeletenetworkscene is a request without "_t". Where a request names a next key,
// that key is itself a host row in this table, so renaming a scene key means looking at both
// places.
const std::vector<Row>& Rows() {
    static const std::vector<Row> rows = {
        // construction
        Host<CConstractNeoScene>("constract", kShown, "CConstractRoot", kKept),
        Request<CConstractSaveNetworkScene>("constractsave_t", "Base", N::kShipSetup, "constract_deckselect"),
        Host<CConstractDeckSelectScene>("constract_deckselect", kShown, "CMenuShipDeckSelect", kKept),
        Request<CConstractMainSaveNetworkScene>("constractmainsave_t", "GiveUpError", N::kUserSetShip),
        // duel
        Host<CMenuDuelTopScene>("menudueltop", 0, "CMenuDuelTop", kKept, kReInit),
        Request<CMenuDuelTopNetworkScene>("menudueltop_t", "AllowTheError", N::kPvpGetList),
        Host<CMenuDuelConditionScene>("menuduelcondition", 0, "CMenuDuelCondition", kKept),
        Request<CMenuDuelRivalListNetworkScene>("menuduel_rivallist_t", "ErrorToTitle", N::kPvpGetList,
                                                "menuduel_rivallist"),
        Host<CMenuDuelRivalListScene>("menuduel_rivallist", kShown, "CMenuDuelRivalList", kKept, kReInit),
        Host<CMenuDuelDeckSelectScene>("menuduel_deckselect", 0, "CMenuDuelDeckSelect", kKept, {}, {},
                                       &WithDuelTarget),
        Host<CMenuDuelListRefreshScene>("menuduel_refresh", 0, "CMenuDuelRivalListRefresh", kKept, {}, {},
                                        &RenewalByItem),
        Request<CMenuDuelListRefreshNetworkScene>("menuduel_refresh_t", "ErrorToTitle", N::kPvpGetList),
        Request<CDuelStartNetworkScene>("duelstart_t", "Fade", N::kPvp),
        Host<CMenuBpRecoveryScene>("menuduel_bprecovery", 0, "CMenuDuelBpRecovery", kKept, {}, kBack),
        Request<CDuelBpRecoveryNetworkScene>("menuduel_bprecovery_t", "AllowTheError", N::kUseItem),
        Host<CMenuDuelScoutConfirmScene>("menuduel_scoutconfirm", 0, "CMenuDuelScoutConfirm", kKept, {}, {},
                                         &WithDuelTarget),
        Request<CMenuDuelScoutingNetworkScene>("menuduel_scout_t", "AllowTheError", N::kPvpScout,
                                               "menuduel_scoutresult"),
        Host<CMenuDuelScoutResultScene>("menuduel_scoutresult", 0, "CMenuDuelScoutResult", kKept, {}, {},
                                        &WithDuelTarget),
        Request<CMenuDuelDefenseListNetworkScene>("menuduel_defenselist_t", "ErrorToTitle", N::kPvpGetLog,
                                                  "menuduel_defenselist"),
        Host<CMenuDuelDefenseListScene>("menuduel_defenselist", kShown, "CMenuDuelDefenseList", kKept,
                                        kReInit),
        Host<CMenuDuelReachListScene>("menuduel_reachlist", kShown, "CMenuDuelReachList", kKept, kReInit),
        Request<CMenuDuelMedalTradeNetworkScene>("menuduel_medaltrade_t", "AllowTheError", N::kMedal),
        Host<CMenuDuelMedalTradeScene>("menuduel_medaltrade", kShown, "CMenuDuelMedalTrade", kKept, kReInit,
                                       kBack),
        // card
        Host<CMenuCharaScene>("menuchara", 0, "CMenuCharacter", kKept),
        Host<CMenuDeckEditScene>("menucharadecklist", kShown, "CMenuDeckEdit", kKept, {"RefreshCard"}, kBack),
        Request<CMenuCharaCardUpdateDeckNetworkScene>("menucharaupdatedeck_t", "Base", N::kCardUpdate),
        Request<CMenuCharaCardUpdateDeckSelectNetworkScene>("menucharaupdatedeckselect_t", "Base",
                                                            N::kUserSetDeck),
        Host<CMenuCharaCardPowerUpScene>("menucharacardpowerup", kShown, "CMenuCharaCardPowerUp", kKept,
                                         {"RefreshCard"}, kBack),
        Host<CMenuCharaCardPowerUpConfirmScene>("menucharacardpowerupconfirm", 0, "CMenuCharaPowerUpConfirm",
                                                kKept, {}, kBack),
        Request<CMenuCharaCardPoewrUpNetworkScene>("menucharacardpowerupeffect_t", "Base", N::kCompositeLv,
                                                   "menucharacardpowerupeffect"),
        Host<CMenuCharaCardPoewrUpEffectScene>("menucharacardpowerupeffect", 0, "CMenuCharaPowerUpEffect",
                                               kNotKept),
        Host<CMenuCharaCardEvolveScene>("menucharacardevolve", kShown, "CMenuCharaCardEvolve", kKept),
        Host<CMenuCharaCardEvolveConfirmScene>("menucharacardevolveconfirm", 0, "CMenuCharaEvolveConfirm",
                                               kKept),
        Request<CMenuCharaCardEvolveNetworkScene>("menucharacardevolveeffect_t", "Base", N::kCompositeEvo,
                                                  "menucharacardevolveeffect"),
        Host<CMenuCharaCardEvolveEffectScene>("menucharacardevolveeffect", 0, "CMenuCharaEvolveEffect",
                                              kNotKept, {}, {}, &EvolveData),
        Host<CMenuCharaCardEvolveCompleteScene>("menucharacardevolvecomplete", 0, "CMenuCharaEvolveComplete",
                                                kNotKept),
        Host<CMenuCharaCardSaleScene>("menucharacardsale", kShown, "CMenuCharaCardSale", kKept),
        Host<CMenuCharaCardSaleConfirmScene>("menucharacardsaleconfirm", 0, "CMenuCharaSaleConfirm", kKept),
        Request<CMenuCharaCardSaleNetworkScene>("menucharacardsalecomplete_t", "Base", N::kSell,
                                                "menucharacardsalecomplete"),
        Host<CMenuCharaCardSaleCompleteScene>("menucharacardsalecomplete", 0, "CMenuCharaSaleComplete",
                                              kKept),
        Host<CMenuCharaCardPartingGiftScene>("menucharacardpartinggift", 0, "CMenuCharaPartingGift", kKept),
        Host<CCharaCardDetailScene>("characarddetail", 0, "CMenuCharactorDetail", kKept, {}, kBack,
                                    &DetailData),
        // ship
        Host<CMenuShipScene>("menuship", 0, "CMenuShip", kKept, {"RefreshUI"}),
        Host<CMenuShipPartsReceiveListScene>("menushippartsreceivelist", kShown, "CMenuShipPartsReceiveList",
                                             kKept, {"RefreshList"}, kBack),
        Host<CMenuShipPartsReceiveConfirmScene>("menushippartsreceiveconfirm", 0,
                                                "CMenuShipPartsReceiveConfirm", kKept, {}, kBack, &PartsData),
        Request<CMenuShipPartsReceiveNetworkScene>("menushippartsreceivenetwork_t", "Base", N::kShipTake),
        Host<CMenuShipPartsShortOfTimeScene>("menushippartsshortoftime", kShown, "CMenuShipPartsShortOfTime",
                                             kKept, {}, kBack),
        Request<CMenuShipPartsShortOfTimeNetworkScene>("menushippartsshortoftimecomplete_t", "Base",
                                                       N::kShipFast),
        Host<CMenuShipPartsShortOfTimeCompleteScene>("menushippartsshortoftimecomplete", kShown,
                                                     "CMenuShipPartsShortOfTimeComplete", kNotKept),
        Host<CMenuShipPowerUpConditionScene>("menushippowerupcondition", kShown, "CMenuShipPowerUpCondition",
                                             kKept),
        Host<CMenuShipPowerUpBuyScene>("menushippowerupbuy", kShown, "CMenuShipPowerUpBuy", kKept, {},
                                       {"CallbackReleaseButton_Cancel"}),
        Request<CMenuShipPowerUpBuyNetworkScene>("menushippowerupbuy_t", "AllowTheError", N::kShipBuyBase),
        Host<CMenuShipPowerUpNewOpenScene>("menushippowerupnewopen", kShown, "CMenuShipPowerUpNewOpen",
                                           kKept),
        Host<CMenuShipConditionScene>("menushipcondition", 0, "CMenuShipCondition", kKept),
        // gacha
        Host<CMenuGachaScene>("menugacha", kShown, "CMenuGacha", kKept, kReInit, kBack),
        Request<CMenuGachaScratchStartNetworkScene>("menugachascratchstart_t", "Fade", N::kGachaLot),
        Request<CMenuGachaScratchGemAddOneNetworkScene>("menugachascratchgemaddone_t", "Base", N::kGachaAdd),
        Host<CMenuGachaScratchGemNormalScene>("menugachascratchgem", kShown, "CMenuGachaGem", kKept, {},
                                              kBack),
        Host<CMenuGachaScratchFreeScene>("menugachascratchfree", kShown, "CMenuGachaFree", kKept),
        Host<CMenuGachaScratchFirstScene>("menugachascratchfirst", kShown, "CMenuGachaFirst", kNotKept),
        Host<CMenuGachaScratchGemScene>("menugachascratchgem_normal", kShown, "CMenuGachaGem_Normal", kKept),
        // shop
        Host<CMenuShopScene>("menushop", 0, "CMenuShop", kKept, kReInit),
        Host<CMenuShopGemListScene>("menushopgemlist", kShown, "CMenuShopGemList", kKept, kReInit, kBack,
                                    nullptr, "0"),
        Host<CMenuShopGemListDialogScene>("menushopgemlistdialog", kShown, "CMenuShopGemList", kKept, kReInit,
                                          kBack, nullptr, "1"),
        Request<CMenuShopGemBuyNetworkScene>("menushopgembuy_prototype_t", "Base", N::kDebugBuyGem),
        Request<CMenuPreAgeVerificationNetworkScene>("menushoppreageverification_t", "ErrorToTitle",
                                                     N::kPurchase),
        Host<CMenuAgeVerificationScene>("menushopageverification", 0, "CMenuShopAgeVerification", kKept, {},
                                        kBack),
        Request<CMenuAgeVerificationNetworkScene>("menushopageverification_t", "ErrorToTitle",
                                                  N::kPurchaseAge),
        [] {
            // Host has no argument for madeFromParam, so the row is built by a lambda that is
            // called on the spot. The scene is handed the error data although its screen takes
            // nothing, and a parameter passed on by mistake would show.
            Row row = Host<CMenuShopGemBuyPalvexScene>("menushopgembuypalvex", kShown, "CMenuShopGemBuy",
                                                       kKept, {}, {}, &GemBuyError);
            row.madeFromParam = false;
            return row;
        }(),
        Host<CMenuShopGemBuyErrorScene>("menushopgembuyerror", 0, "CMenuShopGemBuyError", kKept, {}, {},
                                        &GemBuyError),
        Request<CMenuShopGemBuyUpdateNetworkScene>("menushopgembuyupdate_t", "ErrorToTitle", N::kUserItem),
        Host<CMenuShopQuestMapListScene>("menushopmaplist", kShown, "CMenuShopQuestMapList", kKept, kReInit,
                                         kBack, nullptr, "0"),
        Request<CMenuShopQuestMapBuyNetworkScene>("menushopmapbuy_t", "Base", N::kQuestBuyMap),
        Host<CMenuShopShipPartsListScene>("menushoppartslist", kShown, "CMenuShopShipPartsList", kKept,
                                          kReInit, kBack, nullptr, "2"),
        Request<CMenuShopShipPartsBuyNetworkScene>("menushopshippartsbuy_t", "Base", N::kShipBuy),
        Host<CMenuShopCardSlotListScene>("menushopcardslotlist", kShown, "CMenuShopCardSlotList", kKept,
                                         kReInit, kBack, nullptr, "0"),
        Request<CMenuShopCardSlotBuyNetworkScene>("menushopcardslotbuy_t", "Base", N::kUserShop),
        // etc and friends
        Host<CMenuEtcScene>("menuetc", 0, "CMenuEtc", kKept, kReInit),
        Host<CMenuEtcFriendScene>("menuetcfriendscene", 0, "CMenuEtcFriend", kKept, kReInit, kBack),
        Host<CMenuEtcFriendListScene>("menuetcfriendlistscene", kShown, "CMenuEtcFriendList", kKept, kReInit,
                                      kBack),
        Host<CMenuEtcFriendAgreeListScene>("menuetcfriendagreelistscene", kShown, "CMenuEtcFriendAgreeList",
                                           kKept, kReInit, kBack),
        // Re-entry with anything but a friend info does not reach the detail (below).
        Host<CMenuEtcFriendDetailScene>("menuetcfrienddetailscene", kShown, "CMenuEtcFriendDetail", kKept, {},
                                        kBack, &FriendInfo),
        Host<CMenuEtcFriendDetailButton2Scene>("menuetcfrienddetailbutton2scene", kShown,
                                               "CMenuEtcFriendDetailButton2", kKept, kReInit, kBack,
                                               &FriendInfo),
        Host<CMenuEtcFriendDeleteScene>("menuetcfrienddeletescene", 0, "CMenuEtcFriendDelete", kKept, kReInit,
                                        kBack, &FriendInfo),
        Request<CMenuEtcFriendDeleteNetworkScene>("menuetcfrienddeletenetworkscene", "Base", N::kFriendCancel,
                                                  "menuetcfrienddialogscene"),
        Host<CMenuEtcFriendDialogScene>("menuetcfrienddialogscene", 0, "CMenuEtcFriendDialog", kKept),
        Host<CMenuEtcFriendPermissionScene>("menuetcfriendpermissionscene", 0, "CMenuEtcFriendPermission",
                                            kKept, kReInit, {}, &FriendInfo),
        Request<CMenuEtcFriendApproveNetworkScene>("menuetcfriendapprovenetworkscene", "Base",
                                                   N::kFriendGrant, "menuetcfrienddialogscene"),
        Request<CMenuEtcFriendRefusalNetworkScene>("menuetcfriendrefusalnetworkscene", "Base",
                                                   N::kFriendRefuse, "menuetcfrienddialogscene"),
        Host<CMenuEtcFriendSearchScene>("menuetcfriendsearchscene", kShown, "CMenuEtcFriendSearch", kKept,
                                        kReInit, kBack),
        Request<CMenuEtcFriendSearchNetworkScene>("menuetcfriendsearchnetworkscene", "Base",
                                                  N::kFriendSearch),
        // Made from the request type the parameter carries.
        [] {
            Row row =
                Host<CMenuEtcFriendRequestScene>("menuetcfriendrequestscene", 0, "CMenuEtcFriendRequest",
                                                 kKept, kReInit, kBack, &RequestType, "0");
            row.madeFromParam = false;
            return row;
        }(),
        Request<CMenuEtcFriendRequestNetworkScene>("menuetcfriendrequestnetworkscene", "Base",
                                                   N::kFriendRequest, "menuetcfrienddialogscene"),
        Host<CMenuEtcItemScene>("menuetcitemscene", 0, "CMenuEtcItem", kKept, {}, kBack),
        Host<CMenuEtcPresentScene>("menuetcpresentscene", 0, "CMenuEtcPresent", kKept, kReInit),
        Request<CMenuEtcPresentNetworkScene>("menuetcpersent_t", "Base", N::kPresentReceive,
                                             "menuetcacceptpresentscene"),
        Host<CMenuEtcAcceptPresentScene>("menuetcacceptpresentscene", 0, "CMenuEtcAcceptPresent", kNotKept),
        Host<CMenuEtcLibCharaScene>("menuetclibcharascene", 0, "CMenuEtcLibChara", kNotKept),
        Host<CMenuEtcPartsLibScene>("menuetclibpartsscene", 0, "CMenuEtcLibShipParts", kNotKept),
        Host<CMenuEtcOptionScene>("menuetcoptionscene", 0, "CMenuEtcOption", kNotKept),
        Host<CMenuEtcOfficialScene>("menuetcofficialscene", 0, "CMenuEtcOfficial", kNotKept),
        Host<CMenuEtcUserNameScene>("menuetcusernamescene", 0, "CMenuEtcUserName", kNotKept, {}, {}, nullptr,
                                    "0"),
        Request<CMenuEtcUserNameNetworkScene>("menuetcusernamescene_t", "AllowTheError", N::kUserSetName),
        Host<CMenuEtcSerialCodeScene>("menuetcserialcodescene", 0, "CMenuEtcSerialCode", kKept),
        Request<CMenuEtcSerialCodeNetworkScene>("menuetcserialcodescene_t", "AllowTheError", N::kSerial),
        Request<CMenuEtcDeviceCodeNetworkScene>("menuetcdevicecodescene_t", "AllowTheError",
                                                N::kIssueTransferCode, "menuetcdevicecodescene"),
        Host<CMenuEtcDeviceCodeScene>("menuetcdevicecodescene", 0, "CMenuEtcDeviceCode", kNotKept),
        Host<CMenuEtcTermScene>("menuetctermscene", 0, "CMenuEtcTerms", kNotKept),
        // The hand-off is a screen of its own (below), not a stand-in.
        Host<CEtcBrowserOfficialScene>("browserofficial", kShown, "CMenuEtcBrowser", kKept, {}, {},
                                       &BrowserData),
        Request<CMenuEtcOptionNetworkScene>("menuetcoption_t", "ErrorToTitle", N::kUserOption),
    };
    return rows;
}

// Each test runs over an app that has been booted for it and starts with kUnder as the one scene
// on the stack. The helpers drive the scene manager directly, while frames and the back key go
// through the app.
class MenuSceneTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The keys have to be known before Boot() runs, because the boot ends by entering
        // kBootSceneKey. With a plain scene behind that key, the tests begin without a title
        // screen.
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kGachaProbe, &MakeGachaProbe);
        mApp = std::make_unique<TestApp>();
        // The path is set after the app is made and before it boots, so that the boot already
        // reads the built content.
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        // If the boot scene does not come up, this ends SetUp, and gtest then skips the test body
        // but still runs TearDown.
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // Entered with false, kUnder takes the boot scene's place and does not cover it. That is
        // why the stacks compared below begin with kUnder and do not contain the boot key.
        Scenes()->_State(kUnder, nullptr, false);
        // The call log is static, so whatever was recorded up to here is dropped before the test
        // looks at it.
        CStandInScreen::ClearCalls();
    }
    void TearDown() override {
        CStandInScreen::ClearCalls();
        // The speed is reached through a static call and belongs to no single app. The browser
        // test brings it to 0, and if that test stopped halfway, the 0 would carry over into the
        // next one.
        CAppSpeed::Speed(1.0f);
        // The card screens' pictures still loading hold their cards until they arrive.
        mApp->StepWithPausesUntil(testing_support::PicturesSettled, std::chrono::seconds(10),
                                  std::chrono::milliseconds(2));
        // The app goes last, since the waiting above still steps it.
        mApp.reset();
    }
    static CSceneManager* Scenes() { return CSceneManager::mpInstance; }
    static std::vector<std::string> Stack() {
        // The names run from the bottom of the stack to the top; the tests take back() as the
        // scene in front.
        std::vector<std::string> names;
        for (CSceneBase* scene : Scenes()->GetStack()) names.push_back(scene->mName);
        return names;
    }
    // Covered by another scene and uncovered with `param`.
    static void Uncover(eng::Ref* param) {
        // Pushing kUnder covers the scene under test, and the pop takes it off again and hands
        // param to the scene that comes back. This is the path a real screen takes when the one
        // above it closes with a result.
        Scenes()->_State(kUnder, nullptr, true);
        Scenes()->_PopStable(param);
    }
    static eng::Node* Child(CSceneBase* scene) {
        // Several children give null just as none does. A host that added a second node would fail
        // the caller's check and not have its first child examined as if it were the only one.
        return scene->getChildrenCount() == 1 ? scene->getChildren().at(0) : nullptr;
    }

    // Declared before mApp, so it exists before the app is made and is still there when the app
    // goes.
    eng::jni::JavaRecorder mJava;
    std::unique_ptr<TestApp> mApp;
};

TEST_F(MenuSceneTableTest, EveryKeyMakesItsSceneHostsItsScreenAndForwardsAsItsTableSays) {
    const std::vector<Row>& rows = Rows();
    // The number has to change with each row added or removed. It catches a row lost in an edit,
    // which the loop below would pass over in silence.
    ASSERT_EQ(rows.size(), 110u);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        // Made but not entered: this object serves the checks of type, flags and name, and for a
        // request also of its kind, action and next key.
        CSceneBase* made = CSceneFactory::Create(row.key, nullptr);
        ASSERT_NE(made, nullptr);
        // As made is dereferenced, typeid gives the class of the object itself. A subclass or a
        // base class of the expected one fails here, where a dynamic_cast to a base type would let
        // a subclass pass.
        EXPECT_EQ(std::type_index(typeid(*made)), row.scene);
        EXPECT_EQ(made->mFlags, row.flags);
        EXPECT_STREQ(made->mName, row.key);
        if (row.kind) {
            auto* request = dynamic_cast<CNetworkSceneBase*>(made);
            ASSERT_NE(request, nullptr);
            EXPECT_EQ(KindOf(made), row.kind);
            EXPECT_EQ(request->GetAction(), row.action);
            if (row.next) {
                EXPECT_STREQ(request->GetNextKey(), row.next);
            } else {
                EXPECT_EQ(request->GetNextKey(), nullptr);
            }
            // Requests stop here and are not entered, so the table test does not start their
            // network actions.
            continue;
        }
        // The reverse check: a row without a kind must not turn out to be a request, or its
        // network checks would be skipped unseen.
        ASSERT_EQ(dynamic_cast<CNetworkSceneBase*>(made), nullptr);

        // Entered as the screens enter it.
        CStandInScreen::ClearCalls();
        // The maker runs right before the scene is entered, because some makers fill a record that
        // the screen reads. The result is null for rows without a maker and for those whose maker
        // only fills a record.
        eng::Ref* param = row.param ? row.param() : nullptr;
        // This makes a second scene from the key and pushes it. The checks from here on concern
        // this one, and made is not used again.
        CSceneBase* scene = Scenes()->_State(row.key, param, true);
        ASSERT_NE(scene, nullptr);
        eng::Node* child = Child(scene);
        ASSERT_NE(child, nullptr);
        auto* standIn = dynamic_cast<CStandInScreen*>(child);
        if (standIn) {
            EXPECT_STREQ(standIn->GetClassName(), row.hosted);
            ASSERT_FALSE(CStandInScreen::GetCalls().empty());
            EXPECT_EQ(CStandInScreen::GetCalls()[0].mArgument, row.made);
            // For rows made from their parameter this has to be the very same object. For the
            // others it has to be null even though the scene was given one.
            EXPECT_EQ(CStandInScreen::GetCalls()[0].mObject, row.madeFromParam ? param : nullptr);
        } else if (auto* gift = dynamic_cast<CMenuCharaPartingGift*>(child)) {
            EXPECT_STREQ(row.hosted, gift->GetClassName());
            // The real dialog: open with its title and nothing to list.
            ASSERT_NE(gift->GetDialog(), nullptr);
            EXPECT_TRUE(gift->GetDialog()->IsShow());
            EXPECT_EQ(gift->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(),
                      "船員の置き土産");
        } else {
            EXPECT_STREQ(BuiltClassName(child), row.hosted);
        }
        // For a kept screen the controller has to be the child itself. A scene that does not keep
        // its screen returns null although the child is still attached, so code that asks for the
        // controller has to expect that.
        EXPECT_EQ(row.controller(scene), row.kept ? child : nullptr);

        if (standIn) {
            // Re-entry with an object, then the back key: only what the table names reaches the screen.
            CStandInScreen::ClearCalls();
            // A plain node is an object without any special meaning. It reaches screens that
            // forward whatever they get, but not a scene that insists on a type of its own.
            Uncover(eng::Node::create());
            Ops reentry = CStandInScreen::GetOperations(row.hosted);
            EXPECT_EQ(reentry, row.reentry);
            mApp->PressBack();
            Ops back = CStandInScreen::GetOperations(row.hosted);
            // The log is not cleared between the two steps, so the operations of the re-entry
            // stand in front. If the whole log is ReInitialize, KeyBackClicked and the re-entry
            // took one, dropping the first leaves KeyBackClicked.
            back.erase(back.begin(), back.begin() + static_cast<std::ptrdiff_t>(reentry.size()));
            EXPECT_EQ(back, row.back);
            EXPECT_EQ(Scenes()->GetStack().back(), scene) << "nothing here leaves by itself";
        }
        // Unwinding to kUnder takes the row's scene away whatever it left on the stack, so each
        // row starts from the same state.
        Scenes()->_PopRepeatStable(kUnder, nullptr);
    }
}

TEST_F(MenuSceneTableTest, TheDetailPopUpsWithoutTheirDataStayEmptyAndIgnoreTheBackKey) {
    for (const char* key : {"characarddetail", "menushippartsreceiveconfirm"}) {
        // The second round passes a plain node. It gets past a check for null but is of the wrong
        // type, so the scenes have to check the type as well.
        for (bool withObject : {false, true}) {
            SCOPED_TRACE(std::string(key) + (withObject ? " with another object" : " without a parameter"));
            CStandInScreen::ClearCalls();
            CSceneBase* scene = Scenes()->_State(key, withObject ? eng::Node::create() : nullptr, true);
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->getChildrenCount(), 0u);
            mApp->PressBack();
            // A scene that refuses to start is still on the stack at first and goes on a later
            // frame. Without stepping, the stack check below could not tell an empty scene from a
            // refused one.
            mApp->StepFrames(2);
            EXPECT_TRUE(CStandInScreen::GetCalls().empty());
            EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder, key})) << "empty, but not refused";
            // The empty scene does not leave by itself, so it is popped before the next round.
            Scenes()->_PopStable(nullptr);
        }
    }
}

TEST_F(MenuSceneTableTest, ScreensThatNeedTheirDataRefuseToStartWithoutItAndGo) {
    // The three duel keys that take no parameter belong here because their data is the duel
    // record, which this test does not fill; WithDuelTarget does that for the table. A null and a
    // plain node are equally useless to them.
    for (const char* key :
         {"menucharacardevolveeffect", "menushopgembuyerror", "menuetcfriendrequestscene", "menuduel_refresh",
          "menuduel_deckselect", "menuduel_scoutconfirm", "menuduel_scoutresult", "menuetcfrienddetailscene",
          "menuetcfrienddetailbutton2scene", "menuetcfrienddeletescene", "menuetcfriendpermissionscene"}) {
        for (bool withObject : {false, true}) {
            SCOPED_TRACE(std::string(key) + (withObject ? " with another object" : " without a parameter"));
            CStandInScreen::ClearCalls();
            // A new capture in each round keeps a message logged for the same key in the round
            // before from satisfying the check.
            testing_support::LogCapture log;
            CSceneBase* scene = Scenes()->_State(key, withObject ? eng::Node::create() : nullptr, true);
            ASSERT_NE(scene, nullptr);
            EXPECT_EQ(scene->getChildrenCount(), 0u);
            EXPECT_TRUE(CStandInScreen::GetCalls().empty()) << "no screen made";
            EXPECT_TRUE(log.Contains(key));
            // The scene is returned by _State even though it refuses, and it leaves during the
            // next frame. One step is enough to bring the stack back to kUnder.
            mApp->StepFrames(1);
            EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
        }
    }
}

TEST_F(MenuSceneTableTest, TheFriendDetailTakesReEntryOnlyWithAFriendInfo) {
    tFriendListOne friendOne;
    friendOne.mUserId = "10000002";
    CFriendDetailInfo* info = CFriendDetailInfo::create(friendOne);
    // The test hands the same info over several times and changes it in between, so it holds a
    // reference of its own until the release at the end.
    info->retain();
    CSceneBase* detail = Scenes()->_State("menuetcfrienddetailscene", info, true);
    ASSERT_NE(detail, nullptr);
    // Nothing, another object, or the info of a friend not deleted: the detail stays.
    Uncover(nullptr);
    Uncover(eng::Node::create());
    // This is the right type, but mDone is not set yet, so the detail takes the re-entry and
    // stays. The same object closes it further down, which leaves the flag as the only difference.
    Uncover(info);
    mApp->StepFrames(1);
    EXPECT_EQ(Scenes()->GetStack().back(), detail);
    // Another object that says done is no friend info either.
    auto* other = CMenuEtcFriendDialog::CFriendDialogInfo::create(1);
    Uncover(other);
    EXPECT_EQ(Scenes()->GetStack().back(), detail);
    info->mDone = true;
    Uncover(info);
    // Leaving takes effect on a frame, so one is stepped before the stack is compared.
    mApp->StepFrames(1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
    info->release();
}

TEST_F(MenuSceneTableTest, ScratchScreensMoveTheGachaTopAsideAndItComesBackBeforeItRefreshes) {
    CSceneBase* gacha = Scenes()->_State(kGachaProbe, nullptr, true);
    ASSERT_NE(gacha, nullptr);
    // The scratch screens look for the gacha top by this name. If the probe were not found,
    // nothing would be moved aside and the checks below would say nothing about the probe.
    ASSERT_EQ(Scenes()->SearchScene(CMenuGachaScene::kSceneKey), gacha);
    CUserData& user = *TSingleton<CUserData>::mpInstance;
    int points = 10;
    for (const char* key : {"menugachascratchgem", "menugachascratchfree", "menugachascratchgem_normal"}) {
        SCOPED_TRACE(key);
        // This changes the record alone; the label keeps its old number until the top refreshes.
        user.mStatus.mFriendPoint = points;
        ASSERT_NE(Scenes()->_State(key, nullptr, true), nullptr);
        EXPECT_EQ(gacha->getPosition(), eng::Point(CSceneBase::kHiddenPosition, CSceneBase::kHiddenPosition));
        EXPECT_TRUE(gacha->isVisible()) << "it stays under the scratch screen, only out of view";
        // Read from the label and not taken from points, because the two may differ. In the second
        // round the record goes to 20 and then 25, while the label can still show the 15 of the
        // first round.
        const std::string before = GachaTopPoints(dynamic_cast<CHostSceneBase*>(gacha));
        // Cleared after the scratch screen has come up, so the order below holds just the calls
        // made by the pop.
        CStandInScreen::ClearCalls();
        // The amount changes while the top is covered. This gives the old and the new number that
        // show on which side of the refresh the touch call falls.
        user.mStatus.mFriendPoint = points + 5;
        Scenes()->_PopStable(nullptr);
        EXPECT_EQ(gacha->getPosition(), eng::Point(0, 0));
        std::vector<std::string> order;
        for (const CStandInScreen::tCall& call : CStandInScreen::GetCalls()) {
            if (call.mClass == "menugacha") order.push_back(call.mOperation + " " + call.mArgument);
        }
        // Touch comes back while the old amounts still show; the refresh follows.
        EXPECT_EQ(order, (std::vector<std::string>{"SetTouchEnable true " + before}));
        // The refresh has happened by the time the pop returns; no frame is stepped in between.
        EXPECT_EQ(GachaTopPoints(dynamic_cast<CHostSceneBase*>(gacha)), std::to_string(points + 5));
        // Steps of ten keep the values of the rounds apart: 10 and 15, 20 and 25, 30 and 35. A
        // label left over from an earlier round cannot pass as the new one.
        points += 10;
    }
    // The first-run gacha does not look for it.
    CStandInScreen::ClearCalls();
    ASSERT_NE(Scenes()->_State("menugachascratchfirst", nullptr, true), nullptr);
    EXPECT_EQ(gacha->getPosition(), eng::Point(0, 0));
    // This removes the gacha top along with the scratch screen, as both stand above kUnder. The
    // gacha pointer must not be used after it.
    Scenes()->_PopRepeatStable(kUnder, nullptr);
    // Without the gacha top on the stack a scratch screen still starts.
    CSceneBase* free = Scenes()->_State("menugachascratchfree", nullptr, true);
    ASSERT_NE(free, nullptr);
    EXPECT_EQ(Scenes()->SearchScene(CMenuGachaScene::kSceneKey), nullptr);
    EXPECT_EQ(Child(free) != nullptr, true);
}

TEST_F(MenuSceneTableTest, TheBrowserHandOffGoesOnReEntryAndIsTerminatedWithItsScene) {
    auto* scene =
        dynamic_cast<CEtcBrowserOfficialScene*>(Scenes()->_State("browserofficial", BrowserData(), true));
    ASSERT_NE(scene, nullptr);
    CMenuEtcBrowser* browser = scene->GetController();
    ASSERT_NE(browser, nullptr);
    ASSERT_NE(browser->GetPanel(), nullptr);
    EXPECT_EQ(browser->GetPanel()->GetSite(), CUIEtcBrowser::kSiteTwitter);
    // The blocking dialog exists as soon as the scene is entered, before the player answers. That
    // it is gone after the pop is therefore the work of the browser's cleanup.
    ASSERT_NE(browser->GetBlockDialog(), nullptr);
    // The player answers: the game pauses while the hand-off runs.
    browser->retain();
    browser->callbackMenu(CUIEtcBrowser::kWordClose);
    // Called without an argument, Speed returns the current value, and 0 is the pause. It is what
    // the cleanup has to undo when the scene goes early.
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 0.0f);
    // Left before the hand-off ended: its Terminate gives the speed back and drops the blocking dialog.
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
    EXPECT_EQ(browser->GetBlockDialog(), nullptr);
    // The panel is dropped together with the dialog, so the getters return null on a browser that
    // has been terminated, even while somebody still holds it.
    EXPECT_EQ(browser->GetPanel(), nullptr);
    EXPECT_FLOAT_EQ(CAppSpeed::Speed(), 1.0f);
    // This gives back the reference taken before the answer. Up to here it kept the browser alive
    // after its scene had gone, so that its state could be read.
    browser->release();

    // Re-entry goes to the confirm panel, which leaves the hand-off.
    ASSERT_NE(Scenes()->_State("browserofficial", BrowserData(), true), nullptr);
    // Here the player has not answered yet, so the re-entry finds the confirm panel still open,
    // and a null parameter is enough to make the scene leave.
    Uncover(nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kUnder}));
    // Without its data the hand-off cannot be made: the scene is empty.
    testing_support::LogCapture log;
    CSceneBase* empty = Scenes()->_State("browserofficial", nullptr, true);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->getChildrenCount(), 0u);
    // The log names the screen class here and not the scene key, unlike the refused screens tested
    // above.
    EXPECT_TRUE(log.Contains("CMenuEtcBrowser"));
}

}  // namespace
