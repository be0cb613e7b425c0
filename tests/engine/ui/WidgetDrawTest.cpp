// What widgets draw under gles2: a scroll view's rows only inside its window, and disabled widgets not
// at all.
#include <gtest/gtest.h>

#include "../render/RenderTestSupport.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"

namespace {

using namespace eng::ui;
using render_test::NearColor;
using render_test::ReadPixel;

class WidgetDrawTest : public render_test::Gles2SceneTest {};

Panel* SolidPanel(const eng::Size& size, const eng::Color3B& color) {
    Panel* panel = Panel::create();
    panel->setSize(size);
    panel->setBackGroundColor(color);
    panel->setBackGroundColorType(BackgroundColorType::Solid);
    return panel;
}

TEST_F(WidgetDrawTest, ScrollViewClipsItsRowsAndDisabledWidgetsAreNotDrawn) {
    ScrollView* view = ScrollView::create();
    view->setSize(eng::Size(20, 20));
    view->setPosition(eng::Point(10, 10));
    view->setInnerContainerSize(eng::Size(20, 40));
    view->addChild(SolidPanel(eng::Size(20, 40), eng::Color3B(255, 0, 0)));
    scene()->addChild(view);
    Panel* off = SolidPanel(eng::Size(10, 10), eng::Color3B(0, 0, 255));
    off->setPosition(eng::Point(40, 40));
    off->setEnabled(false);
    scene()->addChild(off);
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(20, 20), {255, 0, 0, 255}));
    // The row reaches y = -10, below the window: not drawn there.
    EXPECT_TRUE(NearColor(ReadPixel(20, 5), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(ReadPixel(45, 45), {0, 0, 0, 255}));
    off->setEnabled(true);
    StepFrame();
    EXPECT_TRUE(NearColor(ReadPixel(45, 45), {0, 0, 255, 255}));
}

}  // namespace
