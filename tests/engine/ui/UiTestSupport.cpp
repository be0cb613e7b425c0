/*
 * Prepares the files and engine state that each GUI test starts from and clears them afterwards.
 * SetUp generates small pictures, an atlas and a bitmap font in the scratch directory, and Fixture
 * copies a layout in beside them. Advance drives the scene frame by frame, and a Recorder hooked
 * to a widget collects its events. The dispatcher, reader and caches are singletons shared by all
 * tests, so TearDown has to empty them.
 */
#include "UiTestSupport.h"

#include <filesystem>
#include <fstream>

#include "engine/input/TouchDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/GUIReader.h"

namespace ui_test {

void UiSceneTest::SetUp() {
    NullSceneTest::SetUp();
    WritePicture("btn_n.png", 40, 20);
    WritePicture("btn_p.png", 40, 20);
    WritePicture("bar.png", 100, 10);
    WritePicture("digits.png", 40, 8);
    WritePicture("pack.png", 16, 16);
    WritePicture("font.png", 32, 32);
    // Describes two frames in the 16 x 16 pack.png: a.png is 8 x 8 at x 0, b.png is 8 x 6 at x 8.
    WriteText(
        "pack.plist",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>"
        "<key>a.png</key><dict><key>x</key><real>0</real><key>y</key><real>0</real>"
        "<key>width</key><real>8</real><key>height</key><real>8</real></dict>"
        "<key>b.png</key><dict><key>x</key><real>8</real><key>y</key><real>0</real>"
        "<key>width</key><real>8</real><key>height</key><real>6</real></dict>"
        "</dict><key>metadata</key><dict><key>format</key><integer>0</integer>"
        "<key>textureFileName</key><string>pack.png</string></dict></dict></plist>");
    WriteText("font.fnt",
              "info face=\"t\" size=16\ncommon lineHeight=20 base=16 scaleW=32 scaleH=32 pages=1\n"
              "page id=0 file=\"font.png\"\nchars count=2\n"
              "char id=65 x=0 y=0 width=8 height=14 xoffset=1 yoffset=2 xadvance=10 page=0\n"
              "char id=66 x=10 y=0 width=9 height=14 xoffset=0 yoffset=2 xadvance=12 page=0\n");
}

void UiSceneTest::TearDown() {
    NullSceneTest::TearDown();
    // The scene is torn down first, then the singletons are emptied, so the next test does not
    // find cached textures or frames from this one's directory.
    eng::TouchDispatcher::instance().reset();
    eng::ui::GUIReader::purge();
    eng::SpriteFrameCache::instance().purge();
    eng::TextureCache::instance().removeAllTextures();
}

std::string UiSceneTest::Fixture(const std::string& name) const {
    const auto source = testing_support::SourceDir() / "tests/engine/ui/data" / name;
    // Overwriting lets one test ask for the same fixture twice.
    std::filesystem::copy_file(source, mDir.GetPath() / name,
                               std::filesystem::copy_options::overwrite_existing);
    return mDir.File(name);
}

void UiSceneTest::WritePicture(const std::string& name, int width, int height) const {
    eng::Image image;
    // A failed ASSERT leaves only this helper, and the caller's SetUp continues. The buffer holds
    // four bytes per pixel.
    ASSERT_TRUE(
        image.initWithRgba(width, height, std::vector<uint8_t>(size_t(width) * height * 4, 200), false));
    ASSERT_TRUE(image.saveToPng(mDir.File(name)));
}

void UiSceneTest::WriteText(const std::string& name, const std::string& text) const {
    std::ofstream(mDir.File(name)) << text;
}

void UiSceneTest::Advance(float seconds) {
    const float step = 1.0f / 60.0f;
    // The small margin absorbs rounding in the summed steps, so 0.4 s gives 24 frames and not 25.
    for (float t = 0.0f; t < seconds - 1e-4f; t += step) StepFrame();
}

void Recorder::ListenTo(eng::ui::Widget* widget) {
    widget->addReleaseEvent(this, eng::CallFuncOSelector(&Recorder::OnRelease));
    widget->addPushDownEvent(this, eng::CallFuncOSelector(&Recorder::OnPush));
    widget->addMoveEvent(this, eng::CallFuncOSelector(&Recorder::OnMove));
    widget->addCancelEvent(this, eng::CallFuncOSelector(&Recorder::OnCancel));
    widget->addLongTapEvent(this, eng::CallFuncOSelector(&Recorder::OnLongTap));
}

}  // namespace ui_test
