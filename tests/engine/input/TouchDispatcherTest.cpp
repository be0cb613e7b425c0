#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "engine/scene/SceneTestFixture.h"

namespace {

using eng::Point;
using eng::Touch;
using eng::TouchDispatcher;

// A targeted handler that logs what it hears and answers began with `claims`.
struct Handler : eng::TargetedTouchDelegate {
    Handler(std::vector<std::string>* log, std::string name, bool claims)
        : log(log), name(std::move(name)), claims(claims) {}
    bool touchBegan(Touch* touch) override {
        log->push_back(name + ".began");
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch*) override { log->push_back(name + ".moved"); }
    void touchEnded(Touch*) override { log->push_back(name + ".ended"); }
    void touchCancelled(Touch*) override { log->push_back(name + ".cancelled"); }
    std::vector<std::string>* log;
    std::string name;
    bool claims;
    std::function<void()> onBegan;
};

class TouchDispatcherTest : public engine_testing::SceneTest {
protected:
    TouchDispatcher& dispatcher() { return TouchDispatcher::Instance(); }
    void Tap(int id = 1) {
        dispatcher().TouchBegan(id, Point(10, 10));
        dispatcher().TouchMoved(id, Point(12, 10));
        dispatcher().TouchEnded(id, Point(12, 10));
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, PriorityClaimSwallowAndTheNonClaimingObserver) {
    Handler screen(&log, "screen", true);
    Handler dialog(&log, "dialog", true);
    Handler declines(&log, "declines", false);
    Handler marker(&log, "marker", false);
    dispatcher().AddTargetedDelegate(&screen, 0, true);
    dispatcher().AddTargetedDelegate(&dialog, -8000, true);
    dispatcher().AddTargetedDelegate(&declines, -9000, true);
    dispatcher().AddTargetedDelegate(&marker, -10000, false);
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"marker.began", "declines.began", "dialog.began", "dialog.moved",
                                             "dialog.ended"}));

    // Without the swallowing dialog the touch reaches the screen; a non-swallowing claimant shares it.
    dispatcher().RemoveDelegate(&dialog);
    Handler sharer(&log, "sharer", true);
    dispatcher().AddTargetedDelegate(&sharer, -5000, false);
    log.clear();
    Tap();
    EXPECT_EQ(log,
              (std::vector<std::string>{"marker.began", "declines.began", "sharer.began", "screen.began",
                                        "sharer.moved", "screen.moved", "sharer.ended", "screen.ended"}));
}

TEST_F(TouchDispatcherTest, DispatchSwitchOffStillEndsTheClaimedTouch) {
    Handler handler(&log, "h", true);
    dispatcher().AddTargetedDelegate(&handler, 0, true);
    dispatcher().TouchBegan(1, Point(0, 0));
    dispatcher().SetDispatchEvents(false);
    dispatcher().TouchMoved(1, Point(5, 0));
    dispatcher().TouchEnded(1, Point(5, 0));
    dispatcher().TouchBegan(2, Point(0, 0));
    dispatcher().TouchEnded(2, Point(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.ended"}));
    dispatcher().SetDispatchEvents(true);
    Tap(3);
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TouchDispatcherTest, PriorityChangesTakeEffectForTheNextTouch) {
    Handler a(&log, "a", true);
    Handler b(&log, "b", true);
    dispatcher().AddTargetedDelegate(&a, -7000, true);
    dispatcher().AddTargetedDelegate(&b, -7100, true);
    // During the dispatch b moves below a; the running touch stays b's.
    b.onBegan = [&] { dispatcher().SetPriority(&b, -6000); };
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "b.moved", "b.ended"}));
    EXPECT_EQ(dispatcher().GetPriority(&b), -6000);
    b.onBegan = nullptr;
    log.clear();
    dispatcher().TouchBegan(1, Point(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
    dispatcher().TouchEnded(1, Point(0, 0));
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringADispatch) {
    Handler first(&log, "first", false);
    Handler second(&log, "second", true);
    Handler newcomer(&log, "new", true);
    dispatcher().AddTargetedDelegate(&first, 0, true);
    dispatcher().AddTargetedDelegate(&second, 1, true);
    first.onBegan = [&] {
        dispatcher().RemoveDelegate(&second);
        dispatcher().AddTargetedDelegate(&newcomer, -1, true);
    };
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"first.began"}));
    first.onBegan = nullptr;
    log.clear();
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"new.began", "new.moved", "new.ended"}));

    // A layer destroyed by the handler before it, in the same dispatch, is not called.
    auto* victim = eng::Layer::create();
    victim->setTouchEnabled(true);
    victim->setTouchPriority(-2);
    scene()->addChild(victim);
    dispatcher().RemoveDelegate(&newcomer);
    Handler killer(&log, "killer", false);
    killer.onBegan = [&] { victim->removeFromParent(); };
    dispatcher().AddTargetedDelegate(&killer, -3, true);
    eng::AutoreleasePool::Current().Drain();  // the scene is now the victim's only holder
    log.clear();
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"killer.began", "first.began"}));
}

