// The cockpit: the set-up state, the command table, moves and shakes with IsBusy (its own panels and a
// screen panel), the menu button and pause window notifications, fast mode, the character line and the
// scratch-chance button.
#include "battle/CBattleCockpit0.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleDisplayFixture.h"
#include "FakeUIDelegate.h"
#include "app/CAppObserver.h"
#include "app/CWidgetBase.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "engine/base/Value.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"

namespace {

using Cockpit = CBattleCockpit0;

// Records the texts posted on the cockpit's channel.
class Listener : public eng::Ref {
public:
    // Posts that are not strings, and a null object, fail the cast and are skipped, so posts holds
    // texts alone, in the order they arrived.
    void On(eng::Ref* object) {
        if (auto* text = dynamic_cast<eng::String*>(object)) posts.push_back(text->getString());
    }
    std::vector<std::string> posts;
};

// Builds a cockpit on the base fixture's scene, over master rows small enough to read here. The
// tests drive it through Do and its callbacks, then read the panels, the delegate and the
// listener. Members handed over by address (mParam, mDelegate, mListener) belong to the fixture,
// so TearDown takes the cockpit away before they go.
class CockpitTest : public battle_testing::BattleDisplayTest {
protected:
    void SetUp() override {
        BattleDisplayTest::SetUp();
        battle_testing::LoadRows(mData, eMasterTable::kEnemy1,
                                 R"([{"id":"en1","type":1,"conditionRate":30,"baseHp":100}])");
        battle_testing::LoadRows(mData, eMasterTable::kCard1,
                                 R"([{"id":"cd0001","skillBulletId":"tm0001"}])");
        // Needs the kEnemy1 row loaded just above, and the card lookup below needs the kCard1 row
        // in the same way, so both tables come before the lookups.
        mParam.Initialize(tEnemyParam::Find("en1"), 1, 0);
        tCardParamEx card;
        card.mParam = tCardParam::Find("cd0001");
        // Three equal cards: the character line later shows icons 0 to 2 and leaves entry 3
        // hidden.
        for (int i = 0; i < 3; ++i) mCards.Add(card);
        mDelegate.cards = mCards;
        CAppObserver::Initialize();
        // Registered before the cockpit exists, so a post made during Initialize would also be
        // recorded and would break the tests that expect an empty list.
        CAppObserver::Add(&mListener, static_cast<eng::SEL_CallFuncO>(&Listener::On), Cockpit::kChannel,
                          nullptr);
        mCockpit = new Cockpit();
        mCockpit->Initialize(mCards, mCards, &mParam, &mParam, &mDelegate, tFriendListOne{});
        scene()->addChild(mCockpit);
    }
    // Undoes SetUp in reverse: the listener leaves the channel first, then the cockpit leaves the
    // scene, and the base fixture goes last because the scene is its own.
    void TearDown() override {
        CAppObserver::Remove(&mListener, Cockpit::kChannel);
        mCockpit->removeFromParentAndCleanup(true);
        BattleDisplayTest::TearDown();
    }
    // Lets a test write a row of the command table as plain numbers: Do(1, 4, 0.5f) is kind 1,
    // command 4, half a second. The fourth argument of Command stays null throughout.
    void Do(int kind, int command, float d = 0.0f, const char* name = nullptr) {
        mCockpit->Command(static_cast<Cockpit::nKind>(kind), command, d, nullptr, name);
    }
    Cockpit::CStatus* Player() const { return mCockpit->GetStatus(0); }

