// Cards drawn under gles2: a row of a reduced card and a detail card shows each art in its place, with the
// element icon at the art's top-left corner and the rarity icon at its bottom-right corner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "data/CResourceData.h"
#include "effect/CCard.h"
#include "engine/base/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "masterdata/MasterTableBuilder.h"
#include "support/TestSupport.h"

namespace {

constexpr int kWidth = 320;
constexpr int kHeight = 200;
// One channel may differ by this much (filtering at the pictures' edges is avoided by probing inside).
constexpr int kTolerance = 1;

// Signed ints rather than bytes, so that a read that gave no pixel can be returned as -1 and the
// differences taken in ExpectNear do not wrap.
struct Rgb {
    int r, g, b;
};

// Fills the buffer row by row with four bytes a pixel, alpha 255, so a 64 x 80 picture takes 20480
// bytes. The ASSERT macros return from this helper alone, which is why it must return void; after
// a failed write the caller carries on.
void WriteSolid(const std::filesystem::path& path, int width, int height, Rgb colour) {
    std::filesystem::create_directories(path.parent_path());
    std::vector<uint8_t> rgba;
    for (int i = 0; i < width * height; ++i) {
        rgba.insert(rgba.end(), {static_cast<uint8_t>(colour.r), static_cast<uint8_t>(colour.g),
                                 static_cast<uint8_t>(colour.b), 255});
    }
    eng::Image image;
    ASSERT_TRUE(image.initWithRgba(width, height, std::move(rgba), false));
    ASSERT_TRUE(image.saveToPng(path.string()));
}

class CardDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::filesystem::path root = mDir.GetPath();
        // Each picture has a flat colour of its own, so the colour of a single probed pixel tells
        // which picture was drawn on top there.
        WriteSolid(root / "Card/c.png", 64, 80, {255, 0, 0});
        WriteSolid(root / "Card/c_L.png", 100, 120, {0, 0, 255});
        WriteSolid(root / "Card/zk01_L.png", 27, 27, {0, 255, 0});
        WriteSolid(root / "Card/ra00_L.png", 31, 20, {255, 255, 0});
        eng::FileUtils::instance()->setSearchPaths({root.string()});
        std::string error;
        std::vector<uint8_t> rows = masterdata::BuildTable(
            GetMasterTableLayout(eMasterTable::kCard1),
            R"({"sorted": true, "rows": [{"id":"cd0001","picture":"c.png","rare":0,"element":1}]})", &error);
        ASSERT_FALSE(rows.empty()) << error;
        // LoadTable is given the buffer by move and its length separately, so the rows are copied
        // out of the vector and the length is still taken from the vector afterwards.
        eng::FileBytes bytes(new uint8_t[rows.size()]);
        std::copy(rows.begin(), rows.end(), bytes.get());
        ASSERT_TRUE(mData.LoadTable(eMasterTable::kCard1, std::move(bytes), rows.size()));

        eng::Director& director = eng::Director::instance();
        director.reset();
        director.setFrameSize(eng::Size(kWidth, kHeight));
        // Frame and design size are equal, so the design scale is 1 and a scene point such as (80,
        // 100) is also the pixel to read back.
        director.setDesignResolutionSize(kWidth, kHeight, eng::ResolutionPolicy::ShowAll);
        ASSERT_TRUE(eng::ScreenRenderHook::install(eng::RendererKind::Gles2, kWidth, kHeight));
        mScene = eng::Scene::create();
        director.runWithScene(mScene);
    }
    void TearDown() override {
        eng::Director::instance().reset();
        eng::ScreenRenderHook::uninstall();
        eng::TextureCache::instance().removeAllTextures();
        eng::AutoreleasePool::current().drain();
        eng::FileUtils::instance()->setSearchPaths({});
    }
    static Rgb Pixel(int x, int y) {
        std::vector<uint8_t> pixel;
        EXPECT_TRUE(eng::Renderer::get()->readPixels(x, y, 1, 1, &pixel));
        // A short read would otherwise be indexed past its end. The failed read itself has already
        // been recorded by the expectation above.
        if (pixel.size() < 3) return {-1, -1, -1};
        return {pixel[0], pixel[1], pixel[2]};
    }
    static void ExpectNear(Rgb got, Rgb want, const char* where) {
        // The three checks below sit on the same lines for every probe, so the trace is what names
        // the failing one.
        SCOPED_TRACE(where);
        EXPECT_NEAR(got.r, want.r, kTolerance);
        EXPECT_NEAR(got.g, want.g, kTolerance);
        EXPECT_NEAR(got.b, want.b, kTolerance);
    }

    // Must last as long as the fixture: the test body still reads Card/c_L.png from this folder
    // after SetUp is over.
    testing_support::TempDir mDir;
    CResourceData mData;
    eng::Scene* mScene = nullptr;
};

TEST_F(CardDrawTest, ARowOfAReducedAndADetailCardDrawsArtAndCornerIcons) {
    CCard* reduced = CCard::createFromCardId("cd0001", 1, false, false, false);
    ASSERT_NE(reduced, nullptr);
    reduced->setPosition(eng::Point(80, 100));
    mScene->addChild(reduced);
    // Without this the large art would still be on its way when IsDetailsShown is asked, and the
    // single frame run below would not be sure to draw it.
    eng::TextureCache::instance().addImage("Card/c_L.png");
    CCard* detail = CCard::createFromCardId("cd0001", 1, false, false, false);
    ASSERT_NE(detail, nullptr);
    detail->setPosition(eng::Point(230, 100));
    detail->ChangeToDetails();  // cached: shown at once
    ASSERT_TRUE(detail->IsDetailsShown());
    mScene->addChild(detail);
    eng::Director::instance().mainLoop(1.0f / 60.0f);

    // Reduced: the 64 x 80 art spans 48..112 x 60..140; the icons (54 x 54 and 62 x 39) overlap it from its
    // top-left and bottom-right corners, leaving its top-right part clear.
    ExpectNear(Pixel(100, 120), {255, 0, 0}, "reduced art");
    // The art's corner is at (48, 140), so this point lies 2 to the right of it and 4 below, where
    // both art and icon reach. Green therefore also proves that the icon is drawn over the art.
    ExpectNear(Pixel(50, 136), {0, 255, 0}, "reduced element icon, inside the top-left corner");
    ExpectNear(Pixel(108, 64), {255, 255, 0}, "reduced rarity icon, inside the bottom-right corner");
    // The icon reaches out past the art's left edge at 48, so the probe stays well away from that
    // edge.
    ExpectNear(Pixel(30, 100), {0, 0, 0}, "left of the reduced card");
    // Detail: the 100 x 120 art spans 180..280 x 40..160.
    ExpectNear(Pixel(230, 100), {0, 0, 255}, "detail art");
    // 4 to the right of and 4 below the large art's corner at (180, 160): the icon has to follow
    // the corner of the art now shown, not that of the reduced one.
    ExpectNear(Pixel(184, 156), {0, 255, 0}, "detail element icon");
    // 4 to the left of and 4 above the opposite corner at (280, 40).
    ExpectNear(Pixel(276, 44), {255, 255, 0}, "detail rarity icon");
    ExpectNear(Pixel(300, 100), {0, 0, 0}, "right of the detail card");
}

}  // namespace
