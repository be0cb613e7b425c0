// The quest result on the real scene stack against the in-process dev server: the gold, HP and star
// count-up with its rank pictures, the experience count-up with its rank-up dialogs, the treasure strip
// and its boxes, new-card details, and the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <rapidjson/document.h>

#include "HomeFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CFade.h"
#include "app/CGameTool.h"
#include "bridge/CRec.h"
#include "bridge/FiveRocksBridge.h"
#include "bridge/LobiAndroidRec.h"
#include "data/CResourceData.h"
#include "data/tBattleTemp.h"
#include "data/tCardParam.h"
#include "data/tDuelRivalListData.h"
#include "data/tFriendListData.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "devserver/GameState.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "menu/card/CMenuCharactorDetail.h"
#include "menu/etc/CMenuEtcFriendRequest.h"
#include "menu/etc/CMenuToLobi.h"
#include "menu/quest/CMenuQuestReward.h"
#include "scene/CQuestRewardScene.h"
#include "ui/CMenuTexts.h"
#include "ui/quest/CUIQuestReward.h"

namespace {

using home_testing::HomeFixture;
using home_testing::Names;
using State = CUIQuestReward::State;

// Plays the quest result screen on the live scene stack and checks what the player sees and hears,
// frame by frame. A test fills the quest and battle singletons through Enter(), or has the dev
// server fill the quest data, and then steps frames while watching the panel's state pointer move
// from the gold count through experience, boxes and follow-up dialogs. Button presses are made by
// calling the panel's handlers directly. The singletons outlive a single entry, so they must be
// written before the scene is entered, and a case that enters twice has to bring the stack back in
// between.
tRewardData Reward(int32_t kind, const char* id, int32_t num, bool isNew = false) {
    tRewardData reward;
    reward.mKind = kind;
    reward.mRewardId = id;
    reward.mNum = num;
    reward.mIsNew = isNew;
    return reward;
}

// Input for one result. The defaults give a plain win: no experience, no strip rewards, 80 percent
// HP and one star missing, so a test sets only the fields it is about. The HP and star rewards are
// present by default and add two boxes of their own to whatever is in rewards.
struct Battle {
    int level = 1;
    int exp = 0;
    int gainExp = 0;
    int money = 1000;
    float hpRate = 0.8f;
    // Stars lost, not stars earned: Enter() subtracts this from the maximum, so 1 of 3 missing
    // shows as 2.
    int missingStars = 1;
    tRewardData hp = Reward(1, "it0001", 5);
    tRewardData star = Reward(3, "it0020", 1);
    std::vector<tRewardData> rewards;
    std::vector<tLvUpReward> levelUpRewards;
};

// Base for the result tests. The helpers look the scene up again on each call instead of keeping a
// pointer, so they stay valid when one test leaves the result and enters it a second time.
class QuestResultTest : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        // A fatal assertion in the base SetUp only returns from that function, so without this
        // check the player would be loaded on a half-built harness.
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(LoadPlayer());
        ASSERT_NO_FATAL_FAILURE(GoHome());
    }
    // The session and battle book as a won quest of mp0001 (three ships: three stars) leaves them, then
    // the result scene.
    void Enter(const Battle& battle) {
        // The panel shows these values as soon as the scene is up, so both singletons are filled
        // before the scene change. Fields not written here, such as the helper id and the quest
        // rank, keep what the caller or an earlier step left in them.
        tQuestGameData* quest = tQuestGameData::Instance();
        quest->mMapId = "mp0001";
        quest->mQuestId = "qu00012";
        quest->mGainMoney = battle.money;
        quest->mGainExp = battle.gainExp;
        quest->mMissingStar = battle.missingStars;
        quest->mHpReward = battle.hp;
        quest->mStarReward = battle.star;
        quest->mRewardList = battle.rewards;
        quest->mLvUpRewardList = battle.levelUpRewards;
        tBattleTemp* temp = tBattleTemp::Instance();
        temp->mBeforeLevel = battle.level;
        temp->mBeforeExp = battle.exp;
        temp->mRemainHpRate = battle.hpRate;
        // The star count and the missing stars are stored separately and have to agree: with a
        // maximum of 3 and 1 missing, this is 2.
        temp->mStarNum = CGameTool::BattleData::MaxStar() - battle.missingStars;
        // Cleared just before the entry so that the victory music is the first thing in the
        // record.
        eng::AudioEngine::instance().clearRecord();
        ASSERT_TRUE(Scenes()->_State(CQuestRewardScene::kSceneKey, nullptr, true));
        ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
        ASSERT_NE(Panel(), nullptr);
    }
    void Leave() {
        // Pops everything above the home scene, whichever scenes the test left there, so the next
        // Enter() starts from the same stack.
        Scenes()->_PopRepeatStable("menuhome", nullptr);
        mHarness->StepFrames(2);
    }
    CMenuQuestReward* Controller() {
        auto* scene = Find<CQuestRewardScene>(CQuestRewardScene::kSceneKey);
        return scene ? scene->GetController() : nullptr;
    }
    // Null when the result scene is not on the stack. Widget() and the helpers built on it do not
    // check for that, so they may be used only while the result is up.
    CUIQuestReward* Panel() { return Controller() ? Controller()->GetPanel() : nullptr; }
    eng::ui::Widget* Widget(const char* name) { return Panel()->GetResultDialog()->GetWidgetByName(name); }
    // A missing widget or one of another type yields a marker text, so a wrong name fails as a
    // readable mismatch and not as a null access. Picture() does the same for images.
    static std::string Text(eng::ui::Widget* label) {
        if (auto* bm = dynamic_cast<eng::ui::LabelBMFont*>(label)) return bm->getStringValue();
        return "(not a label)";
    }
    std::string Text(const char* name) { return Text(Widget(name)); }
    std::string Picture(const char* name) {
        auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(Widget(name));
        return image ? image->getTextureSource().path : "(not a picture)";
    }
    // Frames until the panel is in `state` (false after `limit`).
    bool StepUntil(State state, int limit = 600) {
        // The state is tested before each step, so a state that is already current costs no frame,
        // and one that comes and goes within a single frame is not seen. A small limit therefore
        // also checks how quickly a state follows.
        for (int i = 0; i < limit; ++i) {
            if (Panel()->GetState() == state) return true;
            mHarness->StepFrame();
        }
        return Panel()->GetState() == state;
    }
    void Skip() { Panel()->toSkip(nullptr); }
    // Presses the rank-up dialog's button.
    void CloseLevelUp() {
        ASSERT_NE(Panel()->GetLevelUpDialog(), nullptr);
        Panel()->CloseLvUpDialog(nullptr);
        // One frame lets the panel act on the closing before the caller looks at its state.
        mHarness->StepFrame();
    }
    std::string LevelUpText(const char* name) {
        return Text(Panel()->GetLevelUpDialog()->GetWidgetByName(name));
    }
    static bool Opened(eng::ui::Widget* box) {
        // A box counts as opened once its tagged content is visible; the box widget itself is
        // there from the start.
        eng::ui::Widget* content = box->findChildByTag(CUIQuestReward::kContentTag);
        return content && content->isVisible();
    }
    int OpenedBoxes() {
        const auto& boxes = Panel()->GetBoxes();
        return static_cast<int>(std::count_if(boxes.begin(), boxes.end(), Opened));
    }
    // Experience needed to go from the rank below to this one, not a running total: RankExp(3) is
    // the distance from rank 2 to rank 3.
    static int RankExp(int level) { return static_cast<int>(CResourceData::mpInstance->RankExp(level)); }
};

