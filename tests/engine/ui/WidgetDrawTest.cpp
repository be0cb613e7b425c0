// What widgets draw under gles2: a scroll view's rows only inside its window, disabled widgets not at
// all, and a loading bar's part of a rotated atlas frame.
#include <gtest/gtest.h>

#include "engine/render/SpriteFrameCache.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "support/RenderTestSupport.h"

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

TEST_F(WidgetDrawTest, LoadingBarCropsARotatedAtlasFrame) {
    // The bar's picture is 4 x 1 texels (red, green, blue, white from the left), stored turned clockwise
    // in a 1 x 4 atlas: its left end at the atlas's top.
    const uint8_t atlasPixels[] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    auto* atlas = new eng::Texture2D();
    ASSERT_TRUE(atlas->initWithData(atlasPixels, 1, 4, true));
    atlas->setAliasTexParameters();
    eng::SpriteFrameCache::instance().addSpriteFrame(
        eng::SpriteFrame::createWithTexture(atlas, eng::Rect(0, 0, 4, 1), true, eng::Point(),
                                            eng::Size(4, 1)),
        "bar_hp.png");
    atlas->release();
    LoadingBar* bar = LoadingBar::create();
    ASSERT_TRUE(bar->loadTexture("bar_hp.png", TextureResType::Plist));
    EXPECT_EQ(bar->getSize(), eng::Size(4, 1));
    // Each texel of the bar 8 pixels wide: 8..16, 16..24, 24..32, 32..40 across, 8..16 up.
    bar->setAnchorPoint(eng::Point(0, 0));
    bar->setPosition(eng::Point(8, 8));
    bar->setScale(8.0f);
    scene()->addChild(bar);
    const render_test::Rgba kNone = {0, 0, 0, 255}, kR = {255, 0, 0, 255}, kG = {0, 255, 0, 255},
                            kB = {0, 0, 255, 255}, kW = {255, 255, 255, 255};
    struct Case {
        int percent;
        LoadingBarDirection direction;
        render_test::Rgba texels[4];
    };
    const Case cases[] = {
        {100, LoadingBarDirection::Left, {kR, kG, kB, kW}},
        {50, LoadingBarDirection::Left, {kR, kG, kNone, kNone}},
        {25, LoadingBarDirection::Left, {kR, kNone, kNone, kNone}},
        {50, LoadingBarDirection::Right, {kNone, kNone, kB, kW}},
        {75, LoadingBarDirection::Right, {kNone, kG, kB, kW}},
        {0, LoadingBarDirection::Right, {kNone, kNone, kNone, kNone}},
    };
    for (const Case& c : cases) {
        bar->setDirection(c.direction);
        bar->setPercent(c.percent);
        StepFrame();
        for (int i = 0; i < 4; ++i) {
            EXPECT_TRUE(NearColor(ReadPixel(12 + 8 * i, 12), c.texels[i]))
                << c.percent << "% from the " << (c.direction == LoadingBarDirection::Left ? "left" : "right")
                << ", texel " << i;
        }
    }
}

}  // namespace
