/*
 * Checks the random, bit and geometry helpers of CAppTool. The random tests reseed the C library's
 * lrand48 sequence with one fixed seed, so a value can be predicted by drawing it first and
 * seeding again. They also count the draws a helper makes, because one draw more or less shifts
 * every later random result. The bit and geometry tests compare small inputs with results worked
 * out by hand. The debug flags are shared state, and their test sets them back at its end.
 */
#include "app/CAppTool.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

namespace {

constexpr long kSeed = 20140711;

// Number of lrand48 draws that `action` made, found by where the sequence continues afterwards.
template <class F>
int CountDraws(F action) {
    // If the action draws twice, next is the third value; after reseeding, the loop skips two
    // values and matches at n = 2. The result is -1 if nothing matches within 100,000 draws.
    srand48(kSeed);
    action();
    const long next = lrand48();
    srand48(kSeed);
    for (int n = 0; n < 100000; ++n) {
        if (lrand48() == next) return n;
    }
    return -1;
}

TEST(CAppToolRandomTest, RandIsLrand48TimesTwoToTheMinus31) {
    srand48(kSeed);
    // Braced initialisers are evaluated from left to right, so the array holds the draws in
    // sequence order.
    const long draws[] = {lrand48(), lrand48(), lrand48()};
    srand48(kSeed);
    for (long d : draws) EXPECT_EQ(CAppTool::Rand(), static_cast<float>(d) * (1.0f / 2147483648.0f));
    srand48(kSeed);
    // Looks at the coming draw, then seeds again so that the helper under test receives the same
    // one.
    const float r = CAppTool::Rand();
    srand48(kSeed);
    EXPECT_FLOAT_EQ(CAppTool::RandArea(10.0f, 20.0f), 10.0f + r * 10.0f);
    srand48(kSeed);
    EXPECT_FLOAT_EQ(CAppTool::RandSize(-5.0f, 4.0f), -5.0f + r * 4.0f);
}

TEST(CAppToolRandomTest, RandAreaIStaysWithinItsBounds) {
    srand48(kSeed);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(CAppTool::RandAreaI(3, 5));
    // The upper bound is excluded: a range of 3 to 5 yields 3 and 4.
    EXPECT_EQ(seen, (std::set<int>{3, 4}));
    // The nonce's full range: the float reaches 2^31, which must clamp rather than overflow.
    for (int i = 0; i < 2000; ++i) {
        const int v = CAppTool::RandAreaI(0, 2147483647);
        EXPECT_GE(v, 0);
    }
    EXPECT_EQ(CAppTool::RandAreaI(7, 7), 7);
}

TEST(CAppToolRandomTest, CertainRatesDrawNothing) {
    // Rates of 100, 0 and below are decided without touching the sequence; a rate in between costs
    // one draw.
    EXPECT_EQ(CountDraws([] { EXPECT_TRUE(CAppTool::RandRate100i(100)); }), 0);
    EXPECT_EQ(CountDraws([] { EXPECT_FALSE(CAppTool::RandRate100i(0)); }), 0);
    EXPECT_EQ(CountDraws([] { EXPECT_FALSE(CAppTool::RandRate100i(-3)); }), 0);
    EXPECT_EQ(CountDraws([] { CAppTool::RandRate100i(50); }), 1);
    srand48(kSeed);
    const float r = CAppTool::Rand();
    srand48(kSeed);
    EXPECT_EQ(CAppTool::RandRate100(37.0f), r * 100.0f < 37.0f);
}

TEST(CAppToolRandomTest, RandArrayDrawsTwicePerSwapAndKeepsTheElements) {
    uint8_t bytes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The last argument is the number of rounds: 25 rounds of two draws make 50. Sorting
    // afterwards shows that elements were only moved, not lost or doubled.
    EXPECT_EQ(CountDraws([&] { CAppTool::RandArray(bytes, 9, 25); }), 50);
    std::sort(bytes, bytes + 9);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(bytes[i], i + 1);
    uint8_t one[] = {42};
    // With a single element there is nothing to swap, so no draws are spent.
    EXPECT_EQ(CountDraws([&] { CAppTool::RandArray(one, 1, 10); }), 0);
    EXPECT_EQ(one[0], 42);
}

TEST(CAppToolRandomTest, RandArraySwapsWithTheSuccessorWhenBothDrawsMeet) {
    // Two elements: i and j are each 0 or 1; equal draws swap with the successor, so every round swaps.
    uint8_t pair[] = {1, 2};
    srand48(kSeed);
    // Three rounds swap three times: 1,2 becomes 2,1, then 1,2, then 2,1, whatever the seed.
    CAppTool::RandArray(pair, 2, 3);
    EXPECT_EQ(pair[0], 2);
    EXPECT_EQ(pair[1], 1);
}

TEST(CAppToolRandomTest, CreateRandTableRoundsAndValues) {
    std::vector<int> table;
    // A round argument of 0 still shuffles once, which costs two draws. The last argument is the
    // first value, so five elements run from 10 to 14.
    EXPECT_EQ(CountDraws([&] { table = CAppTool::createRandTable(0, 5, 0, 10); }), 2);
    std::vector<int> sorted = table;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{10, 11, 12, 13, 14}));

    // m = 8, k = min(80, 100): 81 rounds; only the first n of the shuffled run come back.
    EXPECT_EQ(CountDraws([&] { table = CAppTool::createRandTable(8, 3, 100, 0); }), 162);
    ASSERT_EQ(table.size(), 3u);
    EXPECT_EQ(std::set<int>(table.begin(), table.end()).size(), 3u);
    for (int v : table) EXPECT_TRUE(v >= 0 && v < 8);

    // A negative round count shuffles nothing.
    EXPECT_EQ(CountDraws([&] { table = CAppTool::createRandTable(0, 4, -1, 1); }), 0);
    EXPECT_EQ(table, (std::vector<int>{1, 2, 3, 4}));
    // An empty run spends no draws even though rounds were asked for.
    EXPECT_EQ(CountDraws([&] { table = CAppTool::createRandTable(0, 0, 5, 0); }), 0);
    EXPECT_TRUE(table.empty());
    // Asking for no elements of a longer run still shuffles it: the draws stay in step.
    EXPECT_EQ(CountDraws([&] { table = CAppTool::createRandTable(3, 0, 1, 0); }), 4);
    EXPECT_TRUE(table.empty());
}

