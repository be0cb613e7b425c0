// Debug menus: button rows from the top and the growing container, child menus over their parents with
// "[BACK]", removal at the next frame (newest first), the manager's show switch, the draggable text menu
// and the debug notice screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CAppCcsTextDebugMenu.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CDebugMenuBase.h"
#include "app/CDebugMenuManager.h"
#include "app/CDebugMenuParts.h"
#include "app/CDebugNotice.h"
#include "app/CSceneFactory.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "data/tUserStatus.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/LabelTTF.h"
#include "engine/scene/Director.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItem.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"
#include "support/TestApp.h"

namespace {

using testing_support::TestApp;

constexpr char kUnder[] = "s17_debug_under";
constexpr char kNoticeHost[] = "s17_debug_notice";

// It is global because the menus write to it from their destructors, where no fixture is at hand.
// SetUp empties it, so entries from an earlier test's teardown do not count.
std::vector<std::string> gEvents;

// The destructor logs the name, which makes both the moment and the order of release visible to
// the tests.
class CNamedMenu : public CDebugMenuBase {
public:
    explicit CNamedMenu(std::string name) : mName(std::move(name)) {}
    ~CNamedMenu() override { gEvents.push_back("released " + mName); }
    void OnButton(eng::Ref* sender) { gEvents.push_back(mName + " pressed"); }
    std::string mName;
};

// A menu the test builds and hands to the manager, as a developer's menu does.
CNamedMenu* MakeMenu(const char* name, CDebugMenuBase* parent) {
    auto* menu = new CNamedMenu(name);
    menu->Initialize(parent);
    // Initialize has registered the menu with the manager, whose reference keeps it alive, so the
    // creator's own one is given up. The returned pointer is borrowed and is good only until the
    // manager removes the menu.
    menu->release();
    return menu;
}

// The notice is built in Initialize and ended in Terminate, so its dialog lives exactly as long as
// the scene is in use. Creation may yield null, which is why both places check.
class CNoticeHost : public CSceneBase {
public:
    bool Initialize(eng::Ref*) override {
        mNotice = CDebugNotice::create();
        if (mNotice != nullptr) addChild(mNotice);
        return true;
    }
    void Terminate() override {
        if (mNotice != nullptr) mNotice->Terminate();
    }
    CDebugNotice* mNotice = nullptr;
};

class CPlain : public CSceneBase {};

class DebugMenuTest : public ::testing::Test {
protected:
    // The order matters: scenes are registered and the search path is set before Boot, and the
    // boot scene must be reached before the switch to kUnder. kUnder is then the scene a pushed
    // one returns to. The manager comes last, because the menus need it in their Initialize.
    void SetUp() override {
        gEvents.clear();
        TestApp::EnsureScene(CStartup::kBootSceneKey, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kUnder, &CSceneFactory::Make<CPlain>);
        TestApp::EnsureScene(kNoticeHost, &CSceneFactory::Make<CNoticeHost>);
        mApp = std::make_unique<TestApp>();
        eng::FileUtils::instance()->setSearchPaths({testing_support::BuiltContentDir().string()});
        mApp->Boot();
        ASSERT_TRUE(mApp->StepUntilScene(CStartup::kBootSceneKey, 5));
        CSceneManager::mpInstance->_State(kUnder, nullptr, false);
        mManager = CDebugMenuManager::Create();
        CSceneManager::mpInstance->AddToStable(mManager);
    }
    // The manager is taken out while the application still exists. The dispatcher is reset last,
    // so no touch target carries over to the next test.
    void TearDown() override {
        mManager->removeFromParent();
        mApp.reset();
        eng::TouchDispatcher::instance().reset();
    }
    // Gives the widgets in the order they were registered, so index 0 is the top row. In a child
    // menu that is "[BACK]".
    static std::vector<eng::ui::Widget*> Buttons(CDebugMenuBase* menu) {
        return menu->GetScrollView()->getWidgetChildren();
    }

