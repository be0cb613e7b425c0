// The duel's reward screens on the real scene stack against the in-process dev server: the reach
// rewards of the shown day with their reached marks and the day switch; the medal trade's offers with
// their price steps and blocks, and a trade through the server.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DuelFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/tDuelReachParam.h"
#include "data/tMenuTemp.h"
#include "devserver/Protocol.h"
#include "engine/audio/AudioEngine.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/duel/CMenuDuelMedalTrade.h"
#include "menu/duel/CMenuDuelReachList.h"
#include "scene/CMenuDuelTopScene.h"
#include "support/MasterTestFixture.h"
#include "ui/common/CUIInformation.h"
#include "ui/common/CUIScrollButtonList.h"
#include "ui/duel/CUIConfirmMedalTrade.h"

namespace {

using duel_testing::DuelFixture;
using home_testing::Names;
using master_test::LocalTime;

// Drives the reach list and the medal trade through real taps. Start logs the player in and stops
// on the duel top, an Open helper taps through to one screen and asserts that its controller and
// list exist, and the row helpers then flatten the widgets into strings, so one comparison covers
// texts, order and count. Figures that a screen reads while it is built must be set before it is
// opened, or be followed by ReInitialize.
class DuelRewardsTest : public DuelFixture {
protected:
    // Logged in at `now` and on the duel top.
    void Start(time_t now) {
        // This Start hides the base's, hence the qualified call. A fatal assertion leaves just the
        // function it stands in, so each step is wrapped to stop here too.
        ASSERT_NO_FATAL_FAILURE(DuelFixture::Start(now));
        ASSERT_NO_FATAL_FAILURE(OpenTab(true));
        ASSERT_TRUE(WaitForScene("menudueltop")) << mHarness->App().CurrentScene();
        mHarness->StepFrames(2);
    }
    // The day's figures as the start-up reply stores them.
    void SetDuelDay(time_t storedDay, int32_t reach, int32_t reachPreviousDay) {
        // The stored time says which day the two figures belong to: with yesterday's time,
        // mKpReach is yesterday's value and no longer today's.
        tUserStatus& status = User().mStatus;
        status.mKpTime = static_cast<uint32_t>(storedDay);
        status.mKpReach = reach;
        status.mKpReachNext = reachPreviousDay;
    }
    void OpenReachList() {
        ASSERT_TRUE(mHarness->TapWidget("button_reward"));
        ASSERT_TRUE(WaitForScene("menuduel_reachlist"));
        mHarness->StepFrames(20);
        // Term and Rows dereference both without a check, so this has to hold before they are
        // called.
        ASSERT_TRUE(Reach() && Reach()->GetScrollList());
    }
    // Looked up anew on each call, since a pointer kept across a scene change could dangle; null
    // while the scene is not found.
    CMenuDuelReachList* Reach() {
        auto* scene = Find<CMenuDuelReachListScene>("menuduel_reachlist");
        return scene ? scene->GetController() : nullptr;
    }
    std::string Term() {
        return Text(Reach()->GetLayer()->getWidgetByName(CMenuDuelReachList::kTermLabelName));
    }
    // Each item row as "text_1|text_attention"; a category row as "[category]".
    Names Rows() {
        Names rows;
        for (eng::ui::Panel* row : Reach()->GetScrollList()->GetRows()) {
            // A banner row holds no button, which is how it is told from a reward row.
            eng::ui::Widget* button = RowButton(row);
            if (!button) {
                rows.push_back("[category]");
                continue;
            }
            // An empty right half means not reached, as in "海賊P600 : 金の鍵 1枚|".
            rows.push_back(Text(button->getChildByName("text_1")) + "|" +
                           Text(button->getChildByName("text_attention")));
        }
        return rows;
    }
};

TEST_F(DuelRewardsTest, TheReachListMarksWhatTheDaysHighestPointsReachAndSwitchesDays) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    // Both values sit exactly on a need: 300 today reaches the third reward, 100 the day before
    // reaches the second.
    SetDuelDay(now, 300, 100);
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    // the reach without a term: its banner, then its rewards; a need equal to the points is reached
    const Names today{"[category]", "海賊P15 : 銀貨 5枚|獲得済み", "海賊P100 : 銀貨 10枚|獲得済み",
                      "海賊P300 : 宝石 5枚|獲得済み", "海賊P600 : 金の鍵 1枚|"};
    EXPECT_EQ(Rows(), today);
    EXPECT_EQ(Term(), "2026/6/15");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToPreviousDay);
    Shoot("u17-reach-today.png");

    // Drops the sounds made so far, so that Effects holds the day switch's sound alone.
    eng::AudioEngine::instance().clearRecord();
    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    EXPECT_EQ(Effects(), Names{CMenuDuelReachList::kSoundSelect});
    EXPECT_TRUE(Reach()->IsPreviousDay());
    EXPECT_EQ(Term(), "2026/6/14");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToToday);
    // With 100 points the needs 15 and 100 are met while 300 and 600 lose or lack their mark.
    EXPECT_EQ(Rows(), (Names{"[category]", "海賊P15 : 銀貨 5枚|獲得済み", "海賊P100 : 銀貨 10枚|獲得済み",
                             "海賊P300 : 宝石 5枚|", "海賊P600 : 金の鍵 1枚|"}));
    Shoot("u17-reach-previous-day.png");

    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    EXPECT_FALSE(Reach()->IsPreviousDay());
    EXPECT_EQ(Rows(), today);
    EXPECT_EQ(Term(), "2026/6/15");

    // the close button leaves; the scene keeps the back key, the controller's own path is the close's
    ASSERT_TRUE(mHarness->TapWidget(CUIScrollButtonList::kCloseButtonName));
    ASSERT_TRUE(WaitForScene("menudueltop"));
}

