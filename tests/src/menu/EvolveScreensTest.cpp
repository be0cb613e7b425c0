// The evolve path through the real scene stack against the dev server, driven by taps on the gles2
// harness: the base chosen on the grid, its recipe's materials found in the card box (never locked cards
// or the base; an id named twice takes two cards) with grey placeholders for missing ones, the figures and
// the warning naming the first unmet condition, the confirm, the request, the fusion with exactly as many
// material pictures and particles as materials, the looping result effect, the completion and the way
// back. Screenshots of each state go to BRIVEL_SCREENSHOT_DIR when it is set.
#include <string>
#include <tuple>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "effect/CEffect.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIText.h"
#include "menu/card/CMenuCharaCardEvolve.h"
#include "menu/card/CMenuCharaEvolveComplete.h"
#include "menu/card/CMenuCharaEvolveConfirm.h"
#include "menu/card/CMenuCharaEvolveEffect.h"
#include "scene/CMenuCharaScene.h"
#include "support/TestSupport.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaCompositeConfirm.h"
#include "ui/card/CUICharaEvolveSelect.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using N = CNetworkManager;
using E = CUICharaEvolveSelect;

// cd0001 at its maximum level 30 (recipe: cd0013 twice) and cd0260 at 30 (recipe: cd0013, cd0013,
// cd0014, cd0013, cd0014), free cd0013s and a cd0014. The seed adds serial 1 (cd0001 at level 15),
// 18 (a locked cd0013) and 19 (a free cd0014).
constexpr int kBase = 700;
constexpr int kItemA = 701;
constexpr int kItemB = 702;
constexpr int kFiveBase = 710;
constexpr int kItemC = 711;
constexpr int kOrbD = 712;
constexpr int kSeedOrb = 19;
constexpr int kLowBase = 1;
constexpr int kLockedItem = 18;

// A widget that is no bitmap label yields "(no label)", so a comparison on it fails with readable
// text. The cast drops const just to reach WidgetAs; the label is read, not changed.
std::string Text(const eng::ui::Widget* widget) {
    if (auto* bm = eng::ui::WidgetAs<eng::ui::LabelBMFont>(const_cast<eng::ui::Widget*>(widget)))
        return bm->getStringValue();
    return "(no label)";
}

// Returned as int, so a mismatch prints the three channels as numbers.
std::tuple<int, int, int> Rgb(const eng::Color3B& c) {
    return {c.r, c.g, c.b};
}

// Fixture of the evolve tests. Its accessors look a screen up anew at each call, because scenes
// come and go during a test and a pointer kept from an earlier step could be stale. They give null
// while their scene is not on the stack, so the helpers that open a scene check them before the
// test dereferences anything.
class EvolveTest : public CardScreensTest {
protected:
    // Takes the place of SetUp, because the starting gold differs per test. The change to the
    // player is stored first and the base SetUp runs after it, so the cards and the gold are in
    // place when the screens open.
    void SetUpWith(int gold) {
        // Captured by value: the function is stored in a member and outlives the parameter.
        mChangePlayer = [=](devserver::Player& player) {
            for (const auto& [serial, id, level] :
                 {std::tuple{kBase, "cd0001", 30}, std::tuple{kItemA, "cd0013", 1},
                  std::tuple{kItemB, "cd0013", 1}, std::tuple{kFiveBase, "cd0260", 30},
                  std::tuple{kItemC, "cd0013", 1}, std::tuple{kOrbD, "cd0014", 1}}) {
                devserver::Card card;
                card.serial = serial;
                card.id = id;
                card.level = level;
                // Appended behind the seed's cards. The order matters to the tests: cards of the
                // same id are taken in box order, so 701 goes before 702 and 711, and the seed's
                // 19 before 712.
                player.cards.push_back(card);
            }
            player.SetInt("mo", gold);
        };
        CardScreensTest::SetUp();
    }
    // Emptied on purpose: googletest calls it before the test body, when the gold is not known
    // yet. Each test therefore has to begin with SetUpWith.
    void SetUp() override {}

