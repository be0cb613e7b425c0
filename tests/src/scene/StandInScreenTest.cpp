// The screen stand-ins: every one is made by its scene's way (init, or create with its data or
// argument), shows its class name on its own placeholder layout, records the making, fails when told
// to, and holds what it was made from; the few real rules some of them carry (the download rate, the
// to-battle re-entry of the lists, the menu frame's calls).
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
#include "menu/duel/CMenuDuelMedalTrade.h"
#include "menu/duel/CMenuDuelReachList.h"
#include "menu/etc/CMenuEtcDeviceCode.h"
#include "menu/etc/CMenuEtcFriend.h"
#include "menu/etc/CMenuEtcFriendAgreeList.h"
#include "menu/etc/CMenuEtcFriendDelete.h"
#include "menu/etc/CMenuEtcFriendDetail.h"
#include "menu/etc/CMenuEtcFriendDetailButton2.h"
#include "menu/etc/CMenuEtcFriendList.h"
#include "menu/etc/CMenuEtcFriendPermission.h"
#include "menu/etc/CMenuEtcFriendRequest.h"
#include "menu/etc/CMenuEtcFriendSearch.h"
#include "menu/etc/CMenuEtcLibChara.h"
#include "menu/etc/CMenuEtcLibShipParts.h"
#include "menu/etc/CMenuEtcNotice.h"
#include "menu/etc/CMenuEtcOfficial.h"
#include "menu/etc/CMenuEtcOption.h"
#include "menu/etc/CMenuEtcSerialCode.h"
#include "menu/etc/CMenuEtcTerms.h"
#include "menu/etc/CMenuEtcUserName.h"
#include "menu/etc/CMenuTweetsMenu.h"
#include "menu/ship/CMenuShipPartsReceiveConfirm.h"
#include "menu/ship/CMenuShipPartsReceiveList.h"
#include "menu/ship/CMenuShipPartsShortOfTime.h"
#include "menu/ship/CMenuShipPartsShortOfTimeComplete.h"
#include "support/TestApp.h"
#include "ui/CStandInScreen.h"

namespace {

using testing_support::TestApp;

template <class T>
CStandInScreen* Plain() {
    T* screen = new T();
    if (!screen->init()) {
        screen->release();
        return nullptr;
    }
    screen->autorelease();
    return screen;
}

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
        {"CMenuShipPartsReceiveList", [] { return Plain<CMenuShipPartsReceiveList>(); }},
        {"CMenuShipPartsShortOfTime", [] { return Plain<CMenuShipPartsShortOfTime>(); }},
        {"CMenuShipPartsShortOfTimeComplete", [] { return Plain<CMenuShipPartsShortOfTimeComplete>(); }},
        {"CMenuEtcFriendDetail",
         [] { return CMenuEtcFriendDetail::create(CFriendDetailInfo::create(tFriendListOne())); }},
        {"CMenuEtcFriendDetailButton2",
         [] { return CMenuEtcFriendDetailButton2::create(CFriendDetailInfo::create(tFriendListOne())); }},
        {"CMenuEtcFriendDelete",
         [] { return CMenuEtcFriendDelete::create(CFriendDetailInfo::create(tFriendListOne())); }},
        {"CMenuEtcFriendPermission",
         [] { return CMenuEtcFriendPermission::create(CFriendDetailInfo::create(tFriendListOne())); }},
        {"CMenuEtcFriendRequest",
         [] {
             return CMenuEtcFriendRequest::create(CMenuEtcFriendRequest::CFriendRequestType::kRequestSearch);
         }},
        {"CMenuEtcFriendSearch", [] { return Plain<CMenuEtcFriendSearch>(); }},
        {"CMenuEtcNotice", [] { return Plain<CMenuEtcNotice>(); }},
        {"CMenuEtcLibChara", [] { return Plain<CMenuEtcLibChara>(); }},
        {"CMenuEtcLibShipParts", [] { return Plain<CMenuEtcLibShipParts>(); }},
        {"CMenuEtcOption", [] { return Plain<CMenuEtcOption>(); }},
        {"CMenuEtcOfficial", [] { return Plain<CMenuEtcOfficial>(); }},
        {"CMenuEtcUserName", [] { return CMenuEtcUserName::create(CMenuInputBase::kJsonUserName); }},
        {"CMenuEtcSerialCode", [] { return Plain<CMenuEtcSerialCode>(); }},
        {"CMenuEtcDeviceCode", [] { return Plain<CMenuEtcDeviceCode>(); }},
        {"CMenuEtcTerms", [] { return Plain<CMenuEtcTerms>(); }},
        {"CMenuTweetsMenu", [] { return Plain<CMenuTweetsMenu>(); }},
        {"CMenuDuelReachList", [] { return Plain<CMenuDuelReachList>(); }},
        {"CMenuDuelMedalTrade", [] { return Plain<CMenuDuelMedalTrade>(); }},
        {"CMenuShipPartsReceiveConfirm",
         [] {
             return CMenuShipPartsReceiveConfirm::create(
                 CMenuShipPartsReceiveConfirm::CInitData::create("pt0001", false));
         }},
    };
    for (const StandIn& s : standIns) {
        SCOPED_TRACE(s.name);
        CStandInScreen::ClearCalls();
        CStandInScreen* screen = s.make();
        ASSERT_NE(screen, nullptr);
        EXPECT_STREQ(screen->GetClassName(), s.name);
        EXPECT_EQ(ShownName(screen), s.name);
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
    CMenuEtcFriendDetail* screen = CMenuEtcFriendDetail::create(data);
    ASSERT_NE(screen, nullptr);
    screen->retain();
    data->release();
    mApp->StepFrames(1);  // the autorelease pool drains: only the screen holds the data now
    const auto* held = dynamic_cast<const CFriendDetailInfo*>(screen->GetKeptData());
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held, data);
    screen->release();

    CMenuEtcUserName* name = CMenuEtcUserName::create(CMenuInputBase::kJsonSearchId);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->GetType(), CMenuInputBase::kJsonSearchId);
    EXPECT_EQ(CStandInScreen::GetCalls().back().mArgument, std::to_string(CMenuInputBase::kJsonSearchId));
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
