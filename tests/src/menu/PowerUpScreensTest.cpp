// The power-up path through the real scene stack against the dev server, driven by taps on the gles2
// harness: base and material choice on the grid, the figures and the gold check, the gold dialog, the
// confirm and its message, the request with the base and material serials, the result's count-up level
// by level with its level-up effects, the skip, and the way back (the selection rebuilt, or the parting
// gift). Screenshots of each state go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <algorithm>
#include <string>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppUIUtil.h"
#include "data/CSaveData.h"
#include "data/tCardParam.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "menu/card/CMenuCharaCardPowerUp.h"
#include "menu/card/CMenuCharaPowerUpConfirm.h"
#include "menu/card/CMenuCharaPowerUpEffect.h"
#include "menu/card/CMenuCharacter.h"
#include "scene/CMenuCharaScene.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaCompositeConfirm.h"
#include "ui/card/CUICharaPowerUpEffect.h"
#include "ui/card/CUICharaPowerUpSelect.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using N = CNetworkManager;
using P = CUICharaPowerUpSelect;

// The base (cd0001, element 1, rarity N: maximum level 30) and three free materials of another element
// (cd0003 at level 15: 200 experience each), or one that leaves a gem (cd0005, rarity R).
constexpr int kBase = 500;
constexpr int kMaterials[] = {501, 502, 503};
constexpr int kGiftMaterial = 504;

// The cast is there because WidgetAs takes a non-const widget. A widget of another type gives "(no
// label)" instead of a crash, so a comparison that fails on it names the problem in its message.
std::string Text(const eng::ui::Widget* widget) {
    if (auto* bm = eng::ui::WidgetAs<eng::ui::LabelBMFont>(const_cast<eng::ui::Widget*>(widget)))
        return bm->getStringValue();
    return "(no label)";
}

// The card goes into the dev server's player, not into the app's card box. Fields not set here
// keep the defaults of devserver::Card.
void AddCard(devserver::Player& player, int serial, const char* id, int level, int exp) {
    devserver::Card card;
    card.serial = serial;
    card.id = id;
    card.level = level;
    card.exp = exp;
    player.cards.push_back(card);
}

// Fixture for the whole path: SetUpWith seeds the player, Open reaches the selection, Choose taps
// cards, OpenConfirm and ConfirmAndSend go on to the result. The accessors search the scene stack
// anew on each call, so they follow a screen that was rebuilt and give null once its scene is
// gone.
class PowerUpTest : public CardScreensTest {
protected:
    // Starts the fixture with this test's figures; it has to be the first call of a test, since
    // SetUp does nothing here.
    void SetUpWith(int baseLevel, int baseExp, int gold) {
        // Set before the base SetUp runs, so that the change is in place for it. The capture is by
        // value because the lambda is stored in a member and can outlive these parameters.
        mChangePlayer = [=](devserver::Player& player) {
            AddCard(player, kBase, "cd0001", baseLevel, baseExp);
            for (int serial : kMaterials) AddCard(player, serial, "cd0003", 15, 0);
            AddCard(player, kGiftMaterial, "cd0005", 1, 0);
            player.SetInt("mo", gold);
        };
        CardScreensTest::SetUp();
    }
    // Left empty so that gtest's automatic call does not start the app before the test has named
    // its level, experience and gold.
    void SetUp() override {}

