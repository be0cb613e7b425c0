// The battle soak: a seeded battle on a shipped quest played by seeded random touches (drags of any
// angle and length, pull-back cancels, taps anywhere on the cockpit, the pause menu opened and closed,
// now and then a retire from it), checked after every frame: the game time moves unless a menu or a
// dialog holds it, no state outlasts its bound, every turn ends, the battle ends in a win, a loss or a
// retire within a bound of turns, and hit points and area rates stay in range. Shared by the short run
// of the default suite and the long run of the soak program.
#pragma once

#include <cmath>
#include <cstdint>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "ShownWidget.h"
#include "app/CAppTool.h"
#include "app/CTutorial.h"
#include "data/tQuestPCEnemy.h"
#include "engine/input/TouchDispatcher.h"
#include "scene/CTutorialScene.h"
#include "support/TestSupport.h"
#include "ui/common/CUITips.h"

namespace battle_soak {

using battle_scenario::BattleHarness;
using battle_scenario::CLayerProbe;
using battle_scenario::CStateRecorder;

// Bounds of the checks, in frames at 60 a second unless said otherwise.
// A hit stop holds the game for at most 255 frames (it saturates there); more without a menu or a
// dialog is a freeze.
constexpr int kMaxStillFrames = 300;
// The longest a state may last while nothing holds the game: the slowest cut chain (a wave's start
// with its caption, the scratch phase's 30 s and its cuts) stays well inside 60 s.
constexpr int kMaxStateFrames = 3600;
// The longest one turn may take from its prelude to its end, menus and dialogs not counted.
constexpr int kMaxTurnFrames = 7200;
// Turns a battle may take per wave before it counts as endless.
constexpr int kMaxTurnsPerWave = 120;
// The longest anything may hold the game: the driver answers windows within half a second and closes
// its menu within a second and a half.
constexpr int kMaxHeldFrames = 1800;
// Frames a shown window is left before the driver answers it, as a player reads it.
constexpr int kReadFrames = 30;
// Frames the pause menu stays open at most.
constexpr int kMenuFramesMax = 90;

// The states of the turn machine (the battle layer's numbers).
constexpr int kStateAim = 5;
constexpr int kStatePull = 6;
constexpr int kStateScratchRun = 17;
constexpr int kStateDefeat = 20;
constexpr int kStateLeave = 21;
constexpr int kStateOver = 22;

enum class eEnd { kNone, kWin, kLoss, kRetire };

inline const char* EndName(eEnd end) {
    switch (end) {
        case eEnd::kWin:
            return "win";
        case eEnd::kLoss:
            return "loss";
        case eEnd::kRetire:
            return "retire";
        default:
            return "none";
    }
}

struct tSoakRun {
    std::string quest;
    uint32_t seed = 0;
    std::string failure;
    eEnd end = eEnd::kNone;
    int frames = 0;
    int turns = 0;
    int shots = 0;
    int cancels = 0;
    int taps = 0;
    int menus = 0;
    std::vector<std::string> states;
};

// The player the soak plays as: the shipped cards of the seed player's first deck and the shipped parts
// of its first ship, no helper, one island.
inline void ShippedPlayer() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    user->mCard.mCardList.clear();
    static const char* const kCards[] = {"cd0001", "cd0002", "cd0003", "cd0004", "cd0005"};
    // Low levels make long battles: many turns on both sides.
    constexpr int kLevel = 1;
    for (int i = 0; i < 5; ++i) {
        tUserCardOne card;
        card.mSerial = 100 + i;
        card.mCardId = kCards[i];
        card.mLevel = kLevel;
        card.mSkillLevel = 1;
        card.mPassiveLevel = 1;
        card.SetDeckNo(0, i);
        user->mCard.mCardList.push_back(card);
    }
    tUserShipOne deck;
    deck.mDeckNo = 0;
    deck.mPartsList = {
        {"pt0001", 0.0f, 0.0f, false}, {"pt0003", 64.0f, -12.5f, false}, {"pt0007", -48.0f, 20.0f, false}};
    user->mShip.mShipList = {deck};
    CGameTool::MenuData::UseCardDeck(0);
    CGameTool::MenuData::UseShipDeck(0);
    tQuestGameData& session = user->mQuestGame;
    session.mRank = 0;
    session.mIslandNum = 1;
    session.mHelperId.clear();
    user->mFriend.mHelperList.clear();
    user->mFriend.mFriendList.clear();
    // The quest start names the rival of a friendship battle or a duel; without one the rival's side has
    // no ship parts, so no coating to open, and its wave could never end. A rival like the player.
    session.mPCEnemyList.clear();
    tQuestPCEnemy rival;
    rival.mUserId = "soak-rival";
    rival.mName = "rival";
    for (int i = 0; i < tQuestPCEnemy::kCardNum; ++i)
        rival.mCardList[static_cast<size_t>(i)] = user->mCard.mCardList[static_cast<size_t>(i)];
    rival.mShip.mShipList = {deck};
    session.mPCEnemyList.push_back(rival);
}

