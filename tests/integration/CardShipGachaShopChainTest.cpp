// The card, ship, gacha and shop roads against the in-process dev server, the screens' presses made by
// the test: power-up, evolve and sale with their analytics (material ids taken when the request key is
// entered, every slot looked at), the ship-base purchase reporting the price of the base it bought, the
// gacha draw's evolve items and the gacha top moved aside under its scratch screen, the gem purchase
// report, and the map, part and card-slot purchases; the construction and duel requests reach their
// next keys.
#include <gtest/gtest.h>

#include <ctime>
#include <tuple>

#include "MenuChainFixture.h"
#include "app/CGameTool.h"
#include "bridge/C5Rocks.h"
#include "bridge/CPartyTrack.h"
#include "data/tDuelRivalListData.h"
#include "data/tItemParam.h"
#include "data/tShopParam.h"
#include "devserver/GameState.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/UIText.h"
#include "menu/common/CMenuCommon.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "scene/CConstractNeoScene.h"
#include "scene/CMenuCharaScene.h"
#include "scene/CMenuDuelTopScene.h"
#include "scene/CMenuEtcScene.h"
#include "scene/CMenuGachaScene.h"
#include "scene/CMenuShipScene.h"
#include "scene/CMenuShopScene.h"
#include "scene/CSceneAnalytics.h"
#include "support/DeveloperActionsOn.h"
#include "support/MainThreadPump.h"
#include "ui/gacha/CUIGachaTop.h"