    // Null while the selection is not on the stack; Panel and Grid pass that null on.
    CMenuCharaCardPowerUp* Screen() const {
        auto* scene =
            dynamic_cast<CMenuCharaCardPowerUpScene*>(Scenes()->SearchScene("menucharacardpowerup"));
        return scene ? scene->GetController() : nullptr;
    }
    P* Panel() const { return Screen() ? Screen()->GetPowerUp() : nullptr; }
    CUICharaCardList* Grid() const { return Screen() ? Screen()->GetCardList() : nullptr; }
    // The scene does not keep its screen: found among the scenes' children.
    CMenuCharaPowerUpEffect* Result() const {
        // Goes through every scene of the stack and its direct children, and takes the first child
        // that is a result screen. Null therefore also means the result has been left, which
        // ConfirmAndSend uses as its "not there yet".
        for (CSceneBase* scene : Scenes()->GetStack()) {
            for (eng::Node* child : scene->getChildren()) {
                if (auto* screen = dynamic_cast<CMenuCharaPowerUpEffect*>(child)) return screen;
            }
        }
        return nullptr;
    }
    CMenuCharaPowerUpConfirm* Confirm() const {
        auto* scene = dynamic_cast<CMenuCharaCardPowerUpConfirmScene*>(
            Scenes()->SearchScene("menucharacardpowerupconfirm"));
        return scene ? scene->GetController() : nullptr;
    }
    // The grid card's button, its row scrolled into view.
    eng::ui::Widget* GridCard(int serial) { return ScrollToGridCard(Grid(), serial); }
    // The colour the card art of `serial` in the grid is drawn with.
    eng::Color3B ArtColour(int serial) {
        // GridCard scrolls before the card is looked up, so a card far down the grid can be read
        // too.
        eng::ui::Widget* button = GridCard(serial);
        auto* card =
            button ? dynamic_cast<CCard*>(button->getChildByTag(CUICharaCardList::kTagCard)) : nullptr;
        eng::ui::Button* art = card ? card->GetCardButton() : nullptr;
        // Reads what the art's renderer displays, not the grid's grey bit, so a bit that is set
        // but has no visible effect is caught. If the button, card or art is missing the result is
        // 1, 2, 3, a marker colour in place of a null access.
        return art && art->getNormalRenderer() ? art->getNormalRenderer()->getDisplayedColor()
                                               : eng::Color3B(1, 2, 3);
    }
    void Open() {
        // The first power-up's tutorial has its own test.
        CSaveData::mpInstance->Data().SetTutorialFlag(CMenuCharacter::kPowerUpTutorial);
        // The tutorial flag is already set at this point, ahead of the character menu and the
        // power-up button. The state change takes frames to complete, hence the wait after it.
        ASSERT_NE(Scenes()->_State("menuchara", nullptr, true), nullptr);
        ASSERT_TRUE(WaitForScene("menuchara"));
        ASSERT_TRUE(TapName("button_powerup"));
        ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
        ASSERT_NE(Panel(), nullptr);
    }
    // Taps in the order given, and that order matters: with no base chosen the first tap picks the
    // base, and the next ones add materials. Tapping a chosen material again takes it out, so a
    // repeated serial toggles it.
    void Choose(std::initializer_list<int> serials) {
        for (int serial : serials) {
            SCOPED_TRACE(serial);
            Tap(GridCard(serial));
        }
    }
    // Takes an index of tFoodWidgets. Panel() is used without a null check here and in BaseLabel,
    // so the selection must be on the stack.
    std::string Label(int i) const { return Text(Panel()->GetFoodWidgets().mLabels[static_cast<size_t>(i)]); }
    std::string BaseLabel(int i) const {
        return Text(Panel()->GetBaseWidgets().mLabels[static_cast<size_t>(i)]);
    }
    // Valid only between the result's opening and its closing, as Result() is null outside that.
    std::string ResultLabel(int i) const { return Text(Result()->GetPanel()->GetLabel(i)); }
    // The confirm, opened to its end.
    void OpenConfirm() {
        // Needs a base, a material and enough gold; without a cost the button is disabled, and
        // with short gold the gold dialog opens and the wait below fails.
        Tap(Panel()->GetFoodWidgets().mButton);
        ASSERT_TRUE(WaitForScene("menucharacardpowerupconfirm"));
        ASSERT_NE(Confirm(), nullptr);
        ASSERT_NE(Confirm()->GetPanel(), nullptr);
        // The dialog scales in; waiting for the end lets later taps and screenshots meet it at its
        // final size.
        ASSERT_TRUE(WaitFor([&] { return !Confirm()->GetPanel()->GetDialog()->IsScalingAnime(); }));
    }
    // Through the confirm and the request to the result.
    void ConfirmAndSend() {
        ASSERT_NO_FATAL_FAILURE(OpenConfirm());
        // Cleared just before the OK tap, so SentActions and LastRequestMember afterwards speak of
        // the power-up request alone.
        mServer->ClearRequestLog();
        Tap(Confirm()->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        // Both conditions are needed: an idle network alone would also be true before the request
        // has started, and the screen alone would not show that the request is over.
        ASSERT_TRUE(WaitFor([&] {
            return Result() != nullptr && N::mpInstance->GetAction() == N::kActionNone;
        })) << testing::PrintToString(Stack())
            << testing::PrintToString(SentActions());
    }
};

TEST_F(PowerUpTest, ThreeMaterialsCostLevelTimesCountAndShortGoldOpensTheDialogInsteadOfTheConfirm) {
    // 1400 is 100 short of the 1500 that three materials cost at level 5.
    ASSERT_NO_FATAL_FAILURE(SetUpWith(5, 10, 1400));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup"}));
    EXPECT_TRUE(Panel()->IsBaseWait());
    EXPECT_EQ(Label(P::tFoodWidgets::kPay), "0");
    EXPECT_FALSE(Panel()->GetFoodWidgets().mButton->isTouchEnabled()) << "no cost, no button";
    EXPECT_FALSE(Shot("u10-powerup-select.png").empty());

    Choose({kBase});
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), kBase);
    EXPECT_EQ(BaseLabel(P::tBaseWidgets::kLevelNow), "5");
    // The deck and locked cards are greyed for materials.
    EXPECT_NE(Grid()->GetSelectTypeTag(1) & CUICharaCardList::kBitGray, 0) << "serial 1 is locked";
    Choose({kMaterials[0], kMaterials[1], kMaterials[2]});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 3);
    EXPECT_EQ(Label(P::tFoodWidgets::kCount), "3");
    // Level 5 times 3 materials times 100 gold.
    EXPECT_EQ(Label(P::tFoodWidgets::kPay), "1500");
    EXPECT_EQ(Label(P::tFoodWidgets::kGold), "1400");
    // The 10 experience already on the card plus 3 times 200 makes 610.
    EXPECT_EQ(BaseLabel(P::tBaseWidgets::kLevelAfter), "8") << "610 experience: levels 6, 7 and 8";
    EXPECT_EQ(BaseLabel(P::tBaseWidgets::kExpAfter), "610");
    const eng::Color3B yellow = CAppUIUtil::GetColor(CAppUIUtil::kColorYellow);
    const eng::Color3B tint = Panel()->GetFoodWidgets().mLabels[P::tFoodWidgets::kGold]->getColor();
    // Checked against the literal and then against the colour table, so a changed table entry
    // fails here instead of moving both sides of the comparison.
    EXPECT_EQ(std::make_tuple(tint.r, tint.g, tint.b), std::make_tuple(255, 241, 0));
    EXPECT_EQ(std::make_tuple(tint.r, tint.g, tint.b), std::make_tuple(yellow.r, yellow.g, yellow.b));

    // A second tap takes a material back and the order closes up; a third puts it back last.
    Choose({kMaterials[0]});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 2);
    // From 501, 502, 503 the removal leaves 502, 503; tapping 501 again gives 502, 503, 501, which
    // puts it at index 2.
    EXPECT_EQ(Panel()->GetFoodSerial(0), kMaterials[1]);
    Choose({kMaterials[0]});
    EXPECT_EQ(Panel()->GetFoodSerial(2), kMaterials[0]);

    Tap(Panel()->GetFoodWidgets().mButton);
    mHarness->App().StepFrames(30);
    ASSERT_NE(Panel()->GetGoldDialog(), nullptr);
    EXPECT_TRUE(Panel()->GetGoldDialog()->IsShow());
    EXPECT_EQ(Panel()->GetGoldDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "ゴールドが足りません");
    // The tap on the button led to the dialog alone; the confirm scene was not pushed.
    EXPECT_EQ(Scenes()->SearchScene("menucharacardpowerupconfirm"), nullptr);
    EXPECT_FALSE(Shot("u10-powerup-gold.png").empty());
    Tap(Panel()->GetGoldDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    mHarness->App().StepFrames(2);
    // Closing hides the dialog but the panel keeps it, so the pointer can still be asked.
    EXPECT_FALSE(Panel()->GetGoldDialog()->IsShow());

    // Dropping the base drops every material.
    Tap(Panel()->GetBaseWidgets().mButton);
    EXPECT_TRUE(Panel()->IsBaseWait());
    EXPECT_EQ(Panel()->GetFoodCardNum(), 0);
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), -1);
    // Choosing, the refusal for short gold and dropping the base all stay in the client.
    EXPECT_TRUE(SentActions().empty());
}