// The ids of the shipped quests, read from the readable source of the quest table.
inline std::vector<std::string> ShippedQuests() {
    std::ifstream in(testing_support::SourceDir() / "content/master/quest_list2.json");
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::string> ids;
    static const std::regex kId(R"re(\{"id":\s*"(qu[0-9]+)")re");
    for (auto it = std::sregex_iterator(all.begin(), all.end(), kId); it != std::sregex_iterator(); ++it)
        ids.push_back((*it)[1].str());
    return ids;
}

// Plays one seeded battle on `quest` with the touches drawn from `seed` (lrand48 is seeded with it as
// well); stops at the first failed check, or at the end of the battle.
class CSoakDriver {
public:
    CSoakDriver(BattleHarness& harness, CLayerProbe& probe, CStateRecorder& recorder, uint32_t seed)
        : mHarness(harness), mProbe(probe), mRecorder(recorder), mRandom(seed) {}

    bool Run(tSoakRun* run, int maxFrames) {
        mRun = run;
        CBattleLayer2* layer = CLayerProbe::Layer();
        if (layer == nullptr) return Fail("no battle");
        mLayer = layer;
        mLastState = layer->nState;
        mLastWave = layer->mWaveIndex;
        mLastSide = layer->mTurnSide;
        while (mRun->frames < maxFrames) {
            if (!Act()) return false;
            if (mRun->end != eEnd::kNone) return true;
        }
        return Fail("no end within " + std::to_string(maxFrames) + " frames");
    }

private:
    // One frame, then the checks.
    bool Step() {
        mHarness.StepFrame();
        ++mRun->frames;
        mRecorder.Note();
        return Check();
    }
    bool StepFrames(int n) {
        for (int i = 0; i < n && mRun->end == eEnd::kNone; ++i)
            if (!Step()) return false;
        return true;
    }

    bool Fail(const std::string& why) {
        std::string where;
        if (CBattleLayer2* layer = CLayerProbe::Layer()) {
            where = ", wave " + std::to_string(layer->mWaveIndex);
            for (CBattleLayer2::tShipSlot* slot : {&layer->PlayerSlot(), &layer->EnemySlot()})
                if (slot->mShip) where += ", rate " + std::to_string(slot->mShip->AreaRate());
        }
        mRun->failure = why + " (frame " + std::to_string(mRun->frames) + ", turn " +
                        std::to_string(mRun->turns) + where + ")";
        mRun->states = mRecorder.States();
        return false;
    }

    static CTutorial* OpenPopUp() {
        CSceneManager* scenes = CSceneManager::mpInstance;
        CSceneBase* scene = scenes ? scenes->SearchScene(CTutorialScene::kSceneKey) : nullptr;
        if (!scene) return nullptr;
        for (eng::Node* child : scene->getChildren())
            if (auto* popUp = dynamic_cast<CTutorial*>(child)) return popUp;
        return nullptr;
    }
    CAppModalUI2* CutWindow() const {
        CBCDialog* dialog = mLayer->Cut() ? mLayer->Cut()->CurrentDialog() : nullptr;
        CAppModalUI2* window = dialog ? dialog->GetDialog() : nullptr;
        return window != nullptr && window->IsShow() ? window : nullptr;
    }
    // The tips window, or a window of the cockpit (a skill's, the level-up's): they share the window's name.
    static eng::ui::Widget* ShownWindow() { return host::FindShownWidget(CUITips::kWindowName); }
    bool TipsShown() const { return ShownWindow() != nullptr; }

