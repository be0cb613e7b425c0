// The pause window's help and retire buttons and the retire and continue windows over the real boot:
// the treasure list, cancel and retire with the lost-battle campaign, the continue's gem check and its
// item-use record, and the scenes the help and the continue push.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "FakeUIDelegate.h"
#include "ScratchSurfaceGuard.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppObserver.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "battle/CBattleCockpit0.h"
#include "bridge/FiveRocksBridge.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/tEnemyParam.h"
#include "data/tFriendListData.h"
#include "data/tQuestGameData.h"
#include "data/tUserItem.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "masterdata/MasterTableBuilder.h"
#include "network/CNetworkManager.h"
#include "support/TestApp.h"

namespace {

using Cockpit = CBattleCockpit0;
using testing_support::TestApp;
using Strings = std::vector<std::string>;

// Registered in SetUp under the boot scene's key, so the boot ends in an empty scene that the
// cockpit can be added to.
class CPlain : public CSceneBase {};

// Used both to create the sound file and to count its plays, so the two must name the same path.
constexpr const char* kSelectSound = "Sound/se/SE_SELECT.mp3";

class Listener : public eng::Ref {
public:
    void On(eng::Ref* object) {
        if (auto* text = dynamic_cast<eng::String*>(object)) posts.push_back(text->getString());
    }
    Strings posts;
};

// Turns JSON rows into a binary table image and loads it into the running CResourceData. Loading a
// table again replaces its rows, which the test without the continue row relies on. A failed
// ASSERT leaves this helper alone and not the calling test, which runs on with the failure
// recorded.
void Load(eMasterTable table, const std::string& rows) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table), "{\"sorted\": false, \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    // LoadTable takes ownership of the buffer, so the image is copied out of the vector, which
    // frees its own memory on return.
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    ASSERT_TRUE(CResourceData::Instance()->LoadTable(table, std::move(bytes), image.size()));
}

std::string Text(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind) {
    eng::ui::LabelBMFont* label = dialog ? dialog->GetLabelInstance(kind) : nullptr;
    return label ? label->getStringValue() : "<none>";
}

// A tap on the button's centre, straight to the button (its release handler runs).
void Press(eng::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    // A widget's position is in its parent's space, so the parent does the conversion to world
    // coordinates.
    const eng::Point at = button->getParent()->convertToWorldSpace(button->getPosition());
    button->onTouchBegan(at);
    button->onTouchEnded(at);
}

