// The scratch-card panel on the gles2 harness over the built content: strokes given as segments, the
// drawn cards assigned at first breaks by a recording owner, seals fading and skipped, and the reveal.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ListHostOnGles2.h"
#include "ScrollListFixture.h"
#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "support/battle/BattleHarness.h"
#include "ui/CUIDelegate.h"
#include "ui/gacha/CUIGachaScratchBase.h"

namespace {

using One = CUIGachaScratchBase::CScratchOne;

// Answers first breaks from a list of (card id, new) in break order, as the scratch scenes do.
class CDrawOwner : public CUIDelegate {
public:
    void callbackMenu(const char* command) override { menu.push_back(command); }
    // Answers inside the callback, while the stroke is still being handled. The break is recorded
    // first, so it is listed even when no panel or result is set.
    void callbackGachaScratchStart(const char* command, unsigned card, unsigned order) override {
        breaks.emplace_back(card, order);
        if (!panel || results.empty()) return;
        // The result goes by break order, not card position, and the last entry repeats: with one
        // result, order 3 gives min(3, 0) = 0. An empty id hands the panel a null card.
        const auto& [id, isNew] = results[std::min<size_t>(order, results.size() - 1)];
        panel->SetReworCardData(
            card, id.empty() ? nullptr : CCard::createFromCardId(id.c_str(), 1, isNew, false, false));
    }
    // Null until Make has created the panel; breaks are then recorded but not answered.
    CUIGachaScratchBase* panel = nullptr;
    std::vector<std::pair<std::string, bool>> results;
    std::vector<std::pair<unsigned, unsigned>> breaks;
    std::vector<std::string> menu;
};

class GachaScratchPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        mHarness = std::make_unique<testing_support::battle::BattleHarness>();
        ASSERT_TRUE(mHarness->App().IsRendererReady()) << "the panel's pictures need gles2";
        mHost = list_testing::BootListHost(*mHarness);
        ASSERT_NE(mHost, nullptr);
    }
    // The panel is terminated and its reference dropped while the harness that hosts it still
    // stands.
    void TearDown() override {
        if (mPanel) {
            mPanel->Terminate();
            mPanel->release();
        }
        mHarness.reset();
    }
    template <class T>
    void Make(unsigned allowance, std::vector<std::pair<std::string, bool>> results) {
        // The owner is passed at creation but learns its panel and results just below, before the
        // allowance is granted and so before a test can make a stroke. The retain is paired with
        // the release in TearDown.
        mPanel = T::create(mHost->mLayer, &mOwner);
        ASSERT_NE(mPanel, nullptr);
        mPanel->retain();
        mOwner.panel = mPanel;
        mOwner.results = std::move(results);
        mPanel->AddScratchPossibleNum(allowance);
    }
    // Counts from 0 in the panel's own order, without a range check.
    One* Card(unsigned n) const { return mPanel->GetCards()[n]; }
    // One segment across the card's centre, long enough for one break.
    bool Rub(unsigned n) {
        // The segment is 40 long, and 40 squared is 1600, above the threshold of 900 that the
        // stroke test checks. That is why a single call breaks a seal.
        const eng::Point centre = Card(n)->GetWorldPos();
        return mPanel->CalcScratch(centre - eng::Point(20.0f, 0.0f), centre + eng::Point(20.0f, 0.0f));
    }
    // The panel is updated by hand with a fixed 1/60 s before each harness frame, so 60 frames are
    // one second of its time.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            mPanel->Update(1.0f / 60.0f);
            mHarness->StepFrame();
        }
    }
    // Tests the condition before each frame, so one that already holds costs no time, and once
    // more after the last. The default limit is 10 s of panel time.
    bool FramesUntil(const std::function<bool()>& done, int limit = 600) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A state is identified by a pointer to a member of One, so the test compares pointers and not
    // numbers.
    static bool Is(const One* card, One::State state) { return card->Current() == state; }

    std::unique_ptr<testing_support::battle::BattleHarness> mHarness;
    list_testing::CListHostScene* mHost = nullptr;
    CDrawOwner mOwner;
    CUIGachaScratchBase* mPanel = nullptr;
};

