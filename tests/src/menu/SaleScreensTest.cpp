// The sale path through the real scene stack against the dev server, driven by taps on the gles2
// harness: choosing and taking back cards on the grid, the figures, the ten-card limit, the confirm with
// its cards, message, rare warning and parting gift, the request with the serials, the card box and the
// gold after the reply, and the completion's way on (the parting gift, or back to a rebuilt sale screen).
// Screenshots of each state go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <string>
#include <tuple>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppUIUtil.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/card/CMenuCharaCardSale.h"
#include "menu/card/CMenuCharaSaleComplete.h"
#include "menu/card/CMenuCharaSaleConfirm.h"
#include "scene/CMenuCharaScene.h"
#include "support/TestSupport.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaSaleConfirm.h"
#include "ui/card/CUICharaSaleSelect.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using N = CNetworkManager;
using S = CUICharaSaleSelect;

// A plain card (cd0003, N, level 10: 300 gold) and a rare one (cd0006, SR, level 4: 500 gold and
// 3 gems), both free; serial 3 of the seed is in a deck, serial 1 locked.
constexpr int kPlain = 600;
constexpr int kRare = 601;
constexpr int kInDeck = 3;
constexpr int kLocked = 1;
// Free cards of the seed player (in no deck, not locked).
constexpr int kSeedFree[] = {20, 21, 22, 24, 25, 26, 27, 29, 30, 31, 32, 34};

std::string Text(const eng::ui::Widget* widget) {
    if (auto* bm = eng::ui::WidgetAs<eng::ui::LabelBMFont>(const_cast<eng::ui::Widget*>(widget)))
        return bm->getStringValue();
    return "(no label)";
}

std::tuple<int, int, int> Rgb(const eng::ui::Widget* widget) {
    const eng::Color3B c = widget->getColor();
    return {c.r, c.g, c.b};
}

class SaleTest : public CardScreensTest {
protected:
    void SetUp() override {
        mChangePlayer = [](devserver::Player& player) {
            for (const auto& [serial, id, level] :
                 {std::tuple{kPlain, "cd0003", 10}, std::tuple{kRare, "cd0006", 4}}) {
                devserver::Card card;
                card.serial = serial;
                card.id = id;
                card.level = level;
                player.cards.push_back(card);
            }
            player.SetInt("mo", 1000);
        };
        CardScreensTest::SetUp();
    }

    CMenuCharaCardSale* Screen() const {
        auto* scene = dynamic_cast<CMenuCharaCardSaleScene*>(Scenes()->SearchScene("menucharacardsale"));
        return scene ? scene->GetController() : nullptr;
    }
    S* Panel() const { return Screen() ? Screen()->GetSale() : nullptr; }
    CUICharaCardList* Grid() const { return Screen() ? Screen()->GetCardList() : nullptr; }
    CMenuCharaSaleConfirm* Confirm() const {
        auto* scene =
            dynamic_cast<CMenuCharaCardSaleConfirmScene*>(Scenes()->SearchScene("menucharacardsaleconfirm"));
        return scene ? scene->GetController() : nullptr;
    }
    CMenuCharaSaleComplete* Complete() const {
        auto* scene = dynamic_cast<CMenuCharaCardSaleCompleteScene*>(
            Scenes()->SearchScene("menucharacardsalecomplete"));
        return scene ? scene->GetController() : nullptr;
    }
    void Open() {
        ASSERT_NE(Scenes()->_State("menuchara", nullptr, true), nullptr);
        ASSERT_TRUE(WaitForScene("menuchara"));
        ASSERT_TRUE(TapName("button_sale"));
        ASSERT_TRUE(WaitForScene("menucharacardsale"));
        ASSERT_NE(Panel(), nullptr);
    }
    void Choose(std::initializer_list<int> serials) {
        for (int serial : serials) {
            SCOPED_TRACE(serial);
            Tap(ScrollToGridCard(Grid(), serial));
        }
    }
    std::string Label(int i) const { return Text(Panel()->GetFoodWidgets().mLabels[static_cast<size_t>(i)]); }
    bool IsGrey(int serial) const {
        return (Grid()->GetSelectTypeTag(serial) & CUICharaCardList::kBitGray) != 0;
    }
    void OpenConfirm() {
        Tap(Panel()->GetFoodWidgets().mButton);
        ASSERT_TRUE(WaitForScene("menucharacardsaleconfirm"));
        ASSERT_NE(Confirm(), nullptr);
        ASSERT_NE(Confirm()->GetPanel(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return !Confirm()->GetPanel()->GetDialog()->IsScalingAnime(); }));
    }
    std::string ConfirmText(const char* name) const { return Text(Confirm()->GetPanel()->GetWidget(name)); }
    // OK of the confirm, through the request to the completion.
    void SendSale() {
        mServer->ClearRequestLog();
        Tap(Confirm()->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        ASSERT_TRUE(WaitForScene("menucharacardsalecomplete")) << testing::PrintToString(Stack());
        ASSERT_NE(Complete(), nullptr);
        ASSERT_NE(Complete()->GetDialog(), nullptr);
        ASSERT_TRUE(WaitFor([&] { return !Complete()->GetDialog()->IsScalingAnime(); }));
    }
};