TEST_F(QuestResultTest, GoldHpAndStarsCountUpToTheirRanksAndSkipShowsTheFinalValues) {
    ASSERT_NO_FATAL_FAILURE(Enter(Battle{}));
    ASSERT_EQ(CGameTool::BattleData::MaxStar(), 3);
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateGoldRankProgress));
    // Half a second into the count, far enough to be above zero and short of the full 1000.
    mHarness->StepFrames(30);
    const int halfGold = std::stoi(Text("text_gold"));
    EXPECT_GT(halfGold, 0);
    EXPECT_LT(halfGold, 1000);
    // 30 frames have already passed, so a limit of 40 means the whole count may take about 70
    // frames at most. With no experience gained, the next state to wait for is the treasure strip.
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateAppearTreasure, 40));
    EXPECT_EQ(Text("text_gold"), "1000");
    EXPECT_EQ(Text("text_hp"), "80");
    // Two of three stars, from the default of one missing; text_star_1 is the maximum.
    EXPECT_EQ(Text("text_star_0"), "2");
    EXPECT_EQ(Text("text_star_1"), "3");
    EXPECT_EQ(Picture("image_hp_rank"), "res_rank03.png");
    EXPECT_EQ(Picture("image_star_rank"), "res_rank03.png");
    ASSERT_NO_FATAL_FAILURE(Shoot("u8-count.png"));
    Leave();

    // The whole percent of the rate, and its HP rank. 0.59 in float times 100 falls a hair short of 59;
    // the player is still shown 59.
    const struct {
        float rate;
        const char* shown;
        const char* rank;
    } kRates[] = {{0.9f, "90", "res_rank04.png"},
                  {0.7f, "70", "res_rank02.png"},
                  {0.6f, "60", "res_rank01.png"},
                  {0.59f, "59", "res_rank00.png"},
                  {0.599f, "59", "res_rank00.png"}};
    // With the 80 percent case above, the rates cover each rank picture: 90 gives 04, 80 gives 03,
    // 70 gives 02, 60 gives 01 and anything lower 00. 0.599 is the counterpart to 0.59: it must be
    // cut to 59 and not rounded up to 60, which would also raise the rank.
    for (const auto& c : kRates) {
        SCOPED_TRACE(c.shown);
        Battle battle;
        battle.hpRate = c.rate;
        battle.missingStars = 0;
        ASSERT_NO_FATAL_FAILURE(Enter(battle));
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateGoldRankProgress));
        // Skip is pressed in the middle of the count, so the final values below can only come from
        // the skip and not from a count that had finished.
        mHarness->StepFrames(30);
        Skip();
        mHarness->StepFrame();
        EXPECT_EQ(Text("text_gold"), "1000");
        EXPECT_EQ(Text("text_hp"), c.shown);
        EXPECT_EQ(Picture("image_hp_rank"), c.rank);
        EXPECT_EQ(Picture("image_star_rank"), "res_rank04.png");
        // The skip has to end the state as well, not just write the final numbers.
        EXPECT_NE(Panel()->GetState(), &CUIQuestReward::StateGoldRankProgress);
        Leave();
    }
}