    std::unique_ptr<TestApp> mApp;
    CDebugMenuManager* mManager = nullptr;
};

// The first row's centre is 60 below the top and the rows are 120 apart: 500 - 60 = 440, then 320,
// 200 and 80. A fifth would need 60 + 4 x 120 = 540, more than the view's 500, so the container
// grows to 5 x 120 = 600 and the earlier rows are placed again from the new top, 540 down to 60.
TEST_F(DebugMenuTest, ButtonsStackInRowsFromTheTopAndTheContainerGrowsOnceTheyNoLongerFit) {
    CNamedMenu* root = MakeMenu("root", nullptr);
    eng::ui::ScrollView* view = root->GetScrollView();
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(root->IsShow());
    EXPECT_EQ(view->getSize(), eng::Size(300, 500));
    EXPECT_EQ(view->getPosition(), eng::Point(50, 500));
    EXPECT_EQ(view->getAnchorPoint(), eng::Point(0, 1));
    // The cast turns a pointer to a CNamedMenu method into one of the base type. Calling through
    // it is valid only on an object that really is a CNamedMenu, as root is.
    const auto handler = static_cast<eng::SEL_CallFuncO>(&CNamedMenu::OnButton);
    for (const char* text : {"a", "b", "c", "d"}) root->RegistButton(text, handler);
    EXPECT_EQ(view->getInnerContainerSize().height, 500.0f);
    const float fourRows[] = {440, 320, 200, 80};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(Buttons(root)[i]->getPosition(), eng::Point(150, fourRows[i])) << i;

    root->RegistButton("e", handler);  // 60 + 4 x 120 > 500
    EXPECT_EQ(view->getInnerContainerSize().height, 600.0f);
    const float fiveRows[] = {540, 420, 300, 180, 60};
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(Buttons(root)[i]->getPosition(), eng::Point(150, fiveRows[i])) << i;
    auto* e = eng::ui::WidgetAs<eng::ui::Button>(Buttons(root)[4]);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->getName(), "e");
    EXPECT_EQ(e->getTitleText(), "e");
    // At scale 2 the 100 x 60 button is drawn 200 x 120, so its height fills one row exactly.
    EXPECT_EQ(e->getScaleX(), 2.0f);
    EXPECT_EQ(e->getSize(), eng::Size(100, 60));
    EXPECT_EQ(e->getNormalSource().path, CDebugMenuParts::kButtonPicture);

    // A button can be found by the name it was registered under or passed directly. Only the title
    // changes with the first call; the name "e" is what it looks up.
    root->updateButtonText("e", "E!");
    EXPECT_EQ(e->getTitleText(), "E!");
    root->updateButtonText(e, "again");
    EXPECT_EQ(e->getTitleText(), "again");
}

TEST_F(DebugMenuTest, AChildHidesItsParentAndBackReturnsToItWhileTheManagerShows) {
    CNamedMenu* root = MakeMenu("root", nullptr);
    CNamedMenu* child = MakeMenu("child", root);
    EXPECT_FALSE(root->IsShow());
    EXPECT_TRUE(child->IsShow());
    auto* back = eng::ui::WidgetAs<eng::ui::Button>(Buttons(child).at(0));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTitleText(), "[BACK]");

    // While the manager is switched off, going back must do nothing: the child stays shown and
    // nothing is queued for removal. The handler is called directly here, without a tap.
    mManager->Show(false);
    EXPECT_FALSE(mManager->IsShow());
    child->onBackButtonPush(back);
    EXPECT_TRUE(child->IsShow());
    EXPECT_EQ(mManager->GetRemoveQueueSize(), 0u);

    mManager->Show(true);
    EXPECT_TRUE(child->GetScrollView()->isTouchEnabled());
    // A real tap on "[BACK]".
    const eng::Point at = back->getParent()->convertToWorldSpace(back->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    EXPECT_TRUE(root->IsShow());
    EXPECT_FALSE(child->IsShow());
    // The tap only switches the menus and queues the child. The button being handled belongs to
    // that child, so releasing it inside the callback would destroy the sender in mid-call. The
    // count therefore stays 2 until the next frame.
    EXPECT_TRUE(gEvents.empty());
    EXPECT_EQ(mManager->GetMenuCount(), 2u);
    mApp->StepFrames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"released child"}));
    EXPECT_EQ(mManager->GetMenuCount(), 1u);
}