TEST_F(PowerUpTest, EnoughGoldConfirmsSendsTheSerialsCountsUpLevelByLevelAndGoesBackRebuilt) {
    // Gold equals the cost exactly, which tests the boundary of the gold check: white and allowed
    // at 1500, yellow and refused at 1400.
    ASSERT_NO_FATAL_FAILURE(SetUpWith(5, 10, 1500));
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose({kBase, kMaterials[0], kMaterials[1], kMaterials[2]});
    EXPECT_EQ(Label(P::tFoodWidgets::kPay), "1500");
    const eng::Color3B tint = Panel()->GetFoodWidgets().mLabels[P::tFoodWidgets::kGold]->getColor();
    EXPECT_EQ(std::make_tuple(tint.r, tint.g, tint.b), std::make_tuple(255, 255, 255)) << "equal is enough";

    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    CAppModalUI2* dialog = Confirm()->GetPanel()->GetDialog();
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "キャラクター強化");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "3人の素材キャラと1500ゴールドを消費して\nベースキャラを強化させてもいいですか？");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel2)->getStringValue(), "")
        << "N cards leave no gem";
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelLv0)->getStringValue(), "5");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelLv1)->getStringValue(), "8");
    const tCompositeData& record = User().mComposite;
    // The record is already filled when the confirm opens, before anything is sent; the base
    // serial, starting experience and cost are read from it.
    EXPECT_EQ(record.mBaseSerial, kBase);
    EXPECT_EQ(record.mViewValue[tCompositeData::kExpBefore], 10) << "the count starts where the card was";
    EXPECT_EQ(record.mCost, 1500);
    EXPECT_FALSE(Shot("u10-powerup-confirm.png").empty());

    // CLOSE goes back with the choice kept, and the button opens the confirm again.
    Tap(dialog->GetButtonInstance(CAppModalUI2::kButtonClose));
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    EXPECT_EQ(Panel()->GetFoodCardNum(), 3);
    // Opens the confirm a second time by itself, so it must start from the selection and not from
    // an open confirm.
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSend());
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCompositeLv}));
    EXPECT_EQ(LastRequestMember("ba"), std::to_string(kBase));
    // The serials go out comma-separated in the order of choice.
    EXPECT_EQ(LastRequestMember("el"), "501,502,503");
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup",
                                                 "menucharacardpowerupeffect"}));
    // The card box took the server's answer.
    const tUserCardOne* base = User().mCard.FindCardOne(kBase);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->mLevel, 8);
    // 610 experience less the 569 used up by levels 6, 7 and 8 leaves 41 towards the next level.
    EXPECT_EQ(base->mExp, 41);
    for (int serial : kMaterials) EXPECT_EQ(User().mCard.FindCardOne(serial), nullptr);
    // 1500 less the cost of 1500.
    EXPECT_EQ(tUserStatus::Instance()->mMoney, 0);

    // The count: 5 at the start from the old experience, one level a second (the first less).
    CUICharaPowerUpEffect* panel = Result()->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextButton), "スキップ");
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextTitle), tCardParam::Find("cd0001")->Name());
    // Polled while the count runs, so the level-up count of 1 below is read right at the step from
    // 5 to 6.
    ASSERT_TRUE(WaitFor([&] { return Result()->GetShownLevel() == 6; }));
    EXPECT_EQ(panel->GetLevelUpCount(), 1u);
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextLevel), "6");
    mHarness->App().StepFrames(30);
    EXPECT_FALSE(Shot("u10-powerup-result-mid.png").empty());
    // Half a level's time later there are still levels to count, so the screenshot shows the
    // middle of the run.
    EXPECT_FALSE(Result()->IsFinished());
    ASSERT_TRUE(WaitFor([&] { return Result()->IsFinished(); }));
    // From 5 to 8 is three levels.
    EXPECT_EQ(panel->GetLevelUpCount(), 3u) << "one effect per level gained";
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextLevel), "8");
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextExp), "41");
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextButton), "OK");
    ASSERT_NE(panel->GetSuccessEffect(), nullptr);
    EXPECT_EQ(panel->GetSuccessEffect()->GetLoopRuleCount(), 1u);
    EXPECT_FALSE(Shot("u10-powerup-result-end.png").empty());

    // The same button that skips during the count; the count is finished, so this press leaves. No
    // material left a gem, so the way goes back to the selection.
    Tap(panel->GetButton());
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup"}));
    EXPECT_TRUE(Panel()->IsBaseWait());
    EXPECT_EQ(Grid()->SeekPanel(kMaterials[0]), nullptr) << "the grid was rebuilt without the materials";
    EXPECT_NE(Grid()->SeekPanel(kBase), nullptr);
}

