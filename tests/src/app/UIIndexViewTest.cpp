// Paging: the initial page on entering, quick swipes and slow drags, the carried-over direction,
// clamping, pinning after a move, and which pages culling shows.
#include "app/UIIndexView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/UIPanel.h"
#include "support/SceneTestFixture.h"

namespace {

class MoveStartCounter : public eng::Ref {
public:
    void OnMoveStart(eng::Ref* sender) {
        ++count;
        last = sender;
    }
    int count = 0;
    eng::Ref* last = nullptr;
};

class IndexViewTest : public engine_testing::SceneTest {
protected:
    static constexpr float kPage = 100.0f;

    UIIndexView* Make(int pages, int initial) {
        UIIndexView* view = UIIndexView::create();
        view->SetViewSize(eng::Size(kPage * pages, kPage), eng::Size(kPage, kPage), eng::Size(kPage, kPage),
                          eng::Size(0, 0));
        for (int i = 0; i < pages; ++i) {
            eng::ui::Panel* page = eng::ui::Panel::create();
            page->setSize(eng::Size(kPage, kPage));
            EXPECT_EQ(view->AddIndex(page), i);
        }
        view->mInitIndex = initial;
        scene()->addChild(view);
        StepFrames(1);
        return view;
    }
    static std::vector<bool> Shown(UIIndexView* view) {
        std::vector<bool> shown;
        for (eng::Node* page : view->getInnerContainer()->getChildren()) shown.push_back(page->isVisible());
        return shown;
    }
    // A drag from x0 to x1 across the middle, with `holdFrames` frames held before the move.
    static void Drag(UIIndexView* view, float x0, float x1, int holdFrames = 0) {
        ASSERT_TRUE(view->onTouchBegan(eng::Point(x0, 50)));
        StepFrames(holdFrames);
        view->onTouchMoved(eng::Point(x1, 50));
        view->onTouchEnded(eng::Point(x1, 50));
    }
    static void Settle() { StepFrames(30); }
    static float X(UIIndexView* view) { return view->getInnerContainerPosition().x; }
};

TEST_F(IndexViewTest, AddedPagesStartHiddenAndTheInitialPageShowsOnEntering) {
    UIIndexView* view = UIIndexView::create();
    view->SetViewSize(eng::Size(300, 100), eng::Size(100, 100), eng::Size(100, 100), eng::Size(10, 0));
    EXPECT_EQ(view->getSize(), eng::Size(100, 100));
    EXPECT_FLOAT_EQ(view->getInnerContainerSize().width, 320.0f);
    for (int i = 0; i < 3; ++i) {
        eng::ui::Panel* page = eng::ui::Panel::create();
        page->setPositionX(5);
        view->AddIndex(page);
        EXPECT_FLOAT_EQ(page->getPositionX(), 15.0f + 100.0f * i);
    }
    EXPECT_EQ(Shown(view), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(view->getDescription(), "UIIndexView");

    UIIndexView* entered = Make(3, 1);
    EXPECT_EQ(entered->GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(X(entered), -100.0f);
    EXPECT_EQ(Shown(entered), (std::vector<bool>{false, true, true}));
}

TEST_F(IndexViewTest, QuickSwipesTurnOnePageSlowDragsSettleOnTheNearest) {
    UIIndexView* view = Make(3, 0);
    Drag(view, 60, 55);  // a few points, released at once
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(X(view), -100.0f);

    Drag(view, 80, 40, 40);  // held for two thirds of a second, 40 points: back to the same page
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 1);
    EXPECT_FLOAT_EQ(X(view), -100.0f);
    Drag(view, 80, 20, 40);  // 60 points: the nearest page is the next one
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 2);

    Drag(view, 40, 60);  // to the right
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 1);
    EXPECT_EQ(view->GetFlickDirection(), 3);
    Drag(view, 50, 50.05f);  // too small to say a direction: the last one holds
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    Drag(view, 40, 60);  // before the first page: stays on it
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    EXPECT_FLOAT_EQ(X(view), 0.0f);
}

TEST_F(IndexViewTest, FirstTinySwipeGoesToTheNextPage) {
    UIIndexView* view = Make(2, 0);
    Drag(view, 50, 50.05f);
    Settle();
    EXPECT_EQ(view->GetCurrentIndex(), 1);
}

TEST_F(IndexViewTest, MovesClampNotifyAndPinTheExactPage) {
    UIIndexView* view = Make(3, 0);
    MoveStartCounter counter;
    view->addEventListenerIndexMoveStart(&counter,
                                         static_cast<eng::SEL_CallFuncO>(&MoveStartCounter::OnMoveStart));
    view->MoveToIndex(9, false, false);
    EXPECT_EQ(view->GetCurrentIndex(), 2);
    view->MoveToIndex(-3, false, false);
    EXPECT_EQ(view->GetCurrentIndex(), 0);
    EXPECT_EQ(counter.count, 0);

    view->mFixMove = true;
    view->MoveToIndex(2, true, true);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.last, view);
    StepFrames(1);
    // Someone nudges the row while it moves; the pin puts it on the page once the move is over.
    view->setInnerContainerPosition(eng::Point(-150, 0));
    Settle();
    EXPECT_FALSE(view->isAutoScrolling());
    EXPECT_FLOAT_EQ(X(view), -200.0f);
    EXPECT_EQ(Shown(view)[2], true);

    UIIndexView* empty = UIIndexView::create();
    empty->MoveToIndex(4, true, true);
    empty->MoveToIndexPos();
    EXPECT_EQ(empty->GetCurrentIndex(), 0);
}

TEST_F(IndexViewTest, CullingShowsTheNearPageAndTheOneBeingApproached) {
    UIIndexView* view = Make(3, 0);
    struct Case {
        float x;
        std::vector<bool> shown;
    };
    const Case cases[] = {
        {0, {true, true, false}},     {-80, {true, true, false}},   {-120, {false, true, true}},
        {-200, {false, false, true}}, {-240, {false, false, true}},
    };
    for (const Case& c : cases) {
        view->setInnerContainerPosition(eng::Point(c.x, 0));
        view->Culling(true);
        EXPECT_EQ(Shown(view), c.shown) << c.x;
    }
}

}  // namespace