// Boots the whole app, loads a few master rows and opens the cockpit's pause window on the top
// scene. Most steps call the cockpit's callbacks directly; Press is used where the button's own
// wiring or its sound matters.
class CockpitWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene key, the sound file and the search paths must all be in place before Boot,
        // which ends in that scene.
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        std::filesystem::create_directories(mSounds.GetPath() / "Sound/se");
        // The content is a placeholder; SelectPlays compares the recorded file name and does not
        // look at the audio.
        std::ofstream(mSounds.File(kSelectSound)) << "mp3";
        mApp = std::make_unique<TestApp>();
        eng::FileUtils::instance()->setSearchPaths(
            {testing_support::BuiltContentDir().string(), mSounds.GetPath().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        // Loaded after the boot, into the tables of the running app. en1 carries a treasure and
        // en2 none, which gives the two scratched boxes different pictures.
        Load(eMasterTable::kEnemy1, R"([{"id":"en1","type":1,"baseHp":100,"treasureId":"it9001"},
                                        {"id":"en2","type":1,"baseHp":100}])");
        Load(eMasterTable::kItem, R"([{"id":"it9001","treasureBox":5}])");
        // The two quests differ in their placement, so the campaign test can switch the trigger by
        // changing the quest id.
        Load(eMasterTable::kQuest, R"([{"id":"qu00006","waveEnemyId":["en1","en2"],"placement":"battle lose"},
                                       {"id":"qu00007","waveEnemyId":["en1"],"placement":"battle win"}])");
        Load(eMasterTable::kItemUse, R"([{"id":"iu0001","itemId":["it0002"],"count":[100]}])");
        tQuestGameData* session = tQuestGameData::Instance();
        session->mQuestId = "qu00006";
        session->mRank = 0;
        // One entry for each of eight waves; the 0 in second place stands for a wave without a
        // box, which the retire list leaves out.
        session->mEnemyBoxNum = {1, 0, 3, 4, 5, 6, 1, 2};
        session->mScratchBoxNum = {1, 1, 0, 0, 0, 0, 0, 0};
        mParam.Initialize(tEnemyParam::Find("en1"), 1, 0);
        fiverocks::FiveRocksBridge::Reset();
        CAppObserver::Add(&mListener, static_cast<eng::SEL_CallFuncO>(&Listener::On), Cockpit::kChannel,
                          nullptr);
        mCockpit = new Cockpit();
        mCockpit->Initialize(mCards, mCards, &mParam, &mParam, &mDelegate, tFriendListOne{});
        // An extra reference that keeps mCockpit valid after it leaves its parent, until TearDown
        // releases it.
        mCockpit->retain();
        CSceneManager::mpInstance->GetStack().back()->addChild(mCockpit);
        // The pause window has to be visible, because its callbacks do nothing while it is hidden.
        mCockpit->Command(Cockpit::kKindMenuWin, 0, 0.0f, nullptr, nullptr);
    }
    // The cockpit goes while the app is still alive, the app goes next, and the touch dispatcher
    // is reset after both. The guard checks last, when the whole test has run.
    void TearDown() override {
        CAppObserver::Remove(&mListener, Cockpit::kChannel);
        mCockpit->removeFromParentAndCleanup(true);
        mCockpit->release();
        fiverocks::FiveRocksBridge::Reset();
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
        mScratchGuard.Check();
    }
    // Replaces the whole item list, so the gem count is exactly n and no other item is held.
    void SetGems(int32_t n) { tUserItem::Instance()->mItemList = {{tUserItem::kGemId, n}}; }
    // The frames of the treasure list's icons, in list order.
    Strings Icons(CAppModalUI2* dialog) const {
        Strings frames;
        auto* view = dynamic_cast<eng::ui::ScrollView*>(dialog->GetWidgetByName("scrollview"));
        // Markers in place of a missing view or icon make the list comparison fail with a readable
        // value.
        if (!view) return {"<no view>"};
        for (eng::ui::Widget* item : view->getWidgetChildren()) {
            auto* icon = dynamic_cast<eng::ui::ImageView*>(item->getChildByName("image_icon"));
            frames.push_back(icon ? icon->getTextureSource().path : "<no icon>");
        }
        return frames;
    }
    // Counts over the whole audio record, so a test takes the number first and compares the
    // difference.
    static int SelectPlays() {
        int plays = 0;
        for (const eng::AudioEvent& event : eng::AudioEngine::instance().getRecord()) {
            if (event.kind == eng::AudioEvent::Kind::PlayEffect && event.file == kSelectSound) ++plays;
        }
        return plays;
    }
    unsigned Dialogs() const { return CAppModalUIManager::mpInstance->Size(); }

    // The windows make no ship: the null renderer serves, and the guard fails a test that would need one.
    battle_testing::ScratchSurfaceGuard mScratchGuard;
    testing_support::TempDir mSounds;
    std::unique_ptr<TestApp> mApp;
    tEnemyParamEx mParam;
    Cockpit::tCards mCards;
    battle_testing::FakeUIDelegate mDelegate;
    Listener mListener;
    Cockpit* mCockpit = nullptr;
};

