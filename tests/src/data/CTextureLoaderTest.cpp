// The texture preloader: a few loads per frame from the layouts' picture list, the done action once
// everything arrived or was given up, added pictures, and the loading dialog of asynchronous loads.
#include "data/CTextureLoader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionManager.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Widget.h"
#include "support/MainThreadPump.h"
#include "support/SceneTestFixture.h"
#include "support/TestSupport.h"

namespace {

// A layout of `pictures` image views, p0.png and on, and a bitmap font that does not exist.
std::string ShipLayout(int pictures) {
    std::string children;
    for (int i = 0; i < pictures; ++i) {
        if (!children.empty()) children += ",";
        children +=
            R"({"classname": "ImageView", "options": {"fileNameData": {"resourceType": 0, "path": "p)" +
            std::to_string(i) + R"(.png"}}})";
    }
    children +=
        R"(,{"classname": "LabelBMFont", "options": {"fileNameData": {"resourceType": 0, "path": "none.fnt"}}})";
    return R"({"widgetTree": {"classname": "Panel", "options": {"name": "root"}, "children": [)" + children +
           "]}}";
}

constexpr const char* kLoadingLayout = R"({"widgetTree": {"classname": "Panel",
  "options": {"name": "root", "width": 1136, "height": 640},
  "children": [{"classname": "ImageView", "options": {"name": "image_icon",
     "fileNameData": {"resourceType": 0, "path": "icon.png"}}}]}})";

class CTextureLoaderTest : public engine_testing::SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        eng::MainThreadQueue::instance().setMainThread();
        std::filesystem::create_directories(mDir.GetPath() / "UI");
        // The ship layout lists 12 entries: p0 to p9 exist, p10 and the font do not; the few layout 4.
        for (int i = 0; i < 10; ++i) Picture("UI/p" + std::to_string(i) + ".png");
        Picture("UI/icon.png");
        Picture("UI/extra.png");
        std::ofstream(mDir.File("UI/ship.json")) << ShipLayout(11);
        std::ofstream(mDir.File("UI/few.json")) << ShipLayout(3);
        std::ofstream(mDir.File("UI/bare.json"))
            << R"({"widgetTree": {"classname": "Panel", "options": {}}})";
        std::ofstream(mDir.File("UI/loading.json")) << kLoadingLayout;
        mSaved = eng::FileUtils::instance()->getSearchPaths();
        eng::FileUtils::instance()->setSearchPaths({mDir.GetPath().string()});
        mDialogs = CAppModalUIManager::create();
        scene()->addChild(mDialogs, CAppModalUI2::kZorderNormal);
    }
    void TearDown() override {
        eng::AutoreleasePool::current().drain();
        mDialogs->removeFromParentAndCleanup(true);
        mDialogs->release();  // the hold it takes on itself
        eng::FileUtils::instance()->setSearchPaths(mSaved);
        eng::ui::GUIReader::purge();
        Engine().stopLoader();
        Engine().removeAllTextures();
        eng::ShaderCache::instance().purge();
        SceneTest::TearDown();
    }
    static eng::TextureCache& Engine() { return eng::TextureCache::instance(); }
    void Picture(const std::string& name) {
        eng::Image image;
        image.initWithRgba(2, 2, std::vector<uint8_t>(16, 255), true);
        ASSERT_TRUE(image.saveToPng(mDir.File(name)));
    }
    eng::CallFunc* Counting(int* runs) {
        return eng::CallFunc::create([runs] { ++*runs; });
    }
    CTextureLoader* Make(const char* layout, bool async, eng::CallFunc* done) {
        const char* files[] = {layout};
        CTextureLoader* loader = CTextureLoader::create(files, 1, async, done);
        EXPECT_NE(loader, nullptr);
        loader->retain();
        return loader;
    }

    testing_support::TempDir mDir;
    std::vector<std::string> mSaved;
    CAppModalUIManager* mDialogs = nullptr;
};