TEST_F(DuelRewardsTest, ThePreviousDaysPointsComeFromTheStoredDuelDay) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    ASSERT_TRUE(mHarness->TapWidget(CMenuDuelReachList::kDayButtonName));
    mHarness->StepFrames(2);
    ASSERT_TRUE(Reach()->IsPreviousDay());
    struct Case {
        time_t storedDay;
        int32_t expected;
    };
    // stored today: its previous-day value; stored yesterday: its day value; older: nothing
    for (const Case& c : {Case{now, 250}, Case{now - 86400, 700}, Case{now - 2 * 86400, 0}}) {
        // Both figures differ from zero in each case, so the result shows which was picked: stored
        // today gives 250, yesterday 700, two days ago 0.
        SetDuelDay(c.storedDay, 700, 250);
        // The rebuild must stay on the previous day; falling back to today would give 700 instead
        // of 250 in the first case.
        Reach()->ReInitialize(nullptr);
        EXPECT_EQ(Reach()->GetHighestPoints(), c.expected) << c.storedDay;
    }
}

TEST_F(DuelRewardsTest, WithoutAReachTheListIsEmptyButTheDayAndItsSwitchStay) {
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    // The one row loaded is disabled, and it is loaded before the list is opened, because the list
    // is built from the table at that point.
    master_test::LoadRows(*CResourceData::Instance(), eMasterTable::kDuelReach,
                          R"([{"id": "dr0009", "groupId": "rg0001", "enabled": 0}])", true);
    ASSERT_NO_FATAL_FAILURE(OpenReachList());
    // Not even the category banner may remain.
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(Term(), "2026/6/15");
    EXPECT_EQ(Text(Reach()->GetDayCaption()), CMenuDuelReachList::kToPreviousDay);

    eng::AudioEngine::instance().clearRecord();
    // Called on the controller directly, which covers its own way out with the cancel sound.
    Reach()->KeyBackClicked();
    EXPECT_EQ(Effects(), Names{CMenuDuelReachList::kSoundCancel});
    ASSERT_TRUE(WaitForScene("menudueltop"));
}

