// Battles on the shipped content as the start-up leaves it: the default test player (its fifteen cards,
// the starter ship) with no rows of the test's own, on every shipped map. The set-up must find every file
// it loads (backgrounds, the battle's sprite frames, the helper card's picture) and the player's cards
// must have their master rows and fly real bullets.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "BattleScenarioSupport.h"
#include "battle/CBattleBullet.h"
#include "engine/base/Log.h"

namespace {

using namespace battle_scenario;

// Collects the warnings and errors of the engine's log while alive; every line still reaches the sink it
// found.
class CWarningWatch {
public:
    CWarningWatch() {
        mPrevious =
            eng::SetLogSink([this](eng::LogLevel level, const std::string& tag, const std::string& text) {
                if (level >= eng::LogLevel::Warning) {
                    std::lock_guard<std::mutex> lock(mMutex);
                    mLines.push_back(tag + ": " + text);
                }
                if (mPrevious) {
                    mPrevious(level, tag, text);
                } else {
                    std::fprintf(stderr, "%s: %s\n", tag.c_str(), text.c_str());
                }
            });
    }
    ~CWarningWatch() { eng::SetLogSink(std::move(mPrevious)); }
    CWarningWatch(const CWarningWatch&) = delete;
    CWarningWatch& operator=(const CWarningWatch&) = delete;

    // Lines that say a file the game asked for is not there or not readable.
    std::vector<std::string> MissingFiles() const {
        std::lock_guard<std::mutex> lock(mMutex);
        std::vector<std::string> missing;
        for (const std::string& line : mLines) {
            for (const char* word :
                 {"not found", "not read", "missing", "failed to load", "cannot be loaded"}) {
                if (line.find(word) != std::string::npos) {
                    missing.push_back(line);
                    break;
                }
            }
        }
        return missing;
    }

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    eng::LogSink mPrevious;
};

// The shipped quests of each shipped map that the default player can fight alone (no rival, no tutorial).
struct tShippedQuest {
    const char* mQuestId;
    const char* mMapId;
};
const tShippedQuest kQuests[] = {{"qu90000", "mp9000"}, {"qu00001", "mp0001"}, {"qu00003", "mp0002"},
                                 {"qu00011", "mp0016"}, {"qu00020", "mp0020"}, {"qu00030", "mp0030"}};

struct tShippedRun {
    std::string failure;
    std::vector<std::string> missing;
    // The player's battle cards without a master row or without a shot.
    std::vector<std::string> cardsWithoutShot;
    size_t mostBullets = 0;
};

tShippedRun OpenAndFire(const tShippedQuest& quest) {
    tShippedRun run;
    CWarningWatch watch;
    BattleHarness harness(SmallWindow());
    CLayerProbe probe;
    CStateRecorder recorder(harness);
    // No rows of the test's own: the shipped tables and the default player of the start-up.
    const std::string opened = OpenToFirstAim(harness, probe, recorder, quest.mQuestId, {}, [&quest] {
        tQuestGameData::Instance()->mMapId = quest.mMapId;
    });
    if (!opened.empty()) {
        run.failure = opened;
        harness.SetProbe(nullptr);
        return run;
    }
    const CBattleLayer2::tShipSlot& player = CLayerProbe::Layer()->PlayerSlot();
    for (int i = 0; i < player.mCardCount; ++i) {
        const tCardParamEx& card = player.mBattleCards[i];
        if (!card.mParam || !card.IsExistBullet(tCardParam::kBulletNormal))
            run.cardsWithoutShot.push_back(card.mParam ? card.mParam->Id() : "(no row) " + std::to_string(i));
    }
    if (!harness.Fire(kShotDegrees, kShotLength)) {
        run.failure = "the gun never became ready";
    } else {
        for (int frame = 0; frame < kSettleFrames * 3; ++frame) {
            harness.StepFrame();
            if (CBattleLayer2* layer = CLayerProbe::Layer())
                run.mostBullets = std::max(run.mostBullets, layer->Shell().Bullets().size());
        }
    }
    run.missing = watch.MissingFiles();
    harness.SetProbe(nullptr);
    return run;
}

TEST(BattleShippedContentTest, TheDefaultPlayerFindsEveryFileAndFliesRealBulletsOnEveryShippedMap) {
    for (const tShippedQuest& quest : kQuests) {
        SCOPED_TRACE(quest.mQuestId);
        const tShippedRun run = OpenAndFire(quest);
        ASSERT_TRUE(run.failure.empty()) << run.failure;
        EXPECT_TRUE(run.missing.empty()) << Join(run.missing);
        EXPECT_TRUE(run.cardsWithoutShot.empty()) << Join(run.cardsWithoutShot);
        EXPECT_GT(run.mostBullets, 0u) << "the shot flew no bullet";
    }
}

}  // namespace