TEST_F(PowerUpTest, SkipJumpsToTheFinalValuesASecondPressLeavesAndAGemMaterialLeadsToTheGift) {
    ASSERT_NO_FATAL_FAILURE(SetUpWith(5, 10, 5000));
    ASSERT_NO_FATAL_FAILURE(Open());
    // One plain material and one that leaves a gem: the single gem is enough to change the way
    // out.
    Choose({kBase, kMaterials[0], kGiftMaterial});
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    EXPECT_EQ(Confirm()->GetPanel()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel2)->getStringValue(),
              "獲得できる置き土産：ダイヤモンド 1個");
    // Takes the confirm off the stack without a button, because ConfirmAndSend opens its own.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSend());
    EXPECT_EQ(LastRequestMember("el"), "501,504");
    // The server's answer filled the rewards; with them the result leads on to the parting gift
    // instead of the selection.
    ASSERT_FALSE(User().mComposite.mSellRewardList.empty());

    // The skip has to come after the opening animation and yet before the first level-up, which
    // the count of 0 confirms.
    ASSERT_TRUE(WaitFor([&] { return !Result()->GetPanel()->GetDialog()->IsScalingAnime(); }));
    EXPECT_EQ(Result()->GetPanel()->GetLevelUpCount(), 0u) << "still counting the first level";
    Tap(Result()->GetPanel()->GetButton());
    EXPECT_TRUE(Result()->IsFinished()) << "skipped to the end";
    const tUserCardOne* base = User().mCard.FindCardOne(kBase);
    // Compared with the card box, which already holds the server's answer, so the skip must land
    // on the same figures the full count would reach.
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextLevel), std::to_string(base->mLevel));
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextExp), std::to_string(base->mExp));
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextButton), "OK");
    // Gives a screen that wrongly closes on the skip a few frames to disappear before the check.
    mHarness->App().StepFrames(5);
    EXPECT_NE(Result(), nullptr) << "the first press only skips";
    Tap(Result()->GetPanel()->GetButton());
    ASSERT_TRUE(WaitForScene("menucharacardpartinggift"));
}