    // What holds the game time on purpose: the pause menu, a window waiting on the player, the defeat
    // and the leaving of the battle, a scene over the battle.
    bool Held() const {
        return mMenuOpen || CutWindow() != nullptr || OpenPopUp() != nullptr || TipsShown() ||
               mLayer->nState >= kStateDefeat || mHarness.App().CurrentScene() != CBattleScene::kSceneKey;
    }

    std::string HeldBy() const {
        if (mMenuOpen) return "the menu";
        if (CutWindow() != nullptr) return "a window of the cut";
        if (OpenPopUp() != nullptr) return "a tutorial pop-up";
        if (TipsShown()) return "the tips window or a window of the cockpit";
        if (mHarness.App().CurrentScene() != CBattleScene::kSceneKey)
            return "the scene " + mHarness.App().CurrentScene();
        return "state " + std::to_string(mLayer->nState);
    }

    // A tap of the harness (down for one frame), counted and checked like a step.
    bool TapAt(const eng::Point& at) {
        mHarness.Tap(at);
        ++mRun->frames;
        mRecorder.Note();
        return Check();
    }
    bool TapButton(CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
        eng::ui::Button* button = dialog ? dialog->GetButtonInstance(kind) : nullptr;
        if (!button || !button->getParent()) return Step();
        return TapAt(button->getParent()->convertToWorldSpace(button->getPosition()));
    }

    bool Check() {
        CBattleLayer2* layer = CLayerProbe::Layer();
        if (layer != mLayer) {
            // The battle left: its end is where it went (states 21 and 22 leave in the frame they begin).
            if (mRun->end != eEnd::kNone) return true;
            const std::string scene = mHarness.App().CurrentScene();
            if (scene == "QuestReward_t" || scene == "QuestReward") {
                mRun->end = eEnd::kWin;
            } else if (scene == "PvpBattleLose_t" || scene == "RaivalBattleLose_t" || mDefeated) {
                mRun->end = eEnd::kLoss;
            } else if (mRetired) {
                mRun->end = eEnd::kRetire;
            } else {
                return Fail("the battle went away to \"" + scene + "\" without an end");
            }
            return true;
        }
        const bool held = Held();
        mHeldFrames = held ? mHeldFrames + 1 : 0;
        if (mHeldFrames > kMaxHeldFrames) return Fail("the battle is held for good by " + HeldBy());
        // The game time.
        mStill = (!held && mHarness.ScaledDelta() <= 0.0f) ? mStill + 1 : 0;
        if (mStill > kMaxStillFrames) return Fail("the game time stands still");
        // The state's time.
        if (layer->nState != mLastState) {
            mLastState = layer->nState;
            mStateFrames = 0;
        } else if (!held) {
            ++mStateFrames;
        }
        if (mStateFrames > kMaxStateFrames)
            return Fail("state " + std::to_string(layer->nState) + " lasts " + std::to_string(mStateFrames) +
                        " frames");
        // A turn ends when the other side's begins.
        if (layer->mTurnSide != mLastSide) {
            mLastSide = layer->mTurnSide;
            ++mRun->turns;
            ++mWaveTurns;
            mTurnFrames = 0;
        }
        if (layer->mWaveIndex != mLastWave) {
            mLastWave = layer->mWaveIndex;
            mWaveTurns = 0;
            mTurnFrames = 0;
        }
        if (!held) ++mTurnFrames;
        if (mTurnFrames > kMaxTurnFrames) return Fail("a turn does not end");
        if (mWaveTurns > kMaxTurnsPerWave) return Fail("a wave does not end");
        // Hit points and rates.
        for (CBattleLayer2::tShipSlot* slot : {&layer->PlayerSlot(), &layer->EnemySlot()}) {
            const CBattleShip* ship = slot->mShip;
            if (ship == nullptr || ship->MaxArea() == 0) continue;
            const float rate = ship->AreaRate();
            if (!std::isfinite(rate) || rate < 0.0f || rate > 1.0f || ship->Area() > ship->MaxArea())
                return Fail("an area rate out of range: " + std::to_string(rate));
            const int hp = ship->Record().Hp(rate);
            if (hp > static_cast<int>(ship->Record().mHp))
                return Fail("hit points above the most: " + std::to_string(hp));
        }
        // The ends.
        if (layer->nState == kStateOver) mRun->end = eEnd::kWin;
        if (layer->nState == kStateDefeat) mDefeated = true;
        if (layer->nState == kStateLeave && mRun->end == eEnd::kNone)
            mRun->end = mDefeated ? eEnd::kLoss : eEnd::kRetire;
        return true;
    }