TEST(CAppToolRandomTest, RandBitIndexNeverPicksTheHighestOfSeveral) {
    srand48(kSeed);
    for (int i = 0; i < 200; ++i) {
        // Bits 1 and 3 are set and the higher one is never chosen, which leaves 1. A lone bit is
        // returned as it is, and bit 4 lies outside a width of 4, so it counts as absent.
        EXPECT_EQ(CAppTool::RandBitIndex(0b1010, 4), 1);
        EXPECT_EQ(CAppTool::RandBitIndex(0b1000, 4), 3);
        EXPECT_EQ(CAppTool::RandBitIndex(0b10000, 4), -1);
        const int v = CAppTool::RandBitIndex(0b1011, 4);
        EXPECT_TRUE(v == 0 || v == 1) << v;
    }
    EXPECT_EQ(CountDraws([] { CAppTool::RandBitIndex(0, 32); }), 0);
    // One draw is spent even when a single bit leaves no choice.
    EXPECT_EQ(CountDraws([] { CAppTool::RandBitIndex(0b1, 32); }), 1);
}

TEST(CAppToolBitsTest, WordsAndMasks) {
    EXPECT_EQ(CAppTool::FillBit(0), 0u);
    EXPECT_EQ(CAppTool::FillBit(5), 0x1Fu);
    EXPECT_EQ(CAppTool::FillBit(31), 0x7FFFFFFFu);
    // A full word is an edge case of its own, since shifting a 32-bit value by 32 is undefined in
    // C++.
    EXPECT_EQ(CAppTool::FillBit(32), 0xFFFFFFFFu);
    EXPECT_EQ(CAppTool::NumBit(0), 0);
    EXPECT_EQ(CAppTool::NumBit(0xF0F00001u), 9);
    EXPECT_EQ(CAppTool::OnBitIndex(0b10110, 0), 1);
    // The second argument counts set bits from zero, lowest first. Bits 1, 2 and 4 are set here,
    // so 0 gives 1, 2 gives 4, and 3 finds nothing.
    EXPECT_EQ(CAppTool::OnBitIndex(0b10110, 2), 4);
    EXPECT_EQ(CAppTool::OnBitIndex(0b10110, 3), -1);
    EXPECT_EQ(CAppTool::OnBitIndex(0x80000000u, 0), 31);
    EXPECT_EQ(CAppTool::FillMask(0x00000000u), 0u);
    EXPECT_EQ(CAppTool::FillMask(0x0F080301u), 0x7F000701u);
}

