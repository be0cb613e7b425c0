// The scratch gacha scenes through the real scene stack against the in-process dev server on the gles2
// harness: the draw request replaced by its scratch scene, seals rubbed by dragged finger paths, the
// reveal tapped through, the close back to the gacha, and the five-card scene's paid extra scratches.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CardScreensFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "effect/CEffectParticlePlayer.h"
#include "engine/action/ActionInstant.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/gacha/CMenuGacha.h"
#include "menu/gacha/CMenuGachaFree.h"
#include "menu/gacha/CMenuGachaGem.h"
#include "network/CNetworkSceneFade.h"
#include "scene/CMenuGachaScene.h"
#include "ui/gacha/CUIGachaContinueConfirm.h"
#include "ui/gacha/CUIGachaScratchBase.h"
#include "ui/gacha/CUIGachaTop.h"

namespace {

using card_screens::CardScreensTest;
using card_screens::kHome;
using One = CUIGachaScratchBase::CScratchOne;
using N = CNetworkManager;

constexpr int kFinger = 7;

// The tests share one order of calls: Draw puts a scratch scene on the stack, DragPath or Uncover
// breaks seals, TapThroughReveal clears the card displays, and only then are the scene's buttons
// tapped. The helpers mostly report failure through their return values, so each test has to
// assert them before it goes on.
class GachaScratchScenesTest : public CardScreensTest {
protected:
    void SetUp() override {
        // Assigned ahead of the base SetUp so the hook is in place when the base prepares the
        // test. The amounts feed later checks: 100 points less a draw of 30 leaves the 70 expected
        // after the close, and 1000 of it0002 covers the first draw at 5 and four extra scratches
        // at 50, 205 in all.
        mChangePlayer = [](devserver::Player& player) {
            player.SetInt("sc", 100);
            player.AddItem("it0002", 1000);
        };
        CardScreensTest::SetUp();
    }
    // The draw request for `gacha`, replaced by `scene` on success, as the gacha top runs it.
    template <class Controller>
    Controller* Draw(const char* gacha, int kind, int count, const char* item, int itemCount,
                     const char* scene) {
        CSceneBase* top = Scenes()->_State(CMenuGachaScene::kSceneKey, nullptr, true);
        EXPECT_NE(top, nullptr);
        // A reference into the user data, so the fields set here are the live draw settings. They
        // are filled in before the request scene is started.
        tGachaData& draw = User().mGacha;
        draw.mGachaKind = kind;
        draw.mGachaId = gacha;
        draw.mGachaCount = count;
        draw.mPayItemId = item;
        draw.mPayItemNum = itemCount;
        // The callback runs some frames later, so it captures its own string by value instead of
        // the caller's pointer.
        const std::string key = scene;
        // The last argument is false here and true for the two scenes pushed by Draw itself: the
        // scratch scene takes the place of the request scene, which is why the stack afterwards
        // reads home, gacha, scratch with no request in between.
        auto* next =
            eng::CallFunc::create([key] { CSceneManager::mpInstance->_State(key.c_str(), nullptr, false); });
        Scenes()->_State("menugachascratchstart_t", CNetworkSceneFade::CParam::create(next, nullptr), true);
        if (!WaitForScene(scene)) return nullptr;
        // A missing host and a controller of another type both end as nullptr, like the timeout
        // above, so one null check in the caller covers every failure.
        auto* host = dynamic_cast<CHostSceneBase*>(Scenes()->GetStack().back());
        return host ? dynamic_cast<Controller*>(host->GetKeptController()) : nullptr;
    }
    // One finger down at the first point, one move event per further point, up at the last.
    void DragPath(const std::vector<eng::Point>& points) {
        eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
        // The path must hold at least one point, since front and back are read unconditionally. A
        // frame is stepped after each event so that the scene handles every point separately
        // instead of seeing only the last position.
        touches.touchBegan(kFinger, points.front());
        mHarness->StepFrame();
        for (size_t i = 1; i < points.size(); ++i) {
            touches.touchMoved(kFinger, points[i]);
            mHarness->StepFrame();
        }
        touches.touchEnded(kFinger, points.back());
        mHarness->StepFrame();
    }
    // A zigzag over the card's seal: three moves of 40, each one break's worth.
    static std::vector<eng::Point> Over(const One* card, int moves = 3) {
        const eng::Point c = card->GetWorldPos();
        // Starts 20 left of the centre and then alternates between 20 right and 20 left, so even
        // the first move is a full 40. With moves = 1 the path is -20, 20, exactly one break; with
        // 3 it is -20, 20, -20, 20.
        std::vector<eng::Point> path{c + eng::Point(-20, 0)};
        for (int i = 0; i < moves; ++i) path.push_back(c + eng::Point(i % 2 ? -20.0f : 20.0f, 0));
        return path;
    }
    // Drags over the card until all its seals are gone (a rare card needs two breaks).
    void Uncover(const One* card) {
        // Bounded at three strokes, so a seal that refuses to break ends the loop instead of
        // hanging the test. Nothing is reported in that case; the caller notices it in its later
        // checks.
        for (int i = 0; i < 3 && !Is(card, &One::StateFadeOutFinish); ++i) DragPath(Over(card));
    }
    // Taps the screen centre until every display has been tapped away and the finish wait is reached.
    bool TapThroughReveal(CUIGachaScratchBase* panel) {
        for (int i = 0; i < 40; ++i) {
            if (panel->Current() == &CUIGachaScratchBase::StateFinishWait) return true;
            // Waits for whichever comes first, a card display ready for its tap or the end of the
            // reveal. Tapping before either would land on an animation still running.
            WaitFor([&] {
                return panel->Current() == &CUIGachaScratchBase::StateFinishWait ||
                       std::any_of(panel->GetCards().begin(), panel->GetCards().end(), [](const One* card) {
                           return card->Current() == &One::StateOpenCardTouchWait;
                       });
            });
            // Asked again after the wait, because the reveal may have ended during it and a
            // further tap would then reach a screen whose buttons are active.
            if (panel->Current() == &CUIGachaScratchBase::StateFinishWait) return true;
            mHarness->Tap(eng::Point(568, 600));
        }
        // The fortieth tap may itself have finished the reveal, so the state decides the result,
        // not the exhausted loop.
        return panel->Current() == &CUIGachaScratchBase::StateFinishWait;
    }
    static bool Is(const One* card, One::State state) { return card->Current() == state; }
    // A seal that has not been given a card yields "(none)", so a failed comparison prints
    // readable text instead of dereferencing null.
    static std::string IdOf(const One* card) {
        return card->GetCard() && card->GetCard()->GetParam() ? card->GetCard()->GetParam()->Id() : "(none)";
    }
};

// Results go out in the order the seals break, not by position: seal 7 takes result 0, seal 2
// result 1 and seal 9 result 2.
TEST_F(GachaScratchScenesTest, SealsBrokenOnSevenTwoNineTakeTheResultsInOrderAndTheCloseReturnsToTheGacha) {
    auto* scene = Draw<CMenuGachaFree>("s0001", 0, 3, "it0001", 30, "menugachascratchfree");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menugachascratchfree"}));
    const std::vector<tRewardData> results = User().mGacha.mRewardList;
    ASSERT_EQ(results.size(), 3u);
    CUIGachaScratchBase* panel = scene->GetPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetAllowance(), 3u);
    const auto& cards = panel->GetCards();

