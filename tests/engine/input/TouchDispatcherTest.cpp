/*
 * Sends made-up touches and back-key presses through the shared dispatchers and checks who hears
 * them and in what order. The touch handlers append to one log owned by the fixture, so a single
 * vector comparison covers order, claiming and silence together. Handlers are registered by
 * address and are mostly locals of the test. Several tests change registrations from inside a
 * callback, to pin down what a running dispatch does with handlers that move, appear or vanish.
 */
#include "engine/input/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/scene/Layer.h"
#include "support/SceneTestFixture.h"

namespace {

using eng::Point;
using eng::Touch;
using eng::TouchDispatcher;

// A targeted handler that logs what it hears and answers began with `claims`.
struct Handler : eng::TargetedTouchDelegate {
    // The log is borrowed, not owned. Handlers of one test share it, which makes the order between
    // handlers visible.
    Handler(std::vector<std::string>* log, std::string name, bool claims)
        : log(log), name(std::move(name)), claims(claims) {}
    bool touchBegan(Touch* touch) override {
        log->push_back(name + ".began");
        // The hook runs after the entry is logged and before the answer is returned, so whatever
        // it changes happens in the middle of the dispatch.
        if (onBegan) onBegan();
        return claims;
    }
    void touchMoved(Touch*) override { log->push_back(name + ".moved"); }
    void touchEnded(Touch*) override { log->push_back(name + ".ended"); }
    void touchCancelled(Touch*) override { log->push_back(name + ".cancelled"); }
    std::vector<std::string>* log;
    std::string name;
    bool claims;
    // Empty by default, which skips the call; assigning nullptr disarms it again.
    std::function<void()> onBegan;
};

class TouchDispatcherTest : public engine_testing::SceneTest {
protected:
    TouchDispatcher& dispatcher() { return TouchDispatcher::instance(); }
    // One complete touch. A handler that claims it and is not cut off logs three entries, one that
    // declines logs a single began.
    void Tap(int id = 1) {
        dispatcher().touchBegan(id, Point(10, 10));
        dispatcher().touchMoved(id, Point(12, 10));
        dispatcher().touchEnded(id, Point(12, 10));
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatcherTest, PriorityClaimSwallowAndTheNonClaimingObserver) {
    Handler screen(&log, "screen", true);
    Handler dialog(&log, "dialog", true);
    Handler declines(&log, "declines", false);
    Handler marker(&log, "marker", false);
    // Lower numbers are asked first, whatever the order of adding: marker (-10000), declines
    // (-9000), dialog (-8000), screen (0). The last argument asks for the touch to be swallowed.
    dispatcher().addTargetedDelegate(&screen, 0, true);
    dispatcher().addTargetedDelegate(&dialog, -8000, true);
    dispatcher().addTargetedDelegate(&declines, -9000, true);
    dispatcher().addTargetedDelegate(&marker, -10000, false);
    Tap();
    // The swallow flag of "declines" has no effect without a claim, so the dialog is still asked.
    // The dialog claims and swallows, so the screen hears nothing, and the two handlers that
    // declined get no move or end.
    EXPECT_EQ(log, (std::vector<std::string>{"marker.began", "declines.began", "dialog.began", "dialog.moved",
                                             "dialog.ended"}));

    // Without the swallowing dialog the touch reaches the screen; a non-swallowing claimant shares it.
    dispatcher().removeDelegate(&dialog);
    Handler sharer(&log, "sharer", true);
    dispatcher().addTargetedDelegate(&sharer, -5000, false);
    log.clear();
    Tap();
    // Both claimants follow the touch, and each phase runs through them in priority order before
    // the next phase starts.
    EXPECT_EQ(log,
              (std::vector<std::string>{"marker.began", "declines.began", "sharer.began", "screen.began",
                                        "sharer.moved", "screen.moved", "sharer.ended", "screen.ended"}));
}

TEST_F(TouchDispatcherTest, DispatchSwitchOffStillEndsTheClaimedTouch) {
    Handler handler(&log, "h", true);
    dispatcher().addTargetedDelegate(&handler, 0, true);
    dispatcher().touchBegan(1, Point(0, 0));
    // Switched off while touch 1 is claimed. The move is dropped but the end still arrives, so the
    // claimant is not left holding an open touch.
    dispatcher().setDispatchEvents(false);
    dispatcher().touchMoved(1, Point(5, 0));
    dispatcher().touchEnded(1, Point(5, 0));
    // Touch 2 starts while dispatch is off, so neither its start nor its end is heard.
    dispatcher().touchBegan(2, Point(0, 0));
    dispatcher().touchEnded(2, Point(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.ended"}));
    dispatcher().setDispatchEvents(true);
    Tap(3);
    // Two entries from the first touch plus began, moved and ended from the new tap.
    EXPECT_EQ(log.size(), 5u);
}

TEST_F(TouchDispatcherTest, PriorityChangesTakeEffectForTheNextTouch) {
    Handler a(&log, "a", true);
    Handler b(&log, "b", true);
    dispatcher().addTargetedDelegate(&a, -7000, true);
    // At -7100 b is asked before a, and its swallowed claim keeps a out of the first tap.
    dispatcher().addTargetedDelegate(&b, -7100, true);
    // During the dispatch b moves below a; the running touch stays b's.
    b.onBegan = [&] { dispatcher().setPriority(&b, -6000); };
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "b.moved", "b.ended"}));
    EXPECT_EQ(dispatcher().getPriority(&b), -6000);
    // With the hook disarmed, the next touch runs under an order that stays fixed: a at -7000,
    // then b at -6000. Since a swallows, b is absent from the log.
    b.onBegan = nullptr;
    log.clear();
    dispatcher().touchBegan(1, Point(0, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"a.began"}));
    // Closes touch 1, which would otherwise stay open in the shared dispatcher.
    dispatcher().touchEnded(1, Point(0, 0));
}

