// The HP map and the AI map on the CPU: block tests at the map's edges, the leftover removal's size
// limits and its labels beyond 249 areas, the bit-set build, heals held to the master, and the AI
// map's single-block answer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "battle/CAIMap.h"
#include "battle/CHpMap.h"

namespace {

// Cells given as text rows, top row first ('#' covered, '.' open); the map stores rows bottom first.
void Fill(CHpMap* map, const std::vector<std::string>& rows) {
    const uint32_t height = static_cast<uint32_t>(rows.size());
    const uint32_t width = static_cast<uint32_t>(rows.front().size());
    map->Initialize(width, height);
    for (uint32_t r = 0; r < height; ++r) {
        const uint32_t y = height - 1 - r;
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* cell = map->Mask() + (static_cast<size_t>(y) * width + x) * 4;
            const uint8_t v = rows[r][x] == '#' ? 255 : 0;
            cell[0] = cell[1] = cell[2] = cell[3] = v;
        }
    }
}

// A width x height map with the given cells covered (bottom-first coordinates).
void Cover(CHpMap* map, uint32_t width, uint32_t height,
           const std::vector<std::pair<uint32_t, uint32_t>>& cells) {
    map->Initialize(width, height);
    for (auto [x, y] : cells) map->Mask()[(static_cast<size_t>(y) * width + x) * 4 + 3] = 255;
}

TEST(CHpMapTest, IsCheckAreaTakesABlockEndingAtTheEdgeAndRefusesOneCellFurther) {
    CHpMap map;
    Fill(&map, std::vector<std::string>(8, std::string(10, '#')));
    const uint8_t* cells = map.Mask();
    EXPECT_TRUE(CHpMap::IsCheckArea(cells, 10, 8, 6, 4, 4));
    EXPECT_FALSE(CHpMap::IsCheckArea(cells, 10, 8, 7, 4, 4));
    EXPECT_FALSE(CHpMap::IsCheckArea(cells, 10, 8, 6, 5, 4));
    EXPECT_FALSE(CHpMap::IsCheckArea(cells, 10, 8, 0xFFFFFFF0u, 0, 32));
    EXPECT_TRUE(CHpMap::IsCheckArea(cells, 10, 8, 10, 8, 0));
    // Covered is not enough: every alpha must be 255.
    map.Mask()[(5 * 10 + 8) * 4 + 3] = 254;
    EXPECT_FALSE(CHpMap::IsCheckArea(cells, 10, 8, 6, 4, 4));
}

// At factor 2 on a 10-wide map the last reduced column (4) looks at columns 7..9: one cell into the
// previous block, nothing beyond the width. Reduced row 1 looks at rows 1..3 of the 4.
TEST(CHpMapTest, CulcHighLowOnTheLastColumn) {
    struct Case {
        const char* name;
        std::vector<std::pair<uint32_t, uint32_t>> covered;
        bool any, all;
    };
    std::vector<std::pair<uint32_t, uint32_t>> block;
    for (uint32_t x = 7; x < 10; ++x) {
        for (uint32_t y = 1; y < 4; ++y) block.emplace_back(x, y);
    }
    std::vector<std::pair<uint32_t, uint32_t>> holed = block;
    holed.pop_back();
    const Case cases[] = {
        {"only column 7", {{7, 2}}, true, false},  {"only column 6", {{6, 2}}, false, false},
        {"only row 0", {{9, 0}}, false, false},    {"the whole block", block, true, true},
        {"the block but one", holed, true, false},
    };
    for (const Case& c : cases) {
        CHpMap map;
        Cover(&map, 10, 4, c.covered);
        bool any = !c.any;
        bool all = !c.all;
        map.CulcHighLow(2, 4, 1, &any, &all);
        EXPECT_EQ(any, c.any) << c.name;
        EXPECT_EQ(all, c.all) << c.name;
        EXPECT_EQ(map.CulcHigh(2, 4, 1), c.any) << c.name;
        map.CulcHighLow(2, 4, 1, nullptr, nullptr);
    }
    // Clipped to nothing: any false, all true.
    CHpMap map;
    Cover(&map, 10, 4, {});
    bool any = true, all = false;
    map.CulcHighLow(2, 6, 3, &any, &all);
    EXPECT_FALSE(any);
    EXPECT_TRUE(all);
}

// Areas below 8 x 8 and below 32 cells are removed: a 7 x 7 comb (rows 0, 2, 4, 6 joined at the left)
// has 31 cells; one more cell makes 32.
TEST(CHpMapTest, DeleteTrushRemovesOnlyAreasBelowEveryLimit) {
    const std::vector<std::string> comb31 = {
        ".........", ".#######.", ".#.......", ".#######.", ".#.......",
        ".#######.", ".#.......", ".#######.", ".........",
    };
    std::vector<std::string> comb32 = comb31;
    comb32[2][7] = '#';
    const std::vector<std::string> wide = {"..........", ".########.", ".########.",
                                           ".########.", ".########.", ".########.",
                                           ".########.", ".########.", ".........."};
    std::vector<std::string> tall(10, std::string(9, '.'));
    for (int r = 1; r <= 8; ++r) tall[r] = ".#######.";
    struct Case {
        const char* name;
        std::vector<std::string> rows;
        uint32_t removed;
    };
    const Case cases[] = {
        {"8 x 7", wide, 0},
        {"7 x 8", tall, 0},
        {"7 x 7 of 32 cells", comb32, 0},
        {"7 x 7 of 31 cells", comb31, 31},
    };
    for (const Case& c : cases) {
        CHpMap map;
        Fill(&map, c.rows);
        const uint32_t before = map.CalcHp();
        bool removedAny = c.removed == 0;
        CAIMap ai;
        ai.Initialize(map.Width(), map.Height());
        EXPECT_EQ(map.DeleteTrush(&removedAny, &ai), c.removed) << c.name;
        EXPECT_EQ(removedAny, c.removed != 0) << c.name;
        EXPECT_EQ(map.CalcHp(), before - c.removed) << c.name;
        // The AI map was filled on the way, removed cells included.
        EXPECT_GT(ai.Count(1, 1), 0) << c.name;
    }
}