    int Uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(mRandom); }
    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mRandom); }

    // Answers a waiting window, or does one of the player's gestures, or lets a frame pass.
    bool Act() {
        if (CTutorial* popUp = OpenPopUp()) {
            if (popUp->GetOpenTime() < CTutorial::kCloseDelay) return Step();
            return TapButton(popUp->GetDialog(), CAppModalUI2::kButtonClose);
        }
        if (CAppModalUI2* window = CutWindow()) {
            if (++mWindowFrames < kReadFrames) return Step();
            mWindowFrames = 0;
            return TapButton(window, CAppModalUI2::kButton1);
        }
        if (eng::ui::Widget* window = ShownWindow()) {
            if (++mWindowFrames < kReadFrames) return Step();
            mWindowFrames = 0;
            // The tips close on a tap anywhere; a window with a close button only by that button.
            auto* root = dynamic_cast<eng::ui::Widget*>(window->getParent());
            eng::ui::Widget* close = root ? root->getChildByName("button_close") : nullptr;
            if (close && close->isVisible() && close->getParent())
                return TapAt(close->getParent()->convertToWorldSpace(close->getPosition()));
            const eng::Size win = CAppTool::WinSize();
            return TapAt(eng::Point(win.width / 2, win.height / 2));
        }
        mWindowFrames = 0;
        if (mLayer->nState == kStateDefeat) {
            // The continue window: give up, as the cockpit posts it.
            if (!StepFrames(kReadFrames)) return false;
            BattleHarness::PostMenu("retire");
            return Step();
        }
        if (mLayer->nState == kStateScratchRun) return Stroke();
        if (mProbe.IsReadyToFire()) return Gesture();
        // While the shot flies or a cut plays, now and then a tap on the cockpit.
        if (Uniform(0, 99) < 2) return TapSomewhere();
        return Step();
    }

    bool Gesture() {
        const int roll = Uniform(0, 99);
        if (roll < 60) return Drag();
        if (roll < 75) return PullBack();
        if (roll < 88) return TapSomewhere();
        return Menu();
    }

    // A drag from the gun of any angle and length: many fire, some are too short or point the wrong way.
    bool Drag() {
        const eng::Point gun = mProbe.GunPoint();
        const float radians = Uniform(0.0f, 6.2831853f);
        const float length = Uniform(0.0f, 420.0f);
        const eng::Point to = gun + eng::Point(std::cos(radians), std::sin(radians)) * length;
        ++mRun->shots;
        return DragFrames(gun, to, Uniform(1, 20));
    }

    // Out far enough to fire, then walked back to the gun, which cancels the pull.
    bool PullBack() {
        const eng::Point gun = mProbe.GunPoint();
        const float radians = Uniform(0.0f, 6.2831853f);
        const eng::Point direction(std::cos(radians), std::sin(radians));
        eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
        ++mRun->cancels;
        touches.touchBegan(BattleHarness::kFingerId, gun);
        if (!Step()) return false;
        for (float length = Uniform(60.0f, 300.0f); length >= 0.0f; length -= Uniform(2.0f, 12.0f)) {
            touches.touchMoved(BattleHarness::kFingerId, gun + direction * length);
            if (!Step()) return false;
        }
        touches.touchEnded(BattleHarness::kFingerId, gun);
        return Step();
    }

    bool DragFrames(const eng::Point& from, const eng::Point& to, int frames) {
        eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
        touches.touchBegan(BattleHarness::kFingerId, from);
        if (!Step()) return false;
        for (int i = 1; i <= frames; ++i) {
            touches.touchMoved(BattleHarness::kFingerId,
                               from + (to - from) * (static_cast<float>(i) / frames));
            if (!Step()) return false;
        }
        touches.touchEnded(BattleHarness::kFingerId, to);
        return Step();
    }

    // A tap anywhere on the screen: the cockpit's cards, buttons and status, or the sea.
    bool TapSomewhere() {
        const eng::Size win = CAppTool::WinSize();
        ++mRun->taps;
        return TapAt(eng::Point(Uniform(0.0f, win.width), Uniform(0.0f, win.height)));
    }

    // The pause menu opened and closed, or (rarely) left by a retire.
    bool Menu() {
        ++mRun->menus;
        BattleHarness::PostMenu("menuOpen");
        mMenuOpen = true;
        if (!StepFrames(Uniform(1, kMenuFramesMax))) return false;
        mMenuOpen = false;
        if (Uniform(0, 99) < 3) {
            mRetired = true;
            BattleHarness::PostMenu("retire");
            return Step();
        }
        BattleHarness::PostMenu("menuClose");
        return Step();
    }

    // The scratch phase: strokes across the screen.
    bool Stroke() {
        const eng::Size win = CAppTool::WinSize();
        const eng::Point from(Uniform(0.0f, win.width), Uniform(0.0f, win.height));
        const eng::Point to(Uniform(0.0f, win.width), Uniform(0.0f, win.height));
        return DragFrames(from, to, Uniform(2, 12));
    }

    BattleHarness& mHarness;
    CLayerProbe& mProbe;
    CStateRecorder& mRecorder;
    std::mt19937 mRandom;
    tSoakRun* mRun = nullptr;
    CBattleLayer2* mLayer = nullptr;
    int mLastState = 0;
    int mLastWave = 0;
    int mLastSide = 0;
    int mStateFrames = 0;
    int mTurnFrames = 0;
    int mWaveTurns = 0;
    int mStill = 0;
    int mHeldFrames = 0;
    int mWindowFrames = 0;
    bool mMenuOpen = false;
    bool mRetired = false;
    bool mDefeated = false;
};