// Adds the server side of a trade to the reach tests' helpers. Seed must run before Start, because
// the client gets its medals, trade counts and parts from the start-up reply; OpenMedalTrade then
// leads to the screen, Category switches between its four lists, and Offers and TradeButton read
// or find what the current category shows.
class MedalTradeTest : public DuelRewardsTest {
protected:
    // Before the start-up: the server's medals, trade counts and owned parts.
    void Seed(int medals, std::vector<devserver::Player::MedalTrade> trades) {
        WithPlayer([&](devserver::Player& player) {
            // AddItem is given the difference, so the count ends at the wanted number whatever the
            // seed holds: with 10 held and 30 wanted it adds 20.
            player.AddItem(CMenuDuelMedalTrade::kMedalItemId,
                           medals - player.ItemCount(CMenuDuelMedalTrade::kMedalItemId));
            player.medalTrades = std::move(trades);
            // Gives the parts category an offer that is blocked as already owned.
            player.ownedParts.push_back("pt0002");
        });
    }
    void OpenMedalTrade() {
        ASSERT_TRUE(mHarness->TapWidget("button_medal"));
        ASSERT_TRUE(WaitForScene("menuduel_medaltrade"));
        mHarness->StepFrames(5);
        ASSERT_TRUE(Medal() && Medal()->GetScrollList());
    }
    CMenuDuelMedalTrade* Medal() {
        auto* scene = Find<CMenuDuelMedalTradeScene>("menuduel_medaltrade");
        return scene ? scene->GetController() : nullptr;
    }
    // Each offer row as "text_1|attention|price" with the price in brackets when the button is dark;
    // a category row as "[category]". A button whose picture disagrees with its state says so.
    Names Offers() {
        Names rows;
        for (eng::ui::Panel* row : Medal()->GetScrollList()->GetRows()) {
            eng::ui::Widget* button = RowButton(row);
            if (!button) {
                rows.push_back("[category]");
                continue;
            }
            // A missing label is no crash: Text casts the null pointer to null and returns "(not a
            // label)", which fails the comparison visibly.
            std::string text =
                Text(button->getChildByName("text_1")) + "|" + Text(button->getChildByName("text_attention"));
            // The trade button is a child of the row's button. The row that stands for an empty
            // list has none and so gets no price part.
            if (auto* trade = dynamic_cast<eng::ui::Button*>(
                    button->getChildByName(CMenuDuelMedalTrade::kTradeButtonName))) {
                const std::string price = Text(trade->getChildByName("text_1"));
                // Both touch and brightness must be on for a bare price; if either is off the
                // price is bracketed, as in "(50)".
                text += "|" + (trade->isTouchEnabled() && trade->isBright() ? price : "(" + price + ")");
                text += Look(trade);
            }
            rows.push_back(text);
        }
        return rows;
    }
    // Empty while the button shows the picture of its state: the dark one when not bright.
    static std::string Look(eng::ui::Button* button) {
        // Compares which renderer is shown, not the flag. A bright button with its normal picture
        // gives false on both sides and so an empty result.
        const bool looksDark = button->getShownRenderer() == button->getDisabledRenderer();
        if (looksDark == !button->isBright()) return "";
        return looksDark ? " looks dark" : " looks bright";
    }
    // The tag counts offers and skips banner rows: entry 1 is the button in row 2 when one banner
    // stands first.
    eng::ui::Widget* TradeButton(size_t entry) {
        for (eng::ui::Panel* row : Medal()->GetScrollList()->GetRows()) {
            for (eng::ui::Widget* child : row->getWidgetChildren()) {
                eng::ui::Widget* trade = child->getChildByName(CMenuDuelMedalTrade::kTradeButtonName);
                if (trade && trade->getTag() == static_cast<int>(entry)) return trade;
            }
        }
        return nullptr;
    }
    void TapOn(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        // The middle of the widget in its own coordinates, turned into the screen position that
        // the harness taps.
        mHarness->Tap(widget->convertToWorldSpace(
            eng::Point(widget->getSize().width / 2, widget->getSize().height / 2)));
    }
    // Switches by tapping and then checks the whole button group: the chosen category's button is
    // dark, the others are bright, and each picture agrees with its state.
    void Category(int n) {
        ASSERT_NO_FATAL_FAILURE(
            TapOn(Medal()->GetLayer()->getWidgetByName(CMenuDuelMedalTrade::mpButtonNames[n])));
        mHarness->StepFrames(2);
        ASSERT_EQ(Medal()->GetCategory(), n);
        for (int other = 0; other < CMenuDuelMedalTrade::kCategoryNum; ++other) {
            auto* button = eng::ui::WidgetAs<eng::ui::Button>(
                Medal()->GetLayer()->getWidgetByName(CMenuDuelMedalTrade::mpButtonNames[other]));
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->isBright(), other != n) << other;
            EXPECT_EQ(Look(button), "") << other;
        }
    }
    std::string Label(const char* name) { return Text(Medal()->GetLayer()->getWidgetByName(name)); }
};