// cd0001 is of rarity 0 (one seal), cd0010 of rarity 4 (two seals).
TEST_F(GachaScratchPanelTest, BreaksAssignResultsInBreakOrderAndTheAllowanceStopsUntouchedCards) {
    // An allowance of 3 on ten cards. Results are dealt by break, so cards 7, 2 and 9 get the
    // first, second and third entry.
    Make<CUIGachaScratchFree>(3, {{"cd0001", false}, {"cd0003", false}, {"cd0010", false}});
    ASSERT_EQ(mPanel->GetCards().size(), 10u);
    // The count of seals still to break.
    auto* left = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mPanel->GetWidget()->getChildByName("text_count"));
    ASSERT_NE(left, nullptr);
    EXPECT_TRUE(Rub(7));
    EXPECT_EQ(left->getStringValue(), "2");
    for (unsigned n : {2u, 9u}) EXPECT_TRUE(Rub(n));
    EXPECT_EQ(left->getStringValue(), "0");
    // Pairs of card position and break order, the order counted from 0.
    ASSERT_EQ(mOwner.breaks, (std::vector<std::pair<unsigned, unsigned>>{{7, 0}, {2, 1}, {9, 2}}));
    EXPECT_EQ(Card(7)->GetCard()->GetParam()->Id(), std::string("cd0001"));
    EXPECT_EQ(Card(2)->GetCard()->GetParam()->Id(), std::string("cd0003"));
    EXPECT_EQ(Card(9)->GetCard()->GetParam()->Id(), std::string("cd0010"));
    EXPECT_EQ(mPanel->GetBreakCount(), 3u);

    // The fades end; the rare card waits with its inner seal.
    Frames(130);
    // 130 frames are a little over 2 s. Card 7 had one seal and is done; card 9 had two and stops
    // between them.
    EXPECT_TRUE(Is(Card(7), &One::StateFadeOutFinish));
    EXPECT_TRUE(Is(Card(9), &One::StateOneBreak));
    EXPECT_TRUE(Card(9)->IsBrokenOnce());
    EXPECT_FALSE(Rub(0)) << "a fourth untouched card is out of the allowance";
    EXPECT_TRUE(Is(Card(0), &One::StateNone));
    // The count already shows 0, yet card 9 still has a seal, so the scratching is not over.
    EXPECT_FALSE(mPanel->IsFinishScratch());
    // Works with the allowance used up, because card 9 was paid for at its first break.
    EXPECT_TRUE(Rub(9));
    EXPECT_TRUE(Is(Card(9), &One::StateFadeOutSeal));
    EXPECT_EQ(Card(9)->GetShieldLevel(), 0);
    EXPECT_EQ(mOwner.breaks.size(), 3u) << "the inner seal asks for no card";

    // Lifting the finger ends the fade at once.
    mPanel->SkipScratching();
    // No frame is run in between: the skip itself moves the card to its end state.
    EXPECT_TRUE(Is(Card(9), &One::StateFadeOutFinish));
    EXPECT_TRUE(mPanel->IsFinishScratch());
}

TEST_F(GachaScratchPanelTest, StrokeLengthsAddUpAsSquaredSegmentsAndOneStrokeRubsTwoCards) {
    Make<CUIGachaScratchFree>(10, {{"cd0001", false}});
    One* card = Card(0);
    const float threshold = card->GetThresholdSquared();
    // 120 / 4 = 30, and 30 * 30 = 900.
    ASSERT_FLOAT_EQ(threshold, 30.0f * 30.0f) << "a quarter of the 120-wide seal, squared";
    const eng::Point c = card->GetWorldPos();
    // Ten moves of 9 add 810: below 900, no break.
    for (int i = 0; i < 10; ++i)
        mPanel->CalcScratch(c + eng::Point(9.0f * i - 45.0f, 0), c + eng::Point(9.0f * i - 36.0f, 0));
    EXPECT_TRUE(Is(card, &One::StateNone));
    // Each move adds its own length squared: 9 * 9 = 81, ten times 810. The same 90 drawn as one
    // segment would add 8100, so how a stroke is cut into segments matters.
    EXPECT_FLOAT_EQ(card->Accumulated(), 810.0f);
    // Adds 10 * 10 = 100, which makes 910 and passes 900. The sum then starts again from 0.
    mPanel->CalcScratch(c, c + eng::Point(0, 10.0f));
    EXPECT_TRUE(Is(card, &One::StateFadeOutSeal));
    EXPECT_FLOAT_EQ(card->Accumulated(), 0.0f);

    // A miss adds nothing; a long segment from card 1 to card 2 rubs both.
    const eng::Point a = Card(1)->GetWorldPos();
    const eng::Point b = Card(2)->GetWorldPos();
    // The same line shifted by 100 touches neither card, so the result is false.
    EXPECT_FALSE(mPanel->CalcScratch(a + eng::Point(0, 100.0f), b + eng::Point(0, 100.0f)));
    // Both breaks come from one call. The owner has a single result, so both cards get cd0001.
    EXPECT_TRUE(mPanel->CalcScratch(a, b));
    EXPECT_TRUE(Is(Card(1), &One::StateFadeOutSeal));
    EXPECT_TRUE(Is(Card(2), &One::StateFadeOutSeal));
    EXPECT_TRUE(Card(0)->Particles()[0].IsExist()) << "the burst fills the ring";
}