namespace {

using menu_chain::Calls;
using menu_chain::kHome;
using menu_chain::Recorded;
using N = CNetworkManager;

constexpr int32_t kEmpty = tCompositeData::kEmptySlot;
// Owned cards of the seed player: serials 1 to 6 are ordinary cards in decks, 7 and 8 are given here as the
// two evolve items of the content.
constexpr int32_t kFree = 20;        // cd0087, in no deck and not locked: a power-up material
constexpr int32_t kFree2 = 21;       // cd0089, free as well
constexpr int32_t kEvolveItem = 7;   // cd0013
constexpr int32_t kEvolveItem2 = 8;  // cd0501
constexpr int32_t kPowerUpCost = 1800;

std::string Event(const char* category, const char* name, const char* first, const char* second,
                  int64_t value) {
    return Recorded([&] { C5Rocks::trackEvent(category, name, first, second, value); }).at(0);
}
std::string MoneySpent(const char* reason, int64_t value) {
    return Event(CSceneAnalytics::kCategoryMoney, CSceneAnalytics::kEventSpend, reason, nullptr, value);
}
std::string ItemUsed(const char* cardId, const char* reason) {
    return Event(CSceneAnalytics::kCategoryEvolveItem, CSceneAnalytics::kEventUse, cardId, reason, 1);
}
std::string ItemObtained(const char* cardId, const char* reason) {
    return Event(CSceneAnalytics::kCategoryEvolveItem, CSceneAnalytics::kEventObtain, cardId, reason, 1);
}
std::string GemCohort(uint32_t gems) {
    return Recorded([&] { C5Rocks::userGemCohort(gems); }).at(0);
}

class CardShipGachaShopChainTest : public menu_chain::MenuChainTest {
protected:
    void SetUp() override {
        MenuChainTest::SetUp();
        WithPlayer([](devserver::Player& player) {
            for (const auto& [serial, id] :
                 {std::pair{kEvolveItem, "cd0013"}, std::pair{kEvolveItem2, "cd0501"}}) {
                devserver::Card card;
                card.serial = serial;
                card.id = id;
                player.cards.push_back(card);
            }
        });
        LoadPlayer();
    }
    // The selection a card screen writes before its confirm: a base card and the ten material slots.
    static void Select(std::array<int32_t, tCompositeData::kFoodNum> slots) {
        tCompositeData& composite = User().mComposite;
        composite.mBaseSerial = 1;
        composite.mFoodSerial = slots;
        composite.mCost = kPowerUpCost;
    }
};

TEST_F(CardShipGachaShopChainTest, APowerUpReportsItsMoneyAndEveryEvolveItemInSlotOrderPastAHole) {
    Select({kEvolveItem, kEmpty, kFree, kEvolveItem2, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
    Scenes()->_State("menucharacardpowerup", nullptr, true);
    Scenes()->_State("menucharacardpowerupconfirm", nullptr, true);
    // OK of the confirm.
    auto* request = dynamic_cast<CMenuCharaCardPoewrUpNetworkScene*>(
        Scenes()->_State("menucharacardpowerupeffect_t", nullptr, true));
    ASSERT_NE(request, nullptr);
    const std::array<std::string, 10> expectedIds = {"cd0013", "", "cd0087", "cd0501", "",
                                                     "",       "", "",       "",       ""};
    EXPECT_EQ(request->GetCardIds(), expectedIds);
    // The materials are gone by the time the reply is read: the ids were taken on entry.
    User().mCard.mCardList.clear();
    ASSERT_TRUE(WaitForScene("menucharacardpowerupeffect"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCompositeLv}));
    EXPECT_EQ(LastRequestMember("el"), "7,20,8");
    EXPECT_SENT((Calls{MoneySpent("強化合成", kPowerUpCost), ItemUsed("cd0013", "キャラ強化"),
                       ItemUsed("cd0501", "キャラ強化")}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menucharacardpowerup", "menucharacardpowerupconfirm",
                                                 "menucharacardpowerupeffect"}));
    // The selection's card pictures still loading hold their cards until they arrive.
    WaitFor(testing_support::PicturesSettled);
}

TEST_F(CardShipGachaShopChainTest, ASaleOfOrdinaryCardsSendsNothingAndOneOfEvolveItemsReportsThem) {
    // Only cards in no deck may be sold.
    Select({kFree, kFree2, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
    Scenes()->_State("menucharacardsaleconfirm", nullptr, true);
    Scenes()->_State("menucharacardsalecomplete_t", nullptr, true);
    ASSERT_TRUE(WaitForScene("menucharacardsalecomplete"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kSell}));
    EXPECT_TRUE(Sent().empty());

    ClearLogs();
    Select({kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEvolveItem2});
    Scenes()->_State("menucharacardsalecomplete_t", nullptr, true);
    ASSERT_TRUE(WaitFor([] {
        return Top()->mName == std::string("menucharacardsalecomplete") &&
               Scenes()->SearchScene("menucharacardsalecomplete_t") == nullptr;
    }));
    // A sale spends no money.
    EXPECT_SENT((Calls{ItemUsed("cd0501", "キャラ売却")}));
}

TEST_F(CardShipGachaShopChainTest, AnEvolveReportsTheMaterialsOfItsDataAndRunsOnlyWithIt) {
    // The server evolves only a base at its maximum level with exactly its recipe's materials.
    constexpr int32_t kEvolveBase = 901;
    constexpr int32_t kEvolveItemAgain = 902;
    WithPlayer([&](devserver::Player& player) {
        for (const auto& [serial, id, level] :
             {std::tuple{kEvolveBase, "cd0001", 30}, std::tuple{kEvolveItemAgain, "cd0013", 1}}) {
            devserver::Card card;
            card.serial = serial;
            card.id = id;
            card.level = level;
            player.cards.push_back(card);
        }
    });
    Select({kEvolveItem, kEvolveItemAgain, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty, kEmpty});
    User().mComposite.mBaseSerial = kEvolveBase;
    Scenes()->_State("menucharacardevolveconfirm", nullptr, true);
    auto* data = CMenuCharaEvolveEffect::CInitializeData::create("cd0001", "cd0002", "cd0013", "cd0003",
                                                                 "cd0501", "", "");
    data->retain();
    Scenes()->_State("menucharacardevolveeffect_t", data, true);
    ASSERT_TRUE(WaitForScene("menucharacardevolveeffect"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCompositeEvo}));
    EXPECT_SENT((Calls{MoneySpent("進化合成", kPowerUpCost), ItemUsed("cd0013", "キャラ進化"),
                       ItemUsed("cd0501", "キャラ進化")}));
    // The effect is made from the same data.
    CMenuCharaEvolveEffect* effect = nullptr;
    for (eng::Node* child : Top()->getChildren()) {
        if (auto* found = dynamic_cast<CMenuCharaEvolveEffect*>(child)) effect = found;
    }
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->GetInitData(), data);
    EXPECT_EQ(Stack(),
              (std::vector<std::string>{kHome, "menucharacardevolveconfirm", "menucharacardevolveeffect"}));
    data->release();

