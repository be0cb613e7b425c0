// What the scripted battles share: a probe over the live battle layer (states, hit points, covered cells,
// flying bullets and lying bombs), the small window they run in, the
// master rows of a two-wave quest ending on an island, a recorder of each new state and scene, and the
// opening steps from boot to the player's first aim, straight into "battle" or through the quest start
// request against the dev server.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "BattleLayerFixture.h"
#include "CutSceneFixture.h"
#include "app/CAppModalUI2.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "battle/CBattleBomCtrl.h"
#include "battle/CBattleBullet.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleScene.h"
#include "battle/CBattleShip.h"
#include "data/CSystemData.h"
#include "data/CUserData.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "menu/quest/CMenuQuestReward.h"
#include "network/CNetworkSceneFade.h"
#include "scene/CQuestRewardScene.h"
#include "support/SeedServer.h"
#include "support/battle/BattleHarness.h"
#include "ui/quest/CUIQuestReward.h"

namespace battle_scenario {

using testing_support::battle::BattleHarness;
using testing_support::battle::tBattleTrace;

class CScenarioBoot : public CSceneBase {};

// The probe over whatever battle layer is live now.
class CLayerProbe : public testing_support::battle::IBattleProbe {
public:
    static CBattleLayer2* Layer() { return CBattleLayer2::gInstance; }
    bool IsBattle() const override { return Layer() != nullptr; }
    tBattleTrace Snapshot() const override {
        tBattleTrace trace;
        CBattleLayer2* layer = Layer();
        if (!layer) return trace;
        trace.state = layer->nState;
        trace.side = layer->mTurnSide;
        trace.wave = layer->mWaveIndex;
        trace.turn = layer->mTurnCount;
        for (CBattleLayer2::tShipSlot* slot : {&layer->PlayerSlot(), &layer->EnemySlot()}) {
            testing_support::battle::tSlotTrace one;
            if (slot->mShip) {
                one.hp = slot->mShip->Record().mHp;
                one.coveredCells = static_cast<int32_t>(slot->mShip->Scratch().Hp());
            }
            trace.slots.push_back(one);
            // Bombs lying on the ship wait in its two controllers.
            for (const std::unique_ptr<CBattleBomCtrl>* control : {&slot->mBomA, &slot->mBomB}) {
                if (!*control) continue;
                for (size_t i = 0; i < (*control)->SizeOfBullet(); ++i) {
                    if (auto* bom = dynamic_cast<const CBattleBullet*>((*control)->pAtBullet(i)))
                        trace.bombs.push_back(Piece(*bom));
                }
            }
        }
        for (const std::vector<CBattleBullet*>* list :
             {&layer->Shell().Bullets(), &layer->Shell().Pending()}) {
            for (const CBattleBullet* bullet : *list) trace.bullets.push_back(Piece(*bullet));
        }
        return trace;
    }
    // Where a bullet is, in map space.
    static testing_support::battle::tPieceTrace Piece(const CBattleBullet& bullet) {
        const eng::Point at = bullet.PositionL();
        return {at.x, at.y};
    }
    bool IsReadyToFire() const override {
        CBattleLayer2* layer = Layer();
        return layer && layer->nState == 5 && layer->mTurnSide == 0 && layer->isTouchEnabled();
    }
    eng::Point GunPoint() const override {
        CBattleLayer2* layer = Layer();
        CBattleShip* ship = layer ? layer->PlayerSlot().mShip : nullptr;
        return ship ? ship->GunHeadW() : eng::Point();
    }
};

// Frames the start and wave cuts may take at 60 a second.
constexpr int kCutFrames = 1200;
// Frames the camera takes to settle on the gun before a pull may begin.
constexpr int kSettleFrames = 60;
// Frames from the last shot to the reward request: the end cut, the scratch phase and its cuts.
constexpr int kEndFrames = 3000;
// Frames a window is shown before it is tapped (pop-ins take 0.2 s).
constexpr int kTipsReadFrames = 30;
// A shot that reaches the enemy at its usual distance.
constexpr float kShotDegrees = 213.7f;
constexpr float kShotLength = 144.0f;

// The window of the scenarios: the design space is kept, but a quarter of the pixels keeps the software
// rasteriser from dominating the run.
inline BattleHarness::Options SmallWindow() {
    BattleHarness::Options options;
    options.app.width = 284;
    options.app.height = 160;
    return options;
}

// qu9001: one ship, then an island; qu9002: two ships. The player's decks, no helper, one island.
inline void LoadBattleRows() {
    using cut_test::LoadRows;
    LoadRows(eMasterTable::kEnemy1,
             R"([{"id":"en9001","type":1,"layout":"ship_small01","baseHp":100,"distance":600,
                  "cardId":["cd0001","cd0001"],"cardValueB":[3,1],"conditionRate":50},
                 {"id":"en9004","type":4,"layout":"island01","baseHp":10}])");
    // The cards' shot: a straight bullet that scratches where it passes over the hull and bursts into the
    // shipped bomb bm0001 when its power is spent. cd0235 is the sixth card of a quest without a helper.
    LoadRows(
        eMasterTable::kBullet1,
        R"([{"id":"tm8001","type":0,"speed":600.0,"gravity":0.0,"timeScale":1.0,"bomKind":0,"layoutKind":4,
                  "spread":0.3,"count":1,"cellSize":32.0,"mpRate":1.0,"bomScaleRate":1.0,"bomElementWeight":0.5,
                  "bomDefence":100.0,"bomId":"bm0001","picture":["tm010","tm020"],"brushScale":1.0,
                  "curveId":"cvbs0001","bomPicture":["ef010"],"bomSize":64.0,"biteDelay":0.2,"bomEffect":"bom"}])");
    LoadRows(eMasterTable::kCard1, R"([{"id":"cd0001","element":2,"attack":100,"bulletId":"tm8001"},
                                      {"id":"cd0002","element":2,"attack":150,"bulletId":"tm8001"},
                                      {"id":"cd0235","element":2,"attack":100,"bulletId":"tm8001"}])");
    LoadRows(eMasterTable::kParts, R"([{"id":"pt9001","hp":120,"hardness":7,"element":2},
                                      {"id":"pt9002","hp":80,"hardness":5,"element":2}])");
    LoadRows(eMasterTable::kQuest,
             R"([{"id":"qu9001","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]},
                 {"id":"qu9002","mapId":"bg00","waveEnemyId":["en9001","en9001"],"waveLevel":[1,1]}])");
    CUserData* user = TSingleton<CUserData>::mpInstance;
    battle_layer_test::GivePlayerDecks(*user);
    tQuestGameData& session = user->mQuestGame;
    session.mQuestId = "qu9002";
    session.mRank = 0;
    session.mIslandNum = 1;
    session.mHelperId.clear();
    user->mFriend.mHelperList.clear();
    user->mFriend.mFriendList.clear();
}

