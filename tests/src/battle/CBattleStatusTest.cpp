// The cockpit's status panels: hit points with the condition line and the draining damage bar, the
// player's counters, the turn text, the enemy's next shot, the reward targets and the buffs in turn.
#include <gtest/gtest.h>

#include "BattleDisplayFixture.h"
#include "battle/CBattleBuff.h"
#include "battle/CBattleCockpit0.h"
#include "battle/CUIUpdateLoadingBar.h"
#include "data/CResourceData.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "engine/io/ResourceName.h"
#include "engine/ui/UIControls.h"
#include "masterdata/MasterTableBuilder.h"

namespace {

using battle_testing::TextOf;
using Status = CBattleCockpit0::CStatus;

// Holds a cockpit in the scene with one panel for each side: 0 is the player (en1), 1 the enemy
// (en2). The panels do not exist until a test calls Make, so a test can load further rows or
// choose a helper first.
class StatusPanelTest : public battle_testing::BattleDisplayTest {
protected:
    void SetUp() override {
        BattleDisplayTest::SetUp();
        // The two rows differ where the panels do: type 1 shows a next shot and type 3 does not,
        // and a condition rate of 30 puts the line at 100 - 30 = 70 percent.
        Load(E::kEnemy1, R"([{"id":"en1","type":1,"element":2,"conditionRate":30,"baseHp":100},
                            {"id":"en2","type":3,"element":4,"conditionRate":0,"baseHp":500}])");
        Load(E::kCard1, R"([{"id":"cd0001","bulletPicture":"tm010"}])");
        // Find looks in the loaded tables, so the rows must be in place before the records are set
        // up.
        mPlayer.Initialize(tEnemyParam::Find("en1"), 1, 0);
        mEnemy.Initialize(tEnemyParam::Find("en2"), 1, 0);
        tCardParamEx card;
        card.mParam = tCardParam::Find("cd0001");
        for (int i = 0; i < 5; ++i) mCards.Add(card);
        mCockpit = new CBattleCockpit0();
        mCockpit->init();
        scene()->addChild(mCockpit);
        // The scene holds its own reference after addChild, so the one from new is given up here.
        // The pointer stays good until TearDown takes the cockpit out of the scene.
        mCockpit->release();
    }
    void TearDown() override {
        // The cockpit leaves before the base class takes down what it stands on.
        mCockpit->removeFromParentAndCleanup(true);
        BattleDisplayTest::TearDown();
    }
    using E = eMasterTable;
    void Load(eMasterTable table, const std::string& rows) { battle_testing::LoadRows(mData, table, rows); }
    // The default friend record is empty, which means no helper. The 4 becomes the second star
    // number on the player's panel.
    void Make(const tFriendListOne& friendOne = {}) {
        mCockpit->_InitializeCStatus(mCards, mCards, &mPlayer, &mEnemy, 4, friendOne);
    }
    Status* Player() const { return mCockpit->GetStatus(0); }
    std::string Text(int side, const char* name) const {
        return TextOf(mCockpit->GetStatus(side)->Find(name));
    }

    CResourceData mData;
    tEnemyParamEx mPlayer, mEnemy;
    CBattleCockpit0::tCards mCards;
    CBattleCockpit0* mCockpit = nullptr;
};

TEST_F(StatusPanelTest, SetUpFromTheRecords) {
    tFriendListOne helper;
    helper.mUserId = "u1";
    helper.mName = "Anne";
    Make(helper);
    ASSERT_NE(Player(), nullptr);
    // All three texts come from baseHp 100, since the battle starts with full hit points.
    EXPECT_EQ(Text(0, "text_hp_0"), "100");
    EXPECT_EQ(Text(0, "text_hp_1"), "100");
    EXPECT_EQ(Text(0, "text_hp"), "100");
    EXPECT_EQ(Text(0, "text_star_1"), "4");
    EXPECT_FALSE(Player()->mLabels[Status::kHpMax]->isVisible());
    EXPECT_FALSE(Player()->mCoin->isVisible());
    // The element number is part of the file name: element 2 gives zk02, and SetElement with 5
    // gives zk05.
    EXPECT_EQ(Player()->mElement->getTextureSource().path, "Card/zk02_L.png");
    // Type 1 shows the next shot, type 3 does not.
    EXPECT_TRUE(Player()->mBullet->isVisible());
    EXPECT_FALSE(mCockpit->GetStatus(1)->mBullet->isVisible());
    // Five cards and a helper: the helper's name on the enemy panel.
    EXPECT_TRUE(mCockpit->GetStatus(1)->mName->isVisible());
    EXPECT_EQ(Text(1, "text_name"), "Anne");
    EXPECT_TRUE(mCockpit->isPercentHp());
}