    CMenuCharaCardEvolve* Screen() const {
        auto* scene = dynamic_cast<CMenuCharaCardEvolveScene*>(Scenes()->SearchScene("menucharacardevolve"));
        return scene ? scene->GetController() : nullptr;
    }
    E* Panel() const { return Screen() ? Screen()->GetEvolve() : nullptr; }
    CUICharaCardList* Grid() const { return Screen() ? Screen()->GetCardList() : nullptr; }
    CMenuCharaEvolveConfirm* Confirm() const {
        auto* scene = dynamic_cast<CMenuCharaCardEvolveConfirmScene*>(
            Scenes()->SearchScene("menucharacardevolveconfirm"));
        return scene ? scene->GetController() : nullptr;
    }
    // The effect and completion scenes do not keep their screens: found among the scenes' children.
    template <class T>
    T* Unkept() const {
        // Goes from the bottom of the stack to its top and returns the first match. It looks at
        // direct children, so a screen nested deeper would not be found.
        for (CSceneBase* scene : Scenes()->GetStack()) {
            for (eng::Node* child : scene->getChildren()) {
                if (auto* screen = dynamic_cast<T*>(child)) return screen;
            }
        }
        return nullptr;
    }
    CMenuCharaEvolveEffect* Effect() const { return Unkept<CMenuCharaEvolveEffect>(); }
    CMenuCharaEvolveComplete* Complete() const { return Unkept<CMenuCharaEvolveComplete>(); }
    // Enters through the character menu and its button instead of jumping to the evolve scene,
    // which puts "menuchara" under it on the stack; the way back is checked against that same
    // stack. Call it inside ASSERT_NO_FATAL_FAILURE, since a failed ASSERT here leaves this
    // function and not the test.
    void Open() {
        ASSERT_NE(Scenes()->_State("menuchara", nullptr, true), nullptr);
        ASSERT_TRUE(WaitForScene("menuchara"));
        ASSERT_TRUE(TapName("button_evolve"));
        ASSERT_TRUE(WaitForScene("menucharacardevolve"));
        ASSERT_NE(Panel(), nullptr);
    }
    // Scrolls the grid to the card before tapping, so it also works for cards outside the visible
    // rows.
    void Choose(int serial) { Tap(ScrollToGridCard(Grid(), serial)); }
    std::string Label(int i) const { return Text(Panel()->GetFoodWidgets().mLabels[static_cast<size_t>(i)]); }
    std::string BaseLabel(int i) const {
        return Text(Panel()->GetBaseWidgets().mLabels[static_cast<size_t>(i)]);
    }
    std::string Warning() const {
        CAppModalUI2* dialog = Screen()->GetWarningDialog();
        return dialog ? dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue() : "(no warning)";
    }
    // Serials in recipe order, with -1 for a placeholder, which has a picture but no user card
    // behind it. For example, {701, -1, 19, -1, 712} means that the second and fourth materials
    // are missing.
    std::vector<int> FoodSerials() const {
        std::vector<int> serials;
        for (CCard* card : Panel()->GetFoodCards())
            serials.push_back(card->GetUserCard() ? card->GetUserCard()->mSerial : -1);
        return serials;
    }
    void OpenConfirm() {
        Tap(Panel()->GetFoodWidgets().mButton);
        ASSERT_TRUE(WaitForScene("menucharacardevolveconfirm"));
        ASSERT_NE(Confirm(), nullptr);
        ASSERT_NE(Confirm()->GetPanel(), nullptr);
        // The dialog takes no touches while it scales in, so a tap sent earlier would be lost.
        ASSERT_TRUE(WaitFor([&] { return !Confirm()->GetPanel()->GetDialog()->IsScalingAnime(); }));
    }
    // OK of the confirm, through the request to the fusion.
    void SendEvolve() {
        // Cleared before the tap, so that the log read afterwards holds what the evolution itself
        // sent.
        mServer->ClearRequestLog();
        Tap(Confirm()->GetPanel()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
        ASSERT_TRUE(WaitForScene("menucharacardevolveeffect")) << testing::PrintToString(Stack());
        ASSERT_NE(Effect(), nullptr);
        // Checked here because ParticleRules and the fusion checks dereference it.
        ASSERT_NE(Effect()->GetSyntheticEffect(), nullptr);
    }
    // The effects run on frame time: stepped frame by frame (not bounded by the clock, which a loaded
    // machine makes slow), at most `frames`.
    bool StepUntil(const std::function<bool()>& done, int frames = 1500) {
        // The condition is asked before each frame, so one that already holds costs no step. The
        // check after the loop covers the last frame: 1500 frames mean up to 1501 questions. A
        // condition that keeps state between calls, like the loop detection below, must allow for
        // that.
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            mHarness->StepFrame();
        }
        return done();
    }
    // Valid during the fusion; once the result effect has started, the synthetic effect is null.
    size_t ParticleRules() const { return Effect()->GetSyntheticEffect()->GetParticles().size(); }
};