TEST_F(QuestResultTest, ExperienceCountsLevelByLevelWithARankUpDialogForEachLevel) {
    // Two levels and 120 more: steps of 10, RankExp(3) and 120.
    Battle battle;
    battle.level = 1;
    // Starts 10 short of rank 2. The gain then splits into 10 to reach rank 2, RankExp(3) to reach
    // rank 3, and 120 left over inside rank 3.
    battle.exp = RankExp(2) - 10;
    battle.gainExp = 10 + RankExp(3) + 120;
    // The first value is the rank the reward belongs to and the last its count, so only the first
    // of the two dialogs has a reward to show.
    battle.levelUpRewards = {{2, "it0020", 2}};
    // If rank 4 needed 120 or less, the remainder would cause a third rank-up and the dialog
    // sequence below would no longer hold.
    ASSERT_GT(RankExp(4), 120);
    ASSERT_NO_FATAL_FAILURE(Enter(battle));
    EXPECT_EQ(Text("text_lv"), "1");
    // The label shows what is still missing to the next rank, not what has been gained.
    EXPECT_EQ(Text("text_exp"), "10");
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateExpProgress));
    // The count-up sound every fourth frame of a step.
    std::vector<int> soundFrames;
    // Follows the first step only, as the rank-up ends this state. The frame bound keeps the loop
    // finite if the state never changes.
    for (int frame = 0; Panel()->GetState() == &CUIQuestReward::StateExpProgress && frame < 120; ++frame) {
        // Clearing before each frame leaves only that frame's sounds in the record, which is what
        // ties a sound to its frame number.
        eng::AudioEngine::instance().clearRecord();
        mHarness->StepFrame();
        const Names played = Effects();
        if (std::find(played.begin(), played.end(), CUIQuestReward::kSoundCountUp) != played.end()) {
            soundFrames.push_back(frame);
        }
    }
    // Without this the spacing check below would pass on an empty list.
    ASSERT_GE(soundFrames.size(), 10u);
    for (size_t i = 1; i < soundFrames.size(); ++i) EXPECT_EQ(soundFrames[i] - soundFrames[i - 1], 4);

    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLevelUpDialog));
    mHarness->StepFrames(30);
    ASSERT_NE(Panel()->GetLevelUpDialog(), nullptr);
    EXPECT_EQ(Panel()->GetLevel(), 2);
    EXPECT_EQ(LevelUpText("text_title"), "ランクアップ");
    EXPECT_EQ(LevelUpText("text_button_1"), "確認");
    // With the close button hidden, the confirm button is the way out of the dialog.
    EXPECT_FALSE(Panel()->GetLevelUpDialog()->GetWidgetByName("button_close")->isVisible());
    // Stamina 20 -> 21 at rank 2; the friend limit stays 10.
    EXPECT_EQ(LevelUpText("text_1"),
              "ランク\t\t\t\t\t:1 -> 2\nスタミナ上限アップ\t\t:20 -> 21\nスタミナが全回復した！");
    EXPECT_EQ(LevelUpText("text_2"), "スタミナ回復薬　×2\n");
    EXPECT_TRUE(Panel()->GetLevelUpDialog()->GetWidgetByName("text_2")->isVisible());
    ASSERT_NO_FATAL_FAILURE(Shoot("u8-levelup.png"));
    // Skip pressed while the dialog is open is gone once it closes.
    Skip();
    ASSERT_NO_FATAL_FAILURE(CloseLevelUp());
    EXPECT_FALSE(Panel()->IsSkip());
    // The remaining experience resumes at once after the dialog; the limit of 3 frames leaves no
    // room for a restart of the earlier states.
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateExpProgress, 3));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLevelUpDialog));
    mHarness->StepFrames(2);
    // Lines for limits that did not change are left out: neither the stamina maximum nor the
    // friend limit moves between rank 2 and 3. The refill line is there at each rank-up.
    EXPECT_EQ(LevelUpText("text_1"), "ランク\t\t\t\t\t:2 -> 3\nスタミナが全回復した！");
    EXPECT_FALSE(Panel()->GetLevelUpDialog()->GetWidgetByName("text_2")->isVisible());
    ASSERT_NO_FATAL_FAILURE(CloseLevelUp());
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateAppearTreasure));
    EXPECT_EQ(Panel()->GetLevel(), 3);
    EXPECT_EQ(Panel()->GetExp(), 120);
    // 120 of the way into rank 3, so the label shows the rest of the way to rank 4.
    EXPECT_EQ(Text("text_exp"), std::to_string(RankExp(4) - 120));
    EXPECT_EQ(Panel()->GetLevelUpDialog(), nullptr);
    Leave();

    // Rank 4 -> 5 raises the friend limit (10 -> 11) and not the stamina maximum (22).
    battle = Battle{};
    battle.level = 4;
    battle.exp = 0;
    // Exactly the distance to rank 5, so the result is rank 5 with 0 experience and no remainder
    // to count.
    battle.gainExp = RankExp(5);
    ASSERT_NO_FATAL_FAILURE(Enter(battle));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateExpProgress));
    Skip();
    // Skip shortens the counting but does not swallow the dialog, which still has to be closed by
    // hand.
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLevelUpDialog, 3));
    mHarness->StepFrames(2);
    EXPECT_EQ(LevelUpText("text_1"),
              "ランク\t\t\t\t\t:4 -> 5\nフレンド上限アップ\t\t:10 -> 11\nスタミナが全回復した！");
    ASSERT_NO_FATAL_FAILURE(CloseLevelUp());
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateAppearTreasure));
    EXPECT_EQ(Panel()->GetExp(), 0);
    Leave();
}

TEST_F(QuestResultTest, WithoutExperienceOrAtTheTopRankNoDialogFollows) {
    // Two ways to get no rank-up: nothing gained at rank 1, and 50 gained at the maximum, where
    // there is no further rank.
    for (int level : {1, CUIQuestReward::kMaxLevel}) {
        SCOPED_TRACE(level);
        Battle battle;
        battle.level = level;
        battle.exp = 5;
        battle.gainExp = level == 1 ? 0 : 50;
        ASSERT_NO_FATAL_FAILURE(Enter(battle));
        bool dialog = false;
        // Stepped by hand instead of with StepUntil so that each frame is checked for a dialog,
        // including one that would open and close again.
        for (int i = 0; i < 300 && Panel()->GetState() != &CUIQuestReward::StateWait; ++i) {
            mHarness->StepFrame();
            dialog = dialog || Panel()->GetLevelUpDialog() != nullptr;
        }
        EXPECT_EQ(Panel()->GetState(), &CUIQuestReward::StateWait);
        EXPECT_FALSE(dialog);
        EXPECT_EQ(Panel()->GetLevel(), level);
        if (level == CUIQuestReward::kMaxLevel) {
            // At the top rank nothing is missing to a next one, so the label stays at 0 in spite
            // of the gain.
            EXPECT_EQ(Text("text_exp"), "0");
        }
        Leave();
    }
}