TEST_F(TouchDispatcherTest, LayersRegisterWhileRunningAndTouchEnabled) {
    struct TouchLayer : eng::Layer {
        bool touchBegan(Touch* touch) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    auto* layer = eng::MakeAutoreleased<TouchLayer>();
    layer->init();
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().IsRegistered(layer));  // not running yet
    scene()->addChild(layer);
    EXPECT_TRUE(dispatcher().IsRegistered(layer));
    layer->setTouchPriority(-9000);
    EXPECT_EQ(dispatcher().GetPriority(layer), -9000);
    Tap();
    EXPECT_EQ(layer->began, 1);
    layer->setTouchEnabled(false);
    Tap();
    EXPECT_EQ(layer->began, 1);
    layer->setTouchEnabled(true);
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher().IsRegistered(layer));
    layer->release();
}

TEST_F(TouchDispatcherTest, SingleTouchModesAndStandardDelivery) {
    struct Everything : eng::StandardTouchDelegate {
        void touchesBegan(const std::vector<Touch*>& touches) override { count += touches.size(); }
        size_t count = 0;
    };
    Everything all;
    Handler handler(&log, "h", true);
    dispatcher().AddTargetedDelegate(&handler, 0, false);
    dispatcher().AddStandardDelegate(&all, 0);

    dispatcher().TouchesBegan({{1, Point(0, 0)}, {2, Point(50, 0)}});  // multi-touch: both
    EXPECT_EQ(all.count, 2u);
    dispatcher().TouchesEnded({{1, Point(0, 0)}, {2, Point(50, 0)}});

    dispatcher().SetTouchMode(TouchDispatcher::kModeSingleTouch);
    log.clear();
    dispatcher().TouchBegan(1, Point(0, 0));
    dispatcher().TouchBegan(2, Point(50, 0));  // ignored for its whole life
    dispatcher().TouchEnded(1, Point(0, 0));
    dispatcher().TouchMoved(2, Point(60, 0));
    dispatcher().TouchEnded(2, Point(60, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.ended"}));

    dispatcher().SetTouchMode(TouchDispatcher::kModeSingleTouchOnce);
    log.clear();
    dispatcher().TouchBegan(1, Point(0, 0));
    dispatcher().TouchBegan(2, Point(50, 0));  // cancels the first
    dispatcher().TouchMoved(1, Point(5, 0));
    dispatcher().TouchEnded(1, Point(5, 0));
    dispatcher().TouchEnded(2, Point(50, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.cancelled"}));
    dispatcher().TouchBegan(3, Point(0, 0));
    EXPECT_EQ(log.back(), "h.began");
    dispatcher().TouchEnded(3, Point(0, 0));
}

TEST_F(TouchDispatcherTest, BackKeyReachesEveryDelegateAndRemovalDuringDeliveryIsSafe) {
    struct Keys : eng::KeypadDelegate {
        void keyBackClicked() override {
            ++backs;
            if (onBack) onBack();
        }
        int backs = 0;
        std::function<void()> onBack;
    };
    Keys manager, other;
    eng::KeypadDispatcher& keypad = eng::KeypadDispatcher::Instance();
    keypad.AddDelegate(&manager);
    keypad.AddDelegate(&other);
    keypad.AddDelegate(&manager);  // once only
    manager.onBack = [&] { keypad.RemoveDelegate(&other); };
    keypad.BackClicked();
    EXPECT_EQ(manager.backs, 1);
    EXPECT_EQ(other.backs, 0);
    EXPECT_FALSE(keypad.IsRegistered(&other));

    struct KeyLayer : eng::Layer {
        void keyBackClicked() override { ++backs; }
        int backs = 0;
    };
    auto* layer = eng::MakeAutoreleased<KeyLayer>();
    layer->init();
    layer->setKeypadEnabled(true);
    scene()->addChild(layer);
    keypad.BackClicked();
    EXPECT_EQ(layer->backs, 1);
    keypad.RemoveDelegate(&manager);
}

}  // namespace
