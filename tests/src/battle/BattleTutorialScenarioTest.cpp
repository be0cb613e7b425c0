// The first-run tutorial battle scripted through the real "battle" scene on the gles2 harness, on the
// shipped master rows: the covered frame with its tip, the starter ship the preset installs, a
// "Tutorial" pop-up at the start of each wave and at the first ship's second turn, and the end on the
// result screen without the quest-end request; a lost tutorial revives for free.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppTool.h"
#include "app/CFade.h"
#include "app/CSceneManager.h"
#include "app/CTutorial.h"
#include "battle/CBattleCommand.h"
#include "battle/CBattleCut.h"
#include "data/CSaveData.h"
#include "data/tBattleTemp.h"
#include "data/tUserItem.h"
#include "data/tUserStatus.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenRenderHook.h"
#include "network/CNetworkManager.h"
#include "scene/CTutorialScene.h"
#include "ui/common/CUITips.h"

namespace {

using namespace battle_scenario;

// Frames a run may take at most: three waves of cuts and shots, the pop-ups and the island's phase.
constexpr int kTutorialFrames = 12000;
// The starter choice whose ship the test checks (the first row of the preset's table).
constexpr int32_t kStarter = 0;
constexpr int32_t kGems = 100;
// A drag that sends the shot steeply over the enemy and off the screen.
constexpr float kMissDegrees = 250.0f;
// Frames of the drag that turns the view from the player's gun to the enemy.
constexpr int kLookFrames = 20;

// The first-run player: in the tutorial, starter 0, the test's card deck and a ship deck that the
// preset must replace, no helper, gems to show that none are spent, and a quest the preset replaces.
void TutorialPlayer() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    battle_layer_test::GivePlayerDecks(*user);
    tUserStatus::Instance()->mIsTutorial = true;
    tUserStatus::Instance()->mFirstCharaNo = kStarter;
    user->mQuestGame.mQuestId = "qu00001";
    user->mQuestGame.mHelperId.clear();
    user->mFriend.mHelperList.clear();
    user->mFriend.mFriendList.clear();
    tUserItem::Instance()->mItemList = {{tUserItem::kGemId, kGems}};
    tUserItem::Instance()->mUseId.clear();
}

// The pop-up of the "Tutorial" scene, which keeps no pointer to it.
CTutorial* OpenPopUp() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    CSceneBase* scene = scenes ? scenes->SearchScene(CTutorialScene::kSceneKey) : nullptr;
    if (!scene) return nullptr;
    for (eng::Node* child : scene->getChildren())
        if (auto* popUp = dynamic_cast<CTutorial*>(child)) return popUp;
    return nullptr;
}

// What a run saw and left.
struct tRun {
    std::string failure;
    // "state/wave@top scene" at each change, with the pop-ups' numbers and the taps.
    std::vector<std::string> states;
    uint64_t hash = 0;
    // The first frame after the push: no layer yet, the tip and the covered screen.
    bool coveredFrame = false;
    // The player's ship as the battle built it: its parts and hit points.
    std::vector<std::string> deck;
    int playerHp = -1;
    // What the battle left for the result screen, and the gems, pending item use and continued flag.
    std::string record;
    // Requests sent from the push on.
    uint32_t requests = 0;
    // What the result screen showed after its count, when the run reached it.
    std::string result;
};

// Steps the battle, answering what waits on the player: pop-ups once they unlock, the tips window and
// the tutorial's revive dialog once shown; at each aim `aim(index)` prepares the shot, which is fired.
// Stops when `done` holds; false when it never did.
class CTutorialDriver {
public:
    CTutorialDriver(BattleHarness& harness, CLayerProbe& probe, CStateRecorder& recorder)
        : mHarness(harness), mProbe(probe), mRecorder(recorder) {}

    // `aim` answers the direction of the drag in degrees, or a negative value to stop.
    bool Run(const std::function<float(int)>& aim, const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            mRecorder.Note();
            if (done()) return true;
            if (AnswerPopUp() || AnswerRevive() || AnswerTips()) continue;
            if (mProbe.IsReadyToFire()) {
                mHarness.StepFrames(kSettleFrames);
                const float degrees = aim(mAims++);
                if (degrees < 0.0f) return false;
                mRecorder.Mark("fire");
                if (!mHarness.Fire(degrees, kShotLength)) return false;
                continue;
            }
            mHarness.StepFrame();
        }
        return done();
    }