TEST_F(MedalTradeTest, EachCategoryShowsItsOffersAtTheirStepWithTheReasonTheyCannotBeTaken) {
    // Twelve trades go past the ten price steps, and three trades use up a limit of 3.
    Seed(30, {{"me0001", "mg0001", "cd0004", 12}, {"me0001", "mg0001", "pt0004", 3}});
    const time_t now = LocalTime(2026, 6, 15, 12);
    ASSERT_NO_FATAL_FAILURE(Start(now));
    ASSERT_NO_FATAL_FAILURE(OpenMedalTrade());
    EXPECT_EQ(Label("text_medal"), "30");
    // the running event without a term; the summer one has not begun and the third is not listed
    EXPECT_TRUE(Medal()->GetLayer()->getWidgetByName("text_term")->isVisible());
    // characters: the twelfth trade keeps the tenth price, which exactly 30 medals pay
    EXPECT_EQ(Offers(), (Names{"[category]", "炎の船長アグニ|メダル不足|(50)", "水の航海士ノア||30"}));
    // The screen opens on the characters, and the button of the category being shown takes no
    // touch.
    EXPECT_FALSE(Medal()->GetLayer()->getWidgetByName("button_1")->isTouchEnabled());
    Shoot("u17-medal-chara.png");

    ASSERT_NO_FATAL_FAILURE(Category(CMenuDuelMedalTrade::kCategoryParts));
    // limit 3 traded three times: its third price; an owned part is blocked
    EXPECT_EQ(Offers(), (Names{"[category]", "大型砲台|交換済み|(30)", "鉄の甲板|所持済み|(15)"}));
    ASSERT_NO_FATAL_FAILURE(Category(CMenuDuelMedalTrade::kCategoryMaterial));
    // a limit of 0 is reached from the start and shows the first price
    EXPECT_EQ(Offers(), (Names{"強化の宝珠||5", "進化の宝珠|交換済み|(40)"}));
    ASSERT_NO_FATAL_FAILURE(Category(CMenuDuelMedalTrade::kCategoryJewel));
    // none held: not blocked although 100 passes the holding limit of 99
    EXPECT_EQ(Offers(), (Names{"[category]", "10 宝石||5", "100 金の鍵||30"}));
    Shoot("u17-medal-jewel.png");

    // materials take the card box's check like characters; an item held at the limit is blocked
    User().mItem.mItemList.push_back({"it0013", 1});
    // Eleven cards in a box of ten, so offers that would add a card are refused.
    User().mStatus.mCardMax = 10;
    User().mStatus.mCardNum = 11;
    // Rebuilds in the current category, so row 2 is still the keys' offer. With one held it is
    // refused, though with none held it was open above.
    Medal()->ReInitialize();
    EXPECT_EQ(Offers()[2], "100 金の鍵|アイテム所持上限|(30)");
    ASSERT_NO_FATAL_FAILURE(Category(CMenuDuelMedalTrade::kCategoryMaterial));
    // The used-up limit is named before the full card box: the second offer keeps its reason.
    EXPECT_EQ(Offers(), (Names{"強化の宝珠|カード所持上限|(5)", "進化の宝珠|交換済み|(40)"}));
}

TEST_F(MedalTradeTest, ATradeIsConfirmedSentAndTheListComesBackAtTheNextPrice) {
    // Two earlier trades put the offer at its third price, 14, which 40 medals cover.
    Seed(40, {{"me0001", "mg0001", "cd0004", 2}});
    ASSERT_NO_FATAL_FAILURE(Start(LocalTime(2026, 6, 15, 12)));
    ASSERT_NO_FATAL_FAILURE(OpenMedalTrade());
    ASSERT_EQ(Offers()[2], "水の航海士ノア||14");
    // The size is copied, as the reply changes the list itself.
    const size_t cards = User().mCard.mCardList.size();

    ASSERT_NO_FATAL_FAILURE(TapOn(TradeButton(1)));
    mHarness->StepFrames(2);
    CAppModalUI2* confirm = Medal()->GetConfirm()->GetDialog();
    ASSERT_TRUE(confirm->IsShow());
    EXPECT_EQ(confirm->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
              "メダル 14枚と\n水の航海士ノアを\n交換します。");
    EXPECT_EQ(confirm->GetLabelInstance(CAppModalUI2::kLabelTitle)->getStringValue(), "交換確認");
    Shoot("u17-medal-confirm.png");

    // Tapped by instance, since the trade screen has a "button_1" of its own.
    ASSERT_NO_FATAL_FAILURE(TapOn(confirm->GetButtonInstance(CAppModalUI2::kButton1)));
    // The scene name is tested first: Medal() may be null while another scene is current, and the
    // && keeps it from being dereferenced then.
    ASSERT_TRUE(WaitFor([&] {
        return mHarness->App().CurrentScene() == "menuduel_medaltrade" &&
               Medal()->GetInformation()->IsEnabled();
    }));
    mHarness->StepFrames(2);
    const std::vector<devserver::RequestRecord> log = mServer->GetRequestLog();
    const devserver::RequestRecord* sent = nullptr;
    for (const devserver::RequestRecord& record : log) {
        // Overwritten on each match, so the latest trade request is kept; it points into the local
        // log, which must outlive it.
        if (record.action == 54) sent = &record;
    }
    ASSERT_NE(sent, nullptr);
    // Searches the JSON fields before the form fields. The fallback is spelled as std::string
    // because every return of the lambda must have the same type.
    auto field = [&](const char* key) {
        for (const auto& [name, value] : sent->json) {
            if (name == key) return value;
        }
        for (const auto& [name, value] : sent->form) {
            if (name == key) return value;
        }
        return std::string("(not sent)");
    };
    EXPECT_EQ(field("te"), "me0001");
    EXPECT_EQ(field("tt"), "mg0001");
    EXPECT_EQ(field("ii"), "cd0004");
    EXPECT_EQ(
        Medal()->GetInformation()->GetDialog()->GetLabelInstance(CAppModalUI2::kLabel1)->getStringValue(),
        CMenuDuelMedalTrade::kTraded);
    Shoot("u17-medal-traded.png");
    // rebuilt from the reply: 26 medals left, the fourth price, one more card
    EXPECT_EQ(Label("text_medal"), "26");
    EXPECT_EQ(Offers()[2], "水の航海士ノア||16");
    EXPECT_EQ(User().mCard.mCardList.size(), cards + 1);
    EXPECT_EQ(tUserMedelList::Instance()->getExchange("me0001", "mg0001", "cd0004"), 3);

    eng::AudioEngine::instance().clearRecord();
    Medal()->KeyBackClicked();
    EXPECT_EQ(Effects(), Names{CMenuDuelMedalTrade::kSoundCancel});
    ASSERT_TRUE(WaitForScene("menudueltop"));
}