TEST_F(TouchDispatcherTest, HandlersAddedOrRemovedDuringADispatch) {
    Handler first(&log, "first", false);
    Handler second(&log, "second", true);
    Handler newcomer(&log, "new", true);
    dispatcher().addTargetedDelegate(&first, 0, true);
    dispatcher().addTargetedDelegate(&second, 1, true);
    // "first" declines, so the touch would pass on to "second". Removal counts at once and
    // "second" is skipped, while the newcomer has to wait for the next touch.
    first.onBegan = [&] {
        dispatcher().removeDelegate(&second);
        dispatcher().addTargetedDelegate(&newcomer, -1, true);
    };
    Tap();
    EXPECT_EQ(log, (std::vector<std::string>{"first.began"}));
    first.onBegan = nullptr;
    log.clear();
    Tap();
    // The newcomer now stands at -1, ahead of "first" at 0, and swallows the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"new.began", "new.moved", "new.ended"}));

    // A layer destroyed by the handler before it, in the same dispatch, is not called.
    auto* victim = eng::Layer::create();
    victim->setTouchEnabled(true);
    victim->setTouchPriority(-2);
    scene()->addChild(victim);
    // Left in place at -1, the newcomer would swallow the touch before "first" at 0. The began of
    // "first" is what shows that the dispatch goes on past the destroyed layer.
    dispatcher().removeDelegate(&newcomer);
    Handler killer(&log, "killer", false);
    killer.onBegan = [&] { victim->removeFromParent(); };
    dispatcher().addTargetedDelegate(&killer, -3, true);
    // Without this drain the pool would keep the layer alive after removeFromParent, and the test
    // would cover a removed layer instead of a destroyed one.
    eng::AutoreleasePool::current().drain();  // the scene is now the victim's only holder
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
    // Built and initialised by hand, because Layer::create() would return a plain Layer without
    // the counter.
    auto* layer = eng::MakeAutoreleased<TouchLayer>();
    layer->init();
    layer->setTouchEnabled(true);
    EXPECT_FALSE(dispatcher().isRegistered(layer));  // not running yet
    scene()->addChild(layer);
    EXPECT_TRUE(dispatcher().isRegistered(layer));
    // The layer is already registered, so the new priority has to reach the dispatcher and not
    // just the layer's own field.
    layer->setTouchPriority(-9000);
    EXPECT_EQ(dispatcher().getPriority(layer), -9000);
    Tap();
    EXPECT_EQ(layer->began, 1);
    // Turning touches off is enough to unregister a layer that is still in the scene; the counter
    // stays at 1.
    layer->setTouchEnabled(false);
    Tap();
    EXPECT_EQ(layer->began, 1);
    layer->setTouchEnabled(true);
    // Our own reference keeps the pointer valid after the scene lets go; the release at the end
    // balances it.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(dispatcher().isRegistered(layer));
    layer->release();
}