private:
    bool AnswerPopUp() {
        CTutorial* popUp = OpenPopUp();
        if (popUp == nullptr) return false;
        // The pop-up marks its number as seen when it opens. (Not told apart by its address: a new
        // pop-up may take the freed one's.)
        for (int n = 0; n < CTutorial::kTutorialCount; ++n) {
            if (tSaveData::Instance()->IsTutorialFlag(n) && mSeen.insert(n).second)
                mRecorder.Mark("tutorial " + std::to_string(n));
        }
        if (popUp->GetOpenTime() < CTutorial::kCloseDelay) {
            mHarness.StepFrame();
            return true;
        }
        mRecorder.Mark("tap-tutorial");
        if (!TapButton(mHarness, popUp->GetDialog(), CAppModalUI2::kButtonClose)) mHarness.StepFrame();
        return true;
    }
    bool AnswerTips() {
        // A dialog of the cut has a window of that name too.
        CBattleLayer2* layer = CLayerProbe::Layer();
        if (layer && layer->Cut() && layer->Cut()->CurrentDialog()) return false;
        mTipsShown = host::FindShownWidget(CUITips::kWindowName) != nullptr ? mTipsShown + 1 : 0;
        if (mTipsShown != kTipsReadFrames) return false;
        mRecorder.Mark("tap-tips");
        const eng::Size win = CAppTool::WinSize();
        mHarness.Tap(eng::Point(win.width / 2, win.height / 2));
        return true;
    }
    bool AnswerRevive() {
        CBattleLayer2* layer = CLayerProbe::Layer();
        CBCDialog* dialog = layer && layer->Cut() ? layer->Cut()->CurrentDialog() : nullptr;
        CAppModalUI2* window = dialog ? dialog->GetDialog() : nullptr;
        mReviveShown = window != nullptr && window->IsShow() ? mReviveShown + 1 : 0;
        if (mReviveShown != kTipsReadFrames) return false;
        mRecorder.Mark("tap-revive");
        if (!TapButton(mHarness, window, CAppModalUI2::kButton1)) mHarness.StepFrame();
        return true;
    }

    BattleHarness& mHarness;
    CLayerProbe& mProbe;
    CStateRecorder& mRecorder;
    std::set<int> mSeen;
    int mAims = 0;
    int mTipsShown = 0;
    int mReviveShown = 0;
};

std::string Rewards() {
    const tQuestGameData* session = tQuestGameData::Instance();
    std::string text;
    for (const tRewardData& reward : session->mRewardList)
        text +=
            std::to_string(reward.mKind) + ":" + reward.mRewardId + "x" + std::to_string(reward.mNum) + " ";
    return text;
}

// A tutorial won to the result screen, or (`lose`) lost on the player's first shot and revived, up to
// the next aim.
tRun RunTutorial(bool lose) {
    tRun run;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = FailWith(run, recorder, harness);
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    if (!harness.Boot()) return fail("no boot");
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return fail("no boot scene");
    TutorialPlayer();
    harness.SetProbe(&probe);
    harness.ClearTrace();
    CNetworkManager* network = CNetworkManager::mpInstance;
    const uint32_t requestsBefore = network ? network->GetConnectCount() : 0;
    if (!harness.PushScene(CBattleScene::kSceneKey)) return fail("the battle scene did not open");
    harness.StepFrame();
    recorder.Note();
    const auto* battle =
        dynamic_cast<CBattleScene*>(CSceneManager::mpInstance->SearchScene(CBattleScene::kSceneKey));
    run.coveredFrame = battle != nullptr && battle->GetLayer() == nullptr && battle->GetTips() != nullptr &&
                       CFadeST::mpInstance != nullptr && CFadeST::mpInstance->IsFadeOut();
    harness.StepFrame();
    CBattleLayer2* layer = CLayerProbe::Layer();
    if (!layer) return fail("no battle layer on the second frame");
    if (const tUserShipOne* deck = layer->PlayerSlot().mCreate.mShipDeck)
        for (const tUserShipParts& part : deck->mPartsList) run.deck.push_back(part.mPartsId);
    run.playerHp = static_cast<int>(layer->PlayerSlot().mCreate.mEnemy.mHp);

    CTutorialDriver driver(harness, probe, recorder);
    // Won: the first shot goes over the enemy, every later one sinks it. Lost: the player's ship sinks on
    // its first shot's turn.
    auto aim = [&](int index) {
        CBattleLayer2* live = CLayerProbe::Layer();
        if (!live) return -1.0f;
        // The hit points are set by hand: the tutorial's enemy does not sink the player by its shots, and
        // the run's table follows the tutorial's pop-ups, not the count of shots a sinking takes.
        if (lose) {
            if (index > 0) return -1.0f;
            live->PlayerSlot().mShip->Record().mHp = 0;
            return kShotDegrees;
        }
        if (index == 0) return kMissDegrees;
        live->EnemySlot().mShip->Record().mHp = 0;
        return kShotDegrees;
    };
    // Lost: back at the aim after the revive.
    bool revived = false;
    auto done = [&] {
        if (!lose) return harness.App().CurrentScene() == "QuestReward";
        const std::vector<std::string>& states = recorder.States();
        revived = revived || std::find(states.begin(), states.end(), "tap-revive") != states.end();
        return revived && probe.IsReadyToFire() && OpenPopUp() == nullptr;
    };
    const bool ended = driver.Run(aim, done, kTutorialFrames);
    recorder.Note();
    run.states = recorder.States();
    run.hash = harness.TraceHash();
    const tQuestGameData* session = tQuestGameData::Instance();
    run.record = "ended " + std::to_string(session->mIsBattleEnd) + " money " +
                 std::to_string(session->mGainMoney) + " exp " + std::to_string(session->mGainExp) +
                 " rewards " + Rewards() + "gems " + std::to_string(tUserItem::Instance()->GetGemNum()) +
                 " use '" + tUserItem::Instance()->mUseId + "' continued " +
                 std::to_string(tBattleTemp::Instance()->mIsContinue);
    run.requests = (network ? network->GetConnectCount() : 0) - requestsBefore;
    if (!ended) run.failure = "stopped at " + recorder.Last();
    if (harness.App().CurrentScene() == CQuestRewardScene::kSceneKey) run.result = ResultShown(harness);
    harness.SetProbe(nullptr);
    return run;
}