TEST_F(StatusPanelTest, ZeroHitPointsEmptyTheBarsAndTurnRed) {
    Make();
    // The arguments are the side, the hit points for the text and their share for the bars.
    mCockpit->Hp(0, 0, 0.0f);
    EXPECT_EQ(Text(0, "text_hp"), "0");
    EXPECT_EQ(Player()->mHpBar->getPercent(), 0);
    EXPECT_EQ(Player()->mConditionBar->getPercent(), 0);
    EXPECT_EQ(Player()->mLabels[Status::kHp]->getColor(), eng::Color3B(255, 0, 0));
    // The text and the two bars above change at once, but the damage bar needs its full second to
    // run down.
    Run(1.1f);
    EXPECT_EQ(Player()->mDamageBar->GetBar()->getPercent(), 0);
}

// The condition bar shows the smaller of the hit points and the line: min(90, 70) = 70, then
// min(50, 70) = 50. The slider marks the line itself and stays at 70.
TEST_F(StatusPanelTest, TheConditionLineSitsAtSeventyForThirtyPercent) {
    Make();
    mCockpit->Hp(0, 90, 0.9f);
    EXPECT_EQ(Text(0, "text_hp"), "90");
    EXPECT_EQ(Player()->mConditionBar->getPercent(), 70);
    EXPECT_EQ(Player()->mConditionSlider->getPercent(), 70);
    EXPECT_EQ(Text(0, "text_condition"), "70");
    EXPECT_EQ(Player()->mLabels[Status::kHp]->getColor(), eng::Color3B(255, 255, 255));
    mCockpit->Hp(0, 50, 0.5f);
    EXPECT_EQ(Player()->mConditionBar->getPercent(), 50);
    EXPECT_EQ(Player()->mConditionSlider->getPercent(), 70);
}

TEST_F(StatusPanelTest, TheDamageBarDrainsLinearlyOverOneSecondBothWays) {
    Make();
    CUIUpdateLoadingBar* bar = Player()->mDamageBar;
    ASSERT_EQ(bar->GetBar()->getPercent(), 100);
    mCockpit->Hp(0, 40, 0.4f);
    Run(0.5f);
    // From 100 to 40 in one second is 60 percent a second, so half a second takes 30 off. The
    // tolerance of 1 allows for frame steps and whole percents.
    EXPECT_NEAR(bar->GetBar()->getPercent(), 70, 1);
    EXPECT_TRUE(bar->IsRunning());
    // Together with the first half this is 1.05 seconds, just past the end of the drain.
    Run(0.55f);
    EXPECT_EQ(bar->GetBar()->getPercent(), 40);
    EXPECT_FALSE(bar->IsRunning());
    mCockpit->Hp(0, 80, 0.8f);
    Run(0.25f);
    // Rising works the same way: 40 percent in one second, so 40 + 10 = 50 after a quarter.
    EXPECT_NEAR(bar->GetBar()->getPercent(), 50, 1);
    Run(0.8f);
    EXPECT_EQ(bar->GetBar()->getPercent(), 80);
    mCockpit->Hp(0, 10, 0.1f);
    // Continuing drops the drain that has just begun and fills the bar at once. After half a
    // second a drain to 10 would stand at 45, and a slow rise to 100 at 90.
    mCockpit->ContinueHP();
    Run(0.5f);
    EXPECT_EQ(bar->GetBar()->getPercent(), 100);
}

