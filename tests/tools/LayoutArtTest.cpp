// The placeholder art of the layout tool: kinds from folder and name, pictures at the asked size with
// transparent outlines where a shape is drawn, labels legible on every panel and button, names only as a
// small caption on fallback pictures, cards and parts from the master lists, and a content build that
// gives the same bytes twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "layoutgen/Art.h"
#include "support/TestSupport.h"

namespace {

using layoutgen::ArtFacts;
using layoutgen::ArtKind;
using layoutgen::ButtonRole;
using layoutgen::ChooseArt;
using layoutgen::DrawArt;

// A drawn picture with its size, stored row by row with 4 bytes a pixel.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    // Points at the pixel's red byte, with alpha at [3]. There is no range check, so x and y must
    // lie inside the picture.
    const uint8_t* At(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
};

// With no facts given the picture is drawn as if there were no master lists.
Pixels Draw(const std::string& path, int w, int h, const ArtFacts& facts = {}) {
    return {w, h, DrawArt(path, w, h, facts)};
}

TEST(LayoutArtTest, TheTableChoosesTheKindFromTheFolderAndTheName) {
    struct Case {
        const char* path;
        ArtKind kind;
        // Compared only for buttons; the other rows leave it at its default.
        ButtonRole role = ButtonRole::Neutral;
    };
    // Many rows are near neighbours that a looser rule would mix up: bg00_1 is sky but bg00_0 is
    // the near sea, cd0000 is the back of a card but cd0001 a card, tm012 is a shot but tm021 a
    // bomb. A new rule should get a row here together with its closest neighbour.
    const Case cases[] = {
        {"dlg_window.png", ArtKind::Window},
        {"download_window.png", ArtKind::Window},
        {"btn_close.png", ArtKind::Button, ButtonRole::Close},
        {"btn_1.png", ArtKind::Button, ButtonRole::Confirm},
        {"btn_2.png", ArtKind::Button, ButtonRole::Cancel},
        {"btn_sort.png", ArtKind::Button, ButtonRole::Tab},
        {"btn_rapid.png", ArtKind::Button, ButtonRole::Arrow},
        {"btn_3.png", ArtKind::Button, ButtonRole::Neutral},
        {"bar_hp.png", ArtKind::Bar},
        {"bar_scroll.png", ArtKind::ScrollBar},
        {"menu_bg.png", ArtKind::MenuBack},
        {"bg.png", ArtKind::MenuBack},
        {"gmenu_bg.png", ArtKind::PlainBack},
        {"BG/tex/bg00_1.png", ArtKind::SeaSky},
        {"BG/tex/bg00_0.png", ArtKind::SeaNear},
        {"Card/cd0001.png", ArtKind::Card},
        {"Card/cd0001_L.png", ArtKind::Card},
        {"Card/cd0000.png", ArtKind::CardBack},
        {"Card/zk03.png", ArtKind::ElementIcon},
        {"zk03_part.png", ArtKind::ElementIcon},
        {"Card/ra02_L.png", ArtKind::RarityIcon},
        {"Card/Bullet/tm035.png", ArtKind::Shot},
        {"Effect/tex/tm012.png", ArtKind::Shot},
        {"Effect/tex/tm021.png", ArtKind::Bomb},
        {"Effect/tex/ef700.png", ArtKind::Burst},
        {"parts/bd0001.png", ArtKind::Hull},
        {"parts/bd_small01.png", ArtKind::Hull},
        {"parts/bd_island01.png", ArtKind::Island},
        {"parts/pt0084.png", ArtKind::ShipPart},
        {"parts/pt_sail01.png", ArtKind::Sail},
        {"parts/mn012_1.png", ArtKind::Monster},
        {"parts/mn000c_001c.png", ArtKind::ChestStrip},
        {"Ship/krkn00/Tex/krkn_b.png", ArtKind::Tentacle},
        {"img_new.png", ArtKind::NewBadge},
        {"gch_scr_back.png", ArtKind::Plate},  // the scratch cards' board, not a back button
        {"gch_scr_01.png", ArtKind::Badge},
        {"res_rank03.png", ArtKind::RankIcon},
        {"it0001.png", ArtKind::ItemIcon},
        {"tutorial/tuto00.png", ArtKind::TutorialPicture},
        {"UI/tutorial/tuto02.png", ArtKind::TutorialPicture},
        {"motion/tex/sh_anchor.png", ArtKind::Invisible},
        {"motion/tex/cm00.png", ArtKind::Fallback},
        {"zz_unknown.png", ArtKind::Fallback},
    };
    // Plain expectations, so one wrong row does not hide the others; the path in the message tells
    // which it was.
    for (const Case& c : cases) {
        const layoutgen::ArtChoice choice = ChooseArt(c.path);
        EXPECT_EQ(choice.kind, c.kind) << c.path;
        if (c.kind == ArtKind::Button) {
            EXPECT_EQ(choice.role, c.role) << c.path;
        }
    }
}

// One path for each of a dozen looks is drawn at four sizes. 1 by 1 and 3 by 7 leave no room for
// borders or rounded corners, and 57 by 31 has odd sides; that one must give 57 * 31 * 4 = 7068
// bytes.
TEST(LayoutArtTest, EveryKindDrawsAtTheAskedSizeEvenWhenTiny) {
    for (const char* path : {"dlg_window.png", "btn_1.png", "bar_hp.png", "Card/cd0001.png",
                             "parts/bd0001.png", "parts/pt0001.png", "Card/zk01.png", "Effect/tex/ef700.png",
                             "BG/tex/bg00_1.png", "tutorial/tuto00.png", "img_new.png", "zz_unknown.png"}) {
        for (const auto& [w, h] : std::vector<std::pair<int, int>>{{1, 1}, {3, 7}, {57, 31}, {300, 100}}) {
            EXPECT_EQ(DrawArt(path, w, h, {}).size(), static_cast<size_t>(w) * h * 4) << path << " " << w;
        }
    }
}

// Shapes leave their surroundings transparent (a ship over the sky, a round icon); the screen-wide wipe,
// which is drawn as a mask too, stays opaque everywhere, like the plain backgrounds.
TEST(LayoutArtTest, ShapesLeaveTheirCornersTransparentAndFullScreenPicturesStayOpaque) {
    // Two opposite corners must be fully clear and the middle fully opaque, so neither an empty
    // picture nor a filled rectangle can pass.
    for (const auto& [path, w, h] :
         std::vector<std::tuple<const char*, int, int>>{{"dlg_window.png", 720, 440},
                                                        {"btn_1.png", 180, 64},
                                                        {"Card/zk01.png", 32, 32},
                                                        {"parts/bd0001.png", 434, 322},
                                                        {"Effect/tex/tm010.png", 64, 64}}) {
        const Pixels p = Draw(path, w, h);
        EXPECT_EQ(p.At(0, 0)[3], 0) << path;
        EXPECT_EQ(p.At(w - 1, h - 1)[3], 0) << path;
        EXPECT_EQ(p.At(w / 2, h / 2)[3], 255) << path;
    }
    for (const auto& [path, w, h] : std::vector<std::tuple<const char*, int, int>>{
             {"wipe.png", 1136, 640}, {"menu_bg.png", 1136, 640}, {"BG/tex/bg00_1.png", 284, 160}}) {
        const Pixels p = Draw(path, w, h);
        // An assertion and not an expectation: it stops at the first pixel that is not opaque,
        // where a wrong wipe could otherwise report up to 1136 * 640 = 727040 failures.
        for (size_t i = 3; i < p.rgba.size(); i += 4) ASSERT_EQ(p.rgba[i], 255) << path << " pixel " << i / 4;
    }
    const Pixels anchor = Draw("motion/tex/sh_anchor.png", 4, 4);
    // The colour bytes must be zero as well as alpha, so the whole picture is compared with zero.
    EXPECT_TRUE(std::all_of(anchor.rgba.begin(), anchor.rgba.end(), [](uint8_t v) { return v == 0; }));
}

// Relative luminance as the WCAG contrast formula uses it: the sRGB curve is undone for each
// channel, then the three are weighted by how bright they look. Black gives 0 and white 1. Alpha
// is not read, so callers pick the pixels that count.
double Luminance(const uint8_t* rgb) {
    double sum = 0;
    const double weights[3] = {0.2126, 0.7152, 0.0722};
    for (int c = 0; c < 3; ++c) {
        const double v = rgb[c] / 255.0;
        sum += weights[c] * (v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// A dark button keeps its outline but loses most of its colour and half its brightness, whatever its role.
TEST(LayoutArtTest, TheDarkCopyOfAButtonIsGreyerAndDarkerWithItsShapeKept) {
    for (const char* path : {"btn_1.png", "btn_2.png", "btn_close.png", "btn_tab.png", "btn_skill_on.png"}) {
        const Pixels normal = Draw(path, 120, 48);
        // Takes the size from the normal picture, as DarkenArt works on the bytes alone and is not
        // told the width.
        const Pixels dark{normal.width, normal.height, layoutgen::DarkenArt(normal.rgba)};
        ASSERT_EQ(dark.rgba.size(), normal.rgba.size()) << path;
        // Sums over the visible pixels. Light measures brightness; spread, the highest channel
        // minus the lowest, measures colour: (200,40,40) adds 160 and a grey pixel adds 0.
        double normalLight = 0, darkLight = 0;
        int normalSpread = 0, darkSpread = 0;
        for (size_t i = 0; i < normal.rgba.size(); i += 4) {
            // Alpha is compared pixel by pixel, and before the skip below, so the clear
            // surroundings are checked too.
            ASSERT_EQ(dark.rgba[i + 3], normal.rgba[i + 3]) << path << " pixel " << i / 4;
            // The colour of a fully clear pixel is not seen, so it must not weigh in the sums.
            if (normal.rgba[i + 3] == 0) continue;
            normalLight += Luminance(&normal.rgba[i]);
            darkLight += Luminance(&dark.rgba[i]);
            // The braces choose the list form of std::minmax, which returns values; the form with
            // two arguments returns references, which would dangle with temporaries.
            const auto [nLow, nHigh] = std::minmax({normal.rgba[i], normal.rgba[i + 1], normal.rgba[i + 2]});
            const auto [dLow, dHigh] = std::minmax({dark.rgba[i], dark.rgba[i + 1], dark.rgba[i + 2]});
            normalSpread += nHigh - nLow;
            darkSpread += dHigh - dLow;
        }
        // Less than half of the light, summed over the picture; single pixels may differ from
        // that.
        EXPECT_LT(darkLight, normalLight * 0.5) << path;
        // The + 1 keeps the strict comparison fair for a picture with hardly any colour: a spread
        // of 0 gives the limit 1, which a dark copy with 0 still meets.
        EXPECT_LT(darkSpread, normalSpread / 4 + 1) << path;
    }
}

// The game writes its labels in white: across the middle of every panel and button, where labels sit,
// each pixel keeps white text at a contrast of at least 4.5 to 1.
TEST(LayoutArtTest, WhiteLabelsKeepAContrastOfFourAndAHalfOnEveryPanelAndButton) {
    // Each picture is drawn at one size that suits its use, since the band tested below is a share
    // of that size. A new panel or button that carries a label belongs in this list.
    const std::vector<std::tuple<const char*, int, int>> panels = {{"dlg_window.png", 720, 440},
                                                                   {"download_window.png", 720, 360},
                                                                   {"notice_list.png", 520, 260},
                                                                   {"cutin_balloon.png", 300, 100},
                                                                   {"rec_battle.png", 128, 40},
                                                                   {"img_text_1.png", 60, 24},
                                                                   {"img_skill_on.png", 90, 30},
                                                                   {"menu_status_bar.png", 1136, 80},
                                                                   {"menu_global_menu.png", 1136, 100},
                                                                   {"btn_1.png", 180, 64},
                                                                   {"btn_2.png", 180, 64},
                                                                   {"btn_3.png", 180, 64},
                                                                   {"btn_sort.png", 180, 64},
                                                                   {"btn_next.png", 180, 64},
                                                                   {"btn_off.png", 180, 64},
                                                                   {"btn_skill_on.png", 90, 30},
                                                                   {"btn_icon.png", 96, 96},
                                                                   {"debug/debugmenu/button.png", 100, 60},
                                                                   {"list_frame.png", 820, 540},
                                                                   {"list_item.png", 736, 104},
                                                                   {"list_title.png", 736, 56},
                                                                   {"list_category.png", 736, 72}};
    for (const auto& [path, w, h] : panels) {
        const Pixels p = Draw(path, w, h);
        // Starts above the highest ratio there is, 1.05 / 0.05 = 21 on black, so the first pixel
        // measured replaces it.
        double worst = 100;
        // The middle fifth of the height and the middle three fifths of the width: for 720 by 440
        // these are rows 176 to 263 and columns 144 to 575.
        for (int y = h * 2 / 5; y < h * 3 / 5; ++y) {
            for (int x = w / 5; x < w * 4 / 5; ++x) {
                // What shows through a partly clear pixel depends on the picture behind it, so its
                // contrast cannot be told here.
                if (p.At(x, y)[3] != 255) continue;
                // White has luminance 1, so the ratio is (1 + 0.05) / (L + 0.05). The limit of 4.5
                // is met up to a luminance of about 0.183, and the worst pixel decides, not the
                // average.
                worst = std::min(worst, 1.05 / (Luminance(p.At(x, y)) + 0.05));
            }
        }
        EXPECT_GE(worst, 4.5) << path;
    }
}

// Only pictures of no known kind show their name: in the lower left corner, no wider than a tenth of the
// picture, and not at all where it cannot fit. Elsewhere the name changes nothing but the kind's details.
TEST(LayoutArtTest, NamesShowOnlyAsASmallCornerCaptionOnFallbackPictures) {
    // Two names of the same length and of no known kind: whatever differs between the pictures
    // must come from the name.
    const Pixels a = Draw("zz_first.png", 600, 200);
    const Pixels b = Draw("zz_other.png", 600, 200);
    // The box starts inside out, so the first differing pixel sets all four sides. If none
    // differs, right stays at -1 and the assertion after the loop stops the test.
    int left = 600, right = -1, top = 200, bottom = -1;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 600; ++x) {
            // Compares all four bytes, so a difference in alpha alone counts too.
            if (std::equal(a.At(x, y), a.At(x, y) + 4, b.At(x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0) << "the caption tells the two apart";
    // The box spans the pixels that differ between the two names, and that span must keep to the
    // limit the drawing code itself gives for a picture 600 wide.
    EXPECT_LE(right - left + 1, layoutgen::MaxCaptionWidth(600));
    EXPECT_LT(right, 600 / 4);
    // Rows count downward from the top, so the lower quarter begins at 150.
    EXPECT_GT(top, 200 * 3 / 4);
    EXPECT_LE(bottom - top + 1, 5);

    // Too narrow for the caption: none.
    EXPECT_EQ(Draw("zz_first.png", 96, 96).rgba, Draw("zz_other.png", 96, 96).rgba);
    // Windows and buttons of one role look alike whatever their names.
    EXPECT_EQ(Draw("dlg_window.png", 720, 440).rgba, Draw("dlg_other.png", 720, 440).rgba);
    // Neither name has a role of its own, and the word in it must not leak into the picture.
    EXPECT_EQ(Draw("btn_get.png", 180, 64).rgba, Draw("btn_buy.png", 180, 64).rgba);
    // The same name drawn twice: nothing may be carried over from one call to the next.
    EXPECT_EQ(Draw("menu_status_bar.png", 1136, 80).rgba, Draw("menu_status_bar.png", 1136, 80).rgba);
}

// Reads the master lists of a folder: comments allowed, rows by picture.
class ArtFactsTest : public ::testing::Test {
protected:
    // The stream closes at the end of the statement, so the list is on disk before ReadArtFacts
    // looks for it. Writing the same name again replaces the old text.
    void Write(const char* name, const std::string& text) { std::ofstream(mDir.File(name)) << text; }
    // Made anew for each test of the fixture, so the lists of one test are not there in the next.
    testing_support::TempDir mDir;
};

TEST_F(ArtFactsTest, CardsTakeTheirElementAndRarityAndPartsTheirKindFromTheMasterLists) {
    // The first line is a comment, which strict JSON forbids; the reader has to take it.
    Write("card_list.json", R"(// cards
        {"rows": [{"id": "cd0001", "picture": "cd0001.png", "rare": 4, "element": 1},
                  {"id": "cd0002", "picture": "cd0002.png", "rare": 0, "element": 2}]})");
    Write("parts_list.json",
          R"({"rows": [{"id": "pt0001", "picture": "pt0001", "category": 2, "element": 3}]})");
    ArtFacts facts;
    std::string problem;
    ASSERT_TRUE(layoutgen::ReadArtFacts(mDir.GetPath(), &facts, &problem)) << problem;
    // Checked before the lookups below, because operator[] on a map adds a missing key and would
    // change the size. The keys have no file extension, though the card rows name their pictures
    // with one.
    ASSERT_EQ(facts.cards.size(), 2u);
    EXPECT_EQ(facts.cards["cd0001"].element, 1);
    EXPECT_EQ(facts.cards["cd0001"].rarity, 4);
    EXPECT_EQ(facts.parts["pt0001"].category, 2);

    // The frame's colour follows the element: fire reddish, water bluish; the large form alike.
    for (const char* suffix : {"", "_L"}) {
        const Pixels fire = Draw(std::string("Card/cd0001") + suffix + ".png", 128, 160, facts);
        const Pixels water = Draw(std::string("Card/cd0002") + suffix + ".png", 128, 160, facts);
        // Three pixels in from the left edge and halfway down the 160 rows, which is on the card's
        // frame and clear of the picture inside it.
        const uint8_t* f = fire.At(3, 80);
        const uint8_t* w = water.At(3, 80);
        // Bytes 0 and 2 are red and blue. Comparing them with each other leaves the exact shades
        // free to change.
        EXPECT_GT(f[0], f[2]) << suffix;
        EXPECT_GT(w[2], w[0]) << suffix;
    }
    // A part's kind draws a different silhouette: the sail of pt0001 against the deck it is without facts.
    ArtFacts deck;
    // Category 0 in place of 2, with the element kept at 3 as in the list above, so the difference
    // comes from the kind of part and not from its element.
    deck.parts["pt0001"] = {0, 3};
    EXPECT_NE(Draw("parts/pt0001.png", 300, 100, facts).rgba, Draw("parts/pt0001.png", 300, 100, deck).rgba);
}

TEST_F(ArtFactsTest, MissingListsNameNothingAndBrokenOnesAreRefusedWithTheirPath) {
    ArtFacts facts;
    std::string problem;
    // A folder that does not exist counts as having no lists, which is a success with nothing in
    // it.
    EXPECT_TRUE(layoutgen::ReadArtFacts(mDir.GetPath() / "none", &facts, &problem));
    EXPECT_TRUE(facts.cards.empty());
    // Text that breaks off in the middle: the message must name the file.
    Write("card_list.json", "{\"rows\": [");
    EXPECT_FALSE(layoutgen::ReadArtFacts(mDir.GetPath(), &facts, &problem));
    EXPECT_NE(problem.find("card_list.json"), std::string::npos) << problem;
    // Sound JSON this time, but without the key the reader needs: the message must name that key.
    Write("card_list.json", "{\"lines\": []}");
    EXPECT_FALSE(layoutgen::ReadArtFacts(mDir.GetPath(), &facts, &problem));
    EXPECT_NE(problem.find("rows"), std::string::npos) << problem;
}

// Maps each file's path, relative to the root, to its bytes. Relative paths let two trees in
// different folders be compared, and folders themselves are left out, so an extra empty one is not
// noticed.
std::map<std::string, std::string> ReadTree(const std::filesystem::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        // Binary, so that the bytes are taken as they are on disk.
        std::ifstream in(entry.path(), std::ios::binary);
        files[std::filesystem::relative(entry.path(), root).string()] =
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    return files;
}

// The whole content build of the layouts and pictures, twice into fresh folders: the same files with the
// same bytes.
TEST(LayoutContentBuildTest, BuildingTheContentTwiceGivesTheSameBytes) {
    // The tool is found from the test program's own place: two levels up, then into tools.
    const std::filesystem::path tool =
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "layoutgen";
    ASSERT_TRUE(std::filesystem::exists(tool)) << tool;
    const std::filesystem::path content = testing_support::SourceDir() / "content";
    testing_support::TempDir first;
    testing_support::TempDir second;
    // Pointers, because a braced list of the folders themselves would copy them. Each round starts
    // a new process, so nothing kept in memory can make the second build like the first.
    for (const testing_support::TempDir* out : {&first, &second}) {
        const std::string command = tool.string() + " " + (content / "ui").string() + " " +
                                    out->GetPath().string() + " " + (content / "master").string() +
                                    " 2>/dev/null";
        // The tool's error output is dropped; the message gives the full command instead, to be
        // run by hand.
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }
    const std::map<std::string, std::string> a = ReadTree(first.GetPath());
    const std::map<std::string, std::string> b = ReadTree(second.GetPath());
    // Guards against an empty success: two builds that wrote nothing would also be the same.
    ASSERT_GT(a.size(), 200u);
    ASSERT_EQ(a.size(), b.size());
    // With equal sizes, finding each name of the first tree in the second proves that both hold
    // the same names, so there is no need to go the other way.
    for (const auto& [name, bytes] : a) {
        const auto other = b.find(name);
        ASSERT_NE(other, b.end()) << name;
        // Compared to a bool first, so a difference names the file and does not print the bytes of
        // two pictures.
        EXPECT_TRUE(bytes == other->second) << name << " differs";
    }
}

}  // namespace