// Checked with the battle scene's start (the covered frame, the build on the second), the next-wave
// and turn-decision steps (a pop-up is due at wave 0 turn 0, wave 0 turn 1, wave 1 and the island's
// wave 2) and the battle's end during the tutorial (the reward built locally, "QuestReward" in place of
// the battle). A pending pop-up is pushed by state 23's cut at a wave's start, on entering the aim (5)
// at a later turn, and by the island's start-scratch cut. The enemy of wave 0 waits a turn (its
// countdown is 2), so the player aims twice; 12 and 13 pass within a frame, 6 within the drag. The
// won run is long (three waves and the island's ten seconds), so it runs once against the whole table;
// the lost one runs twice to the same trace.
const std::vector<std::string> kOpening = {"-@battle",     "1/0@battle", "0/-1@battle",  "0/0@battle",
                                           "0/0@Tutorial", "tutorial 1", "tap-tutorial", "0/0@battle",
                                           "5/0@battle",   "fire",       "10/0@battle",  "11/0@battle",
                                           "0/0@battle",   "9/0@battle", "0/0@battle"};

TEST(BattleTutorialScenarioTest, TheTutorialRunsFromTheCoveredFrameToTheResultScreen) {
    const tRun first = RunTutorial(false);
    ASSERT_TRUE(first.failure.empty()) << first.failure << "; states " << Join(first.states);
    EXPECT_TRUE(first.coveredFrame) << "one frame of the covered screen and the tip before the build";
    // The preset's starter ship replaced the deck the player had chosen.
    EXPECT_EQ(first.deck, (std::vector<std::string>{"pt0084", "pt0081", "pt0031", "pt0034"}));
    EXPECT_EQ(first.playerHp, 300) << "the four starter parts' hit points";
    std::vector<std::string> expected = kOpening;
    expected.insert(
        expected.end(),
        {"5/0@Tutorial", "tutorial 2",  "tap-tutorial", "5/0@battle",   "fire",         "10/0@battle",
         "11/0@battle",  "0/0@battle",  "0/1@battle",   "0/1@Tutorial", "tutorial 3",   "tap-tutorial",
         "0/1@battle",   "5/1@battle",  "fire",         "10/1@battle",  "11/1@battle",  "0/1@battle",
         "8/1@battle",   "0/1@battle",  "8/1@battle",   "0/1@battle",   "9/1@battle",   "0/1@battle",
         "tap-tips",     "0/2@battle",  "0/2@Tutorial", "tutorial 4",   "tap-tutorial", "0/2@battle",
         "17/2@battle",  "18/2@battle", "0/2@battle",   "-@QuestReward"});
    EXPECT_EQ(first.states, expected) << "states " << Join(first.states);
    // The tutorial's reward built in place: a scratched box and the quest's card, the quest's rank-0 money
    // and experience; nothing asked of the server, nothing spent.
    EXPECT_EQ(first.record,
              "ended 1 money 100 exp 10 rewards 4:it0001x1 5:cd0001x1 gems 100 use '' continued 0");
    EXPECT_EQ(first.requests, 0u) << "no quest-end request";
    // The result counts the tutorial's money and shows no HP or star reward.
    EXPECT_EQ(first.result, "result gold 100 hp-panel 0 star-panel 0 past-count 1");
}

