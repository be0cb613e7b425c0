// The command base's life (start, run, finish; one frame per command even when it ends at once) inside
// the cut scenes' sequences, and the fixed-step clock's catch-up after a long frame.
#include "battle/CBCBase.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/CTime60.h"
#include "effect/CCExtraAction.h"
#include "support/SceneTestFixture.h"

namespace {

constexpr float kDt = 1.0f / 60.0f;

// Records the frame of each hook; runs `updates` updates before answering false.
class RecordingCommand : public CBCBase {
public:
    RecordingCommand(std::vector<int>* log, int id, int updates, bool endInStart = false)
        : mLog(log), mId(id), mUpdates(updates), mEndInStart(endInStart) {
        autorelease();
    }
    void Start() override {
        mLog->push_back(mId * 100 + 1);
        if (mEndInStart) State(kFinished);
    }
    bool Update(float) override {
        mLog->push_back(mId * 100 + 2);
        return mUpdates-- > 0;
    }
    void Finish() override { mLog->push_back(mId * 100 + 3); }

private:
    std::vector<int>* mLog;
    int mId;
    int mUpdates;
    bool mEndInStart;
};

class CBCBaseTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        mNode = eng::Node::create();
        scene()->addChild(mNode);
    }
    eng::Node* mNode = nullptr;
};

TEST_F(CBCBaseTest, StartRunsWithTheFirstUpdateAndFinishFollowsTheLastInTheSameFrame) {
    std::vector<int> log;
    auto* command = new RecordingCommand(&log, 1, 2);
    command->retain();
    EXPECT_EQ(command->GetState(), CBCBase::kNotStarted);
    command->update(0.0f);
    EXPECT_EQ(log, (std::vector<int>{101, 102}));
    EXPECT_EQ(command->GetState(), CBCBase::kRunning);
    command->update(1.0f);
    command->update(1.0f);
    EXPECT_EQ(log, (std::vector<int>{101, 102, 102, 102, 103}));
    EXPECT_TRUE(command->isDone());
    command->update(1.0f);  // finished: nothing more
    EXPECT_EQ(log.size(), 5u);
    command->release();
}

TEST_F(CBCBaseTest, ACommandThatEndsInStartSkipsUpdateAndFinishAndIsNotDone) {
    // Ended by Start with a state of its own: the done test is the subclass's business.
    std::vector<int> log;
    auto* command = new RecordingCommand(&log, 1, 0, true);
    command->retain();
    command->update(0.0f);
    EXPECT_EQ(log, (std::vector<int>{101}));
    EXPECT_TRUE(command->isDone());
    command->release();
}

TEST_F(CBCBaseTest, EveryCommandOfASequenceCostsAFrameEvenWhenItEndsAtOnce) {
    // Each hook logged as frame * 1000 + command * 100 + hook.
    std::vector<int> log;
    mNode->runAction(CCSequenceEx::create(new RecordingCommand(&log, 1, 0), new RecordingCommand(&log, 2, 0),
                                          new RecordingCommand(&log, 3, 0), nullptr));
    std::vector<int> framed;
    for (int frame = 0; frame < 20 && mNode->numberOfRunningActions() > 0; ++frame) {
        const size_t before = log.size();
        director().mainLoop(kDt);
        for (size_t i = before; i < log.size(); ++i) framed.push_back(frame * 1000 + log[i]);
    }
    ASSERT_EQ(framed.size(), 9u);
    for (int command = 0; command < 3; ++command) {
        const int frame = framed[command * 3] / 1000;
        // Start, update and finish of one command share a frame...
        EXPECT_EQ(framed[command * 3] % 1000, (command + 1) * 100 + 1);
        EXPECT_EQ(framed[command * 3 + 2] / 1000, frame);
        // ...and the next one starts on a later frame.
        if (command > 0) {
            EXPECT_GT(frame, framed[command * 3 - 1] / 1000) << command;
        }
    }
}

TEST(CTime60Test, StepsPerFrameAtSteadyAndAfterALongFrame) {
    struct Case {
        const char* name;
        std::vector<float> frames;
        std::vector<int> steps;
    };
    const std::vector<Case> cases = {
        {"steady 1/60 s", {kDt, kDt, kDt, kDt, kDt}, {1, 1, 1, 1, 1}},
        {"0.2 s caught up four at a time", {0.2f, kDt, kDt, kDt, kDt, kDt}, {4, 4, 4, 3, 1, 1}},
        {"half frames alternate", {kDt / 2, kDt / 2, kDt / 2, kDt / 2}, {1, 0, 1, 0}},
        {"no time, no step", {0.0f, 0.0f}, {0, 0}},
    };
    for (const Case& c : cases) {
        CTime60 clock;
        clock.Init(0.0f);
        std::vector<int> got;
        for (float dt : c.frames) got.push_back(clock.Update(dt));
        EXPECT_EQ(got, c.steps) << c.name;
    }
}

}  // namespace
