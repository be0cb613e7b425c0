// One battle frame with 20 bullets in flight: a real battle layer built from a fixture quest, the
// player's volley of 20 slow shots kept in the air (a shot that lands is replaced between frames, outside
// the timing). One row times the layer's update against 20 plain point-mass steps; two time the whole
// frame (update, visit, draw, present) on null and on gles2 against the same frame drawn quad by quad.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "PairedRows.h"
#include "app/CGameTool.h"
#include "app/CSceneFactory.h"
#include "app/CStartup.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleShip.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/QuadDrawer.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestApp.h"

namespace {

constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr size_t kBullets = 20;
// Frames the start and wave cuts may take before the player's aim (20 s at 60 a second).
constexpr int kCutFrames = 1200;
// The fixture quest's enemy outlives every hit the measured frames land.
constexpr const char* kEnemyRows =
    R"([{"id":"en9001","type":1,"layout":"ship_small01","baseHp":100000000,"distance":600,
         "cardId":["cd0001","cd0001"],"cardValueB":[3,1]},
        {"id":"en9004","type":4,"layout":"island01","baseHp":10}])";
// cd0001 fires a volley of 20 slow shots under weak gravity, so they stay up for seconds; cd0003 fires
// one of them, for the top-ups.
constexpr const char* kBulletRows =
    R"([{"id":"tm9020","type":0,"brushScale":1.0,"picture":["tm010"],"speed":0.3,"gravity":0.1,
         "timeScale":1.0,"count":20,"layoutKind":6,"powerStep":1.0,"cellSize":32.0,"mpRate":1.0},
        {"id":"tm9021","type":0,"brushScale":1.0,"picture":["tm010"],"speed":0.3,"gravity":0.1,
         "timeScale":1.0,"count":1,"layoutKind":4,"cellSize":32.0,"mpRate":1.0}])";
constexpr const char* kCardRows =
    R"([{"id":"cd0001","picture":"cd0001.png","bulletId":"tm9020","attack":1},
        {"id":"cd0003","picture":"cd0001.png","bulletId":"tm9021","attack":1}])";
// Sounds the shots play, as stand-in files (the built content carries no sounds).
constexpr const char* kSounds[] = {"Sound/se/SE_BOMB_FLY_NORMAL.mp3"};

class CBenchBoot : public CSceneBase {};

bool LoadRows(eMasterTable table, const std::string& rows) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table), "{\"sorted\": false, \"rows\": " + rows + "}", &error);
    if (image.empty()) return false;
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    return CResourceData::Instance()->LoadTable(table, std::move(bytes), image.size());
}

// The booted app and a battle of the fixture quest in its shot state with 20 bullets up.
class BattleFrame {
public:
    explicit BattleFrame(eng::RendererKind renderer) { Build(renderer); }
    ~BattleFrame() {
        if (mLayer) {
            mLayer->Terminate();
            mLayer->removeFromParentAndCleanup(true);
        }
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
        std::error_code error;
        if (!mSounds.empty()) std::filesystem::remove_all(mSounds, error);
    }