// Records "state/wave@top scene" each time it changes; `Note` answers false so that it can sit in a
// StepUntil condition.
class CStateRecorder {
public:
    explicit CStateRecorder(BattleHarness& harness) : mHarness(harness) {}
    bool Note() {
        CBattleLayer2* layer = CLayerProbe::Layer();
        const std::string now =
            (layer ? std::to_string(layer->nState) + "/" + std::to_string(layer->mWaveIndex)
                   : std::string("-")) +
            "@" + mHarness.App().CurrentScene();
        if (now != mLast) mStates.push_back(now);
        mLast = now;
        return false;
    }
    // Steps until `done` holds, recording every frame.
    bool StepUntil(const std::function<bool()>& done, int maxFrames) {
        return mHarness.StepUntil([&] { return Note() || done(); }, maxFrames);
    }
    void Mark(const std::string& what) { mStates.push_back(what); }
    const std::vector<std::string>& States() const { return mStates; }
    const std::string& Last() const { return mLast; }

private:
    BattleHarness& mHarness;
    std::vector<std::string> mStates;
    std::string mLast;
};

// Boots the harness on the content, loads the rows (LoadBattleRows unless `rows` is given), sets the
// quest, runs `beforePush` (money, items, servers), opens "battle" and steps to the player's first aim with
// the camera settled. Answers the failure, or empty.
inline std::string OpenToFirstAim(BattleHarness& harness, CLayerProbe& probe, CStateRecorder& recorder,
                                  const char* questId, const std::function<void()>& beforePush = {},
                                  const std::function<void()>& rows = LoadBattleRows) {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    if (!harness.Boot()) return "no boot";
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return "no boot scene";
    rows();
    tQuestGameData::Instance()->mQuestId = questId;
    if (beforePush) beforePush();
    harness.SetProbe(&probe);
    harness.ClearTrace();
    if (!harness.PushScene(CBattleScene::kSceneKey)) return "the battle scene did not open";
    recorder.StepUntil([&] { return probe.IsReadyToFire(); }, kCutFrames);
    if (!probe.IsReadyToFire()) return "never ready to fire, state " + recorder.Last();
    harness.StepFrames(kSettleFrames);
    return {};
}

// A scenario's early return: the reason, the states seen so far, and the probe let go. `Run` has
// `failure` and `states`.
template <typename Run>
auto FailWith(Run& run, CStateRecorder& recorder, BattleHarness& harness) {
    return [&run, &recorder, &harness](const std::string& why) {
        run.failure = why;
        run.states = recorder.States();
        harness.SetProbe(nullptr);
        return run;
    };
}

// Taps a button of a modal window at its centre.
inline bool TapButton(BattleHarness& harness, CAppModalUI2* dialog, CAppModalUI2::eButtonKind kind) {
    eng::ui::Button* button = dialog ? dialog->GetButtonInstance(kind) : nullptr;
    if (!button || !button->getParent()) return false;
    harness.Tap(button->getParent()->convertToWorldSpace(button->getPosition()));
    return true;
}

// Taps a widget (a cockpit button outside any dialog) at its centre; false when it is not in the tree.
inline bool TapWidgetCentre(BattleHarness& harness, eng::ui::Widget* widget) {
    if (!widget || !widget->getParent()) return false;
    const eng::Size& size = widget->getSize();
    harness.Tap(widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f)));
    return true;
}

