/*
 * Checks the screen-dependent helpers of CAppTool: layout shifts, window and frame sizes, layout
 * loading and the texture cache. Fit sets the frame and the scaling policy on the shared director,
 * and the helpers then derive their values from it. The resolution mode is shared state too, so
 * TearDown puts both back after each fixture test. Tests that load layouts or textures start a
 * null renderer first and stop it last.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "engine/base/Ref.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/Widget.h"
#include "support/TestSupport.h"

namespace {

class CAppToolScreenTest : public ::testing::Test {
protected:
    // The next test expects mode 2 and the plain design size, whatever this one has set.
    void TearDown() override {
        CAppTool::WidgetResolutionMode(2);
        Fit(1136, 640, eng::ResolutionPolicy::ShowAll);
    }
    static void Fit(float w, float h, eng::ResolutionPolicy policy) {
        eng::Director::instance().setFrameSize(eng::Size(w, h));
        eng::Director::instance().setDesignResolutionSize(1136, 640, policy);
    }
};

TEST_F(CAppToolScreenTest, FixedHeightShiftsCentredAndRightAlignedLayouts) {
    EXPECT_EQ(CAppTool::WidgetResolutionMode(), 2);
    Fit(1024, 768, eng::ResolutionPolicy::FixedHeight);
    // With the height fixed at 640 the width follows the frame: 1024 / 768 * 640 = 853.33.
    ASSERT_NEAR(CAppTool::WinSize().width, 853.33f, 0.01f);
    // Show-all (the start value) never shifts.
    EXPECT_EQ(CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionCenter), 0.0f);
    CAppTool::WidgetResolutionMode(3);
    // Centred layouts move by half the difference to the design width, (853.33 - 1136) / 2 =
    // -141.33, and right-aligned ones by all of it.
    EXPECT_NEAR(CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionCenter), -141.33f, 0.01f);
    EXPECT_NEAR(CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionRight), -282.67f, 0.01f);
    EXPECT_EQ(CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionLeft), 0.0f);
    // The alignment is found even when another bit is set in the type.
    EXPECT_NEAR(CAppTool::WidgetResolutionOffsetX(8 | CAppTool::kResolutionCenter), -141.33f, 0.01f);
    EXPECT_EQ(CAppTool::WidgetResolutionOffsetY(CAppTool::kResolutionCenter), 0.0f);
    // A wider screen than the design moves centred layouts right.
    Fit(2400, 1080, eng::ResolutionPolicy::FixedHeight);
    EXPECT_NEAR(CAppTool::WidgetResolutionOffsetX(CAppTool::kResolutionCenter), (1422.22f - 1136.0f) / 2,
                0.01f);
}

TEST_F(CAppToolScreenTest, WindowAndFrameSizes) {
    Fit(1920, 1080, eng::ResolutionPolicy::FixedHeight);
    const eng::Size win = CAppTool::WinSize();
    EXPECT_EQ(CAppTool::WinCenter(), eng::Point(win.width / 2, 320));
    EXPECT_EQ(CAppTool::WinCenterLeft(), eng::Point(0, 320));
    EXPECT_EQ(CAppTool::WinCenterRight(), eng::Point(win.width, 320));
    EXPECT_EQ(CAppTool::FrameSize(), eng::Size(1920, 1080));
    EXPECT_EQ(CAppTool::FrameCenter(), eng::Point(960, 540));
    EXPECT_FLOAT_EQ(CAppTool::FrameSec(), 0.016666668f);
}

TEST_F(CAppToolScreenTest, LayoutsAreShiftedAsTheirTypeSays) {
    ASSERT_TRUE(eng::Renderer::initialize(eng::RendererKind::Null, 16, 16));
    testing_support::TempDir dir;
    const std::string layout = dir.File("dialog.json");
    std::ofstream(layout) << R"({"widgetTree": {"classname": "Panel",
        "options": {"name": "root", "x": 10, "y": 5, "width": 100, "height": 50}}})";
    // The mode is still 2 here, so even a centred layout stays where its file puts it.
    eng::ui::Widget* plain = CAppTool::pWidget(layout.c_str(), CAppTool::kResolutionCenter);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getPosition(), eng::Point(10, 5));

    Fit(1024, 768, eng::ResolutionPolicy::FixedHeight);
    CAppTool::WidgetResolutionMode(3);
    eng::ui::Widget* centred = CAppTool::pWidget(layout.c_str(), CAppTool::kResolutionCenter);
    ASSERT_NE(centred, nullptr);
    // The shift is added to the layout's own x, giving -131.33, and y is left alone.
    EXPECT_NEAR(centred->getPositionX(), 10 - 141.33f, 0.01f);
    EXPECT_EQ(centred->getPositionY(), 5);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(CAppTool::pWidget(dir.File("missing.json").c_str(), 0), nullptr);
    }
    // Lets pooled objects go while the renderer still exists.
    eng::AutoreleasePool::current().drain();
    eng::Renderer::terminate();
}

TEST(CAppToolTextureTest, LoadsThroughTheCacheAndReleasesWithThePointer) {
    ASSERT_TRUE(eng::Renderer::initialize(eng::RendererKind::Null, 16, 16));
    testing_support::TempDir dir;
    eng::Image image;
    // Two by two pixels of four bytes each need 16 bytes.
    ASSERT_TRUE(image.initWithRgba(2, 2, std::vector<uint8_t>(16, 255), false));
    const std::string path = dir.File("pic.png");
    ASSERT_TRUE(image.saveToPng(path));

    eng::Texture2D* texture = CAppTool::pTexture(path.c_str());
    ASSERT_NE(texture, nullptr);
    // A second load of the same path returns the cached texture, so the count stays at 1.
    EXPECT_EQ(CAppTool::pTexture(path.c_str()), texture);
    EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 1u);
    // Takes the address of the pointer so that it can clear it as well as drop the cache entry.
    // Repeating the call on the cleared pointer, or passing null, does nothing harmful.
    CAppTool::ReleaseTexture(&texture);
    EXPECT_EQ(texture, nullptr);
    EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 0u);
    CAppTool::ReleaseTexture(&texture);
    CAppTool::ReleaseTexture(nullptr);
    {
        testing_support::LogCapture log;
        EXPECT_EQ(CAppTool::pTexture(dir.File("missing.png").c_str()), nullptr);
    }
    eng::AutoreleasePool::current().drain();
    eng::TextureCache::instance().removeAllTextures();
    eng::Renderer::terminate();
}

}  // namespace