TEST_F(CTextureLoaderTest, SyncLoadsStartFiveAFrameAndDoneRunsInTheLastFrame) {
    int runs = 0;
    CTextureLoader* loader = Make("UI/ship.json", false, Counting(&runs));
    ASSERT_EQ(loader->GetTotal(), 12u);
    const unsigned expected[] = {5, 10, 12};
    for (unsigned done : expected) {
        EXPECT_EQ(runs, 0);
        loader->CallbackUpdateOnce();
        EXPECT_EQ(loader->GetDone(), done);
    }
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(Engine().getTextureCount(), 10u);  // missing picture and font counted, not loaded
    loader->CallbackUpdateOnce();                // the update stays scheduled and does nothing
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(mDialogs->Size(), 0u);

    // A picture added later brings its own action, as none is kept any more.
    int later = 0;
    loader->AddTexture("UI/extra.png", Counting(&later));
    EXPECT_EQ(later, 1);
    loader->AddTexture(nullptr, Counting(&later));
    EXPECT_EQ(loader->GetTotal(), 13u);
    loader->release();
}

TEST_F(CTextureLoaderTest, AnAddedPictureKeepsTheFirstDoneAction) {
    int first = 0;
    int second = 0;
    CTextureLoader* loader = Make("UI/ship.json", false, Counting(&first));
    loader->AddTexture("UI/missing.png", Counting(&second));  // counted at once, action not kept
    for (int frame = 0; frame < 3; ++frame) loader->CallbackUpdateOnce();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    loader->release();
}

TEST_F(CTextureLoaderTest, AsyncLoadShowsASpinningDialogUntilTheLoaderGoes) {
    int runs = 0;
    CTextureLoader* loader = Make("UI/ship.json", true, Counting(&runs));
    CAppModalUI2* dialog = loader->GetLoadingModal();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(mDialogs->Size(), 1u);
    eng::ui::Widget* icon = dialog->GetWidgetByName(CTextureLoader::kSpinWidget);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(eng::Director::instance().getActionManager().numberOfRunningActionsInTarget(icon), 1u);

    for (int frame = 0; frame < 3; ++frame) loader->CallbackUpdateOnce();
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([&] { return runs == 1; }));
    EXPECT_EQ(loader->GetDone(), loader->GetTotal());
    EXPECT_EQ(mDialogs->Size(), 1u);  // the owner removes it with the loader
    loader->release();
    ASSERT_TRUE(testing_support::PumpMainThreadUntil([] { return Engine().getPendingCount() == 0; }));
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(mDialogs->Size(), 0u);
}

// The async loader keeps the loader alive until its loads land; by then the owner has moved on.
TEST_F(CTextureLoaderTest, ALoaderRemovedFromItsTreeMidLoadDropsItsDialogAndDoneAction) {
    int runs = 0;
    CTextureLoader* loader = Make("UI/few.json", true, Counting(&runs));
    scene()->addChild(loader);
    loader->CallbackUpdateOnce();  // all three pictures in flight, the missing font counted
    ASSERT_EQ(mDialogs->Size(), 1u);
    loader->removeFromParentAndCleanup(true);
    EXPECT_EQ(loader->GetLoadingModal(), nullptr);
    EXPECT_EQ(mDialogs->Size(), 0u);

    ASSERT_TRUE(testing_support::PumpMainThreadUntil([] { return Engine().getPendingCount() == 0; }));
    EXPECT_EQ(loader->GetDone(), loader->GetTotal());
    EXPECT_EQ(runs, 0);
    loader->release();
}

TEST_F(CTextureLoaderTest, EmptyListsAndNoFiles) {
    int runs = 0;
    CTextureLoader* bare = Make("UI/bare.json", true, Counting(&runs));
    EXPECT_EQ(bare->GetLoadingModal(), nullptr);
    EXPECT_EQ(mDialogs->Size(), 0u);
    bare->release();

    const char* none[] = {nullptr};
    CTextureLoader* empty = CTextureLoader::create(none, 0, true, Counting(&runs));
    ASSERT_NE(empty, nullptr);
    empty->CallbackUpdateOnce();
    EXPECT_EQ(runs, 0);  // nothing kept, nothing run
    EXPECT_EQ(CTextureLoader::create(nullptr, 1, false, nullptr), nullptr);
}

}  // namespace