TEST_F(PowerUpTest, TheCountStopsAtTheMaximumWithMaxAndAnUnknownBaseGoesBack) {
    // One level below the maximum of 30, with 9000 gold for a cost of 29 times 3 times 100, which
    // is 8700.
    ASSERT_NO_FATAL_FAILURE(SetUpWith(29, 1000, 9000));
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose({kBase, kMaterials[0], kMaterials[1], kMaterials[2]});
    EXPECT_EQ(BaseLabel(P::tBaseWidgets::kLevelAfter), "MAX");
    EXPECT_EQ(Label(P::tFoodWidgets::kPay), "8700");
    ASSERT_NO_FATAL_FAILURE(ConfirmAndSend());
    ASSERT_TRUE(WaitFor([&] { return Result()->IsFinished(); }));
    EXPECT_EQ(ResultLabel(CUICharaPowerUpEffect::kTextLevel), "MAX");
    // The 1600 experience in total would go further, but from 29 to 30 there is one level to gain
    // and so one effect.
    EXPECT_EQ(Result()->GetPanel()->GetLevelUpCount(), 1u);
    // At the maximum the surplus is dropped and the card holds no experience.
    EXPECT_EQ(User().mCard.FindCardOne(kBase)->mExp, 0);
    Tap(Result()->GetPanel()->GetButton());
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));

    // A record naming a card the box lacks: logged, and back to the selection.
    User().mComposite.mBaseSerial = 99999;
    // Both scenes look up the base from the record, so each is entered directly with the unknown
    // serial and must return by itself.
    ASSERT_NE(Scenes()->_State("menucharacardpowerupconfirm", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    ASSERT_NE(Scenes()->_State("menucharacardpowerupeffect", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardpowerup"));
    // Neither of the two attempts left a scene behind on the stack.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardpowerup"}));
}

TEST_F(PowerUpTest, TenMaterialsAreTheLimitTheEleventhIsRefusedAndEveryOtherCardGreys) {
    // Free cards of the seed player (in no deck, not locked).
    constexpr int kSeedFree[] = {20, 21, 22, 24, 25, 26, 27, 29, 30, 31, 32};
    // Far more gold than the 5000 needed, so the limit of ten is what stops the eleventh card, not
    // the cost.
    ASSERT_NO_FATAL_FAILURE(SetUpWith(5, 10, 100000));
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose({kBase});
    for (size_t i = 0; i < 10; ++i) Choose({kSeedFree[i]});
    ASSERT_EQ(Panel()->GetFoodCardNum(), 10);
    EXPECT_TRUE(Panel()->IsFoodCardMax());
    // Level 5 times 10 materials times 100 gold.
    EXPECT_EQ(Label(P::tFoodWidgets::kPay), "5000");
    // Serial 32, the one left over, is greyed once the tenth is in; the ten chosen and the base
    // stay ungreyed because they can still be tapped out.
    EXPECT_NE(Grid()->GetSelectTypeTag(kSeedFree[10]) & CUICharaCardList::kBitGray, 0);
    EXPECT_EQ(Grid()->GetSelectTypeTag(kSeedFree[0]) & CUICharaCardList::kBitGray, 0) << "a material";
    EXPECT_EQ(Grid()->GetSelectTypeTag(kBase) & CUICharaCardList::kBitGray, 0) << "the base";
    // Greyed is seen, not only refused.
    EXPECT_EQ(ArtColour(kSeedFree[10]), CCard::kGray);
    EXPECT_EQ(ArtColour(kSeedFree[0]), CCard::kWhite);
    EXPECT_EQ(ArtColour(kBase), CCard::kWhite);
    Choose({kSeedFree[10]});
    EXPECT_EQ(Panel()->GetFoodCardNum(), 10);
    // Handed in anyway, the panel refuses it with "foodcardmax", which the screen ignores.
    Panel()->AddCard(CCard::create(User().mCard.FindCardOne(kSeedFree[10]), false, false), 0);
    EXPECT_EQ(Panel()->GetFoodCardNum(), 10);
    // The last place still holds serial 31, so the refused card did not replace a chosen one.
    EXPECT_EQ(Panel()->GetFoodSerial(9), kSeedFree[9]);
    // A chosen material still goes back out.
    Choose({kSeedFree[0]});
    // A full selection blocks additions, not removals: 10 less 1.
    EXPECT_EQ(Panel()->GetFoodCardNum(), 9);
    EXPECT_TRUE(SentActions().empty());
}

}  // namespace
