// The notification wrapper: posts by name reach their observers, a sender filter holds back the posts
// of other objects, and a removed observer hears nothing more.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CAppObserver.h"
#include "engine/base/Value.h"

namespace {

class CListener : public eng::Ref {
public:
    void Heard(eng::Ref* object) {
        auto* text = dynamic_cast<eng::String*>(object);
        mHeard.push_back(text ? text->getString() : "-");
    }
    std::vector<std::string> mHeard;
};

TEST(CAppObserverTest, PostsReachObserversOfTheirNameAndSender) {
    CAppObserver::Initialize();
    CListener any;
    CListener filtered;
    eng::String sender("sender");
    eng::String other("other");
    CAppObserver::Add(&any, eng::CallFuncOSelector(&CListener::Heard), "t_event", nullptr);
    CAppObserver::Add(&filtered, eng::CallFuncOSelector(&CListener::Heard), "t_event", &sender);
    CAppObserver::Notification("t_event", &sender);
    CAppObserver::Notification("t_event", &other);
    CAppObserver::Notification("t_event");
    CAppObserver::Notification("t_unheard");
    EXPECT_EQ(any.mHeard, (std::vector<std::string>{"sender", "other", "-"}));
    EXPECT_EQ(filtered.mHeard, (std::vector<std::string>{"sender"}));

    CAppObserver::Remove(&any, "t_event");
    CAppObserver::Remove(&filtered, "t_event");
    CAppObserver::Notification("t_event", &sender);
    EXPECT_EQ(any.mHeard.size(), 3u);
    EXPECT_EQ(filtered.mHeard.size(), 1u);
}

}  // namespace