TEST_F(QuestResultTest, TheMusicTurnsToTheMenuTuneAfterThreeSeconds) {
    ASSERT_NO_FATAL_FAILURE(Enter(Battle{}));
    // Filters the record down to music starts in order; effects from the count-up would otherwise
    // be mixed in.
    auto music = [] {
        Names played;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayMusic) played.push_back(event.file);
        }
        return played;
    };
    EXPECT_EQ(music(), (Names{CMenuQuestReward::kVictoryMusic}));
    // Three seconds are 180 frames. Checking at 170 and 190 leaves ten frames on either side,
    // because some frames have already passed while the scene came up.
    mHarness->StepFrames(170);
    EXPECT_EQ(music(), (Names{CMenuQuestReward::kVictoryMusic}));
    mHarness->StepFrames(20);
    EXPECT_EQ(music(), (Names{CMenuQuestReward::kVictoryMusic, CMenuQuestReward::kMenuMusic}));
    Leave();
}

TEST_F(QuestResultTest, SevenRewardsOpenFourAPageWithAPauseAndAPageTurn) {
    Battle battle;
    // Seven strip rewards, so the second page holds three. The HP and star rewards from the
    // defaults open after them and make nine openings. Two ids repeat here on purpose to test the
    // summing of obtained items.
    battle.rewards = {Reward(1, "it0001", 3), Reward(2, "it0200", 1), Reward(3, "it0020", 2),
                      Reward(1, "it0001", 5), Reward(4, "it0200", 1), Reward(5, "it0002", 1),
                      Reward(6, "it0020", 1)};
    ASSERT_NO_FATAL_FAILURE(Enter(battle));
    // Belongs to this entry only. After the Leave() below the result is built again, so the second
    // half asks Panel() anew.
    CUIQuestReward* panel = Panel();
    eng::ui::ScrollView* strip = panel->GetStrip();
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(panel->GetBoxesPerPage(), 4);
    // One child more than there are boxes: the last stays hidden and is not in GetBoxes().
    EXPECT_EQ(strip->getWidgetChildren().size(), 8u);
    EXPECT_FALSE(strip->getWidgetChildren().back()->isVisible());
    // Seven strip boxes, then the HP and star boxes.
    ASSERT_EQ(panel->GetBoxes().size(), 9u);
    EXPECT_EQ(panel->GetBoxes()[7], Widget("panel_hp"));
    EXPECT_EQ(panel->GetBoxes()[8], Widget("panel_star"));
    // One obtained item per id; the two silver coin boxes count 3 and 5 and the HP box 5 more.
    const auto& items = panel->GetItems();
    auto coin =
        std::find_if(items.begin(), items.end(), [](const auto& item) { return item.mId == "it0001"; });
    ASSERT_NE(coin, items.end());
    // 3 + 5 from the strip and 5 from the HP reward.
    EXPECT_EQ(coin->mTotal, 13);
    EXPECT_EQ(coin->mName, "銀貨");
    EXPECT_EQ(coin->mPicture, "it0001.png");
    // Nine boxes but four ids: it0001, it0200, it0020 and it0002.
    EXPECT_EQ(items.size(), 4u);
    EXPECT_EQ(Text(panel->GetBoxes()[0]->getChildByName("text_item")), "3");
    EXPECT_EQ(Text(panel->GetBoxes()[3]->getChildByName("text_item")), "5");
    // The count is filled in when the box is built but hidden until the box opens.
    EXPECT_FALSE(panel->GetBoxes()[0]->getChildByName("text_item")->isVisible());

    // Before the treasure state the strip is parked one strip width to the right; it slides left
    // to this resting position, and page turns are measured from there.
    const float rest = strip->getInnerContainerPosition().x - strip->getSize().width;
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateTreasureOpenInit));
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, rest);
    // Frame of each box's opening.
    std::vector<int> opened;
    for (int frame = 0; frame < 600 && opened.size() < 9; ++frame) {
        while (OpenedBoxes() > static_cast<int>(opened.size())) opened.push_back(frame);
        // True in just one frame, when the fourth box has opened, so the picture shows a full
        // first page before the strip turns.
        if (opened.size() == 4 && frame == opened[3]) {
            ASSERT_NO_FATAL_FAILURE(Shoot("u8-boxes.png"));
        }
        mHarness->StepFrame();
    }
    ASSERT_EQ(opened.size(), 9u);
    // 0.2 s (12 frames) apart, plus the frames of the states between two openings.
    for (int i : {1, 2, 3}) {
        EXPECT_GE(opened[i] - opened[i - 1], 12) << i;
        EXPECT_LE(opened[i] - opened[i - 1], 17) << i;
    }
    // A second's pause, then half a second's page turn by four box widths.
    EXPECT_GE(opened[4] - opened[3], 90);
    EXPECT_LE(opened[4] - opened[3], 96);
    // Four boxes of 130 each: the page has moved 520 to the left.
    EXPECT_FLOAT_EQ(strip->getInnerContainerPosition().x, rest - 4 * 130.0f);
    EXPECT_TRUE(Text(panel->GetBoxes()[0]->getChildByName("text_item")) == "3" &&
                panel->GetBoxes()[0]->getChildByName("text_item")->isVisible());
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLobiCheck));
    Leave();

    // Skip before the first box: no waits between boxes, but a page turn still takes half a second.
    ASSERT_NO_FATAL_FAILURE(Enter(battle));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateWait));
    Skip();
    opened.clear();
    for (int frame = 0; frame < 300 && opened.size() < 9; ++frame) {
        while (OpenedBoxes() > static_cast<int>(opened.size())) opened.push_back(frame);
        mHarness->StepFrame();
    }
    ASSERT_EQ(opened.size(), 9u);
    for (int i : {1, 2, 3}) EXPECT_LE(opened[i] - opened[i - 1], 4) << i;
    // Skip removes the 60 frames of pause but not the 30 of the turn, so the next page's boxes do
    // not open while the strip is still moving.
    EXPECT_GE(opened[4] - opened[3], 30);
    EXPECT_LE(opened[4] - opened[3], 36);
    Leave();
}