TEST_F(CockpitWindowsTest, TheRetireListShowsEightWavesAtMostWithoutEmptyKindsThenTheScratchedBoxes) {
    struct Case {
        unsigned round;
        Strings icons;
    };
    // Waves come first, then the scratched boxes, which do not depend on the round. Round 2 reads
    // the waves {1, 0}: kind 1 gives box00.png and 0 gives nothing, then box03.png and box00.png
    // follow for the scratched boxes of en1 and en2. Round 9 is past the eight entries and stops
    // at the eighth, which gives seven wave icons, since one entry is 0.
    const Case cases[] = {
        {0, {"box03.png", "box00.png"}},
        {2, {"box00.png", "box03.png", "box00.png"}},
        {9,
         {"box00.png", "box01.png", "box02.png", "box03.png", "box03.png", "box00.png", "box00.png",
          "box03.png", "box00.png"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.round);
        mDelegate.round = c.round;
        Press(mCockpit->GetMenuWin()->mRetire);
        CAppModalUI2* dialog = mCockpit->GetRetireDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(Icons(dialog), c.icons);
        // Closes the dialog so that the next case opens a new one; an open dialog would be kept,
        // with the icons of the old round.
        mCockpit->callbackWinRetireCancel(nullptr);
    }
}

TEST_F(CockpitWindowsTest, RetireTurnsThePauseWindowsTouchOffAndCancelTurnsItBack) {
    Cockpit::CMenuWin* window = mCockpit->GetMenuWin();
    const int plays = SelectPlays();
    Press(window->mRetire);
    CAppModalUI2* dialog = mCockpit->GetRetireDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog, CAppModalUI2::kLabelTitle), "リタイア");
    EXPECT_FALSE(dialog->GetLabelInstance(CAppModalUI2::kLabel2)->isVisible());
    EXPECT_TRUE(window->isVisible());
    // The window stays in view behind the dialog, so its touch has to be off both on the button
    // and on the layer, or a tap could reach the window too.
    EXPECT_FALSE(window->mClose->isTouchEnabled());
    EXPECT_FALSE(window->mLayer->isTouchEnabled());
    const unsigned open = Dialogs();
    mCockpit->OpenModalRetireWindow();  // open already: nothing new
    EXPECT_EQ(Dialogs(), open);

    mApp->StepFrames(10);  // the dialog has scaled in
    // Button 1 is the cancel button here: it closes the dialog, gives the touch back and posts
    // nothing, so the battle hears of neither the opening nor the cancel.
    Press(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    EXPECT_EQ(mCockpit->GetRetireDialog(), nullptr);
    EXPECT_EQ(Dialogs(), open - 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->mClose->isTouchEnabled());
    EXPECT_TRUE(window->mRetire->isTouchEnabled());
    EXPECT_TRUE(mListener.posts.empty());
    // One sound for the press on retire and one for the press on cancel; the direct call to
    // OpenModalRetireWindow adds none.
    EXPECT_EQ(SelectPlays(), plays + 2);
    window->Visible(false);
    mCockpit->callbackWinRetire(nullptr);  // hidden: nothing
    EXPECT_EQ(mCockpit->GetRetireDialog(), nullptr);
}

TEST_F(CockpitWindowsTest, RetireShowsTheLostBattleCampaignOnlyAtRankZeroWithASunkShip) {
    struct Case {
        const char* quest;
        int32_t rank;
        unsigned hitPoints;
        bool campaign;
    };
    // The first row meets every condition. Each later row changes a single one: the rank, the hit
    // points, the quest's placement or the quest itself.
    const Case cases[] = {
        {"qu00006", 0, 0, true},  {"qu00006", 1, 0, false},
        {"qu00006", 0, 1, false}, {"qu00007", 0, 0, false},  // another trigger
        {"", 0, 0, false},                                   // no quest
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.quest) + " rank " + std::to_string(c.rank));
        tQuestGameData::Instance()->mQuestId = c.quest;
        tQuestGameData::Instance()->mRank = c.rank;
        mDelegate.hitPoints = c.hitPoints;
        // Posts and recorded calls are cleared for each case, so the comparisons below see this
        // retire alone.
        mListener.posts.clear();
        fiverocks::FiveRocksBridge::Reset();
        // The execution in the case before closed the pause window, so it is opened again before
        // the button is pressed.
        mCockpit->Command(Cockpit::kKindMenuWin, 0, 0.0f, nullptr, nullptr);
        Press(mCockpit->GetMenuWin()->mRetire);
        mCockpit->callbackWinRetireExecution(nullptr);
        EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
        EXPECT_EQ(mCockpit->GetRetireDialog(), nullptr);
        EXPECT_EQ(mListener.posts, Strings{"retire"});
        // The expected request joins the quest row's placement, the quest id and a 0. The "retire"
        // post is due in every case, with or without the campaign.
        const Strings expected =
            c.campaign ? Strings{"hasPlacementContent(\"battle lose-qu00006-0\")"} : Strings{};
        EXPECT_EQ(fiverocks::FiveRocksBridge::GetCalls(), expected);
    }
}

