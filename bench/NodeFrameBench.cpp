// One director frame over a tree of 10,000 nodes with running actions: scheduled updates, action steps
// and the visit (transforms and matrix stack), on the null path (nothing drawn); and the table's row,
// against a plain loop of one virtual call per node and per action.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "PairedRows.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionMotion.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

namespace {

constexpr int kGroups = 100;
// 100 groups of one group node and 99 leaves: 10,000 nodes below the scene.
constexpr int kLeavesPerGroup = 99;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// A node with a per-frame update, like the game's controllers.
class Ticker : public eng::Node {
public:
    static Ticker* create() {
        auto* node = eng::MakeAutoreleased<Ticker>();
        node->init();
        return node;
    }
    void update(float dt) override { mElapsed += dt; }
    float mElapsed = 0.0f;
};

// Builds the tree; returns the number of actions started.
int BuildTree(eng::Scene* scene) {
    int actions = 0;
    for (int g = 0; g < kGroups; ++g) {
        Ticker* group = Ticker::create();
        group->setPosition(static_cast<float>(g % 10) * 110.0f, static_cast<float>(g / 10) * 60.0f);
        group->setContentSize(eng::Size(100, 50));
        group->setAnchorPoint(eng::Point(0.5f, 0.5f));
        group->scheduleUpdate();
        group->runAction(eng::RepeatForever::create(eng::RotateBy::create(4.0f, 360.0f)));
        ++actions;
        scene->addChild(group, g % 3 - 1, g);
        for (int i = 0; i < kLeavesPerGroup; ++i) {
            eng::Node* leaf = eng::Node::create();
            leaf->setContentSize(eng::Size(8, 8));
            leaf->setPosition(static_cast<float>(i % 10) * 10.0f, static_cast<float>(i / 10) * 5.0f);
            scene->getChildByTag(g)->addChild(leaf, i % 2 ? 1 : -1);
            auto* move = eng::MoveBy::create(0.5f + 0.01f * static_cast<float>(i), eng::Point(4, 2));
            leaf->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::EaseInOut::create(move, 2.0f), move->reverse()})));
            ++actions;
            if (i % 4 == 0) {
                leaf->runAction(eng::Repeat::create(eng::ScaleTo::create(0.25f, 1.2f), 2147483647u));
                ++actions;
            }
        }
    }
    return actions;
}

void BM_NodeFrame(benchmark::State& state) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    BuildTree(scene);
    director.mainLoop(kFrameSeconds);  // first ticks and the pool of the set-up
    for (auto _ : state) director.mainLoop(kFrameSeconds);
    state.counters["nodes"] = static_cast<double>(kGroups * (kLeavesPerGroup + 1));
    director.reset();
}
BENCHMARK(BM_NodeFrame)->Unit(benchmark::kMicrosecond);

// The anchor: one virtual call per object, over two kinds so the calls stay indirect.
struct Stepper {
    virtual ~Stepper() = default;
    virtual void Step(float dt) = 0;
};
struct Mover final : Stepper {
    void Step(float dt) override { x += dt; }
    float x = 0.0f;
};
struct Turner final : Stepper {
    void Step(float dt) override { angle -= dt; }
    float angle = 0.0f;
};

void NodeFrame(benchmark::State& state) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    const int actions = BuildTree(scene);
    director.mainLoop(kFrameSeconds);
    const int calls = kGroups * (kLeavesPerGroup + 1) + actions;
    std::vector<std::unique_ptr<Stepper>> steppers;
    for (int i = 0; i < calls; ++i) {
        if (i % 2) {
            steppers.push_back(std::make_unique<Mover>());
        } else {
            steppers.push_back(std::make_unique<Turner>());
        }
    }
    const std::string measure = "one frame of 10,000 nodes and " + std::to_string(actions) +
                                " actions (update and visit, null renderer)";
    const std::string anchor = std::to_string(calls) + " plain virtual calls";
    const bench::RowSpec spec{5, measure.c_str(), anchor.c_str(), "ms", 0.0, "ms", 0.3};
    bench::RunRow(
        state, spec, [&] { return bench::TimeIt([&] { director.mainLoop(kFrameSeconds); }); },
        [&] {
            return bench::TimeIt([&] {
                for (auto& stepper : steppers) stepper->Step(kFrameSeconds);
                benchmark::ClobberMemory();
            });
        });
    director.reset();
}
BENCH_ROW(NodeFrame);

}  // namespace