TEST_F(QuestResultTest, ANewCardShowsItsDetailOnceBeforeTheNextBoxOpens) {
    Battle battle;
    battle.hp = Reward(0, "", 0);
    battle.star = Reward(0, "", 0);
    // For a card the number is its level, not a count. Two boxes of level 7 therefore add up to a
    // total of 2, while an item's number is added as it stands. Both copies are flagged new to
    // show that the flag alone does not bring up a second detail.
    battle.rewards = {Reward(1, "cd0002", 7, true), Reward(1, "cd0002", 7, true), Reward(1, "it0001", 2)};
    ASSERT_NO_FATAL_FAILURE(Enter(battle));
    CUIQuestReward* panel = Panel();
    // Without star and HP rewards both special panels are hidden and hold no box.
    EXPECT_FALSE(Widget("panel_hp")->isVisible());
    EXPECT_FALSE(Widget("panel_star")->isVisible());
    EXPECT_EQ(panel->GetBoxes().size(), 3u);
    const auto& items = panel->GetItems();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_TRUE(items[0].mIsCard);
    EXPECT_EQ(items[0].mTotal, 2);
    EXPECT_EQ(items[0].mCardLevel, 7);

    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateNewCommer));
    ASSERT_TRUE(WaitForScene(CMenuCharactorDetail::kSceneKey));
    // The detail comes up right after its own box opens, before the second box starts.
    EXPECT_EQ(OpenedBoxes(), 1);
    // The detail is pushed above the result, so it is the top of the stack and its menu is the
    // first child of that scene.
    auto* detailScene = Scenes()->GetStack().back();
    auto* detail = dynamic_cast<CMenuCharactorDetail*>(detailScene->getChildren().at(0));
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->GetInitData()->mCardId, "cd0002");
    EXPECT_EQ(detail->GetInitData()->mLevel, 7u);
    // The card is shown from its id and level alone, without a card from the player's own list.
    EXPECT_EQ(detail->GetInitData()->mUserCard, nullptr);
    EXPECT_EQ(detail->GetInitData()->mIsNew, 1);
    // The result must stand still under the detail; a second is ample time for another box if it
    // kept running.
    mHarness->StepFrames(60);
    EXPECT_EQ(OpenedBoxes(), 1);
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    // The same card again opens without a second detail.
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLobiCheck));
    EXPECT_EQ(OpenedBoxes(), 3);
    EXPECT_EQ(Scenes()->SearchScene(CMenuCharactorDetail::kSceneKey), nullptr);
    Leave();
}

TEST_F(QuestResultTest, TheQuestEndReplyFillsTheResultAndItsBoxes) {
    // Prepares the server's reply instead of writing the result into the client as Enter() does.
    // The map, quest and rank are set to the same values on both sides.
    WithPlayer([](devserver::Player& player) {
        player.questMap = "mp0001";
        player.questId = "qu00001";
        player.questRank = 0;
        using Box = devserver::Player::QuestEndOverride::Box;
        devserver::Player::QuestEndOverride& given = player.questEndOverride;
        given.money = 1000;
        given.exp = 30;
        given.starReward = Box{3, "it0020", 1, false};
        given.hpReward = Box{1, "it0001", 5, false};
        given.rewards = std::vector<Box>{{2, "it0200", 2, false}, {1, "cd0002", 4, true}};
        given.levelUpRewards =
            std::vector<devserver::Player::QuestEndOverride::LevelUpReward>{{2, "it0020", 3}};
    });
    tQuestGameData* quest = tQuestGameData::Instance();
    // Clears money, experience and rewards of earlier quests, so what the panel shows must have
    // come from the reply.
    quest->Reset();
    quest->mMapId = "mp0001";
    quest->mQuestId = "qu00001";
    quest->mRank = 0;
    quest->mMissingStar = 0;
    tBattleTemp* temp = tBattleTemp::Instance();
    temp->mBeforeLevel = 1;
    // 20 short of rank 2, and the reply brings 30, so exactly the rank-2 dialog with the reply's
    // reward is due.
    temp->mBeforeExp = RankExp(2) - 20;
    temp->mRemainHpRate = 0.9f;
    temp->mStarNum = CGameTool::BattleData::MaxStar();
    // Entered by a different key than in Enter(): this way the quest end request is sent first and
    // the result scene follows once the reply has been taken in.
    ASSERT_TRUE(Scenes()->_State("QuestReward_t", nullptr, true));
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    EXPECT_EQ(ReceivedActions().back(), 5);
    ASSERT_NE(Panel(), nullptr);
    // The reply's two rewards plus the HP and star boxes.
    EXPECT_EQ(Panel()->GetBoxes().size(), 4u);
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLevelUpDialog));
    mHarness->StepFrames(2);
    EXPECT_EQ(Text("text_gold"), "1000");
    EXPECT_EQ(Text("text_hp"), "90");
    EXPECT_EQ(Picture("image_star_rank"), "res_rank04.png");
    ASSERT_NE(Panel()->GetLevelUpDialog(), nullptr);
    EXPECT_EQ(LevelUpText("text_2"), "スタミナ回復薬　×3\n");
    ASSERT_NO_FATAL_FAILURE(CloseLevelUp());
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateNewCommer));
    ASSERT_TRUE(WaitForScene(CMenuCharactorDetail::kSceneKey));
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLobiCheck));
    EXPECT_EQ(OpenedBoxes(), 4);
    Leave();
}