TEST_F(CockpitWindowsTest, AContinueWithoutAHundredGemsSendsThePlayerToBuyAndKeepsTheWindow) {
    // One gem below the price, the nearest value that must be refused.
    SetGems(99);
    mCockpit->Command(Cockpit::kKindContinue, 0, 0.0f, nullptr, nullptr);
    CAppModalUI2* dialog = mCockpit->GetContinueDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Text(dialog, CAppModalUI2::kLabelTitle), "コンティニュー");
    EXPECT_EQ(Text(dialog, CAppModalUI2::kLabel2), "秘宝石１００個を使用してコンティニューします");
    mApp->StepFrames(10);
    // Taken before the press that opens the check dialog, so the last line also covers that
    // button.
    const int plays = SelectPlays();
    Press(dialog->GetButtonInstance(CAppModalUI2::kButton1));
    CAppModalUI2* check = mCockpit->GetContinueCheckDialog();
    ASSERT_NE(check, nullptr);
    EXPECT_EQ(Text(check, CAppModalUI2::kLabel1), "秘宝石１００個を使用して\nコンティニューします");
    // Closing the check dialog hides it without destroying it. That is why the pointer can still
    // be read and the next call shows the same object again.
    mCockpit->callbackWinCloseContinueCheck(nullptr);
    EXPECT_FALSE(check->IsShow());
    mCockpit->callbackWinContinueCheck(nullptr);  // the same check dialog again
    EXPECT_EQ(mCockpit->GetContinueCheckDialog(), check);
    EXPECT_TRUE(check->IsShow());

    // Too few gems: the purchase scene is pushed, no item use is recorded and both the dialog and
    // the window stay, so the player finds them open on coming back.
    mCockpit->callbackWinContinueExecution(nullptr);
    EXPECT_EQ(mApp->CurrentScene(), "menubattlecontinue");
    EXPECT_EQ(mCockpit->GetContinueDialog(), dialog);
    EXPECT_TRUE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_TRUE(mListener.posts.empty());
    EXPECT_TRUE(tUserItem::Instance()->mUseId.empty());
    EXPECT_EQ(SelectPlays(), plays);  // neither the check dialog nor the way to the shop sounds
}

TEST_F(CockpitWindowsTest, AContinueWithAHundredGemsUsesTheContinueItemAndPostsAtOnce) {
    // Exactly the price is enough; with 99 in the test above, this fixes the limit from both
    // sides.
    SetGems(100);
    mCockpit->Command(Cockpit::kKindContinue, 0, 0.0f, nullptr, nullptr);
    mCockpit->callbackWinContinueCheck(nullptr);
    mCockpit->callbackWinContinueExecution(nullptr);
    const tUserItem* items = tUserItem::Instance();
    // The three values come from the item-use row loaded in SetUp: its id, its item and its count
    // of 100.
    EXPECT_EQ(items->mUseId, "iu0001");
    EXPECT_EQ(items->mUseItemId, "it0002");
    EXPECT_EQ(items->mUseItemNum, 100);
    EXPECT_EQ(mApp->CurrentScene(), "menubattlecontinueconsume_t");
    // No frame has been stepped since the execution, so the post does not wait for the server's
    // reply.
    EXPECT_EQ(mListener.posts, Strings{"continue"});
    EXPECT_FALSE(mCockpit->GetMenuWin()->isVisible());
    EXPECT_EQ(mCockpit->GetContinueDialog(), nullptr);
    EXPECT_EQ(mCockpit->GetContinueCheckDialog(), nullptr);
    // No server answers here: the request is dropped so that no reply outlives the app.
    CNetworkManager::mpInstance->Cancel();
    mApp->StepFrames(2);
}

TEST_F(CockpitWindowsTest, WithoutTheContinueRowTheContinueIsRefused) {
    // Replaces the item-use table with one that has no "iu0001". The row it does hold costs 30 and
    // the player has 500 gems, so the refusal comes from the absent id and not from the price.
    Load(eMasterTable::kItemUse, R"([{"id":"iu0005","itemId":["it0002"],"count":[30]}])");
    SetGems(500);
    mCockpit->Command(Cockpit::kKindContinue, 0, 0.0f, nullptr, nullptr);
    mCockpit->callbackWinContinueExecution(nullptr);
    EXPECT_NE(mCockpit->GetContinueDialog(), nullptr);
    EXPECT_TRUE(mListener.posts.empty());
    // The scene has not changed either: the refusal does not send the player to the purchase scene
    // as a lack of gems does.
    EXPECT_EQ(mApp->CurrentScene(), CStartup::kBootSceneKey);
}

TEST_F(CockpitWindowsTest, HelpPushesTheFirstTutorialMarkedAsSeenAndKeepsTheWindow) {
    tSaveData* save = tSaveData::Instance();
    ASSERT_NE(save, nullptr);
    // The flag must start out clear, or finding it set after the press would prove nothing.
    ASSERT_FALSE(save->IsTutorialFlag(0));
    Press(mCockpit->GetMenuWin()->mHelp);
    EXPECT_EQ(mApp->CurrentScene(), "Tutorial");
    EXPECT_TRUE(save->IsTutorialFlag(0));
    // The window stays open under the pushed scene, so the player comes back to a paused battle.
    EXPECT_TRUE(mCockpit->GetMenuWin()->isVisible());
}

}  // namespace
