// The one safe-name check, and every engine loader that takes a file name from data going through it:
// a particle's texture, an atlas's metadata texture, a bitmap font's page and a layout's pictures and
// atlases never reach a file outside the content folder.
#include "engine/io/ResourceName.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/render/Image.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/UIControls.h"
#include "support/RenderTestSupport.h"
#include "support/TestSupport.h"

namespace {

// A ".." is refused when it is a whole path component, even in "a/..", which would not leave the
// starting folder. Dots inside a longer component pass, as in "..a/b..png". Absolute names,
// backslashes and the empty name are refused too, and the length limit is inclusive:
// kMaxResourceNameBytes passes, one byte more does not.
TEST(ResourceNameTest, PlainRelativeNamesOnly) {
    const std::pair<std::string, bool> cases[] = {
        {"a.png", true},
        {"Card/Bullet/tm01.png", true},
        {"..a/b..png", true},
        {"", false},
        {"/etc/passwd", false},
        {"../x.png", false},
        {"a/../../x.png", false},
        {"a/..", false},
        {"a\\x.png", false},
        {std::string(eng::kMaxResourceNameBytes, 'a'), true},
        {std::string(eng::kMaxResourceNameBytes + 1, 'a'), false},
    };
    for (const auto& [name, safe] : cases) {
        testing_support::LogCapture log;
        EXPECT_EQ(eng::IsSafeResourceName(name, "test"), safe) << name;
        // The second argument of the check is the label that opens the log line. The line must
        // appear for refused names and stay out for accepted ones.
        EXPECT_EQ(log.Contains("test: file name refused"), !safe) << name;
    }
}

// `text` inside a JSON string.
std::string JsonEscaped(const std::string& text) {
    // Escapes the two characters that would end or alter a JSON string, so ..\outside.png is
    // written with a doubled backslash and the parser gives back the original name. Control
    // characters pass through unescaped, which is enough for the names used here.
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Lays out a temporary folder with "content" inside it and real files beside it, so a name that
// climbs one level up would find something to load.
class LoaderNameTest : public render_test::NullSceneTest {
protected:
    void SetUp() override {
        // The base sets up first and tears down last, so the caches below are emptied while what
        // it provides is still there.
        NullSceneTest::SetUp();
        std::filesystem::create_directories(mDir.GetPath() / "content");
        eng::Image picture;
        // 4 x 4 pixels of 4 bytes each make the 64 bytes.
        ASSERT_TRUE(picture.initWithRgba(4, 4, std::vector<uint8_t>(64, 200), false));
        // The picture has to exist and be valid. If it were missing, a loader that followed the
        // name would also end without a texture, and the test could not tell the difference.
        ASSERT_TRUE(picture.saveToPng(mDir.File("outside.png")));
        // The atlas counterpart of the picture: well formed, with no frames, for the loader that
        // takes a .plist name.
        std::ofstream(mDir.File("outside.plist"))
            << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/>"
               "<key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>";
    }
    void TearDown() override {
        // These caches are shared by the whole process, so whatever a test leaves in them would be
        // seen by the next one.
        eng::SpriteFrameCache::instance().purge();
        eng::BMFontConfiguration::purgeCache();
        eng::TextureCache::instance().removeAllTextures();
        NullSceneTest::TearDown();
    }
    // Writes into the folder made by SetUp and returns the full path. Each call replaces the file
    // of that name, which lets the loaders below reuse one file for each name they try. The stream
    // closes before the path is returned.
    std::string Content(const std::string& name, const std::string& text) const {
        const std::string path = mDir.File("content/" + name);
        std::ofstream(path) << text;
        return path;
    }
    testing_support::TempDir mDir;
};

// Each hostile name (leaving the folder, absolute, with a backslash) in each loader: logged, and no
// picture of the file outside is loaded.
TEST_F(LoaderNameTest, NamesFromDataStayInsideTheContent) {
    using Load = std::function<void(const std::string& name)>;
    // Each entry writes a data file that differs just in the name under test, loads it, and checks
    // what a refusal looks like for that loader. The checks on the log and the texture count are
    // common to them and stand in the loop at the end.
    const std::pair<const char*, Load> loaders[] = {
        {"particle texture",
         [&](const std::string& name) {
             eng::ParticleSystem* system = eng::ParticleSystem::create(
                 Content("p.plist",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>"
                         "<key>maxParticles</key><integer>4</integer><key>textureFileName</key><string>" +
                             name + "</string></dict></plist>"));
             // Either outcome is accepted, no system or a system without a texture; what matters
             // is that the picture was not attached.
             if (system) {
                 EXPECT_EQ(system->getTexture(), nullptr);
             }
         }},
        {"atlas metadata texture",
         [&](const std::string& name) {
             // For an atlas, a refused texture name fails the whole load.
             EXPECT_FALSE(eng::SpriteFrameCache::instance().addSpriteFramesWithFile(
                 Content("a.plist",
                         "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict/>"
                         "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                         "<key>textureFileName</key><string>" +
                             name + "</string></dict></dict></plist>")));
         }},
        {"bitmap font page",
         [&](const std::string& name) {
             // A font whose page name is refused gives no configuration at all, although its one
             // character is well described.
             EXPECT_EQ(eng::BMFontConfiguration::loadFile(
                           Content("f.fnt",
                                   "info face=\"t\" size=16\n"
                                   "common lineHeight=20 base=16 scaleW=4 scaleH=4 pages=1\n"
                                   "page id=0 file=\"" +
                                       name +
                                       "\"\nchars count=1\n"
                                       "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 "
                                       "xadvance=4 page=0\n")),
                       nullptr);
         }},
        {"layout picture",
         [&](const std::string& name) {
             // A layout is more lenient: the widget is still built and just its picture is
             // missing. The name is escaped here because a raw backslash would change or break the
             // JSON.
             eng::ui::Widget* root = eng::ui::GUIReader::instance().widgetFromJsonFile(
                 Content("l.json",
                         "{\"widgetTree\": {\"classname\": \"ImageView\", \"options\": {\"name\": "
                         "\"i\", \"fileNameData\": {\"resourceType\": 0, \"path\": \"" +
                             JsonEscaped(name) + "\"}}}}"));
             // ASSERT leaves the lambda, not the test, so the loop goes on to its own checks. It
             // guards the cast below, which relies on the "ImageView" class name in the JSON.
             ASSERT_NE(root, nullptr);
             EXPECT_EQ(static_cast<eng::ui::ImageView*>(root)->getImageRenderer()->getTexture(), nullptr);
         }},
        {"layout atlas",
         [&](const std::string& name) {
             std::string plist = name;
             // Turns "../outside.png" into "../outside.plist". Names in the list must contain
             // ".png": otherwise rfind gives npos and replace throws.
             plist.replace(plist.rfind(".png"), 4, ".plist");
             // The returned widget is not examined; for this loader the shared checks in the loop
             // are the whole test.
             eng::ui::GUIReader::instance().widgetFromJsonFile(
                 Content("t.json", "{\"textures\": [\"" + JsonEscaped(plist) +
                                       "\"], \"widgetTree\": {\"classname\": \"Widget\", \"options\": "
                                       "{\"name\": \"w\"}}}"));
         }},
    };
    // The first two lead from "content" to the same existing picture, one by climbing and one by
    // its absolute path. The third writes the climb with a backslash.
    const std::string names[] = {"../outside.png", mDir.File("outside.png"), "..\\outside.png"};
    for (const auto& [what, load] : loaders) {
        for (const std::string& name : names) {
            // Five loaders with three names run through the same checks, so the trace says which
            // pair a failure belongs to.
            SCOPED_TRACE(std::string(what) + ": " + name);
            // Created anew for each pair, so a refusal logged earlier cannot stand in for a
            // missing one.
            testing_support::LogCapture log;
            load(name);
            EXPECT_TRUE(log.Contains("file name refused"));
            // Nothing empties the cache between runs, so a texture loaded by one pair would fail
            // this check for the pairs after it as well.
            EXPECT_EQ(eng::TextureCache::instance().getTextureCount(), 0u);
        }
    }
}

}  // namespace