// ---- After the boxes: the post offer, the obtained list, the reach arrivals, the friend request, the
// result tutorial and the wipe out.

class QuestResultFollowUpTest : public QuestResultTest {
protected:
    // What the quest end and the duel end leave for the follow-ups; Enter then plays to the boxes' end.
    struct After {
        // True by default because a first clear brings up the result tutorial between the obtained
        // list and the wipe.
        bool clearedBefore = true;
        std::string helper;
        // Rewards for points reached, each shown in a dialog of its own.
        std::vector<tRewardData> arrivals;
        bool recording = false;
    };
    void EnterAfter(const Battle& battle, const After& after) {
        // Each field of After is written even at its default, so a loop over several cases does
        // not inherit the previous one. Enter() leaves these fields alone, which is why they can
        // be set ahead of it.
        tBattleTemp::Instance()->mIsQuestClear = after.clearedBefore;
        tBattleTemp::Instance()->mIsContinue = 0;
        tQuestGameData::Instance()->mHelperId = after.helper;
        tDuelRivalListData::Instance()->mResultList = after.arrivals;
        // The recorder has to report support before the recording is started, and to report
        // capturing only afterwards.
        mHarness->Java().setAnswer("isSupported", after.recording);
        if (after.recording) {
            ASSERT_TRUE(CRecST::mpInstance->recBattle(false));
            mHarness->Java().setAnswer("isCapturing", true);
        }
        ASSERT_NO_FATAL_FAILURE(Enter(battle));
        // Skips the waits between boxes; the follow-up states still wait for their buttons.
        Skip();
    }
    using QuestResultTest::Text;
    // A Text declared in this class hides the inherited ones, which is why they are brought in by
    // the using line above.
    static std::string Text(CAppModalUI2* dialog, const char* name) {
        return QuestResultTest::Text(dialog->GetWidgetByName(name));
    }
    // The obtained list's rows: text 1, and text 2 when shown.
    std::vector<std::string> ListRows() {
        std::vector<std::string> rows;
        auto* list =
            eng::ui::WidgetAs<eng::ui::ScrollView>(Panel()->GetListDialog()->GetWidgetByName("scrollview"));
        for (eng::ui::Widget* row : list->getWidgetChildren()) {
            eng::ui::Widget* button = row->getChildByName("button_item");
            eng::ui::Widget* text2 = button->getChildByName("text_2");
            std::string line = QuestResultTest::Text(button->getChildByName("text_1"));
            // The second text holds the count and is hidden for rows that carry the whole amount
            // in the first, as gold does.
            if (text2->isVisible()) line += " " + QuestResultTest::Text(text2);
            rows.push_back(line);
        }
        return rows;
    }
    // Frames until the wipe has covered and uncovered again.
    void PlayTheWipe() {
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateEnd, 10));
        // The result scene is being taken off the stack in this wipe, so callers look at Stack()
        // afterwards and not at Panel().
        ASSERT_TRUE(WaitFor([] { return !CFadeST::mpInstance->IsFadeOut(); }));
    }
};

TEST_F(QuestResultFollowUpTest, ADuelResultListsWhatItGaveThenOneDialogPerReachArrivalAndNoRequest) {
    Battle battle;
    battle.hp = Reward(0, "", 0);
    battle.star = Reward(0, "", 0);
    // Five rewards for four rows: gold and points have their own wording, and the two copies of
    // the card are merged into one row with ×2.
    battle.rewards = {Reward(1, "it0000", 500), Reward(1, "it0028", 30), Reward(1, "cd0002", 4),
                      Reward(1, "cd0002", 4), Reward(2, "it0020", 3)};
    After after;
    // The last value is the number of points reached, shown in the dialog's first line.
    after.arrivals = {
        {0, "it0020", 2, false, 300}, {0, "cd0002", 1, false, 600}, {0, "it0000", 5000, false, 900}};
    // Taken before the result is entered, so that it can be compared with the stack after the
    // wipe.
    const Names before = Stack();
    ASSERT_NO_FATAL_FAILURE(EnterAfter(battle, after));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateOpenEnd));
    EXPECT_EQ(Panel()->GetPostDialog(), nullptr);
    EXPECT_EQ(Text("text_button_1"), "次へ");
    EXPECT_TRUE(Panel()->GetStrip()->isTouchEnabled());
    // Both records are cleared right before the press, so the sound and the tracking call checked
    // below can only come from it and from the list it opens.
    eng::AudioEngine::instance().clearRecord();
    fiverocks::FiveRocksBridge::Reset();
    Panel()->toNext(nullptr);
    EXPECT_EQ(Effects(), (Names{CUIQuestReward::kSoundSelect}));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateListProgress, 3));
    ASSERT_NE(Panel()->GetListDialog(), nullptr);
    const std::string card = tCardParam::Find("cd0002")->Name();
    EXPECT_EQ(ListRows(), (Names{"500ゴールド", "海賊P 30", card + " ×2", "スタミナ回復薬 ×3"}));
    // The gold row reports once what the quest brought in all: its pay (1000) and the gold obtained.
    const Names calls = fiverocks::FiveRocksBridge::GetCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(),
                         R"(trackEvent("ゲーム内通貨","獲得","クエストクリア","",1500))"),
              1)
        << ::testing::PrintToString(calls);
    EXPECT_FALSE(Panel()->GetResultDialog()->IsShow());
    mHarness->StepFrames(5);
    ASSERT_NO_FATAL_FAILURE(Shoot("result-obtained.png"));

    const struct {
        const char* points;
        std::string got;
    } kArrivals[] = {{"海賊P 300達成！", "スタミナ回復薬×2 GET!"},
                     {"海賊P 600達成！", card + " GET!"},
                     {"海賊P 900達成！", "5000ゴールド GET!"}};
    for (const auto& arrival : kArrivals) {
        SCOPED_TRACE(arrival.points);
        // The same handler serves the list's button and each dialog's OK. A press puts away what
        // is showing and brings the next arrival, so three arrivals take three presses and a
        // fourth goes on to the wipe.
        Panel()->PvpReward(nullptr);
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StatePVPProgress, 4));
        CAppModalUI2* dialog = Panel()->GetReachDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Text(dialog, "text_1"), arrival.points);
        EXPECT_EQ(Text(dialog, "text_2"), arrival.got);
        EXPECT_EQ(Text(dialog, "text_button_1"), "OK");
        EXPECT_FALSE(dialog->GetWidgetByName("button_close")->isVisible());
        EXPECT_FALSE(Panel()->GetListDialog()->IsShow());
        if (arrival.got == kArrivals[0].got) {
            mHarness->StepFrames(30);
            ASSERT_NO_FATAL_FAILURE(Shoot("result-reach.png"));
        }
    }
    // "OK" on the last: no helper (a duel), no tutorial (cleared before), the wipe back.
    Panel()->PvpReward(nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayTheWipe());
    EXPECT_EQ(Scenes()->SearchScene(CUIQuestReward::kFriendRequestScene), nullptr);
    EXPECT_EQ(Stack(), before);
}