inline std::string Join(const std::vector<std::string>& items) {
    std::string text;
    for (const std::string& item : items) text += item + " ";
    return text;
}

// Scripted battles against the dev server: the quest's start and end requests are answered.

// The dev server's seed player, whom the served scenarios play as.
using testing_support::kSeedDevice;
using testing_support::kSeedNetworkId;
using testing_support::kSeedUserId;
// Longest real wait for the in-process server to answer one request.
constexpr std::chrono::seconds kReplyLimit{15};
// Frames from the quest start request to the battle's first aim: the reply, the white wipe, the cuts.
constexpr int kServedOpenFrames = 1500;

// Waits in real time while a request is in flight and its answer is not yet queued for the main thread,
// so that every reply lands on the first frame after it went out and one seed gives one trace. Answers
// false so that it can sit in a StepUntil condition.
inline bool AwaitPostedReply() {
    eng::HttpClient* http = eng::HttpClient::instance();
    const auto end = std::chrono::steady_clock::now() + kReplyLimit;
    while (http->getInFlightCount() > 0 && eng::MainThreadQueue::instance().getPendingCount() == 0 &&
           std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// Catalogue quests of the seed content played on the fixture's ships (one ship, then an island): qu00001
// grants one scratch phase, qu00042 two.
inline void LoadServedQuestRows() {
    LoadBattleRows();
    cut_test::LoadRows(
        eMasterTable::kQuest,
        R"([{"id":"qu00001","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]},
                           {"id":"qu00042","mapId":"bg00","waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]}])");
}

// Like OpenToFirstAim, as the seed player of the dev server that the caller started before the harness:
// the quest `questId` of `mapId` at rank 0 is started through "battlestart_t" as the quest confirmation
// starts it (a fading request whose success leaves for "battle" from the boot scene), every reply
// awaited. Answers the failure, or empty.
inline std::string OpenThroughQuestStart(BattleHarness& harness, CLayerProbe& probe, CStateRecorder& recorder,
                                         const char* questId, const char* mapId,
                                         const std::function<void()>& beforePush = {},
                                         const std::function<void()>& rows = LoadServedQuestRows) {
    testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CScenarioBoot>);
    eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
    harness.Java().setAnswer("getDeviceID", std::string(kSeedDevice));
    if (!harness.Boot()) return "no boot";
    if (!harness.App().StepUntilScene(CStartup::kBootSceneKey, 5)) return "no boot scene";
    TSingleton<CSystemData>::mpInstance->Data().SetNetworkId(kSeedNetworkId);
    TSingleton<CUserData>::mpInstance->mStatus.mId = kSeedUserId;
    rows();
    tQuestGameData* session = tQuestGameData::Instance();
    session->mQuestId = questId;
    session->mMapId = mapId;
    session->mRank = 0;
    if (beforePush) beforePush();
    harness.SetProbe(&probe);
    harness.ClearTrace();
    CSceneManager* scenes = CSceneManager::mpInstance;
    auto* enter = eng::CallFunc::create([] {
        CSceneManager* manager = CSceneManager::mpInstance;
        manager->_PopRepeatStable(CStartup::kBootSceneKey, nullptr);
        manager->_State(CBattleScene::kSceneKey, nullptr, true);
    });
    if (!scenes || !scenes->_State(CBattleStartNetworkScene::kSceneKey,
                                   CNetworkSceneFade::CParam::create(enter, nullptr), true)) {
        return "the quest start request did not open";
    }
    recorder.StepUntil([&] { return AwaitPostedReply() || probe.IsReadyToFire(); }, kServedOpenFrames);
    if (!probe.IsReadyToFire()) return "never ready to fire, state " + recorder.Last();
    harness.StepFrames(kSettleFrames);
    return {};
}

// What the quest result shows once it has counted its gold (after its one-second step) and passed on:
// "result gold G hp-panel V star-panel V past-count V" (V 0 or 1), or why it cannot be read.
inline std::string ResultShown(BattleHarness& harness) {
    auto* scene = dynamic_cast<CQuestRewardScene*>(
        CSceneManager::mpInstance->SearchScene(CQuestRewardScene::kSceneKey));
    CUIQuestReward* panel = scene && scene->GetController() ? scene->GetController()->GetPanel() : nullptr;
    if (!panel || !panel->GetResultDialog()) return "no result panel";
    // One second of counting and a few frames for the state after it.
    constexpr int kCountFrames = 70;
    harness.StepFrames(kCountFrames);
    CAppModalUI2* dialog = panel->GetResultDialog();
    auto* gold = dynamic_cast<eng::ui::LabelBMFont*>(dialog->GetWidgetByName("text_gold"));
    auto shown = [&](const char* name) {
        eng::ui::Widget* widget = dialog->GetWidgetByName(name);
        return std::string(widget && widget->isVisible() ? "1" : "0");
    };
    return "result gold " + (gold ? gold->getStringValue() : std::string("(none)")) + " hp-panel " +
           shown("panel_hp") + " star-panel " + shown("panel_star") + " past-count " +
           (panel->GetState() != &CUIQuestReward::StateGoldRankProgress ? "1" : "0");
}

}  // namespace battle_scenario