// The gold equals the price exactly: 30 x 2 x 100 = 6000. This also covers the boundary, where
// having just enough counts as enough and leaves 0.
TEST_F(EvolveTest, AMaxLevelBaseTakesTwoOfTheSameMaterialEvolvesInPlaceThroughFusionResultAndCompletion) {
    ASSERT_NO_FATAL_FAILURE(SetUpWith(6000));
    ASSERT_NO_FATAL_FAILURE(Open());
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardevolve"}));
    EXPECT_TRUE(Panel()->IsBaseWait());
    EXPECT_NE(Grid()->GetSelectTypeTag(3) & CUICharaCardList::kBitGray, 0) << "cd0003 does not evolve";
    EXPECT_EQ(Grid()->GetSelectTypeTag(kBase) & CUICharaCardList::kBitGray, 0);

    Choose(kBase);
    // The slot id compared here is the card's serial, not its position in the grid.
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), kBase);
    ASSERT_NE(Panel()->GetEvolvedCard(), nullptr);
    EXPECT_STREQ(Panel()->GetEvolvedCard()->GetParam()->Id(), "cd0002");
    EXPECT_EQ(BaseLabel(E::tBaseWidgets::kLevelBase), "Lv.MAX");
    EXPECT_EQ(BaseLabel(E::tBaseWidgets::kLevelEvolved), "Lv.1");
    // The locked cd0013 (18) is passed over; the id named twice takes two cards.
    EXPECT_EQ(FoodSerials(), (std::vector<int>{kItemA, kItemB}));
    EXPECT_EQ(Label(E::tFoodWidgets::kFound), "2");
    EXPECT_EQ(Label(E::tFoodWidgets::kRequired), "2");
    EXPECT_EQ(Label(E::tFoodWidgets::kPay), "6000") << "maximum level x materials x 100";
    EXPECT_TRUE(Panel()->GetFoodWidgets().mButton->isTouchEnabled());
    EXPECT_EQ(Screen()->GetWarningDialog(), nullptr);
    EXPECT_NE(Grid()->GetSelectTypeTag(kLockedItem) & CUICharaCardList::kBitGray, 0);
    EXPECT_EQ(Grid()->GetSelectTypeTag(kItemA) & CUICharaCardList::kBitGray, 0)
        << "chosen materials stay bright";
    EXPECT_FALSE(Shot("u10-evolve-select.png").empty());
    // Materials are not picked by hand.
    Choose(kItemC);
    // 711 is a free cd0013 and would fit the recipe, so an unchanged list shows that the tap was
    // ignored and not merely unsuitable.
    EXPECT_EQ(FoodSerials(), (std::vector<int>{kItemA, kItemB}));
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), kBase);

    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    CAppModalUI2* dialog = Confirm()->GetPanel()->GetDialog();
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "キャラクター進化");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "2人の素材キャラと6000ゴールドを消費して\nベースキャラを進化させてもいいですか？");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelLv0)->getStringValue(), "MAX");
    EXPECT_EQ(dialog->GetLabelInstance(CAppModalUI2::kLabelLv1)->getStringValue(), "1");
    EXPECT_FALSE(Shot("u10-evolve-confirm.png").empty());
    // CLOSE keeps the choice.
    Tap(dialog->GetButtonInstance(CAppModalUI2::kButtonClose));
    ASSERT_TRUE(WaitForScene("menucharacardevolve"));
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), kBase);

    // Opened again without choosing anew, which works because CLOSE left the base and its
    // materials in place.
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    ASSERT_NO_FATAL_FAILURE(SendEvolve());
    EXPECT_EQ(SentActions(), (std::vector<int>{N::kCompositeEvo}));
    EXPECT_EQ(LastRequestMember("ba"), std::to_string(kBase));
    // The material serials, joined by commas in slot order.
    EXPECT_EQ(LastRequestMember("el"), "701,702");
    // The evolved card keeps serial 700; its card id and level change, while the two material
    // cards leave the box.
    const tUserCardOne* evolved = User().mCard.FindCardOne(kBase);
    ASSERT_NE(evolved, nullptr);
    EXPECT_EQ(evolved->mCardId, "cd0002");
    EXPECT_EQ(evolved->mLevel, 1);
    EXPECT_EQ(User().mCard.FindCardOne(kItemA), nullptr);
    EXPECT_EQ(User().mCard.FindCardOne(kItemB), nullptr);
    EXPECT_EQ(tUserStatus::Instance()->mMoney, 0);

    // The fusion: two material pictures, slots 3 to 5 hidden, their particles left out.
    const CMenuCharaEvolveEffect::CInitializeData* data = Effect()->GetInitData();
    // The effect is handed card ids and not serials: by now the reply has removed the materials
    // from the box, so their serials could not be looked up any more.
    EXPECT_EQ(std::make_tuple(data->mBaseCardId, data->mEvolvedCardId, data->mMaterialId1, data->mMaterialId2,
                              data->mMaterialId3),
              std::make_tuple(std::string("cd0001"), std::string("cd0002"), std::string("cd0013"),
                              std::string("cd0013"), std::string("")));
    // Five slots less two materials.
    EXPECT_EQ(Effect()->GetHiddenSlotCount(), 3u);
    // Two materials give 5 rows and five give 11, which fits two rows per material and one more: 2
    // x 2 + 1 and 5 x 2 + 1.
    ASSERT_EQ(ParticleRules(), 5u);
    const auto& rules = Effect()->GetSyntheticEffect()->GetParticles();
    EXPECT_EQ(std::make_tuple(rules[0].mPart, rules[1].mPart, rules[2].mPart, rules[3].mPart, rules[4].mPart),
              std::make_tuple(std::string("ptcl_01"), std::string("alfa0"), std::string("ptcl_02"),
                              std::string("alfa0"), std::string("alfa1")));
    EXPECT_EQ(Effect()->GetTapPanel(), nullptr);
    ASSERT_TRUE(StepUntil([&] {
        // Both steps are checked for null, since the synthetic effect goes away when the result
        // takes over.
        CEffect* effect =
            Effect()->GetSyntheticEffect() ? Effect()->GetSyntheticEffect()->GetEffect() : nullptr;
        return effect && effect->PlayingFrame() >= 50.0f;
    }));
    EXPECT_FALSE(Shot("u10-evolve-fusion.png").empty());
    // A tap during the fusion does nothing.
    mHarness->Tap(eng::Point(568.0f, 320.0f));
    mHarness->App().StepFrames(2);
    EXPECT_EQ(mHarness->App().CurrentScene(), "menucharacardevolveeffect");

    // The result loops from 115 back to 75 until a tap.
    ASSERT_TRUE(StepUntil([&] { return Effect()->GetResultEffect() != nullptr; }));
    // The result replaces the fusion, and the tap panel appears with it.
    EXPECT_EQ(Effect()->GetSyntheticEffect(), nullptr);
    EXPECT_EQ(Effect()->GetResultEffect()->GetLoopRuleCount(), 1u);
    ASSERT_NE(Effect()->GetTapPanel(), nullptr);
    float highest = 0.0f;
    bool wentBack = false;
    ASSERT_TRUE(StepUntil([&] {
        CEffect* effect = Effect()->GetResultEffect()->GetEffect();
        if (!effect) return false;
        const float frame = effect->PlayingFrame();
        // A drop in the frame number counts as the loop once 110 has been reached. The margin
        // below 115 is there because playback follows frame time and may not land on 115 itself.
        // For example, 114.6 followed by 75.3 sets wentBack and leaves highest at 114.6.
        if (frame < highest && highest >= 110.0f) wentBack = true;
        highest = std::max(highest, frame);
        return wentBack;
    }));
    // One frame of tolerance above the loop's end at 115.
    EXPECT_LT(highest, 116.0f);
    // Stepping stopped right at the jump back, so this reads the position just after it, which
    // must not lie before the loop's start.
    EXPECT_GE(Effect()->GetResultEffect()->GetEffect()->PlayingFrame(), 75.0f);
    EXPECT_FALSE(Shot("u10-evolve-result.png").empty());

    Tap(Effect()->GetTapPanel());
    ASSERT_TRUE(WaitForScene("menucharacardevolvecomplete"));
    ASSERT_NE(Complete(), nullptr);
    ASSERT_TRUE(WaitFor([&] { return !Complete()->GetDialog()->IsScalingAnime(); }));
    CAppModalUI2* done = Complete()->GetDialog();
    EXPECT_EQ(done->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "水夫ルカ");
    EXPECT_EQ(done->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "通常砲撃\n  ATK 180\nLv上限 40\n連続砲撃");
    EXPECT_EQ(done->GetLabelInstance(CAppModalUI2::kLabelLv0)->getStringValue(), "1")
        << "a fresh card shows its level";
    EXPECT_FALSE(Shot("u10-evolve-complete.png").empty());

    Tap(done->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menucharacardevolve"));
    // The confirm, effect and completion scenes have all left the stack.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardevolve"}));
    EXPECT_TRUE(Panel()->IsBaseWait());
    EXPECT_EQ(Grid()->SeekPanel(kItemA), nullptr) << "the grid was rebuilt without the materials";
}