    // Half a break on seal 7 first: the shot of a seal being rubbed.
    const eng::Point c7 = cards[7]->GetWorldPos();
    // A move of 20 is half of the 40 a break needs, so the seal must still be in its first state.
    DragPath({c7 + eng::Point(-10, 0), c7 + eng::Point(10, 0)});
    EXPECT_TRUE(Is(cards[7], &One::StateNone));
    EXPECT_FALSE(Shot("gacha-scratch-half.png").empty());
    // One move of 40 per card breaks each outer seal whether or not the earlier half on seal 7
    // still counts. A longer stroke would also break the inner seal of card 9, which the checks
    // below need intact.
    for (unsigned n : {7u, 2u, 9u}) DragPath(Over(cards[n], 1));
    EXPECT_EQ(IdOf(cards[7]), results[0].mRewardId);
    EXPECT_EQ(IdOf(cards[2]), results[1].mRewardId);
    EXPECT_EQ(IdOf(cards[9]), results[2].mRewardId);
    EXPECT_EQ(panel->GetBreakCount(), 3u);

    // The allowance is used up: an untouched seal stays; cd0010 (rarity 4) waits with its inner seal.
    DragPath(Over(cards[0]));
    EXPECT_TRUE(Is(cards[0], &One::StateNone));
    // The checks that follow only make sense if the third result is the card with two seals, so
    // the test stops here if the draw differs.
    ASSERT_EQ(results[2].mRewardId, "cd0010");
    EXPECT_TRUE(Is(cards[9], &One::StateOneBreak));
    EXPECT_TRUE(cards[9]->IsBrokenOnce());
    EXPECT_FALSE(Shot("gacha-scratch-rubbed.png").empty());
    // The second break on card 9 still works with the allowance spent, because its first break has
    // already claimed a result.
    DragPath(Over(cards[9], 1));
    ASSERT_TRUE(TapThroughReveal(panel));
    for (unsigned n : {7u, 2u, 9u}) EXPECT_TRUE(Is(cards[n], &One::StateOpenCardFinish)) << n;
    EXPECT_TRUE(panel->GetButton(0)->isVisible());
    EXPECT_FALSE(scene->isTouchEnabled()) << "after the reveal only the buttons answer";
    EXPECT_FALSE(Shot("gacha-scratch-revealed.png").empty());

