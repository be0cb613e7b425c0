// One director frame over a tree of 10,000 (and 100,000) nodes with running actions: scheduled updates,
// action steps and the visit (transforms and matrix stack), on the null path (nothing drawn); and the
// table's rows, against a plain loop doing the same updates, action steps and affine products on plain
// structs of the same count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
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
// Groups of one group node and 99 leaves: 100 groups are 10,000 nodes below the scene.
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

// Builds the tree of `groups` groups; returns the number of actions started.
int BuildTree(eng::Scene* scene, int groups = kGroups) {
    int actions = 0;
    for (int g = 0; g < groups; ++g) {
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

// The anchor: the same frame's work on plain structs, children beside each other in one array. Each
// node has its update, each leaf its eased move (and every fourth its scale), each group its turn; then
// every node's affine transform is built from position, rotation, scale and anchor and multiplied by its
// parent's.
struct Affine {
    float a, b, c, d, tx, ty;
};
struct PlainNode {
    float x, y, rotation, scaleX, scaleY, anchorX, anchorY, elapsed;
    Affine world;
};
struct PlainMove {
    float elapsed, duration, startX, startY, deltaX, deltaY;
    int forward;
};
struct PlainScale {
    float elapsed, duration, start, delta;
};

struct PlainFrame {
    std::vector<PlainNode> groups;
    std::vector<PlainNode> leaves;   // kLeavesPerGroup per group, in group order
    std::vector<PlainMove> moves;    // one per leaf
    std::vector<PlainScale> scales;  // one per fourth leaf, with its leaf index
    std::vector<int> scaled;

    explicit PlainFrame(int groupCount) {
        for (int g = 0; g < groupCount; ++g) {
            groups.push_back({static_cast<float>(g % 10) * 110.0f,
                              static_cast<float>(g / 10) * 60.0f,
                              0.0f,
                              1.0f,
                              1.0f,
                              50.0f,
                              25.0f,
                              0.0f,
                              {}});
            for (int i = 0; i < kLeavesPerGroup; ++i) {
                const float x = static_cast<float>(i % 10) * 10.0f;
                const float y = static_cast<float>(i / 10) * 5.0f;
                leaves.push_back({x, y, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f, {}});
                moves.push_back({0.0f, 0.5f + 0.01f * static_cast<float>(i), x, y, 4.0f, 2.0f, 1});
                if (i % 4 == 0) {
                    scales.push_back({0.0f, 0.25f, 1.0f, 0.2f});
                    scaled.push_back(static_cast<int>(leaves.size() - 1));
                }
            }
        }
    }

    static Affine Local(const PlainNode& n) {
        float c = 1.0f;
        float s = 0.0f;
        if (n.rotation != 0.0f) {
            const float radians = -n.rotation * 0.017453292519943295f;
            c = std::cos(radians);
            s = std::sin(radians);
        }
        const float a = c * n.scaleX, b = s * n.scaleX, cc = -s * n.scaleY, d = c * n.scaleY;
        return {a, b, cc, d, n.x - (a * n.anchorX + cc * n.anchorY), n.y - (b * n.anchorX + d * n.anchorY)};
    }
    static Affine Concat(const Affine& t, const Affine& p) {
        return {t.a * p.a + t.b * p.c, t.a * p.b + t.b * p.d,          t.c * p.a + t.d * p.c,
                t.c * p.b + t.d * p.d, t.tx * p.a + t.ty * p.c + p.tx, t.tx * p.b + t.ty * p.d + p.ty};
    }

    void Step(float dt) {
        StepActions(dt);
        StepTransforms(dt);
    }

    // The groups' updates and turns, the leaves' moves and scales.
    void StepActions(float dt) {
        for (PlainNode& g : groups) {
            g.elapsed += dt;
            g.rotation = std::fmod(g.rotation + 360.0f * dt / 4.0f, 360.0f);
        }
        for (size_t i = 0; i < moves.size(); ++i) {
            PlainMove& m = moves[i];
            m.elapsed += dt;
            if (m.elapsed >= m.duration) {
                m.elapsed -= m.duration;
                m.forward = -m.forward;
                m.startX = leaves[i].x;
                m.startY = leaves[i].y;
            }
            float t = m.elapsed / m.duration;
            // Ease in and out at rate 2.
            t = t < 0.5f ? 0.5f * (2.0f * t) * (2.0f * t)
                         : 1.0f - 0.5f * (2.0f - 2.0f * t) * (2.0f - 2.0f * t);
            leaves[i].x = m.startX + m.deltaX * m.forward * t;
            leaves[i].y = m.startY + m.deltaY * m.forward * t;
        }
        for (size_t k = 0; k < scales.size(); ++k) {
            PlainScale& sc = scales[k];
            sc.elapsed = std::fmod(sc.elapsed + dt, sc.duration);
            const float value = sc.start + sc.delta * (sc.elapsed / sc.duration);
            leaves[scaled[k]].scaleX = leaves[scaled[k]].scaleY = value;
        }
        benchmark::DoNotOptimize(leaves.data());
        benchmark::ClobberMemory();
    }

    // The leaves' updates and every node's transform and product with its parent's.
    void StepTransforms(float dt) {
        const Affine screen{1.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f};
        for (size_t g = 0; g < groups.size(); ++g) {
            PlainNode& group = groups[g];
            group.world = Concat(Local(group), screen);
            PlainNode* first = &leaves[g * kLeavesPerGroup];
            for (int i = 0; i < kLeavesPerGroup; ++i) {
                first[i].elapsed += dt;
                first[i].world = Concat(Local(first[i]), group.world);
            }
        }
        benchmark::DoNotOptimize(leaves.data());
        benchmark::ClobberMemory();
    }
};

// The frame and its first part, for where the time goes: the updates and action steps alone (the visit
// is the rest of the frame), each beside the plain loop's same work; the argument is the group count.
void BM_NodeFrame(benchmark::State& state) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    const int groups = static_cast<int>(state.range(0));
    BuildTree(scene, groups);
    director.mainLoop(kFrameSeconds);  // first ticks and the pool of the set-up
    for (auto _ : state) director.mainLoop(kFrameSeconds);
    state.counters["nodes"] = static_cast<double>(groups * (kLeavesPerGroup + 1));
    director.reset();
}
BENCHMARK(BM_NodeFrame)->Arg(kGroups)->Arg(10 * kGroups)->Unit(benchmark::kMicrosecond);

void BM_NodeFrameUpdatesAndActions(benchmark::State& state) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    BuildTree(scene, static_cast<int>(state.range(0)));
    director.mainLoop(kFrameSeconds);
    for (auto _ : state) {
        director.getScheduler().update(kFrameSeconds);
        director.getActionManager().update(kFrameSeconds);
    }
    director.reset();
}
BENCHMARK(BM_NodeFrameUpdatesAndActions)->Arg(kGroups)->Arg(10 * kGroups)->Unit(benchmark::kMicrosecond);