// Gold stays at 6000 throughout, while the chosen base and the locks change which condition fails
// first.
TEST_F(EvolveTest, TheWarningNamesTheFirstUnmetConditionOneAtATimeAndMissingMaterialsShowGrey) {
    ASSERT_NO_FATAL_FAILURE(SetUpWith(6000));
    ASSERT_NO_FATAL_FAILURE(Open());
    // Level first, though the materials and the gold suffice.
    Choose(kLowBase);
    EXPECT_EQ(BaseLabel(E::tBaseWidgets::kLevelBase), "Lv.15");
    // This yellow marks the figure that falls short; the gold label gets the same colour further
    // down.
    EXPECT_EQ(Rgb(Panel()->GetBaseWidgets().mLabels[E::tBaseWidgets::kLevelBase]->getColor()),
              std::make_tuple(255, 241, 0));
    EXPECT_EQ(FoodSerials(), (std::vector<int>{kItemA, kItemB}));
    EXPECT_EQ(Warning(), "選択したキャラのレベルが足りません");
    EXPECT_FALSE(Panel()->GetFoodWidgets().mButton->isTouchEnabled());
    // Lets the warning finish opening, for the picture and for the tap that closes it.
    mHarness->App().StepFrames(30);
    EXPECT_FALSE(Shot("u10-evolve-warning.png").empty());
    Tap(Screen()->GetWarningDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(Screen()->GetWarningDialog(), nullptr);
    EXPECT_EQ(Panel()->GetBaseCardSlotId(), kLowBase) << "the warning only tells";

    // Another base: back through the base button first.
    Tap(Panel()->GetBaseWidgets().mBaseButton);
    EXPECT_TRUE(Panel()->IsBaseWait());
    Choose(kFiveBase);
    // The recipe cd0013, cd0013, cd0014, cd0013, cd0014 is filled slot by slot: 701, 702, then the
    // seed's 19, then 711 and 712.
    EXPECT_EQ(FoodSerials(), (std::vector<int>{kItemA, kItemB, kSeedOrb, kItemC, kOrbD}));
    // 30 x 5 x 100, more than the 6000 at hand; level and materials are met, so gold is the first
    // failure.
    EXPECT_EQ(Label(E::tFoodWidgets::kPay), "15000");
    EXPECT_EQ(Warning(), "ゴールドが足りません");
    EXPECT_EQ(Rgb(Panel()->GetFoodWidgets().mLabels[E::tFoodWidgets::kGold]->getColor()),
              std::make_tuple(255, 241, 0));
    // Each synchronisation replaces the warning instead of stacking another one.
    const unsigned dialogs = CAppModalUIManager::mpInstance->Size();
    Screen()->SynchronizeCardList();
    Screen()->SynchronizeCardList();
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogs);

    // Locked materials are passed over: two grey placeholders, found one less than required twice.
    mHarness->App().StepFrames(30);
    // The warning is modal and has to go before the base button can be reached.
    Tap(Screen()->GetWarningDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    Tap(Panel()->GetBaseWidgets().mBaseButton);
    EXPECT_TRUE(Panel()->IsBaseWait());
    // Locked directly in the client's data, so no request goes out, which the end of the test
    // relies on. Of the three cd0013 the recipe wants, 701 is then the one left free.
    User().mCard.FindCardOne(kItemB)->mIsLock = true;
    User().mCard.FindCardOne(kItemC)->mIsLock = true;
    Choose(kFiveBase);
    // Placeholders keep their slots; the cards found later do not move up.
    EXPECT_EQ(FoodSerials(), (std::vector<int>{kItemA, -1, kSeedOrb, -1, kOrbD}));
    const std::vector<CCard*> cards = Panel()->GetFoodCards();
    EXPECT_EQ(Rgb(cards[1]->getColor()), std::make_tuple(100, 100, 100));
    EXPECT_EQ(Rgb(cards[1]->GetCardButton()->getColor()), std::make_tuple(100, 100, 100));
    EXPECT_EQ(Rgb(cards[0]->GetCardButton()->getColor()), std::make_tuple(255, 255, 255)) << "found: bright";
    EXPECT_STREQ(cards[1]->GetParam()->Id(), "cd0013");
    EXPECT_EQ(Label(E::tFoodWidgets::kFound), "3");
    EXPECT_EQ(Label(E::tFoodWidgets::kRequired), "5");
    // The price counts the cards found, not those required: 30 x 3 x 100 = 9000.
    EXPECT_EQ(Label(E::tFoodWidgets::kPay), "9000");
    // 9000 is also more than the 6000 at hand, so two conditions fail here; naming the materials
    // shows that they are checked before the gold.
    EXPECT_EQ(Warning(), "素材キャラが足りません");
    EXPECT_FALSE(Panel()->GetFoodWidgets().mButton->isTouchEnabled());
    mHarness->App().StepFrames(30);
    Tap(Screen()->GetWarningDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_FALSE(Shot("u10-evolve-placeholders.png").empty());
    EXPECT_TRUE(SentActions().empty());
}

// 15000 is the exact price of five materials, so no warning comes up.
TEST_F(EvolveTest, FiveMaterialsRunEveryParticleRowAndUnknownCardsGoBack) {
    ASSERT_NO_FATAL_FAILURE(SetUpWith(15000));
    ASSERT_NO_FATAL_FAILURE(Open());
    Choose(kFiveBase);
    EXPECT_EQ(Screen()->GetWarningDialog(), nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenConfirm());
    EXPECT_EQ(Confirm()->GetPanel()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "5人の素材キャラと15000ゴールドを消費して\nベースキャラを進化させてもいいですか？");
    ASSERT_NO_FATAL_FAILURE(SendEvolve());
    EXPECT_EQ(LastRequestMember("el"), "701,702,19,711,712");
    EXPECT_EQ(Effect()->GetHiddenSlotCount(), 0u);
    EXPECT_EQ(ParticleRules(), 11u);
    EXPECT_EQ(Effect()->GetInitData()->mMaterialId5, "cd0014");
    EXPECT_EQ(User().mCard.FindCardOne(kFiveBase)->mCardId, "cd0261");
    ASSERT_TRUE(StepUntil([&] { return Effect()->GetTapPanel() != nullptr; }));
    Tap(Effect()->GetTapPanel());
    ASSERT_TRUE(WaitForScene("menucharacardevolvecomplete"));
    ASSERT_TRUE(WaitFor([&] { return !Complete()->GetDialog()->IsScalingAnime(); }));
    Tap(Complete()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menucharacardevolve"));

    // A record naming a card the box lacks: logged, and back to the selection; the completion shows no card.
    testing_support::LogCapture log;
    // The confirm and completion scenes read the base from this record, so changing it reaches
    // their handling of an unknown card without a new request.
    User().mComposite.mBaseSerial = 99999;
    // Entered directly, without a tap on the panel; the scene has to find its way back by itself.
    ASSERT_NE(Scenes()->_State("menucharacardevolveconfirm", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardevolve"));
    EXPECT_TRUE(log.Contains("99999"));
    ASSERT_NE(Scenes()->_State("menucharacardevolvecomplete", nullptr, true), nullptr);
    ASSERT_TRUE(WaitForScene("menucharacardevolvecomplete"));
    // The dialog still opens with an empty title, and its button still leads back, so the player
    // is not stuck.
    EXPECT_EQ(Complete()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "");
    ASSERT_TRUE(WaitFor([&] { return !Complete()->GetDialog()->IsScalingAnime(); }));
    Tap(Complete()->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1));
    ASSERT_TRUE(WaitForScene("menucharacardevolve"));
    // Neither detour left a scene behind on the stack.
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menuchara", "menucharacardevolve"}));
}

}  // namespace