TEST_F(MedalTradeTest, WithoutARunningEventOneEmptyRowStandsAndTheTermIsHidden) {
    Seed(5, {});
    ASSERT_NO_FATAL_FAILURE(Start(LocalTime(2026, 6, 15, 12)));
    // Loaded after the start-up but before the screen opens, so the list is built with no enabled
    // event.
    master_test::LoadRows(*CResourceData::Instance(), eMasterTable::kMedalEvent,
                          R"([{"id": "me0001", "offerGroup": "mg0001", "enabled": 0}])", true);
    ASSERT_NO_FATAL_FAILURE(OpenMedalTrade());
    // The text, an empty reason and no price, because this row has no trade button.
    EXPECT_EQ(Offers(), Names{CMenuDuelMedalTrade::kNoItems + std::string("|")});
    EXPECT_FALSE(Medal()->GetLayer()->getWidgetByName("text_term")->isVisible());
    EXPECT_FALSE(Medal()->GetLayer()->getWidgetByName("text_term_name")->isVisible());
    EXPECT_TRUE(Medal()->GetTradeEntries().empty());
}

TEST_F(MedalTradeTest, TheStepFollowsTheCountUpToTheLimitAndKeepsTheTenthFromThenOn) {
    ASSERT_NO_FATAL_FAILURE(Start(LocalTime(2026, 6, 15, 12)));
    auto offer = [](int limit) -> const tMedalItemBaseParam* {
        // The three tables fill one vector, and the first offer with the wanted limit is taken
        // whichever table it comes from.
        std::vector<const tMedalItemBaseParam*> offers;
        tMedalItemChara::Find("mg0001", offers);
        tMedalItemParts::Find("mg0001", offers);
        tMedalItemMaterial::Find("mg0001", offers);
        for (const tMedalItemBaseParam* o : offers) {
            if (o->Limit() == limit) return o;
        }
        return nullptr;
    };
    struct Case {
        int limit;
        // The index is the trade count, the value the price step from 0 to 9.
        std::vector<int> steps;  // for counts 0 to 12
    };
    for (const Case& c :
         {Case{-1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9}}, Case{3, {0, 1, 2, 2, 2, 2, 2, 2, 2, 2, 9, 9, 9}},
          Case{0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9}}}) {
        const tMedalItemBaseParam* o = offer(c.limit);
        ASSERT_NE(o, nullptr) << c.limit;
        for (int n = 0; n <= 12; ++n) {
            // With limit 3, counts 0, 1 and 2 give steps 0, 1 and 2, counts 3 to 9 stay at 2, and
            // from 10 on the step is 9. Limit 0 stays at step 0 until the same jump.
            EXPECT_EQ(CMenuDuelMedalTrade::StepOf(*o, n), c.steps[static_cast<size_t>(n)])
                << "limit " << c.limit << ", count " << n;
        }
    }
    // Cannot be null here, as the loop's first case has asserted the same lookup.
    const tMedalItemBaseParam* unlimited = offer(-1);
    EXPECT_EQ(unlimited->Step(9).mCost, 30u);
    EXPECT_EQ(unlimited->Step(9).mLevel, 3u);
    EXPECT_EQ(unlimited->Step(10).mCost, 0u) << "outside the ten";
}

}  // namespace