void BM_PlainFrame(benchmark::State& state) {
    PlainFrame plain(static_cast<int>(state.range(0)));
    for (auto _ : state) plain.Step(kFrameSeconds);
}
BENCHMARK(BM_PlainFrame)->Arg(kGroups)->Arg(10 * kGroups)->Unit(benchmark::kMicrosecond);

void BM_PlainFrameUpdatesAndActions(benchmark::State& state) {
    PlainFrame plain(static_cast<int>(state.range(0)));
    for (auto _ : state) plain.StepActions(kFrameSeconds);
}
BENCHMARK(BM_PlainFrameUpdatesAndActions)->Arg(kGroups)->Arg(10 * kGroups)->Unit(benchmark::kMicrosecond);

void NodeFrameRow(benchmark::State& state, int groups, int order, double goal) {
    eng::Director& director = eng::Director::instance();
    director.reset();
    director.setDesignResolutionSize(1136, 640, eng::ResolutionPolicy::ShowAll);
    eng::Scene* scene = eng::Scene::create();
    director.runWithScene(scene);
    const int actions = BuildTree(scene, groups);
    director.mainLoop(kFrameSeconds);
    const int nodes = groups * (kLeavesPerGroup + 1);
    PlainFrame plain(groups);
    const std::string measure = "one frame of " + std::to_string(nodes) + " nodes and " +
                                std::to_string(actions) + " actions (update and visit, null renderer)";
    const std::string anchor = "a plain loop of the same updates, action steps and affine products on " +
                               std::to_string(nodes) + " plain structs";
    const bench::RowSpec spec{order, measure.c_str(), anchor.c_str(), "ms", 0.0, "ratio", goal};
    bench::RunRow(
        state, spec, [&] { return bench::TimeIt([&] { director.mainLoop(kFrameSeconds); }); },
        [&] { return bench::TimeIt([&] { plain.Step(kFrameSeconds); }); });
    director.reset();
}

// The goal: the engine's frame within one and a half times the plain loop's.
constexpr double kNodeFrameGoalRatio = 1.5;

void NodeFrame(benchmark::State& state) {
    NodeFrameRow(state, kGroups, 6, kNodeFrameGoalRatio);
}
BENCH_ROW(NodeFrame);

void NodeFrame100k(benchmark::State& state) {
    NodeFrameRow(state, 10 * kGroups, 7, kNodeFrameGoalRatio);
}
BENCH_ROW(NodeFrame100k);

}  // namespace