TEST_F(TouchDispatcherTest, SingleTouchModesAndStandardDelivery) {
    struct Everything : eng::StandardTouchDelegate {
        // Adds up touches, not calls, so two fingers count as 2 however they are grouped.
        void touchesBegan(const std::vector<Touch*>& touches) override { count += touches.size(); }
        size_t count = 0;
    };
    Everything all;
    Handler handler(&log, "h", true);
    // Registered without swallowing, so the claimed touches can reach the standard delegate as
    // well.
    dispatcher().addTargetedDelegate(&handler, 0, false);
    dispatcher().addStandardDelegate(&all, 0);

    dispatcher().touchesBegan({{1, Point(0, 0)}, {2, Point(50, 0)}});  // multi-touch: both
    EXPECT_EQ(all.count, 2u);
    dispatcher().touchesEnded({{1, Point(0, 0)}, {2, Point(50, 0)}});

    dispatcher().setTouchMode(TouchDispatcher::kModeSingleTouch);
    log.clear();
    dispatcher().touchBegan(1, Point(0, 0));
    dispatcher().touchBegan(2, Point(50, 0));  // ignored for its whole life
    dispatcher().touchEnded(1, Point(0, 0));
    // Touch 1 is already up here, yet touch 2 stays silent: a finger ignored at its start is not
    // adopted later.
    dispatcher().touchMoved(2, Point(60, 0));
    dispatcher().touchEnded(2, Point(60, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.ended"}));

    dispatcher().setTouchMode(TouchDispatcher::kModeSingleTouchOnce);
    log.clear();
    dispatcher().touchBegan(1, Point(0, 0));
    // Here the second finger ends the first one's touch with a cancel and gets no began of its
    // own. The moves and ends that follow add nothing for either finger.
    dispatcher().touchBegan(2, Point(50, 0));  // cancels the first
    dispatcher().touchMoved(1, Point(5, 0));
    dispatcher().touchEnded(1, Point(5, 0));
    dispatcher().touchEnded(2, Point(50, 0));
    EXPECT_EQ(log, (std::vector<std::string>{"h.began", "h.cancelled"}));
    dispatcher().touchBegan(3, Point(0, 0));
    // The last entry was "h.cancelled", so this one must come from touch 3: with all fingers up, a
    // fresh touch is accepted again.
    EXPECT_EQ(log.back(), "h.began");
    dispatcher().touchEnded(3, Point(0, 0));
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
    eng::KeypadDispatcher& keypad = eng::KeypadDispatcher::instance();
    keypad.addDelegate(&manager);
    keypad.addDelegate(&other);
    // Were the manager stored twice, one press would count 2 below.
    keypad.addDelegate(&manager);  // once only
    // The manager was added first and is called first, so "other" is gone before its turn in the
    // same press.
    manager.onBack = [&] { keypad.removeDelegate(&other); };
    keypad.backClicked();
    EXPECT_EQ(manager.backs, 1);
    EXPECT_EQ(other.backs, 0);
    EXPECT_FALSE(keypad.isRegistered(&other));

    struct KeyLayer : eng::Layer {
        void keyBackClicked() override { ++backs; }
        int backs = 0;
    };
    auto* layer = eng::MakeAutoreleased<KeyLayer>();
    layer->init();
    layer->setKeypadEnabled(true);
    scene()->addChild(layer);
    // The manager's hook runs again on this press and removes "other" a second time, so removing
    // an absent delegate has to be harmless.
    keypad.backClicked();
    EXPECT_EQ(layer->backs, 1);
    // The keypad dispatcher outlives this test while the manager is a local, so its address must
    // be taken out before it goes out of scope. The hook has already removed "other".
    keypad.removeDelegate(&manager);
}

}  // namespace