TEST_F(QuestResultFollowUpTest, AQuestWithARecordingAndANewHelperOffersThePostAndTheRequestThenWipesBack) {
    tFriendListOne helper;
    helper.mUserId = "helper-73";
    helper.mName = "ヘルパー";
    helper.mLeaderCardId = "cd0002";
    tFriendListData* friends = tFriendListData::Instance();
    // A helper who is not in the friend list is what makes the request appear; both lists are set
    // because the follow-up depends on both.
    friends->mHelperList = {helper};
    friends->mFriendList.clear();
    // One scene above home, to show that the wipe returns to where the quest was started from and
    // not always to home.
    ASSERT_NO_FATAL_FAILURE(Scenes()->_State("menuarea", nullptr, true));
    ASSERT_TRUE(WaitForScene("menuarea"));
    const Names before = Stack();
    Battle battle;
    After after;
    after.helper = helper.mUserId;
    after.recording = true;
    ASSERT_NO_FATAL_FAILURE(EnterAfter(battle, after));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLobi));
    ASSERT_NE(Panel()->GetPostDialog(), nullptr);
    // While the post offer is open the panel's own button reads as skip; it becomes "次へ" once the
    // offer is gone.
    EXPECT_EQ(Text("text_button_1"), CUIQuestReward::kSkipText);
    mHarness->StepFrames(5);
    ASSERT_NO_FATAL_FAILURE(Shoot("result-post.png"));

    Panel()->toPost(nullptr);
    ASSERT_TRUE(WaitForScene(CUIQuestReward::kLobiScene));
    auto* lobi = dynamic_cast<CMenuToLobi*>(Scenes()->GetStack().back()->getChildren().at(0));
    ASSERT_NE(lobi, nullptr);
    EXPECT_EQ(lobi->GetInitData()->mKind, CMenuToLobi::kKindShare);
    const std::string quest = tQuestParam::Find("qu00012")->Name();
    // Enter() does not set the rank, so the expected title is built from the value the quest data
    // holds at this moment.
    EXPECT_EQ(lobi->GetInitData()->mTitle,
              quest + "・" + gRankList_Text_Level[tQuestGameData::Instance()->mRank]);
    rapidjson::Document meta;
    meta.Parse(lobi->GetInitData()->mMeta.c_str());
    ASSERT_FALSE(meta.HasParseError()) << lobi->GetInitData()->mMeta;
    EXPECT_EQ(std::string(meta["stage"].GetString()), quest);
    EXPECT_GT(meta["party"].Size(), 0u);
    // An array because the quest was finished without a continue; with one, the result is a single
    // text.
    ASSERT_TRUE(meta["result"].IsArray());
    EXPECT_EQ(std::string(meta["result"][1].GetString()), "ノーコン");
    // Nothing here pops the share scene: it goes back to the result by itself.
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateOpenEnd, 5));
    EXPECT_EQ(Panel()->GetPostDialog(), nullptr);

    Panel()->toNext(nullptr);
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateListProgress, 3));
    // Without arrivals the list's button leads straight to the friend request.
    Panel()->PvpReward(nullptr);
    ASSERT_TRUE(WaitForScene(CUIQuestReward::kFriendRequestScene));
    EXPECT_EQ(Panel()->GetState(), &CUIQuestReward::StateFriendRequest);
    auto* request = dynamic_cast<CMenuEtcFriendRequest*>(Scenes()->GetStack().back()->getChildren().at(0));
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->GetType(), CMenuEtcFriendRequest::CFriendRequestType::kRequestQuestHelper);
    EXPECT_EQ(request->GetTargetId(), helper.mUserId);
    // The panel waits in its request state until the scene above it is gone, and only then starts
    // the wipe.
    Scenes()->_PopStable(nullptr);
    ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
    ASSERT_NO_FATAL_FAILURE(PlayTheWipe());
    EXPECT_EQ(Stack(), before);
    // The wipe ended on the area menu opened at the start, which still has to be popped.
    Leave();
}