// A lost tutorial skips the continue offer: its own end cut (state 0 after 13) shows the revive dialog,
// whose button runs the continue at once (no gems, no pending item use, no shop or request scene
// pushed); the continue cut brings the player back to the aim, where the turn-1 pop-up is due.
TEST(BattleTutorialScenarioTest, ALostTutorialRevivesForFreeAndAimsAgain) {
    const tRun first = RunTutorial(true);
    ASSERT_TRUE(first.failure.empty()) << first.failure << "; states " << Join(first.states);
    std::vector<std::string> expected = kOpening;
    expected.insert(expected.end(),
                    {"tap-revive", "5/0@Tutorial", "tutorial 2", "tap-tutorial", "5/0@battle"});
    EXPECT_EQ(first.states, expected) << "states " << Join(first.states);
    EXPECT_EQ(first.record, "ended 0 money 0 exp 0 rewards gems 100 use '' continued 1");
    EXPECT_EQ(first.requests, 0u);

    const tRun second = RunTutorial(true);
    ASSERT_TRUE(second.failure.empty()) << second.failure;
    EXPECT_EQ(second.states, first.states);
    EXPECT_EQ(second.record, first.record);
    EXPECT_EQ(second.hash, first.hash);
}

// The tutorial on the whole design screen: its first pop-up once it may be closed, the first aim after it,
// and the enemy once the player has dragged the view across the sea to it, each written as a screenshot
// (into $BRIVEL_SHOT_DIR when set, to look at the pictures the content build draws) at the surface's size.
TEST(BattleTutorialScenarioTest, TheFirstPopUpTheFirstAimAndTheEnemyAreDrawnOnTheWholeScreen) {
    BattleHarness harness;
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    ASSERT_TRUE(harness.Boot());
    ASSERT_TRUE(harness.App().StepUntilScene(CStartup::kBootSceneKey, 5));
    TutorialPlayer();
    // A new player's first hull.
    tUserStatus::Instance()->mShipBaseId = "bd0001";
    harness.SetProbe(&probe);
    ASSERT_TRUE(harness.PushScene(CBattleScene::kSceneKey));
    const char* dir = std::getenv("BRIVEL_SHOT_DIR");
    const std::string popUpShot = dir && *dir ? std::string(dir) + "/battle-popup.png"
                                              : harness.App().GetWritable().File("battle-popup.png");
    const std::string aimShot = dir && *dir ? std::string(dir) + "/battle-aim.png"
                                            : harness.App().GetWritable().File("battle-aim.png");
    const std::string enemyShot = dir && *dir ? std::string(dir) + "/battle-enemy.png"
                                              : harness.App().GetWritable().File("battle-enemy.png");
    bool popUpTaken = false;
    auto done = [&] {
        const CTutorial* popUp = OpenPopUp();
        if (!popUpTaken && popUp != nullptr && popUp->GetOpenTime() >= CTutorial::kCloseDelay) {
            popUpTaken = eng::ScreenRenderHook::instance().saveScreenshot(popUpShot);
            EXPECT_TRUE(popUpTaken) << popUpShot;
        }
        return false;
    };
    bool aimTaken = false;
    auto aim = [&](int) {
        aimTaken = eng::ScreenRenderHook::instance().saveScreenshot(aimShot);
        // A drag over the sea turns the view to the enemy.
        harness.Drag(eng::Point(1000, 400), eng::Point(200, 400), kLookFrames);
        harness.StepFrames(kSettleFrames);
        aimTaken = aimTaken && eng::ScreenRenderHook::instance().saveScreenshot(enemyShot);
        return -1.0f;
    };
    CTutorialDriver driver(harness, probe, recorder);
    driver.Run(aim, done, kTutorialFrames);
    harness.SetProbe(nullptr);
    ASSERT_TRUE(popUpTaken) << "states " << Join(recorder.States());
    ASSERT_TRUE(aimTaken) << "states " << Join(recorder.States());
    for (const std::string& shot : {popUpShot, aimShot, enemyShot}) {
        std::ifstream in(shot, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        eng::Image image;
        ASSERT_TRUE(image.initWithPngData(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), shot))
            << shot;
        EXPECT_EQ(image.getWidth(), 1136);
        EXPECT_EQ(image.getHeight(), 640);
    }
}

}  // namespace