// Labels are no longer bytes that repeat after 249 areas: the 250th area (a dust dot) once shared the
// first area's label, and removing it cleared the large first area too.
TEST(CHpMapTest, DeleteTrushKeepsEarlierAreasBeyond249Labels) {
    constexpr uint32_t kDots = 250;
    std::vector<std::pair<uint32_t, uint32_t>> cells;
    for (uint32_t x = 0; x < 10; ++x) {
        for (uint32_t y = 0; y < 10; ++y) cells.emplace_back(x, y);
    }
    for (uint32_t k = 0; k < kDots; ++k) cells.emplace_back(12 + 2 * k, 0);
    CHpMap map;
    Cover(&map, 12 + 2 * kDots, 10, cells);
    bool removedAny = false;
    EXPECT_EQ(map.DeleteTrush(&removedAny, nullptr), kDots);
    EXPECT_TRUE(removedAny);
    EXPECT_EQ(map.CalcHp(), 100u);
}

TEST(CHpMapTest, BitSetsBuildMaskMasterAndWork) {
    CHpMap map;
    map.Initialize(34, 3);
    // Two words a row; row 2 lies beyond the sets and reads as open.
    const uint32_t any[] = {0x00000003u, 0x00000002u, 0x80000000u, 0x0u};
    const uint32_t all[] = {0x00000001u, 0x0u, 0x0u, 0x0u};
    map.SetMasterByMap(any, all, 2, 2);
    auto alpha = [](const uint8_t* cells, uint32_t x, uint32_t y) { return cells[(y * 34 + x) * 4 + 3]; };
    EXPECT_EQ(alpha(map.Mask(), 0, 0), 255);
    EXPECT_EQ(alpha(map.Mask(), 1, 0), 255);
    EXPECT_EQ(alpha(map.Mask(), 2, 0), 0);
    EXPECT_EQ(alpha(map.Mask(), 33, 0), 255);
    EXPECT_EQ(alpha(map.Mask(), 31, 1), 255);
    EXPECT_EQ(map.CalcHp(), 4u);
    EXPECT_EQ(alpha(map.Master(), 33, 0), 255);
    EXPECT_EQ(alpha(map.Work(), 0, 0), 255);
    EXPECT_EQ(alpha(map.Work(), 1, 0), 0);
    EXPECT_EQ(CHpMap::CalcHp(map.Work(), 34 * 3 * 4), 1u);
}

TEST(CHpMapTest, HealAfterHoldsTheMaskToTheMaster) {
    CHpMap map;
    Fill(&map, {"##..", "...."});
    map.SetMaster();
    for (size_t at = 3; at < 4 * 8; at += 4) map.Mask()[at] = 200;
    map.HealAfter();
    EXPECT_EQ(map.CalcHp(), 2u);
    EXPECT_EQ(map.CalcHp(199), 2u);
    EXPECT_EQ(map.CalcHp(200), 0u);
}

TEST(CAIMapTest, ASingleCoveredCellAlwaysGivesItsBlock) {
    CHpMap map;
    Cover(&map, 10, 8, {{5, 3}});
    CAIMap ai;
    ai.Initialize(10, 8);
    EXPECT_TRUE(ai.IsOutOfDate());
    EXPECT_EQ(ai.FindTarget(0.0f), eng::Point(0, 0));
    ai.Update(map.Mask(), 10, 8, 0);
    EXPECT_FALSE(ai.IsOutOfDate());
    for (long seed : {1L, 7L, 20140711L}) {
        srand48(seed);
        for (int draw = 0; draw < 5; ++draw) EXPECT_EQ(ai.FindTarget(0.0f), eng::Point(2.0f / 5, 1.0f / 4));
    }
    EXPECT_EQ(ai.Print(), "00000\n00100\n00000\n00000\n");
    // Above the threshold only.
    ai.Update(map.Mask(), 10, 8, 255);
    EXPECT_EQ(ai.FindTarget(0.0f), eng::Point(0, 0));
    // Odd sizes round the grid up; cells beyond it are ignored.
    ai.Initialize(9, 7);
    EXPECT_EQ(ai.Columns(), 5);
    EXPECT_EQ(ai.Rows(), 4);
    ai.Set(10, 8);
    EXPECT_EQ(ai.FindTarget(0.0f), eng::Point(0, 0));
}

}  // namespace