TEST_F(SaleTest, TwoCardsOneRareShowTheirGoldTheWarningAndTheGiftAndTheSaleLeadsToTheGift) {
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardsale"}));
    EXPECT_EQ(Label(S::tFoodWidgets::kPay), "0");
    EXPECT_EQ(Label(S::tFoodWidgets::kLimit), "10");
    EXPECT_EQ(Label(S::tFoodWidgets::kGold), "1000");
    EXPECT_FALSE(Panel()->GetFoodWidgets().mButton->isTouchEnabled()) << "nothing to sell";
    EXPECT_TRUE(IsGrey(kInDeck));
    EXPECT_TRUE(IsGrey(kLocked));
    EXPECT_FALSE(IsGrey(kPlain));
    EXPECT_FALSE(Shot("u10-sale-select-empty.png").empty());

    // Deck and locked cards cannot be chosen.
    Choose({kInDeck, kLocked});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 0);

    Choose({kPlain, kRare});
    EXPECT_EQ(Label(S::tFoodWidgets::kCount), "2");
    EXPECT_EQ(Label(S::tFoodWidgets::kPay), "800");
    EXPECT_EQ(Rgb(Panel()->GetFoodWidgets().mLabels[S::tFoodWidgets::kPay]), std::make_tuple(255, 241, 0));
    EXPECT_TRUE(Panel()->GetFoodWidgets().mButton->isTouchEnabled());
    // A second tap takes a card back; a third puts it last.
    Choose({kPlain});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 1);
    EXPECT_EQ(Label(S::tFoodWidgets::kPay), "500");
    Choose({kPlain});
    EXPECT_EQ(Panel()->GetFoodSerial(0), kRare);
    EXPECT_EQ(Panel()->GetFoodSerial(1), kPlain);
    EXPECT_FALSE(Shot("u10-sale-select.png").empty());

    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    const tCompositeData& record = User().mComposite;
    EXPECT_EQ(record.mBaseSerial, -1);
    EXPECT_EQ(record.mFoodSerial[0], kRare);
    EXPECT_EQ(record.mFoodSerial[1], kPlain);
    EXPECT_EQ(record.mFoodSerial[2], -1);
    EXPECT_EQ(record.mCost, 800);
    CUICharaSaleConfirm* confirm = Confirm()->GetPanel();
    EXPECT_EQ(confirm->GetData().mCount, 2);
    EXPECT_EQ(confirm->GetData().mRareCount, 1);
    // The cards in the order chosen, after the hidden template.
    ASSERT_EQ(confirm->GetRow()->getWidgetChildren().size(), 3u);
    EXPECT_EQ(confirm->GetData().mCards[0]->GetUserCard()->mSerial, kRare);
    EXPECT_EQ(confirm->GetData().mCards[1]->GetUserCard()->mSerial, kPlain);
    EXPECT_EQ(confirm->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "本当に2人のキャラを売却して800ゴールド\nと交換しますか？");
    EXPECT_EQ(ConfirmText("text_caution_2"), "レア以上が1人含まれています。\nよろしいですか？");
    EXPECT_TRUE(confirm->GetWidget("text_caution_1")->isVisible());
    EXPECT_EQ(ConfirmText("text_2"), "獲得できる置き土産：ダイヤモンド 3個");
    EXPECT_FALSE(Shot("u10-sale-confirm.png").empty());

    // CLOSE goes back with the choice kept.
    Tap(confirm->GetDialog()->GetButtonInstance(CAppModalUI2::kButtonClose));
    ASSERT_TRUE(WaitForScene("menucharacardsale"));
    EXPECT_EQ(Panel()->GetFoodCardNum(), 2);
    EXPECT_TRUE(SentActions().empty());

    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    ASSERT_NO_FATAL_FAILURE(SendSale());
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kSell}));
    EXPECT_EQ(LastRequestMember("sl"), "601,600");
    EXPECT_EQ(Complete()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "キャラクターを売却しました");
    EXPECT_EQ(User().mCard.FindCardOne(kPlain), nullptr);
    EXPECT_EQ(User().mCard.FindCardOne(kRare), nullptr);
    EXPECT_EQ(tUserStatus::Instance()->mMoney, 1800);
    ASSERT_EQ(User().mComposite.mSellRewardList.size(), 1u);
    EXPECT_EQ(User().mComposite.mSellRewardList[0].mNum, 3);
    EXPECT_FALSE(Shot("u10-sale-complete.png").empty());

    Tap(Complete()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menucharacardpartinggift"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardsale",
                                                 "menucharacardpartinggift"}));
}