    CResourceData mData;
    tEnemyParamEx mParam;
    Cockpit::tCards mCards;
    battle_testing::FakeUIDelegate mDelegate;
    Listener mListener;
    Cockpit* mCockpit = nullptr;
};

TEST_F(CockpitTest, SetUpLeavesOnlyTheCockpit) {
    EXPECT_TRUE(mCockpit->isVisible());
    EXPECT_FALSE(Player()->isVisible());
    EXPECT_FALSE(mCockpit->GetStatus(1)->isVisible());
    EXPECT_FALSE(mCockpit->GetSelector()->isVisible());
    EXPECT_FALSE(mCockpit->GetMenu()->isVisible());
    EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_FALSE(mCockpit->GetChance()->IsShow(0));
    EXPECT_EQ(battle_testing::TextOf(Player()->Find("text_star_1")), "3");  // the delegate's waves
}

// The steps share one cockpit and build on each other: a panel shown by one command is what a
// later one hides, so their order matters.
TEST_F(CockpitTest, TheCommandTableDrivesThePanels) {
    Do(0, 0);
    EXPECT_TRUE(Player()->isVisible());
    EXPECT_FALSE(Player()->mCoin->isVisible());
    // Kind 0 addresses status 0 and kind 1 status 1, each with its own show and hide commands.
    Do(1, 2, 0.0f);
    EXPECT_TRUE(mCockpit->GetStatus(1)->isVisible());
    Do(1, 1);
    EXPECT_FALSE(mCockpit->GetStatus(1)->isVisible());

    Cockpit::CBulletSelector* selector = mCockpit->GetSelector();
    // The name picks the selector's mode. With "pull" the caption changes and the slot buttons go
    // away; the same command without a name, below, brings them back.
    Do(2, 0, 0.0f, "pull");
    EXPECT_TRUE(selector->isVisible());
    EXPECT_TRUE(selector->mCaption->isVisible());
    EXPECT_FALSE(selector->mSlots[0].mButton->isVisible());
    EXPECT_EQ(battle_testing::TextOf(selector->mCaption), "砲台まで指を戻すと、弾の選択に戻れるぞ！");
    Do(2, 0);
    EXPECT_TRUE(selector->mSlots[0].mButton->isVisible());
    EXPECT_EQ(battle_testing::TextOf(selector->mCaption), "弾を引っ張ってねらえ！/長押しでスキル確認");
    Do(2, 1);
    EXPECT_FALSE(selector->isVisible());

    // The menu itself shows with or without a name; "rapid" decides whether its fast-mode button
    // is there and can be touched.
    Do(7, 0, 0.0f, nullptr);
    EXPECT_TRUE(mCockpit->GetMenu()->isVisible());
    EXPECT_FALSE(mCockpit->GetMenu()->mRapidButton->isVisible());
    Do(7, 0, 0.0f, "rapid");
    EXPECT_TRUE(mCockpit->GetMenu()->mRapidButton->isVisible());
    EXPECT_TRUE(mCockpit->GetMenu()->mRapidButton->isTouchEnabled());

    Do(5, 0);
    EXPECT_TRUE(Player()->mBoxPanel->isVisible());
    Do(6, 1);
    EXPECT_FALSE(Player()->mStarPicture->isVisible());
    EXPECT_FALSE(Player()->mStarSlash->isVisible());
    Do(9, 0);
    EXPECT_TRUE(mCockpit->GetChance()->IsShow(0));
    // Kinds 9 and 10 show the two chance buttons, which IsShow tells apart by index 0 and 1.
    Do(10, 0);
    EXPECT_TRUE(mCockpit->GetChance()->IsShow(1));
    mCockpit->SetCockpitTimer(12);
    EXPECT_EQ(battle_testing::TextOf(mCockpit->GetChance()->mCountLabel), "12");
    Do(8, 0);
    EXPECT_TRUE(mCockpit->GetMenuWin()->isVisible());
    // Commands 5 and 6 hide and show the cockpit node as a whole, while command 7 below hides the
    // panels one by one.
    Do(13, 5);
    EXPECT_FALSE(mCockpit->isVisible());
    Do(13, 6);
    EXPECT_TRUE(mCockpit->isVisible());
    Do(3, 0);  // no panel of its own: nothing
    Do(13, 7);
    EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_FALSE(mCockpit->GetMenu()->isVisible());
    EXPECT_FALSE(Player()->isVisible());
}

TEST_F(CockpitTest, MovesAndShakesKeepTheCockpitBusy) {
    Do(0, 3, 0.005f);  // a move of 0.01 s or less jumps
    EXPECT_EQ(Player()->getPosition(), eng::Point(-500, 0));
    EXPECT_FALSE(mCockpit->IsBusy());
    // Starts at (-500, 0), where the jump left the panel, and slides it back to (0, 0). The 0.55 s
    // run outlasts the 0.5 s move, so the end position is exact.
    Do(0, 2, 0.5f);
    EXPECT_TRUE(mCockpit->IsBusy());
    Run(0.55f);
    EXPECT_FALSE(mCockpit->IsBusy());
    EXPECT_EQ(Player()->getPosition(), eng::Point(0, 0));

    Do(1, 4, 0.5f);  // a half-second shake lasts half a second
    EXPECT_TRUE(mCockpit->IsBusy());
    // Sampled on both sides of the end: busy at 0.3 s, idle at 0.3 + 0.25 = 0.55 s.
    Run(0.3f);
    EXPECT_TRUE(mCockpit->IsBusy());
    Run(0.25f);
    EXPECT_FALSE(mCockpit->IsBusy());
}

TEST_F(CockpitTest, AScreenPanelMovesFromItsHomeAndShakesForFractionsOfASecond) {
    eng::ui::Widget* root = mCockpit->GetMenuWin()->mLayer->getWidgetByName("root");
    ASSERT_NE(root, nullptr);
    auto* panel = new CWidgetBase();
    // The panel wraps the pause window's "root" widget, so moving the panel shows in root's
    // position. No scene steps it; the test calls Update by hand.
    panel->Initialize(mCockpit->GetMenuWin()->mLayer, "root");
    // Read before the first move, since the targets are offsets from home and not from the current
    // place: after (10, 0), the move by (0, -20) ends at home + (0, -20), not home + (10, -20).
    const eng::Point home = panel->GetHomePosition();
    // Exactly 0.01 s still counts as a jump: root is in place before the first Update.
    mCockpit->MoveCore(*panel, eng::Point(10, 0), 0.01f);  // jumps
    EXPECT_EQ(root->getPosition(), home + eng::Point(10, 0));
    panel->Update(0.1f);
    EXPECT_EQ(root->getPosition(), home + eng::Point(10, 0));
    EXPECT_FALSE(panel->IsBusy());

    mCockpit->MoveCore(*panel, eng::Point(0, -20), 0.5f);
    // Half of the 0.5 s has passed, so y lies strictly between home and home - 20. The test pins
    // no exact value, which leaves the easing free.
    panel->Update(0.25f);
    EXPECT_TRUE(panel->IsBusy());
    EXPECT_LT(root->getPositionY(), home.y);
    EXPECT_GT(root->getPositionY(), home.y - 20);
    panel->Update(0.3f);
    EXPECT_EQ(root->getPosition(), home + eng::Point(0, -20));

    mCockpit->ShakeCore(*panel, 0.5f, 5.0f);
    panel->Update(0.3f);
    EXPECT_TRUE(panel->IsBusy());
    panel->Update(0.25f);
    EXPECT_FALSE(panel->IsBusy());
    // The panel was made with new and given to no parent, so the test drops its own reference.
    panel->release();
}

TEST_F(CockpitTest, TheMenuButtonAndTheWindowPostTheirChoices) {
    mCockpit->callbackMenu(nullptr);  // the menu is hidden: nothing
    EXPECT_TRUE(mListener.posts.empty());
    Do(7, 0, 0.0f, "rapid");
    // callbackMenu is a toggle: this call opens the window and the next one closes it.
    mCockpit->callbackMenu(nullptr);
    EXPECT_TRUE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_TRUE(mCockpit->GetMenuWin()->isTouchEnabled());
    mCockpit->callbackMenu(nullptr);
    EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
    // A close on a closed window must post nothing, otherwise the list below would hold a fifth
    // text.
    mCockpit->callbackWinClose(nullptr);  // closed already: nothing
    mCockpit->callbackMenu(nullptr);
    mCockpit->callbackWinClose(nullptr);
    EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_EQ(mListener.posts, (std::vector<std::string>{"menuOpen", "menuClose", "menuOpen", "menuClose"}));

    Cockpit::CMenu* menu = mCockpit->GetMenu();
    // The first press hands the delegate true and leaves mNormalPicture showing, the second hands
    // it false.
    menu->callbackRapid(nullptr);
    EXPECT_TRUE(menu->mNormalPicture->isVisible());
    EXPECT_FALSE(menu->mFastPicture->isVisible());
    menu->callbackRapid(nullptr);
    EXPECT_EQ(mDelegate.rapid, (std::vector<bool>{true, false}));
}

TEST_F(CockpitTest, TheScratchChanceButtonAndTheCharacterLine) {
    mCockpit->callbackScratchStart(nullptr);  // hidden: nothing
    Do(9, 0);
    mCockpit->callbackScratchStart(nullptr);
    // The press hides the button itself, so a second press would find it hidden and post nothing.
    EXPECT_FALSE(mCockpit->GetChance()->IsShow(0));
    EXPECT_EQ(mListener.posts, std::vector<std::string>{"startScratch"});

    Do(4, 0);
    Cockpit::CLine* line = mCockpit->GetLine();
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->mEntries[2].mIcon->isVisible());
    EXPECT_FALSE(line->mEntries[3].mIcon->isVisible());
    // The cockpit's Update passes its time step on to the line. 0.125 has an exact binary form, so
    // no rounding enters the sum.
    mCockpit->Update(0.125f);
    EXPECT_FLOAT_EQ(line->mElapsed, 0.125f);
    // Command 1 drops the line altogether instead of hiding it, so the pointer taken above must
    // not be used from here on.
    Do(4, 1);
    EXPECT_EQ(mCockpit->GetLine(), nullptr);
}

}  // namespace