TEST_F(StatusPanelTest, CountersAndTexts) {
    Make();
    // The text is the total less the first number, held at 0: 3 - 5 gives 0 and 3 - 1 gives 2.
    mCockpit->IslandBox(5, 3);
    EXPECT_EQ(Text(0, "text_box"), "0");
    mCockpit->IslandBox(1, 3);
    EXPECT_EQ(Text(0, "text_box"), "2");
    // The turn number is kept in 16 bits with a sign: 70000 - 65536 = 4464, while -1 stays -1.
    mCockpit->SetTurnText(1, 70000);
    EXPECT_EQ(Text(1, "text_1"), "あと4464ターン");
    mCockpit->SetTurnText(0, -1);
    EXPECT_EQ(Text(0, "text_1"), "あと-1ターン");
    mCockpit->Box(2);
    mCockpit->CountUpBox();
    EXPECT_EQ(Text(0, "text_treasure"), "3");
    mCockpit->Star(7);
    mCockpit->CountUpStar();
    EXPECT_EQ(Text(0, "text_star_0"), "8");
    // The current round is held at the last one, so 5 of 4 shows as 4.
    mCockpit->Round(5, 4);
    EXPECT_EQ(Text(0, "text_battle_0"), "4");
    EXPECT_EQ(Text(0, "text_battle_1"), "4");
    mCockpit->Money(1234);
    EXPECT_EQ(Text(0, "text_gold"), "1234");
    // The gold text is kept up to date although its label is hidden.
    EXPECT_FALSE(Player()->mLabels[Status::kGold]->isVisible());
    mCockpit->SetElement(1, 5);
    EXPECT_EQ(mCockpit->GetStatus(1)->mElement->getTextureSource().path, "Card/zk05_L.png");
}

TEST_F(StatusPanelTest, TheNextShotPictureIsTheEnemysOnly) {
    Make();
    const std::string before = Player()->mBullet->getTextureSource().path;
    // Side 0 is the player, whose picture must stay as it was even for a card with a valid bullet.
    mCockpit->SetFireBullet(0, mCards[0], true);
    EXPECT_EQ(Player()->mBullet->getTextureSource().path, before);
    Status* enemy = mCockpit->GetStatus(1);
    mCockpit->SetFireBullet(1, mCards[0], false);
    EXPECT_EQ(enemy->mBullet->getTextureSource().path, "Card/Bullet/tm010.png");
    // A copy, so the flag does not reach the cards in mCards. The flag wins over the card's own
    // picture name.
    tCardParamEx flagged = mCards[0];
    flagged.mBulletFlag = 1;
    mCockpit->SetFireBullet(1, flagged, false);
    EXPECT_EQ(enemy->mBullet->getTextureSource().path, "Card/Bullet/tm034.png");
    // A card without a record has no picture name to read and gets the same no-shot picture.
    mCockpit->SetFireBullet(1, tCardParamEx{}, false);
    EXPECT_EQ(enemy->mBullet->getTextureSource().path, "Card/Bullet/tm034.png");
    // A master-data name that leaves the folder shows the no-shot picture.
    Load(E::kCard2, R"([{"id":"cd0002","bulletPicture":"../../sv"}])");
    tCardParamEx hostile;
    hostile.mParam = tCardParam::Find("cd0002");
    // Without this check a row that was not found would also end in the no-shot picture, and the
    // test would pass without trying the name.
    ASSERT_NE(hostile.mParam, nullptr);
    // The capture has to be open before the call that writes the message.
    testing_support::LogCapture log;
    mCockpit->SetFireBullet(1, hostile, false);
    EXPECT_EQ(enemy->mBullet->getTextureSource().path, "Card/Bullet/tm034.png");
    EXPECT_TRUE(log.Contains("file name refused"));
    // The longest name the safe-name check takes is kept whole, never cut into another file's name.
    const std::string longest(eng::kMaxResourceNameBytes, 'b');
    Load(E::kCard2, R"([{"id":"cd0003","bulletPicture":")" + longest + R"("}])");
    tCardParamEx named;
    named.mParam = tCardParam::Find("cd0003");
    ASSERT_NE(named.mParam, nullptr);
    mCockpit->SetFireBullet(1, named, false);
    EXPECT_EQ(enemy->mBullet->getTextureSource().path, "Card/Bullet/" + longest + ".png");
}