    // Without its data nothing is sent, and the request goes a frame later.
    Scenes()->_PopRepeatStable(kHome, nullptr);
    ClearLogs();
    testing_support::LogCapture log;
    auto* refused = dynamic_cast<CMenuCharaCardEvolveNetworkScene*>(
        Scenes()->_State("menucharacardevolveeffect_t", nullptr, true));
    ASSERT_NE(refused, nullptr);
    EXPECT_TRUE(refused->IsRefused());
    EXPECT_TRUE(log.Contains("menucharacardevolveeffect_t"));
    EXPECT_EQ(refused->GetConnectingDialog(), nullptr);
    mApp->StepFrames(1);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    mApp->StepFrames(5);
    EXPECT_TRUE(mServer->GetRequestLog().empty());
    EXPECT_EQ(CNetworkManager::mpInstance->GetAction(), N::kActionNone);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CardShipGachaShopChainTest,
       AShipBasePurchaseReportsThePriceOfTheBaseItBoughtAndNothingWithoutANextBase) {
    ASSERT_EQ(User().mStatus.mShipBaseId, "bd0001");
    const tShipbaseParam* bought = tShipbaseParam::Find("bd0002");
    ASSERT_NE(bought, nullptr);
    Scenes()->_State("menushippowerupbuy", nullptr, true);
    User().mOrder.mBuyShipBaseId = "bd0002";
    auto* param = CNetworkSceneAllowTheError::CParam::create(nullptr, nullptr, nullptr, nullptr, "");
    ASSERT_TRUE(RunRequest("menushippowerupbuy_t", param));
    EXPECT_EQ(User().mStatus.mShipBaseId, "bd0002") << "the reply raised the base";
    ASSERT_NE(tShipbaseParam::NextRelease(), nullptr);
    EXPECT_NE(tShipbaseParam::NextRelease()->Price(), bought->Price());
    EXPECT_SENT((Calls{MoneySpent("船体増築", bought->Price())}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menushippowerupbuy"}));

    // On the last base there is no next one: the purchase still goes back, reporting nothing.
    ClearLogs();
    User().mStatus.mShipBaseId = "bd0003";
    ASSERT_EQ(tShipbaseParam::NextRelease(), nullptr);
    WithPlayer([](devserver::Player& player) { player.SetText("bd", "bd0001"); });
    ASSERT_TRUE(RunRequest("menushippowerupbuy_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kShipBuyBase}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menushippowerupbuy"}));
}

TEST_F(CardShipGachaShopChainTest, AGachaDrawReportsItsEvolveItemsInRewardOrderUnderItsScratchScreen) {
    CSceneBase* gacha = Scenes()->_State("menugacha", nullptr, true);
    ASSERT_NE(gacha, nullptr);
    tGachaData& draw = User().mGacha;
    draw.mGachaId = "ga0003";
    draw.mGachaCount = 3;
    draw.mPayItemId = "it0002";
    draw.mPayItemNum = 15;
    // OK of the use-gem confirm: the gacha top's success callback enters the scratch screen of the gacha.
    auto* toScratch = eng::CallFunc::create(
        [] { CSceneManager::mpInstance->_State("menugachascratchgem_normal", nullptr, false); });
    Scenes()->_State("menugachascratchstart_t", CNetworkSceneFade::CParam::create(toScratch, nullptr), true);
    ASSERT_TRUE(WaitForScene("menugachascratchgem_normal"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kGachaLot}));
    ASSERT_EQ(draw.mRewardList.size(), 3u);
    EXPECT_SENT((Calls{ItemObtained("cd0013", "ガチャ"), ItemObtained("cd0501", "ガチャ")}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menugachascratchgem_normal"}));
    EXPECT_EQ(gacha->getPosition(), eng::Point(CSceneBase::kHiddenPosition, CSceneBase::kHiddenPosition));

    // Scratching once more (the once-only gem gacha's extra scratch).
    ClearLogs();
    draw.mPayItemNum = 5;
    ASSERT_TRUE(RunRequest("menugachascratchgemaddone_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kGachaAdd}));
    EXPECT_SENT((
        Calls{Recorded([] { C5Rocks::trackEvent("消費詳細", "秘宝石ガチャ", "１回削る", "もう１回"); }).at(0),
              GemCohort(Gems())}));

    // Leaving the scratch screen brings the gacha top back, then it refreshes.
    CStandInScreen::ClearCalls();
    Scenes()->_PopStable(nullptr);
    EXPECT_EQ(gacha->getPosition(), eng::Point(0, 0));
    auto* top = dynamic_cast<CMenuGacha*>(dynamic_cast<CHostSceneBase*>(gacha)->GetKeptController());
    ASSERT_TRUE(top && top->GetTop());
    auto* gems = eng::ui::WidgetAs<eng::ui::LabelBMFont>(top->GetTop()->GetLabel(0));
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(gems->getStringValue(), std::to_string(Gems()));
}

TEST_F(CardShipGachaShopChainTest, TheGemPurchaseReportsItsPriceInYenToBothKitsAndNothingWithoutGoods) {
    const tGoodsParam* goods = tGoodsParam::Find("gd0001");
    ASSERT_NE(goods, nullptr);
    User().mStatus.mPurchaseGoodsId = "gd0001";
    Scenes()->_State("menushopgemlist", nullptr, true);
    ASSERT_TRUE(RunRequest("menushopgembuyupdate_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kUserItem}));
    EXPECT_SENT(Recorded([&] {
        C5Rocks::trackPurchase("gd0001", "JPY", static_cast<double>(goods->Price()), nullptr);
        C5Rocks::userGemCohort(Gems());
    }));
    EXPECT_EQ(Payments(), (std::vector<std::string>{"callPaymentEvent(\"gd0001\"," +
                                                    std::to_string(goods->Price()) + ")"}));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menushopgemlist"}));

    // A restored purchase road with nothing in progress: no report, and it still goes back.
    ClearLogs();
    User().mStatus.mPurchaseGoodsId.clear();
    ASSERT_TRUE(RunRequest("menushopgembuyupdate_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kUserItem}));
    EXPECT_TRUE(Sent().empty());
    EXPECT_TRUE(Payments().empty());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menushopgemlist"}));

    // The development purchase reports the same way.
    testing_support::DeveloperActionsOn developerActions;
    ClearLogs();
    User().mStatus.mPurchaseGoodsId = "gd0002";
    User().mBuyGoodsId = "gd0002";  // the pack the server grants
    const uint32_t gemsBefore = Gems();
    ASSERT_TRUE(RunRequest("menushopgembuy_prototype_t"));
    EXPECT_EQ(Gems(), gemsBefore + 55);
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kDebugBuyGem}));
    EXPECT_SENT((Calls{Recorded([] { C5Rocks::trackPurchase("gd0002", "JPY", 600.0, nullptr); }).at(0),
                       GemCohort(Gems())}));
    EXPECT_EQ(Payments(), (std::vector<std::string>{"callPaymentEvent(\"gd0002\",600)"}));
}

TEST_F(CardShipGachaShopChainTest, MapAndPartPurchasesReportTheirMoneyPriceUnlessItIsNothing) {
    struct Case {
        const char* key;
        const char* id;
        const char* reason;
        unsigned price;
    };
    for (const Case& c : {Case{"menushopmapbuy_t", "mp0031", "地図購入", 2000},
                          Case{"menushopmapbuy_t", "mp0030", "地図購入", 0},
                          Case{"menushopshippartsbuy_t", "pt0001", "パーツ購入", 500},
                          Case{"menushopshippartsbuy_t", "pt0010", "パーツ購入", 0}}) {
        SCOPED_TRACE(std::string(c.key) + " " + c.id);
        ClearLogs();
        if (std::string(c.key) == "menushopmapbuy_t") {
            User().mMapList.mBuyMapId = c.id;
        } else {
            User().mOrder.mBuyPartsId = c.id;
        }
        ASSERT_TRUE(RunRequest(c.key));
        ASSERT_EQ(mServer->GetRequestLog().size(), 1u);
        EXPECT_EQ(mServer->GetRequestLog()[0].dataStatus, "ok");
        EXPECT_SENT(c.price ? Calls{MoneySpent(c.reason, c.price)} : Calls{});
        EXPECT_EQ(Stack(), (std::vector<std::string>{kHome}));
    }
}

TEST_F(CardShipGachaShopChainTest, CardSlotGoodsReportTheirEvolveItemBonusAndTheGems) {
    User().mBuyGoodsId = "gd0101";
    ASSERT_TRUE(RunRequest("menushopcardslotbuy_t"));
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kUserShop}));
    // No bonus card.
    EXPECT_SENT((Calls{GemCohort(Gems())}));

    ClearLogs();
    User().mBuyGoodsId = "gd0102";
    ASSERT_TRUE(RunRequest("menushopcardslotbuy_t"));
    EXPECT_SENT((Calls{ItemObtained("cd0013", "カード枠拡張"), GemCohort(Gems())}));
}

// Requests whose reply only moves on: each lands on its next key, or back, with what it was given.
TEST_F(CardShipGachaShopChainTest, ConstructionAndDuelRequestsReachTheirNextKeys) {
    struct Case {
        const char* under;
        const char* key;
        std::function<eng::Ref*(eng::Ref* target)> param;
        std::vector<std::string> stack;
    };
    auto none = [](eng::Ref*) -> eng::Ref* { return nullptr; };
    auto errorToTitle = [](eng::Ref* target) -> eng::Ref* {
        return CNetworkSceneErrorToTitle::CParam::create(target, nullptr, nullptr, nullptr);
    };
    auto allow = [](eng::Ref* target) -> eng::Ref* {
        return CNetworkSceneAllowTheError::CParam::create(target, nullptr, nullptr, nullptr, "");
    };
    // Scouting needs a rival of the list as the target and the day's cost, which the player can pay.
    auto scouting = [this, allow](eng::Ref* target) -> eng::Ref* {
        mServer->WithState([](devserver::GameState& state) {
            devserver::Player* player = state.FindByUserId(testing_support::kSeedUserId);
            player->AddItem("it0001", 100);
            player->AddItem("it0002", 100);
            player->SetInt("mo", player->GetInt("mo") + 1000);
        });
        tDuelRivalListData* duel = tDuelRivalListData::Instance();
        duel->mAttackList.assign(1, tDuelRivalListOne{});
        duel->mAttackList[0].mFriend.mUserId = "10000004";
        duel->mTargetId = "10000004";
        duel->mTargetTime = 0;
        // The server runs on the system clock.
        const tItemUseParam* cost =
            tItemUseParam::FindByDuelScout(CGameTool::Data::DayElemnt(std::time(nullptr)));
        duel->mUseItemId = cost && cost->ItemId(0) ? cost->ItemId(0) : "";
        duel->mUseItemNum = cost ? cost->Count(0) : 0;
        return allow(target);
    };
    const std::vector<Case> cases = {
        {"constract", "constractsave_t", none, {kHome, "constract", "constract_deckselect"}},
        {"constract_deckselect", "constractmainsave_t", none, {kHome, "constract_deckselect"}},
        {"menudueltop", "menuduel_rivallist_t", errorToTitle, {kHome, "menudueltop", "menuduel_rivallist"}},
        {"menudueltop", "menudueltop_t", allow, {kHome, "menudueltop"}},
        {"menuduel_rivallist", "menuduel_refresh_t", errorToTitle, {kHome, "menuduel_rivallist"}},
        {"menudueltop",
         "menuduel_defenselist_t",
         errorToTitle,
         {kHome, "menudueltop", "menuduel_defenselist"}},
        {"menuduel_rivallist",
         "menuduel_scout_t",
         scouting,
         {kHome, "menuduel_rivallist", "menuduel_scoutresult"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Scenes()->_PopRepeatStable(kHome, nullptr);
        ClearLogs();
        Scenes()->_State(c.under, nullptr, true);
        eng::Node* target = eng::Node::create();
        target->retain();
        ASSERT_TRUE(RunRequest(c.key, c.param(target)));
        EXPECT_EQ(mServer->GetRequestLog().size(), 1u);
        EXPECT_EQ(mServer->GetRequestLog().at(0).dataStatus, "ok");
        EXPECT_EQ(Stack(), c.stack);
        target->release();
    }
}

}  // namespace