TEST_F(GachaScratchPanelTest, RevealShowsANewCardOnceWaitsForATapAndReportsTheEnd) {
    Make<CUIGachaScratchFree>(3, {{"cd0003", true}, {"cd0001", false}, {"cd0003", true}});
    // Rubbed in position order, so entry n of the results belongs to card n.
    for (unsigned n : {0u, 1u, 2u}) Rub(n);
    mPanel->SkipScratching();
    ASSERT_TRUE(mPanel->IsFinishScratch());
    eng::AudioEngine::instance().clearRecord();
    mPanel->StartCardOpen();
    ASSERT_TRUE(FramesUntil([&] { return Is(Card(0), &One::StateOpenCardTouchWait); }));
    EXPECT_NE(Card(0)->GetNewCardPlayer(0), nullptr);
    EXPECT_NE(Card(0)->GetNewCardPlayer(1), nullptr);
    // The owner passed the new flag for both copies of cd0003; the panel keeps it for the first
    // alone.
    EXPECT_FALSE(Card(2)->IsNewCard()) << "the second copy of a new card is shown as known";
    Frames(30);
    EXPECT_TRUE(Is(Card(0), &One::StateOpenCardTouchWait)) << "the display waits for a tap";
    // Cards open one after another: while card 0 waits for its tap, card 1 has not begun.
    EXPECT_TRUE(Is(Card(1), &One::StateFadeOutFinish));

    mPanel->Touch();
    // The tap takes effect in the next update, so one frame is needed before the state can be
    // checked.
    Frames(1);
    EXPECT_TRUE(Is(Card(0), &One::StateOpenCardFinish));
    EXPECT_EQ(Card(0)->GetNewCardPlayer(0), nullptr);
    // No second tap is given: the other two cards are not new and open by themselves. The end is
    // reported once, for the whole set.
    ASSERT_TRUE(FramesUntil([&] { return !mOwner.menu.empty(); }));
    EXPECT_EQ(mOwner.menu, std::vector<std::string>{"finish_opencard"});
    for (unsigned n : {0u, 1u, 2u}) {
        EXPECT_TRUE(Is(Card(n), &One::StateOpenCardFinish));
        EXPECT_TRUE(Card(n)->GetCard()->isVisible());
        // After the opening the drawn card hangs under the icon of its place.
        EXPECT_EQ(Card(n)->GetCard()->getParent(), Card(n)->GetIcon());
    }
    EXPECT_EQ(mPanel->GetOpenedCount(), 3u);
}

TEST_F(GachaScratchPanelTest, ANullDrawnCardStillLosesItsSealAndOpens) {
    // The empty id makes the owner answer with a null card. The seal must still fade and the
    // opening still reach its end, or the scene would wait for a report that never comes.
    Make<CUIGachaScratchFree>(1, {{"", false}});
    EXPECT_TRUE(Rub(4));
    EXPECT_TRUE(Is(Card(4), &One::StateFadeOutSeal));
    mPanel->SkipScratching();
    EXPECT_TRUE(Is(Card(4), &One::StateFadeOutFinish));
    ASSERT_TRUE(mPanel->IsFinishScratch());
    mPanel->StartCardOpen();
    ASSERT_TRUE(FramesUntil([&] { return !mOwner.menu.empty(); }));
    EXPECT_TRUE(Is(Card(4), &One::StateOpenCardFinish));
}

