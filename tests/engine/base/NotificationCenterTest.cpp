/*
 * Drives the shared notification center with observers that write down the text of what they
 * receive. Registrations differ in name and in sender filter, so each list shows which posts got
 * through. A hook run from inside a callback then changes the registrations while a post is under
 * way.
 */
#include "engine/base/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/base/Value.h"
#include "support/SceneTestFixture.h"

namespace {

using eng::NotificationCenter;

struct Observer : eng::Ref {
    void OnMenu(eng::Ref* object) {
        auto* text = dynamic_cast<eng::String*>(object);
        // A post without an object arrives as null, which the cast passes through, so it is logged
        // as "(none)".
        received.push_back(text ? text->getString() : "(none)");
        if (onCall) onCall();
    }
    std::vector<std::string> received;
    std::function<void()> onCall;
};

using NotificationCenterTest = engine_testing::SceneTest;

TEST_F(NotificationCenterTest, PostsReachObserversOfTheNameAndSender) {
    NotificationCenter& center = NotificationCenter::instance();
    Observer any, onlyFromSender, other;
    eng::String* sender = eng::String::create("menuOpen");
    center.addObserver(&any, eng::CallFuncOSelector(&Observer::OnMenu), "btl_menu", nullptr);
    // The last argument filters by sender: the "retire" post carries another object and is skipped
    // here, while nullptr accepts both.
    center.addObserver(&onlyFromSender, eng::CallFuncOSelector(&Observer::OnMenu), "btl_menu", sender);
    center.addObserver(&other, eng::CallFuncOSelector(&Observer::OnMenu), "event_come_to_foreground",
                       nullptr);
    center.postNotification("btl_menu", eng::String::create("retire"));
    center.postNotification("btl_menu", sender);
    center.postNotification("event_come_to_foreground");
    EXPECT_EQ(any.received, (std::vector<std::string>{"retire", "menuOpen"}));
    EXPECT_EQ(onlyFromSender.received, (std::vector<std::string>{"menuOpen"}));
    EXPECT_EQ(other.received, (std::vector<std::string>{"(none)"}));

    // Removal during a post: the removed observer is not called; one added waits for the next post.
    Observer late;
    // This works because `any` registered first and is called first; in the other order
    // `onlyFromSender` would already have its second entry.
    any.onCall = [&] {
        center.removeObserver(&onlyFromSender, "btl_menu");
        center.addObserver(&late, eng::CallFuncOSelector(&Observer::OnMenu), "btl_menu", nullptr);
    };
    center.postNotification("btl_menu", sender);
    EXPECT_EQ(onlyFromSender.received.size(), 1u);
    EXPECT_TRUE(late.received.empty());
    // Without this the next post would add `late` once more.
    any.onCall = nullptr;
    center.postNotification("btl_menu", sender);
    EXPECT_EQ(late.received.size(), 1u);
    EXPECT_EQ(center.removeAllObservers(&any), 1);
    EXPECT_FALSE(center.hasObserver(&any, "btl_menu"));
    // `other` and `late` are locals still registered in a center that outlives the test, so it is
    // reset before they go.
    center.reset();
}

}  // namespace