TEST_F(StatusPanelTest, RewardsFlyToTheirPicturesAndPulseThem) {
    Make();
    const eng::Point star = mCockpit->UIPosW(5);
    EXPECT_NE(star, eng::Point(0, 0));
    // Rewards 3 and 6 share one target, while 4 and 5 have their own. A number without a target,
    // such as 1, gives (0, 0).
    EXPECT_EQ(mCockpit->UIPosW(3), mCockpit->UIPosW(6));
    EXPECT_NE(mCockpit->UIPosW(3), star);
    EXPECT_NE(mCockpit->UIPosW(4), eng::Point(0, 0));
    EXPECT_EQ(mCockpit->UIPosW(1), eng::Point(0, 0));
    mCockpit->scaleStarAction();
    // Caught early, while the picture is still larger than its resting scale; after 0.45 seconds
    // in all it must be back at exactly that scale.
    Run(0.05f);
    EXPECT_GT(Player()->mStarPicture->getScale(), Player()->mStarScale);
    Run(0.4f);
    EXPECT_FLOAT_EQ(Player()->mStarPicture->getScale(), Player()->mStarScale);
    // From here the panels are gone, so the calls below have to cope with a missing one.
    mCockpit->_TerminateCStatus();
    EXPECT_EQ(mCockpit->UIPosW(5), eng::Point(0, 0));
    mCockpit->Hp(0, 1, 1.0f);  // a missing panel: nothing
}

TEST_F(StatusPanelTest, BuffsTakeTurnsOnThePanelOneASecond) {
    Load(E::kBuff, R"([{"id":"bf1","picture":"Card/Buff/bf00","type":0,"turn":3},
                       {"id":"bf2","picture":"Card/Buff/bf04","type":4,"turn":2},
                       {"id":"bf3","picture":"../bf10","type":10,"turn":1}])");
    Make();
    Status* enemy = mCockpit->GetStatus(1);
    // The panel goes on reading this object after SetBuff: the buff pushed later appears without
    // another call. It must therefore live as long as the panel is being stepped.
    CBattleBuff buffs;
    mCockpit->SetBuff(1, buffs);
    // Ending half a second past a step keeps the later checks away from the moment at which the
    // entry changes.
    Run(1.5f);
    EXPECT_FALSE(enemy->mBuffPicture->isVisible());
    EXPECT_FALSE(enemy->mBuffLabel->isVisible());

    buffs.Push("bf1");
    for (int step = 0; step < 2; ++step) {  // one buff: the same entry every second
        Run(1.0f);
        EXPECT_TRUE(enemy->mBuffPicture->isVisible());
        EXPECT_EQ(enemy->mBuffPicture->getTextureSource().path, "Card/Buff/bf00.png");
        EXPECT_EQ(Text(1, "text_buff"), "3");
    }

    buffs.Push("bf2");
    buffs.Push("bf3");
    mCockpit->SetBuff(1, buffs);  // from entry 0 again, the next step a second later
    Run(0.5f);
    EXPECT_EQ(Text(1, "text_buff"), "3");
    struct Shown {
        const char* turns;
        bool picture;
    };
    // Entries 1, 2, 0, 1; the third's picture name leaves the folders, so only its turns show.
    const Shown order[] = {{"2", true}, {"1", false}, {"3", true}, {"2", true}};
    for (const Shown& shown : order) {
        Run(1.0f);
        EXPECT_EQ(Text(1, "text_buff"), shown.turns);
        EXPECT_TRUE(enemy->mBuffLabel->isVisible());
        EXPECT_EQ(enemy->mBuffPicture->isVisible(), shown.picture) << shown.turns;
    }

    // The panel notices the empty list at its next step, so a second has to pass before both are
    // hidden.
    buffs.Terminate();  // the buffs ended: nothing shown
    Run(1.0f);
    EXPECT_FALSE(enemy->mBuffPicture->isVisible());
    EXPECT_FALSE(enemy->mBuffLabel->isVisible());
    EXPECT_FALSE(Player()->mBuffLabel->isVisible());  // the other side's panel never showed any
}

}  // namespace