    // A stroke that starts on the shown close button goes to the button; the gacha top shows the points
    // left.
    ASSERT_TRUE(TapName("button_2"));
    ASSERT_TRUE(WaitForScene("menugacha"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha"}));
    EXPECT_EQ(User().mStatus.mFriendPoint, 70);
    auto* top = dynamic_cast<CMenuGacha*>(
        dynamic_cast<CHostSceneBase*>(Scenes()->GetStack().back())->GetKeptController());
    ASSERT_TRUE(top && top->GetTop());
    EXPECT_EQ(eng::ui::WidgetAs<eng::ui::LabelBMFont>(top->GetTop()->GetLabel(1))->getStringValue(), "70");
}

TEST_F(GachaScratchScenesTest, TheRarestCardsOpenWithTheirEffectsAndOnlyRarityFiveLoopsItsSecond) {
    auto* scene = Draw<CMenuGachaFree>("s0013", 0, 4, "it0001", 40, "menugachascratchfree");
    ASSERT_NE(scene, nullptr);
    CUIGachaScratchBase* panel = scene->GetPanel();
    const auto& cards = panel->GetCards();
    for (unsigned n : {0u, 1u, 2u, 3u}) Uncover(cards[n]);
    // cd0305 to cd0308, rarities 5 to 8, each new: one display each, tapped away.
    std::vector<std::string> shown;
    std::vector<size_t> loops;
    // Written out instead of calling TapThroughReveal, because each card has to be inspected while
    // its display is up, before the tap removes it.
    for (int i = 0; i < 40 && panel->Current() != &CUIGachaScratchBase::StateFinishWait; ++i) {
        WaitFor([&] {
            return panel->Current() == &CUIGachaScratchBase::StateFinishWait ||
                   std::any_of(cards.begin(), cards.end(), [](const One* card) {
                       return card->Current() == &One::StateOpenCardTouchWait;
                   });
        });
        for (const One* card : cards) {
            if (card->Current() != &One::StateOpenCardTouchWait) continue;
            // A card still waiting on the next pass would be recorded twice, so the exact list
            // compared below also proves that one tap clears one display.
            shown.push_back(IdOf(card));
            ASSERT_NE(card->GetNewCardPlayer(1), nullptr);
            EXPECT_NE(card->GetNewCardPlayer(1)->GetEffect(), nullptr) << IdOf(card);
            loops.push_back(card->GetNewCardPlayer(1)->GetLoopRuleCount());
            if (shown.size() == 1) {
                EXPECT_FALSE(Shot("gacha-scratch-rarity5.png").empty());
            }
        }
        if (panel->Current() != &CUIGachaScratchBase::StateFinishWait) mHarness->Tap(eng::Point(568, 600));
    }
    EXPECT_EQ(panel->Current(), &CUIGachaScratchBase::StateFinishWait);
    EXPECT_EQ(shown, (std::vector<std::string>{"cd0305", "cd0306", "cd0307", "cd0308"}));
    EXPECT_EQ(loops, (std::vector<size_t>{1, 0, 0, 0}));
}

TEST_F(GachaScratchScenesTest, OverTheCardLimitTheClosePushesTheExcessScreen) {
    auto* scene = Draw<CMenuGachaFree>("s0001", 0, 1, "it0001", 10, "menugachascratchfree");
    ASSERT_NE(scene, nullptr);
    CUIGachaScratchBase* panel = scene->GetPanel();
    Uncover(panel->GetCards()[3]);
    ASSERT_TRUE(TapThroughReveal(panel));
    // Lowered only after the reveal, so the draw runs under the normal limit and the close finds
    // one card too many.
    User().mStatus.mCardMax = User().mStatus.mCardNum - 1;
    ASSERT_TRUE(TapName("button_2"));
    EXPECT_EQ(Stack(), (std::vector<std::string>{kHome, "menugacha", "menuexcesscharacard"}));
}

TEST_F(GachaScratchScenesTest, TheFiveCardSceneSellsOneMoreScratchAtATimeUpToFive) {
    auto* scene = Draw<CMenuGachaGem>("s0009", 1, 1, "it0002", 5, "menugachascratchgem");
    ASSERT_NE(scene, nullptr);
    CUIGachaScratchBase* panel = scene->GetPanel();
    const auto& cards = panel->GetCards();
    ASSERT_EQ(cards.size(), 5u);
    Uncover(cards[0]);
    ASSERT_TRUE(TapThroughReveal(panel));
    const std::string first = IdOf(cards[0]);

    CUIGachaContinueConfirm* dialog = scene->GetContinueDialog();
    ASSERT_NE(dialog, nullptr);
    // The counter is also the index of the next sealed card: the first draw opened card 0, and
    // purchases 1 to 4 open cards 1 to 4.
    for (int bought = 1; bought < 5; ++bought) {
        SCOPED_TRACE(bought);
        mServer->ClearRequestLog();
        ASSERT_TRUE(TapName("button_1"));
        ASSERT_TRUE(dialog->IsEnabled());
        // The second purchase meets a single 503, so its first request fails and the repeat
        // succeeds, which gives the two logged requests expected below.
        if (bought == 2)
            mServer->InjectFault(N::kGachaAdd, [] {
                devserver::Fault fault = devserver::Fault::HttpStatus(503);
                fault.times = 1;
                return fault;
            }());
        mHarness->Tap(Centre(dialog->GetDialog()->GetButtonInstance(CAppModalUI2::kButton1)));
        if (bought == 2) {
            // The retry dialog takes the touches: nothing can be rubbed under it.
            auto errorShown = [&] {
                const auto& dialogs = CAppModalUIManager::mpInstance->GetDialogs();
                if (dialogs.empty() || dialogs.back() == dialog->GetDialog() || !dialogs.back()->IsShow())
                    return false;
                eng::ui::Button* button = dialogs.back()->GetButtonInstance(CAppModalUI2::kButton1);
                return button && button->isVisible() && button->isEnabled();
            };
            ASSERT_TRUE(WaitFor(errorShown));
            DragPath(Over(cards[bought]));
            EXPECT_TRUE(Is(cards[bought], &One::StateNone));
            mHarness->StepFrames(30);
            mHarness->Tap(Centre(CAppModalUIManager::mpInstance->GetDialogs().back()->GetButtonInstance(
                CAppModalUI2::kButton1)));
        }
        ASSERT_TRUE(WaitForScene("menugachascratchgem"));
        // The parentheses matter: this is a count followed by a value, one or two copies of the
        // same action, where braces would make a list of two different numbers.
        EXPECT_EQ(SentActions(), (std::vector<int>(bought == 2 ? 2 : 1, N::kGachaAdd)));
        EXPECT_EQ(LastRequestMember("ii"), "it0002");
        EXPECT_EQ(LastRequestMember("in"), "50");
        const std::string drawn = User().mGacha.mRewardList.at(0).mRewardId;
        Uncover(cards[bought]);
        EXPECT_EQ(IdOf(cards[bought]), drawn) << "the next break takes the new card";
        ASSERT_TRUE(TapThroughReveal(panel));
        // After the fourth purchase all five cards are open, so the continue button goes dark.
        EXPECT_EQ(panel->GetButton(1)->isBright(), bought < 4);
    }
    EXPECT_EQ(IdOf(cards[0]), first);
    EXPECT_FALSE(panel->GetButton(1)->isTouchEnabled());
    mServer->ClearRequestLog();
    // The result is left unchecked because the button no longer takes touches; what counts is that
    // no dialog opens and no request is sent.
    TapName("button_1");
    EXPECT_FALSE(dialog->IsEnabled()) << "the sixth continue is impossible";
    EXPECT_TRUE(SentActions().empty());
}

}  // namespace