// One soak battle from boot to its end: the battle scene opened on `quest` as the shipped player, lrand48
// seeded with `seed`, then the driver from the first frame of the layer.
inline tSoakRun RunSoak(const std::string& quest, uint32_t seed, int maxFrames) {
    tSoakRun run;
    run.quest = quest;
    run.seed = seed;
    BattleHarness harness(battle_scenario::SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    auto fail = [&](const std::string& why) {
        run.failure = why;
        run.states = recorder.States();
        harness.SetProbe(nullptr);
        return run;
    };
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey,
                                          &CSceneFactory::Make<battle_scenario::CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    if (!harness.Boot()) return fail("no boot");
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return fail("no boot scene");
    ShippedPlayer();
    tQuestGameData::Instance()->mQuestId = quest;
    srand48(seed);
    harness.SetProbe(&probe);
    harness.ClearTrace();
    if (!harness.PushScene(CBattleScene::kSceneKey)) return fail("the battle scene did not open");
    if (!recorder.StepUntil([] { return CLayerProbe::Layer() != nullptr; }, battle_scenario::kCutFrames))
        return fail("no battle layer");
    CSoakDriver driver(harness, probe, recorder, seed);
    driver.Run(&run, maxFrames);
    harness.SetProbe(nullptr);
    return run;
}

}  // namespace battle_soak
