/*
 * These tests drive the pipe that lets an instant action run inside a self-driven sequence, and
 * the two containers that own the clean-up of effect nodes. The pipe is first updated by hand,
 * then run on a node through CCSequenceEx. The container tests register nodes attached to the
 * scene, then check which ones lose their parent: Update drops a node once its actions have ended,
 * the clearing calls drop it regardless.
 */
#include "effect/CBCBattleActionPipe.h"

#include <gtest/gtest.h>

#include "effect/CCExtraAction.h"
#include "effect/CNodeContainer.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "support/SceneTestFixture.h"

namespace {

using ActionPipeTest = engine_testing::SceneTest;

TEST_F(ActionPipeTest, RunsItsActionOnceOnTheFirstStep) {
    int calls = 0;
    CBCBattleActionPipe* pipe = CBCBattleActionPipe::create(eng::CallFunc::create([&calls] { ++calls; }));
    EXPECT_FALSE(pipe->isDone());
    // One update is enough to finish; the two further ones would raise the count if the pipe ran
    // its action again.
    for (int i = 0; i < 3; ++i) pipe->update(0.0f);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(pipe->isDone());

    CBCBattleActionPipe* empty = CBCBattleActionPipe::create(nullptr);
    empty->update(0.5f);
    EXPECT_TRUE(empty->isDone());
}

TEST_F(ActionPipeTest, CarriesACallIntoASelfDrivenSequence) {
    int calls = 0;
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    // A bare CallFunc counts as done before any step, so CCSequenceEx would pass over it. The pipe
    // reports not done until its first update, which is what gets the call made.
    node->runAction(
        CCSequenceEx::create(CBCBattleActionPipe::create(eng::CallFunc::create([&calls] { ++calls; })),
                             CBCWaitOnce::create(), nullptr));
    StepFrames(6);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

TEST_F(ActionPipeTest, AnimeContainerRemovesNodesWhoseActionsEnded) {
    CCNodeAnimeContainer container;
    eng::Node* early = eng::Node::create();
    container.Regist(early);  // before Initialize: ignored
    EXPECT_EQ(container.Size(), 0u);
    container.Initialize(4);
    container.Initialize(8);  // once only

    eng::Node* busy = eng::Node::create();
    eng::Node* idle = eng::Node::create();
    eng::Node* alsoIdle = eng::Node::create();
    for (eng::Node* node : {busy, idle, alsoIdle}) {
        node->retain();  // kept past their removal to look at them
        scene()->addChild(node);
        container.Regist(node);
    }
    busy->runAction(eng::DelayTime::create(2.0f));
    container.Update();  // the walk goes on at the same index after a removal
    // The two idle nodes are neighbours: once index 1 is removed, alsoIdle moves into it, and a
    // walk that advanced anyway would leave a size of 2.
    EXPECT_EQ(container.Size(), 1u);
    EXPECT_EQ(idle->getParent(), nullptr);
    EXPECT_EQ(alsoIdle->getParent(), nullptr);

    StepFrames(119);  // 1.98 s of the action
    container.Update();
    EXPECT_EQ(busy->getParent(), scene());
    // Frame 121 covers the full 2.0 s at 60 frames a second even though an action's first frame
    // counts no time.
    StepFrames(2);
    container.Update();
    EXPECT_EQ(busy->getParent(), nullptr);
    EXPECT_EQ(container.Size(), 0u);
    for (eng::Node* node : {busy, idle, alsoIdle}) node->release();
}

TEST_F(ActionPipeTest, ContainersClearTheirNodes) {
    CNodeContainer nodes;
    eng::Node* attached = eng::Node::create();
    // Never given a parent, so Clear has to cope with a node that has nothing to be removed from.
    eng::Node* orphan = eng::Node::create();
    orphan->retain();
    scene()->addChild(attached);
    nodes.Regist(attached);
    nodes.Regist(orphan);
    nodes.Regist(nullptr);
    nodes.Clear();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(nodes.Size(), 0u);
    EXPECT_EQ(orphan->getParent(), nullptr);
    orphan->release();

    CCNodeAnimeContainer anime;
    anime.Initialize(2);
    eng::Node* held = eng::Node::create();
    scene()->addChild(held);
    held->runAction(eng::DelayTime::create(5.0f));
    anime.Regist(held);
    // The delay still has 5 s to run: unlike Update, ClearAll does not wait for actions.
    anime.ClearAll();
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(anime.Size(), 0u);
}

}  // namespace