TEST_F(SaleTest, APlainSaleHidesTheWarningAndGiftAndGoesBackRebuiltAndTheTenthCardIsTheLast) {
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose({kPlain});
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    CUICharaSaleConfirm* confirm = Confirm()->GetPanel();
    EXPECT_FALSE(confirm->GetWidget("text_caution_1")->isVisible());
    EXPECT_FALSE(confirm->GetWidget("text_caution_2")->isVisible());
    EXPECT_FALSE(confirm->GetWidget("text_2")->isEnabled()) << "no gift, no line";
    ASSERT_NO_FATAL_FAILURE(SendSale());
    EXPECT_EQ(LastRequestMember("sl"), "600");
    EXPECT_TRUE(User().mComposite.mSellRewardList.empty());
    Tap(Complete()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menucharacardsale"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardsale"}));
    EXPECT_EQ(Panel()->GetFoodCardNum(), 0);
    EXPECT_EQ(Grid()->SeekPanel(kPlain), nullptr) << "the grid was rebuilt without the sold card";
    EXPECT_EQ(Label(S::tFoodWidgets::kGold), "1300");

    // Ten cards: every other card greys, and an eleventh is refused.
    for (size_t i = 0; i < 10; ++i) Choose({kSeedFree[i]});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 10);
    EXPECT_TRUE(IsGrey(kSeedFree[10]));
    EXPECT_FALSE(IsGrey(kSeedFree[0]));
    Choose({kSeedFree[10]});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 10);
    testing_support::LogCapture log;
    Panel()->AddCard(CCard::create(User().mCard.FindCardOne(kSeedFree[11]), false, false), 0);
    EXPECT_EQ(Panel()->GetFoodCardNum(), 10) << "the panel itself keeps the limit";

    // A record naming a card the box lacks: logged, and back to the sale screen.
    User().mComposite.mFoodSerial[0] = 99999;
    ASSERT_NE(Scenes()->_State("menucharacardsaleconfirm", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardsale"));
    EXPECT_TRUE(log.Contains("99999"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardsale"}));
}

}  // namespace