TEST_F(DebugMenuTest, QueuedMenusGoNewestFirstAndTheSwitchReachesEveryMenu) {
    CNamedMenu* a = MakeMenu("a", nullptr);
    CNamedMenu* b = MakeMenu("b", nullptr);
    mManager->Show(false);
    EXPECT_FALSE(a->GetScrollView()->isTouchEnabled());
    EXPECT_FALSE(b->GetScrollView()->isTouchEnabled());
    EXPECT_FALSE(mManager->isVisible());
    mManager->Show(true);
    // Queued as a then b, released as b then a: the queue is worked off from its end.
    mManager->Remove(a);
    mManager->Remove(b);
    mApp->StepFrames(1);
    EXPECT_EQ(gEvents, (std::vector<std::string>{"released b", "released a"}));
    EXPECT_TRUE(mManager->GetLayer()->getRootWidget()->getWidgetChildren().empty());
}

class TextMenuTest : public DebugMenuTest {
protected:
    // Makes one touch with a single move, so the menu shifts by toY - fromY. Every call starts a
    // new touch, but the menu's offset carries on from the call before.
    void Drag(CAppCcsTextDebugMenu* menu, float fromY, float toY) {
        eng::Touch* touch = eng::MakeAutoreleased<eng::Touch>(7, eng::Point(10, fromY));
        menu->touchBegan(touch);
        touch->moveTo(eng::Point(10, toY));
        menu->touchMoved(touch);
    }
    void OnItem(eng::Ref*) {}
    std::vector<CAppCcsTextDebugMenu::tItem> Items(int count) {
        mTexts.clear();
        // The items point into these strings, so all of them are stored before the first pointer
        // is taken: a vector that grows may move its strings and leave earlier pointers dangling.
        // For the same reason a second call ends the use of the first list's texts.
        for (int i = 0; i < count; ++i) mTexts.push_back("item " + std::to_string(i));
        std::vector<CAppCcsTextDebugMenu::tItem> items;
        for (const std::string& text : mTexts) items.push_back({text.c_str(), nullptr});
        // Initialize receives a bare pointer without a count, so the list must end with this
        // marker.
        items.push_back(CAppCcsTextDebugMenu::msNullItem);
        return items;
    }
    std::vector<std::string> mTexts;
};