TEST(CAppToolBitsTest, BitSetsSpanWords) {
    uint32_t set[3] = {};
    CAppTool::OnBit(set, 0, 96);
    // Bit 33 is bit 1 of the second word (33 = 32 + 1), and bit 95 is the top bit of the third.
    CAppTool::OnBit(set, 33, 96);
    CAppTool::SetBit(set, 95, true, 96);
    EXPECT_EQ(set[0], 1u);
    EXPECT_EQ(set[1], 2u);
    EXPECT_EQ(set[2], 0x80000000u);
    EXPECT_TRUE(CAppTool::IsBit(set, 33, 96));
    EXPECT_FALSE(CAppTool::IsBit(set, 32, 96));
    CAppTool::SetBit(set, 33, false, 96);
    CAppTool::OffBit(set, 95, 96);
    EXPECT_EQ(set[1], 0u);
    EXPECT_EQ(set[2], 0u);
}

TEST(CAppToolBitsTest, DebugFlagsStartAtThree) {
    EXPECT_TRUE(CAppTool::IsDebug(1));
    EXPECT_TRUE(CAppTool::IsDebug(2));
    EXPECT_FALSE(CAppTool::IsDebug(4));
    // With a second argument the call changes the flags and returns all of them: 3 without 2 is 1,
    // and adding 8 gives 9.
    EXPECT_EQ(CAppTool::IsDebug(2, false), 1u);
    EXPECT_EQ(CAppTool::IsDebug(8, true), 9u);
    EXPECT_EQ(CAppTool::IsDebug(0xFFFFFFFFu, false), 0u);
    // The flags outlive the test, so the start value is set again.
    CAppTool::IsDebug(3, true);
}

TEST(CAppToolGeometryTest, AnglesAndRotation) {
    const float pi = 3.1415927f;
    // Angles beyond pi are brought back by one full turn: 3.5 becomes about -2.78.
    EXPECT_FLOAT_EQ(CAppTool::FixAngle(3.5f), 3.5f - 2.0f * pi);
    EXPECT_FLOAT_EQ(CAppTool::FixAngle(-3.5f), -3.5f + 2.0f * pi);
    EXPECT_EQ(CAppTool::FixAngle(3.0f), 3.0f);
    // Rotate takes degrees and RotateD radians. In both, a positive angle turns clockwise when y
    // points up.
    const eng::Point r = CAppTool::Rotate({1.0f, 0.0f}, 90.0f);
    EXPECT_NEAR(r.x, 0.0f, 1e-6f);
    EXPECT_NEAR(r.y, -1.0f, 1e-6f);
    const eng::Point d = CAppTool::RotateD({0.0f, 2.0f}, pi / 2.0f);
    EXPECT_NEAR(d.x, 2.0f, 1e-6f);
    EXPECT_NEAR(d.y, 0.0f, 1e-6f);
}

TEST(CAppToolGeometryTest, VectorOperations) {
    EXPECT_EQ(CAppTool::Dot({1, 2}, {3, 4}), 11.0f);
    EXPECT_EQ(CAppTool::Cross({1, 2}, {3, 4}), -2.0f);
    EXPECT_EQ(CAppTool::Distance({1, 1}, {4, 5}), 5.0f);
    const eng::Point n = CAppTool::Normalize({3, 4});
    EXPECT_FLOAT_EQ(n.x, 0.6f);
    EXPECT_FLOAT_EQ(n.y, 0.8f);
    // A zero vector has no direction and yields a non-finite result, so callers have to rule it
    // out themselves.
    EXPECT_FALSE(std::isfinite(CAppTool::Normalize({0, 0}).x));
    // A ball falling to the right onto a floor bounces up to the right, as a unit vector.
    const eng::Point b = CAppTool::Reflect({3, -3}, {0, 5});
    EXPECT_FLOAT_EQ(b.x, std::sqrt(0.5f));
    EXPECT_FLOAT_EQ(b.y, std::sqrt(0.5f));
}

