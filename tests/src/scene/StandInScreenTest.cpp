// The screen stand-in machinery the scene tests build on: a stand-in records its making, fails when
// told to and holds what it was made from; and the to-battle re-entry of the lists.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "menu/etc/CFriendDetailInfo.h"
#include "menu/etc/CMenuEtcFriend.h"
#include "menu/etc/CMenuEtcFriendAgreeList.h"
#include "menu/etc/CMenuEtcFriendList.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"

namespace {

using testing_support::TestApp;

// A stand-in made from data, as the pop-ups that take a parameter are until they are built.
class CHeldStandIn : public CStandInScreen {
public:
    CHeldStandIn() : CStandInScreen("CHeldStandIn") {}
    static CHeldStandIn* create(CFriendDetailInfo* data) { return CreateStandIn<CHeldStandIn>(data); }
    // As the pages made from a kind number are until they are built.
    static CHeldStandIn* create(int kind) { return CreateStandIn<CHeldStandIn>(nullptr, std::to_string(kind)); }
};

struct StandIn {
    const char* name;
    std::function<CStandInScreen*()> make;
};

class CPlain : public CSceneBase {};

class StandInScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        mApp = std::make_unique<TestApp>();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        CStandInScreen::ClearCalls();
    }
    void TearDown() override {
        CStandInScreen::ClearCalls();
        mApp.reset();
    }
    static std::string ShownName(CStandInScreen* screen) {
        if (!screen->GetLayer()) return "<no layout>";
        auto* label = dynamic_cast<eng::ui::LabelBMFont*>(screen->GetLayer()->getWidgetByName("text_class"));
        return label ? label->getStringValue() : "<no label>";
    }

    std::unique_ptr<TestApp> mApp;
};

TEST_F(StandInScreenTest, EveryStandInShowsItsNameRecordsItsMakingAndFailsWhenTold) {
    const std::vector<StandIn> standIns = {
        {"CHeldStandIn", [] { return CHeldStandIn::create(3); }},
    };
    for (const StandIn& s : standIns) {
        SCOPED_TRACE(s.name);
        CStandInScreen::ClearCalls();
        CStandInScreen* screen = s.make();
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->GetClassName(), s.name);
        // No screen of the game is a stand-in any more: the test's own has no placeholder layout.
        EXPECT_EQ(ShownName(screen), "<no layout>");
        ASSERT_EQ(CStandInScreen::GetCalls().size(), 1u);
        const std::string made = CStandInScreen::GetCalls()[0].mOperation;
        EXPECT_TRUE(made == "init" || made == "create") << made;
        EXPECT_EQ(CStandInScreen::GetCalls()[0].mClass, s.name);

        CStandInScreen::SetFailing(s.name, true);
        {
            testing_support::LogCapture quiet;
            EXPECT_EQ(s.make(), nullptr);
            EXPECT_TRUE(quiet.Contains(std::string(s.name) + ": made to fail"));
        }
        CStandInScreen::SetFailing(s.name, false);
        EXPECT_EQ(CStandInScreen::GetOperations(s.name), (std::vector<std::string>{made, made}));
    }
}

TEST_F(StandInScreenTest, AStandInHoldsTheDataItWasMadeFromAndRecordsItsArgument) {
    tFriendListOne friendOne;
    friendOne.mUserId = "u-held";
    CFriendDetailInfo* data = CFriendDetailInfo::create(friendOne);
    data->retain();
    CHeldStandIn* screen = CHeldStandIn::create(data);
    ASSERT_NE(screen, nullptr);
    screen->retain();
    data->release();
    mApp->StepFrames(1);  // the autorelease pool drains: only the screen holds the data now
    const auto* held = dynamic_cast<const CFriendDetailInfo*>(screen->GetKeptData());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, data);
    screen->release();

    ASSERT_NE(CHeldStandIn::create(7), nullptr);
    EXPECT_EQ(CStandInScreen::GetCalls().back().mArgument, "7");
}

TEST_F(StandInScreenTest, ListsIgnoreTheToBattleReEntry) {
    auto* list = new CMenuEtcFriendList();
    ASSERT_TRUE(list->init());
    list->autorelease();
    EXPECT_FALSE(list->ReInitialize(CMenuQuestListBase::CToBattleParam::create()));
    EXPECT_TRUE(list->ReInitialize(nullptr));
    EXPECT_TRUE(list->ReInitialize(eng::Node::create()));
}

}  // namespace