TEST_F(TextMenuTest, EntriesStandFortyApartFromTheTopAndDragsStayWithinTheRows) {
    CAppCcsTextDebugMenu* menu = CAppCcsTextDebugMenu::create();
    mManager->addChild(menu);
    // The vector is a temporary that ends with this statement, so the array itself must not be
    // used after Initialize returns. The texts live on in mTexts.
    menu->Initialize(mManager, Items(20).data());
    ASSERT_NE(menu->GetMenu(), nullptr);
    EXPECT_EQ(menu->GetItemCount(), 20);
    ASSERT_EQ(menu->GetMenu()->getChildrenCount(), 20u);
    const eng::Director& director = eng::Director::instance();
    const float top = director.getVisibleOrigin().y + director.getVisibleSize().height;
    for (size_t i = 0; i < 20; ++i) {
        auto* item = dynamic_cast<eng::MenuItemLabel*>(menu->GetMenu()->getChildren()[i]);
        ASSERT_NE(item, nullptr);
        EXPECT_FLOAT_EQ(item->getPositionY(), top - 40.0f * static_cast<float>(i + 1)) << i;
        EXPECT_EQ(item->getLabel()->getFontName(), "Arial");
        EXPECT_EQ(item->getLabel()->getFontSize(), 24.0f);
    }
    EXPECT_EQ(std::filesystem::path(eng::LabelTTF::resolveFontPath("Arial")),
              testing_support::BuiltContentDir() / "fonts/Arial.ttf");
    // This is the furthest offset. The last of 20 rows stands 800 below the top, and shifted up by
    // this amount it rests 40 above the bottom edge. The check that follows makes sure the first
    // drag of 100 fits within it.
    const float limit = 40.0f * 20 + 40.0f - director.getVisibleSize().height;
    ASSERT_GT(limit, 100.0f);
    Drag(menu, 100, 200);
    EXPECT_FLOAT_EQ(menu->GetMenu()->getPositionY(), 100.0f);
    Drag(menu, 100, 100 + limit);  // past the rows' end: stays
    EXPECT_FLOAT_EQ(menu->GetMenu()->getPositionY(), 100.0f);
    // 100 + (limit - 100) lands exactly on the limit, which is still allowed. A move beyond it, as
    // above, is dropped whole rather than shortened.
    Drag(menu, 100, 100 + limit - 100.0f);
    EXPECT_FLOAT_EQ(menu->GetMenu()->getPositionY(), limit);
    Drag(menu, 500, 0);  // below 0: back to the start
    EXPECT_FLOAT_EQ(menu->GetMenu()->getPositionY(), 0.0f);
    menu->Terminate();

    CAppCcsTextDebugMenu* shortMenu = CAppCcsTextDebugMenu::create();
    mManager->addChild(shortMenu);
    // Three rows give 40 x 3 + 40 = 160 less the visible height, which is negative on any taller
    // screen. No offset above 0 is then allowed, and the menu stays put whichever way it is
    // dragged.
    shortMenu->Initialize(mManager, Items(3).data());
    for (float to : {50.0f, -50.0f, 300.0f}) {
        Drag(shortMenu, 0, to);
        EXPECT_FLOAT_EQ(shortMenu->GetMenu()->getPositionY(), 0.0f) << to;
    }
    shortMenu->Show(false);
    EXPECT_FALSE(shortMenu->GetMenu()->isVisible());
    EXPECT_FALSE(shortMenu->GetMenu()->isEnabled());
    shortMenu->Terminate();
}

TEST_F(DebugMenuTest, TheNoticeScreenShowsTheNoticeTextAndItsOkPopsTheScene) {
    // Must be set before the scene is made, because the notice and its lines are built while that
    // scene is initialized. The two [BR] marks give three lines, and [/CENTER] adds none of its
    // own.
    tUserStatus::Instance()->mNoticeText = "first[BR][/CENTER]second[BR]third";
    // Taken before the notice opens, so the last check shows that its dialog is gone whatever
    // other dialogs exist.
    const unsigned dialogsBefore = CAppModalUIManager::mpInstance->Size();
    CSceneManager::mpInstance->_State(kNoticeHost, nullptr, true);
    auto* host = dynamic_cast<CNoticeHost*>(CSceneManager::mpInstance->GetStack().back());
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->mNotice, nullptr);
    CAppModalUI2* dialog = host->mNotice->GetDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetLayoutType(), CDebugNotice::kDialogType);
    EXPECT_EQ(dialog->getZOrder(), CAppModalUI2::kZorderNormal);
    auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(dialog->GetWidgetByName("text_button"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getStringValue(), "OK");
    std::vector<eng::ui::Widget*> lines = host->mNotice->GetScrollView()->getWidgetChildren();
    ASSERT_EQ(lines.size(), 3u);
    // Stacked from the top, in text order.
    EXPECT_GT(lines[0]->getPositionY(), lines[1]->getPositionY());
    EXPECT_GT(lines[1]->getPositionY(), lines[2]->getPositionY());

    eng::ui::Button* ok = dialog->GetButtonInstance(CAppModalUI2::kButton1);
    ASSERT_NE(ok, nullptr);
    const eng::Point at = ok->getParent()->convertToWorldSpace(ok->getPosition());
    eng::TouchDispatcher::instance().touchBegan(1, at);
    eng::TouchDispatcher::instance().touchEnded(1, at);
    // No frame is stepped after the tap: the scene is popped and the dialog removed within the
    // touch itself.
    EXPECT_EQ(mApp->CurrentScene(), kUnder);
    EXPECT_EQ(CAppModalUIManager::mpInstance->Size(), dialogsBefore);
}

}  // namespace