TEST(CAppToolGeometryTest, DistanceToSegment) {
    const eng::Point a{0, 0}, b{10, 0};
    EXPECT_FLOAT_EQ(CAppTool::DistanceLsP(a, b, {5, 3}), 3.0f);
    // The foot of the perpendicular lies before a, so the distance is taken to a itself: sides 3
    // and 4 give 5. The next case does the same at b.
    EXPECT_FLOAT_EQ(CAppTool::DistanceLsP(a, b, {-3, 4}), 5.0f);
    EXPECT_FLOAT_EQ(CAppTool::DistanceLsP(a, b, {13, -4}), 5.0f);
    EXPECT_FLOAT_EQ(CAppTool::DistanceLsP(a, b, {0, 2}), 2.0f);
}

TEST(CAppToolGeometryTest, SegmentAgainstCircle) {
    // The fourth argument is the squared radius: 25 stands for radius 5, which (3, 4) meets
    // exactly, and 4 for radius 2.
    eng::Point out{-99, -99};
    // End point exactly on the circle is a hit at that end.
    EXPECT_TRUE(CAppTool::IsHitCircleByLine({3, 4}, {30, 40}, {0, 0}, 25.0f, &out));
    EXPECT_EQ(out, eng::Point(3, 4));
    EXPECT_TRUE(CAppTool::IsHitCircleByLine({30, 40}, {3, 4}, {0, 0}, 25.0f, &out));
    EXPECT_EQ(out, eng::Point(3, 4));
    // Crossing the circle: contact is the nearest point of the segment.
    EXPECT_TRUE(CAppTool::IsHitCircleByLine({-10, 1}, {10, 1}, {0, 0}, 4.0f, &out));
    EXPECT_EQ(out, eng::Point(0, 1));
    // A line passing at exactly the radius does not hit, and out stays.
    out = {-99, -99};
    EXPECT_FALSE(CAppTool::IsHitCircleByLine({-10, 2}, {10, 2}, {0, 0}, 4.0f, &out));
    EXPECT_EQ(out, eng::Point(-99, -99));
    // The nearest point of the line lies outside the segment.
    EXPECT_FALSE(CAppTool::IsHitCircleByLine({5, 0}, {10, 0}, {0, 0}, 4.0f, nullptr));
    // Both ends coincide, so the segment has no length; its squared distance of 50 is far above 4.
    // The output pointer may be null.
    EXPECT_FALSE(CAppTool::IsHitCircleByLine({5, 5}, {5, 5}, {0, 0}, 4.0f, nullptr));
}

TEST(CAppToolGeometryTest, RectanglesAndSizes) {
    EXPECT_EQ(CAppTool::RectCenter({10, 20, 4, 6}), eng::Point(12, 23));
    // The direction runs from centre to centre, (1, 1) to (4, 5), and is normalised: (3, 4) / 5.
    const eng::Point dir = CAppTool::RectDir({0, 0, 2, 2}, {3, 4, 2, 2});
    EXPECT_FLOAT_EQ(dir.x, 0.6f);
    EXPECT_FLOAT_EQ(dir.y, 0.8f);
    eng::Rect r{0, 0, 10, 10};
    // The first rectangle grows in place to cover both: x from -5 to 10 and y from 0 to 25.
    CAppTool::RectMerge(r, {-5, 5, 10, 20});
    EXPECT_EQ(r, eng::Rect(-5, 0, 15, 25));
    eng::Size s{3, 4};
    CAppTool::Scale(s, 2.5f);
    EXPECT_EQ(s, eng::Size(7.5f, 10));
}

}  // namespace