    const std::string& Error() const { return mError; }
    CBattleLayer2* Layer() const { return mLayer; }
    testing_support::TestApp& App() { return *mApp; }
    // Refills the volley to 20 from the gun; false once the battle has left its shot state.
    bool TopUp() {
        if (mLayer->nState != 11) return Fail("the battle left its shot state");
        CBattleShip* ship = mLayer->PlayerSlot().mShip;
        const eng::Point gunL = mLayer->Camera().toLocal(ship->GunHeadW());
        CBattleShell& shell = mLayer->Shell();
        while (shell.Bullets().size() + shell.Pending().size() < kBullets) {
            ++mTopUps;
            if (shell.Fire(mLayer->Mediator(), mTopUp, tCardParam::kBulletNormal, mPower, gunL, nullptr,
                           nullptr, 0, 0, nullptr) == 0) {
                return Fail("a top-up shot did not fire");
            }
        }
        // One step joins the pending shots to the flight list.
        if (!shell.Pending().empty()) shell.Update(0.0f, mLayer->Mediator());
        return true;
    }

private:
    bool Build(eng::RendererKind renderer) {
        testing_support::TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CBenchBoot>);
        testing_support::TestApp::Options options;
        options.renderer = renderer;
        mApp = std::make_unique<testing_support::TestApp>(options);
        std::error_code error;
        mSounds =
            std::filesystem::temp_directory_path(error) / ("bench_battle_" + std::to_string(::getpid()));
        for (const char* sound : kSounds) {
            std::filesystem::create_directories((mSounds / sound).parent_path(), error);
            std::ofstream(mSounds / sound) << "mp3";
        }
        eng::FileUtils::instance()->setSearchPaths({BRIVEL_CONTENT_DIR, mSounds.string()});
        mApp->Boot();
        if (!mApp->StepUntilScene(CStartup::kBootSceneKey, 5)) return Fail("the app did not boot");
        if (!LoadRows(eMasterTable::kEnemy1, kEnemyRows) || !LoadRows(eMasterTable::kBullet1, kBulletRows) ||
            !LoadRows(eMasterTable::kCard1, kCardRows) ||
            !LoadRows(eMasterTable::kParts, R"([{"id":"pt9001","hp":120,"hardness":7,"element":2}])") ||
            !LoadRows(eMasterTable::kQuest, R"([{"id":"qu9001","mapId":"bg00",
                         "waveEnemyId":["en9001","en9004"],"waveLevel":[1,1]}])")) {
            return Fail("fixture rows did not load");
        }
        CUserData* user = TSingleton<CUserData>::mpInstance;
        user->mCard.mCardList.clear();
        for (int i = 0; i < 5; ++i) {
            tUserCardOne card;
            card.mSerial = 100 + i;
            card.mCardId = "cd0001";
            card.mLevel = 1;
            card.SetDeckNo(0, i);
            user->mCard.mCardList.push_back(card);
        }
        tUserShipOne deck;
        deck.mDeckNo = 0;
        deck.mPartsList = {{"pt9001", 0.0f, 0.0f, false}};
        user->mShip.mShipList = {deck};
        CGameTool::MenuData::UseCardDeck(0);
        CGameTool::MenuData::UseShipDeck(0);
        user->mQuestGame.mIslandNum = 1;
        user->mQuestGame.mHelperId.clear();
        user->mFriend.mHelperList.clear();
        user->mFriend.mFriendList.clear();
        mTopUp.mParam = tCardParam::Find("cd0003");
        mTopUp.mLevel = 1;

        mLayer = CBattleLayer2::create();
        eng::Director::instance().getRunningScene()->addChild(mLayer);
        if (!mLayer->Initialize("qu9001", 0)) return Fail("the battle did not build");
        if (!mApp->StepUntil([&] { return mLayer->nState == 5 && mLayer->mTurnSide == 0; }, kCutFrames)) {
            return Fail("the battle never reached the player's aim");
        }
        // The camera settles on the gun; then a drag back and down fires the volley.
        mApp->StepFrames(60);
        CBattleShip* ship = mLayer->PlayerSlot().mShip;
        const eng::Point gun = mLayer->convertToNodeSpace(ship->GunHeadW());
        mLayer->xtTouchesBegan(gun);
        for (int i = 1; i <= 10; ++i) mLayer->xtTouchesMoved(gun + eng::Point(-12.0f * i, -8.0f * i));
        mLayer->xtTouchesEnded(gun + eng::Point(-120.0f, -80.0f));
        mPower = mLayer->mPull.createPower();
        if (!mApp->StepUntil([&] { return mLayer->nState == 11; }, kCutFrames)) {
            return Fail("the volley never went up");
        }
        if (!TopUp()) return false;
        if (mLayer->Shell().Bullets().size() < kBullets) return Fail("fewer than 20 bullets in flight");
        return true;
    }
    bool Fail(const char* why) {
        if (mError.empty()) mError = why;
        return false;
    }

    std::filesystem::path mSounds;
    std::unique_ptr<testing_support::TestApp> mApp;
    CBattleLayer2* mLayer = nullptr;
    tCardParamEx mTopUp;
    tBattleGunPower mPower;
    std::string mError;

public:
    // Shots fired to refill the volley since the battle was built.
    int mTopUps = 0;
};

// The anchor: 20 point masses under gravity, each tested against a ship's box.
struct Shot {
    float x, y, vx, vy;
};
struct Box {
    float left, bottom, right, top;
};

void StepShots(std::vector<Shot>& shots, const Box& box) {
    for (Shot& s : shots) {
        s.vy -= 10.0f * kFrameSeconds;
        s.x += s.vx * kFrameSeconds;
        s.y += s.vy * kFrameSeconds;
        if (s.x >= box.left && s.x <= box.right && s.y >= box.bottom && s.y <= box.top) s.y = box.top;
    }
    benchmark::DoNotOptimize(shots.data());
    benchmark::ClobberMemory();
}