TEST_F(GachaScratchPanelTest, ButtonsAreHiddenWhileScratchingAndTheFiveCardPanelDimsItsContinue) {
    Make<CUIGachaScratchGem>(1, {{"cd0001", false}});
    ASSERT_EQ(mPanel->GetCards().size(), 5u);
    eng::ui::Button* close = mPanel->GetButton(0);
    eng::ui::Button* next = mPanel->GetButton(1);
    ASSERT_NE(close, nullptr);
    ASSERT_NE(next, nullptr);
    // The button's centre in world space, the space in which IsHitButton takes its point.
    const eng::Point closeAt =
        close->convertToWorldSpace(eng::Point(close->getSize().width / 2, close->getSize().height / 2));
    EXPECT_FALSE(close->isVisible());
    EXPECT_FALSE(mPanel->IsHitButton(closeAt)) << "a hidden button's area scratches";
    // Shows the buttons; from here on the same point counts as a hit.
    mPanel->SetFinishWait();
    EXPECT_TRUE(mPanel->IsHitButton(closeAt));
    EXPECT_TRUE(next->isBright());

    // Four continues more: five cards opened.
    for (unsigned n = 0; n < 5; ++n) {
        // The first round uses the allowance given to Make; each later one is granted a single
        // card more.
        if (n) mPanel->AddScratchPossibleNum(1);
        Rub(n);
        mPanel->SkipScratching();
        mPanel->StartCardOpen();
        // Each round adds one entry to the menu list, so round n ends when it holds n + 1.
        ASSERT_TRUE(FramesUntil([&] { return mOwner.menu.size() == n + 1; })) << n;
        mPanel->SetFinishWait();
        // Bright after rounds 0 to 3, dim after round 4, when no card is left to scratch.
        EXPECT_EQ(next->isBright(), n < 4) << n;
    }
    EXPECT_FALSE(next->isTouchEnabled());
    // Calls the release handler directly, so no touch is needed to get the command.
    mPanel->CallbackReleaseButton(close);
    EXPECT_EQ(mOwner.menu.back(), "CLOSE");
}

TEST_F(GachaScratchPanelTest, RateKindPicksMarksAndShineSound) {
    Make<CUIGachaScratchGem_Normal>(1, {});
    struct Case {
        unsigned kind;
        bool rare, maxRare;
        const char* sound;
    };
    for (const Case& c : {Case{1, true, false, CUIGachaScratchBase::kSoundShineRare},
                          Case{2, false, true, CUIGachaScratchBase::kSoundShineMaxRare},
                          Case{7, false, false, CUIGachaScratchBase::kSoundShineNormal}}) {
        // One panel goes through all three kinds, so each call must also hide the mark set before
        // it: kind 2 turns the first mark off again, and kind 7 leaves neither.
        mPanel->SetTicketText(c.kind);
        EXPECT_EQ(mPanel->GetRoot()->getChildByName("image_rate_0")->isVisible(), c.rare) << c.kind;
        EXPECT_EQ(mPanel->GetRoot()->getChildByName("image_rate_1")->isVisible(), c.maxRare) << c.kind;
        EXPECT_EQ(mPanel->GetShineSound(), c.sound) << c.kind;
    }
}

// Uses no fixture: these lookups are static and need neither renderer nor panel.
TEST(GachaScratchTables, RarityIconsEffectsAndLoopRules) {
    EXPECT_STREQ(CUIGachaScratchBase::RareIcon(1), "gch_scr_03.png");
    EXPECT_STREQ(CUIGachaScratchBase::RareIcon(3), "gch_scr_04.png");
    EXPECT_STREQ(CUIGachaScratchBase::RareIcon(4), "gch_scr_05.png");
    EXPECT_STREQ(CUIGachaScratchBase::RareIcon(8), "gch_scr_06.png");
    EXPECT_STREQ(CUIGachaScratchBase::NewCardEffect(5), "ef964_02");
    EXPECT_STREQ(CUIGachaScratchBase::NewCardEffect(11), "ef964_01");
    // Cleared first, so the 51 below can only have come from the call.
    CUIGachaScratchBase::tLoopRule rule{};
    ASSERT_TRUE(CUIGachaScratchBase::NewCardLoopRule(4, &rule));
    EXPECT_EQ(rule.mJump, 51.0f);
    EXPECT_FALSE(CUIGachaScratchBase::NewCardLoopRule(6, &rule)) << "no rule above rarity 5";
}

}  // namespace