TEST_F(QuestResultFollowUpTest, ClosingThePostDropsTheVideoAndAFriendOrAFullListAsksNoRequest) {
    tFriendListOne helper;
    helper.mUserId = "helper-73";
    tFriendListData* friends = tFriendListData::Instance();
    const struct {
        const char* name;
        bool isFriend;
        bool full;
    } kCases[] = {{"a friend already", true, false}, {"a full friend list", false, true}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        friends->mHelperList = {helper};
        friends->mFriendList.clear();
        if (c.isFriend) friends->mFriendList.push_back(helper);
        // Filled up to the limit with blank entries, none of them the helper, so the request is
        // held back by the full list and not by an existing friendship.
        if (c.full) friends->mFriendList.resize(static_cast<size_t>(User().mStatus.FriendLimitNum()));
        After after;
        after.helper = helper.mUserId;
        after.recording = true;
        const Names before = Stack();
        ASSERT_NO_FATAL_FAILURE(EnterAfter(Battle{}, after));
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateLobi));
        mHarness->Java().clearCalls();
        // The recorder must claim to hold a movie, and its earlier calls are cleared, so that the
        // removal found below was caused by closing the offer.
        mHarness->Java().setAnswer("hasMovie", true);
        Panel()->toPostClose(nullptr);
        const Names calls = mHarness->Java().getCallTexts(LobiAndroidRec::kRecorderClass);
        EXPECT_NE(std::find(calls.begin(), calls.end(), "removeUnretainedVideo()"), calls.end());
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateOpenEnd, 3));
        Panel()->toNext(nullptr);
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateListProgress, 3));
        Panel()->PvpReward(nullptr);
        ASSERT_NO_FATAL_FAILURE(PlayTheWipe());
        EXPECT_EQ(Scenes()->SearchScene(CUIQuestReward::kFriendRequestScene), nullptr);
        EXPECT_EQ(Stack(), before);
    }
}

TEST_F(QuestResultFollowUpTest, TheResultTutorialShowsOnlyForAQuestNotClearedBefore) {
    for (bool clearedBefore : {false, true}) {
        SCOPED_TRACE(clearedBefore);
        After after;
        after.clearedBefore = clearedBefore;
        const Names before = Stack();
        ASSERT_NO_FATAL_FAILURE(EnterAfter(Battle{}, after));
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateOpenEnd));
        Panel()->toNext(nullptr);
        ASSERT_TRUE(StepUntil(&CUIQuestReward::StateListProgress, 3));
        Panel()->PvpReward(nullptr);
        // The tutorial scene is pushed above the result, which waits beneath it. It has to be
        // popped here before the wipe can begin.
        if (!clearedBefore) {
            ASSERT_TRUE(WaitForScene(CUIQuestReward::kTutorialScene));
            EXPECT_EQ(Panel()->GetState(), &CUIQuestReward::StateGuide);
            Scenes()->_PopStable(nullptr);
            ASSERT_TRUE(WaitForScene(CQuestRewardScene::kSceneKey));
        }
        ASSERT_NO_FATAL_FAILURE(PlayTheWipe());
        EXPECT_EQ(Scenes()->SearchScene(CUIQuestReward::kTutorialScene), nullptr);
        EXPECT_EQ(Stack(), before);
    }
}

// In the first run the wipe does not go back below the result: the result gives its place to the crew
// name entry.
TEST_F(QuestResultFollowUpTest, InTheFirstRunTheWipeGivesTheResultsPlaceToTheCrewNameEntry) {
    const Names before = Stack();
    User().mStatus.mIsTutorial = true;
    ASSERT_NO_FATAL_FAILURE(EnterAfter(Battle{}, After{}));
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateOpenEnd));
    Panel()->toNext(nullptr);
    ASSERT_TRUE(StepUntil(&CUIQuestReward::StateListProgress, 3));
    Panel()->PvpReward(nullptr);
    ASSERT_NO_FATAL_FAILURE(PlayTheWipe());
    // The name entry stands where the result stood: one scene more than before, with the result
    // itself gone.
    Names expected = before;
    expected.push_back("menufirstnameinpput");
    EXPECT_EQ(Stack(), expected);
    User().mStatus.mIsTutorial = false;
}

// Needs no scene or player, as the text is built by a static function from its arguments alone.
// The cases hold characters that would break a hand-built JSON string, namely quotes, a backslash,
// a line break and a tab, and then an empty party with an empty stage.
TEST(QuestResultShareMeta, NamesAreEscapedSoTheMetaTextStaysOneJsonObject) {
    const struct {
        std::vector<std::string> party;
        const char* stage;
        bool continued;
    } kCases[] = {
        {{"アグニ", "The \"Q\"", "back\\slash"}, "嵐の\"海\"", false},
        {{"line\nbreak\ttab"}, "stage", true},
        {{}, "", false},
    };
    for (const auto& c : kCases) {
        const std::string text = CUIQuestReward::BuildShareMeta(c.party, c.stage, c.continued);
        SCOPED_TRACE(text);
        rapidjson::Document meta;
        meta.Parse(text.c_str());
        ASSERT_FALSE(meta.HasParseError());
        ASSERT_TRUE(meta.IsObject());
        // Comparing the size first keeps the index loop within the array and shows that a quote in
        // a name did not split it in two.
        ASSERT_EQ(meta["party"].Size(), c.party.size());
        for (size_t i = 0; i < c.party.size(); ++i)
            EXPECT_EQ(meta["party"][static_cast<unsigned>(i)].GetString(), c.party[i]);
        EXPECT_EQ(std::string(meta["stage"].GetString()), c.stage);
        // The type of the result changes with the flag: a plain text after a continue, otherwise
        // an array whose second entry marks the clear without one.
        if (c.continued) {
            EXPECT_EQ(std::string(meta["result"].GetString()), "クリア");
        } else {
            ASSERT_EQ(meta["result"].Size(), 2u);
            EXPECT_EQ(std::string(meta["result"][0].GetString()), "クリア");
            EXPECT_EQ(std::string(meta["result"][1].GetString()), "ノーコン");
        }
    }
}

}  // namespace