void BattleFrameUpdate(benchmark::State& state) {
    BattleFrame frame(eng::RendererKind::Null);
    if (!frame.Error().empty()) {
        state.SkipWithError(frame.Error().c_str());
        return;
    }
    std::vector<Shot> shots(kBullets);
    for (size_t i = 0; i < shots.size(); ++i) shots[i] = {0.0f, 0.0f, 300.0f + 5.0f * i, 200.0f};
    const Box box{900.0f, -50.0f, 1000.0f, 50.0f};
    const bench::RowSpec spec{8,
                              "one battle frame with 20 bullets in flight (layer update, null renderer)",
                              "20 plain point-mass steps",
                              "ms",
                              0.0,
                              "ms",
                              0.5};
    CBattleLayer2* layer = frame.Layer();
    bench::RunRow(
        state, spec,
        [&] {
            const double seconds = bench::TimeIt([&] { layer->update(kFrameSeconds); });
            frame.TopUp();
            return seconds;
        },
        [&] { return bench::TimeIt([&] { StepShots(shots, box); }); });
    if (!frame.Error().empty()) state.SkipWithError(frame.Error().c_str());
    state.counters["top_ups"] = frame.mTopUps;
}
BENCH_ROW(BattleFrameUpdate);

// Draw calls and pixels shaded (as screens) of one whole frame, with the quad drawer's savings on or off.
std::string FrameCounts(BattleFrame& frame, bool savings) {
    eng::QuadDrawer::setSavingsEnabled(savings);
    eng::Renderer* renderer = eng::Renderer::get();
    const double screen = static_cast<double>(renderer->getWidth()) * renderer->getHeight();
    renderer->resetStats();
    frame.App().StepFrames(1);
    frame.TopUp();
    const eng::RendererStats& stats = eng::Renderer::get()->getStats();
    char text[96];
    std::snprintf(text, sizeof text, "%llu draw calls, %.2f screens shaded",
                  static_cast<unsigned long long>(stats.drawCalls), stats.pixelsShaded / screen);
    return text;
}

// The whole director frame (scheduled updates, the layer's among them, actions, visit, draw and the
// present's glFinish) against the same frame with every quad drawn as given: what the quad drawer's
// savings buy, interleaved round by round.
void WholeFrameRow(benchmark::State& state, eng::RendererKind kind, int order, double goalMs) {
    BattleFrame frame(kind);
    if (!frame.Error().empty()) {
        state.SkipWithError(frame.Error().c_str());
        return;
    }
    const std::string ours = FrameCounts(frame, true);
    const std::string plain = FrameCounts(frame, false);
    const std::string measure = std::string("one whole battle frame with 20 bullets in flight, ") +
                                eng::Renderer::kindName(kind) + " at " +
                                std::to_string(eng::Renderer::get()->getWidth()) + "x" +
                                std::to_string(eng::Renderer::get()->getHeight()) + " (" + ours + ")";
    const std::string anchor = "the same frame with every quad drawn as given (" + plain + ")";
    const bench::RowSpec spec{order, measure.c_str(), anchor.c_str(), "ms", 0.0, "ms", goalMs};
    auto side = [&](bool savings) {
        eng::QuadDrawer::setSavingsEnabled(savings);
        const double seconds = bench::TimeIt([&] { frame.App().StepFrames(1); });
        frame.TopUp();
        return seconds;
    };
    bench::RunRow(
        state, spec, [&] { return side(true); }, [&] { return side(false); });
    eng::QuadDrawer::setSavingsEnabled(true);
    if (!frame.Error().empty()) state.SkipWithError(frame.Error().c_str());
}

// The frame budget at 60 frames a second, in milliseconds.
constexpr double kBudgetMs = 1000.0 / 60.0;
// The software renderer's goal: half the budget, leaving the rest to a slower machine.
constexpr double kGles2GoalMs = 8.0;

void BattleFrameNull(benchmark::State& state) {
    WholeFrameRow(state, eng::RendererKind::Null, 9, kBudgetMs);
}
BENCH_ROW(BattleFrameNull);

void BattleFrameGles2(benchmark::State& state) {
    WholeFrameRow(state, eng::RendererKind::Gles2, 10, kGles2GoalMs);
}
BENCH_ROW(BattleFrameGles2);

}  // namespace
