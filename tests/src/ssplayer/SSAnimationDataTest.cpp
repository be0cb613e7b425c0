// The animation file reader over files made by the animation writer: record and user-data sizes and the
// defaults of absent fields, and the load-time check that refuses a damaged file whole.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "SSTestSupport.h"
#include "ssplayer/SSAnimationData.h"
#include "support/TestSupport.h"

namespace {

// One frame holding `record` for part "p" (and a second part "q"), with `userData` if given.
std::string OneRecord(const std::string& record, const std::string& userData = "") {
    // `record` and `userData` are pasted as they stand into the arrays of the single frame, so a
    // caller may pass several objects joined by commas, and an empty `userData` leaves an empty
    // list. Parts are numbered by their place: "p" is 0 and "q" is 1.
    return R"({"images": ["a.png"], "parts": [{"name": "p", "image": 0}, {"name": "q", "image": 0}],
               "frames": [{"records": [)" +
           record + R"(], "userData": [)" + userData + "]}]}";
}

// Sizes are measured through the read itself: ReadPartFrame moves `offset` past the record, so the
// distance from `start` is the number of bytes it took. A field whose flag and size disagree would
// shift whatever is read after it.
TEST(SSAnimationDataTest, RecordsHoldExactlyTheFieldsTheirFlagsAnnounce) {
    struct Case {
        const char* name;
        std::string record;
        uint32_t flags;
        size_t size;
    };
    // Colours may be written as "#AARRGGBB" strings or as plain numbers, and this record mixes
    // both. Opacity 300 is too large for a byte on purpose.
    const char* const kAll =
        R"({"part": "p", "rect": [1, 2, 30, 40], "pos": [5, 6], "originX": 7, "originY": 8,
        "rotation": 45.5, "scaleX": 2, "scaleY": -0.5, "opacity": 300,
        "vertex": {"tl": [1, 2], "tr": [3, 4], "bl": [5, 6], "br": [7, 8]}, "blendType": "subtract",
        "color": "#80FF0000", "colors": {"tl": "#01020304", "tr": 5, "bl": 6, "br": 7}})";
    // The fixed part is 18 bytes and already holds the rectangle and position, which raise no
    // flag. With every optional field the sum is 18 + 4 (origins) + 12 (rotation and scales) + 2
    // (opacity) + 16 (four corner offsets) + 2 (blend type) + 20 (five colours) = 74. The blend
    // type has no flag of its own: 0x7FFF0 has 15 bits for the other 15 fields, and a lone corner
    // colour costs 4 + 2 bytes. Flips and hiding are bare flags without data.
    const Case cases[] = {
        {"flags 0", R"({"part": "p", "rect": [0, 0, 8, 8]})", 0u, 18},
        {"every field", kAll, 0x7FFF0u, 18 + 2 + 2 + 4 + 4 + 4 + 2 + 4 * 4 + 2 + 5 * 4},
        {"one corner colour", R"({"part": "p", "colors": {"bl": "#FF102030"}})", 0x20000u, 18 + 6},
        {"flips and hidden", R"({"part": "p", "flipX": true, "flipY": true, "hidden": true})", 0x7u, 18},
    };
    for (const Case& c : cases) {
        SSAnimationDataPtr data = ss_test::Build(OneRecord(c.record));
        ASSERT_NE(data, nullptr) << c.name;
        uint32_t offset = data->GetFirstRecord(0);
        // Kept apart because the read below changes `offset`.
        const uint32_t start = offset;
        SSPartFrame record;
        ASSERT_TRUE(data->ReadPartFrame(offset, &record)) << c.name;
        EXPECT_EQ(record.mFlags, c.flags) << c.name;
        EXPECT_EQ(offset - start, c.size) << c.name;
    }

    SSAnimationDataPtr data = ss_test::Build(OneRecord(kAll));
    uint32_t offset = data->GetFirstRecord(0);
    SSPartFrame r;
    ASSERT_TRUE(data->ReadPartFrame(offset, &r));
    EXPECT_EQ(r.mOriginX, 7);
    EXPECT_EQ(r.mOriginY, 8);
    EXPECT_FLOAT_EQ(r.mRotation, 45.5f);
    EXPECT_FLOAT_EQ(r.mScaleY, -0.5f);
    // The low byte is what remains: 300 - 256 = 44.
    EXPECT_EQ(r.mOpacity, 300 & 0xFF);
    EXPECT_EQ(r.mOffsets[SSFormat::kBR][0], 7);
    EXPECT_EQ(r.mOffsets[SSFormat::kBR][1], 8);
    EXPECT_EQ(r.mBlendType, 3);
    // Single corners override the all-vertex colour, in file order.
    EXPECT_EQ(r.mColors[SSFormat::kTL], 0x01020304u);
    // The plain number 7 replaces the 0x80FF0000 that "color" gave to all four corners.
    EXPECT_EQ(r.mColors[SSFormat::kBR], 7u);
}

// A field left out of the record must still come back with a usable value, since the reader fills
// the whole SSPartFrame and not just what the flags announce.
TEST(SSAnimationDataTest, AbsentFieldsTakeTheirDefaults) {
    struct Case {
        std::string record;
        int originX, originY;
    };
    // The default origin is half the rectangle's size, rounded towards zero: 7 gives 3 and -9
    // gives -4. Halving by a right shift would give -5 for the latter.
    const Case cases[] = {
        {R"({"part": "p", "rect": [0, 0, 7, 8]})", 3, 4},
        {R"({"part": "p", "rect": [0, 0, -7, -9]})", -3, -4},
    };
    for (const Case& c : cases) {
        SSAnimationDataPtr data = ss_test::Build(OneRecord(c.record));
        ASSERT_NE(data, nullptr);
        uint32_t offset = data->GetFirstRecord(0);
        SSPartFrame r;
        ASSERT_TRUE(data->ReadPartFrame(offset, &r));
        EXPECT_EQ(r.mOriginX, c.originX);
        EXPECT_EQ(r.mOriginY, c.originY);
        EXPECT_EQ(r.mRotation, 0.0f);
        EXPECT_EQ(r.mScaleX, 1.0f);
        EXPECT_EQ(r.mScaleY, 1.0f);
        EXPECT_EQ(r.mOpacity, 255);
        // Without a colour in the record there is no blend type to read.
        EXPECT_FALSE(r.mHasBlendType);
        for (uint32_t color : r.mColors) EXPECT_EQ(color, SSFormat::kDefaultCornerColor);
    }
    // A lone corner colour leaves the other three white with rate 0.
    SSAnimationDataPtr data = ss_test::Build(OneRecord(R"({"part": "p", "colors": {"bl": "#FF102030"}})"));
    uint32_t offset = data->GetFirstRecord(0);
    SSPartFrame r;
    ASSERT_TRUE(data->ReadPartFrame(offset, &r));
    // The JSON names no blend type here; the colour alone brings one into the record.
    EXPECT_TRUE(r.mHasBlendType);
    EXPECT_EQ(r.mColors[SSFormat::kBL], 0xFF102030u);
    EXPECT_EQ(r.mColors[SSFormat::kTL], 0x00FFFFFFu);
    EXPECT_EQ(r.mColors[SSFormat::kBR], 0x00FFFFFFu);
}

// An item is 4 bytes of flags and part number, followed by the fields its flags name. A text is a
// 2-byte length and the characters with their NUL, padded so that the next item starts on an even
// offset.
TEST(SSAnimationDataTest, UserDataTextsArePaddedToEvenLengths) {
    struct Case {
        std::string userData;
        size_t size;
        int flags;
    };
    // "abc" and its NUL fill 4 bytes, "abcd" needs 5 and is padded to 6, and the empty text still
    // takes 2. Number, rectangle and point take 4, 16 and 8 bytes. An empty text differs from an
    // absent one: it sets the text flag.
    const Case cases[] = {
        {R"({"part": "q", "text": "abc"})", 4 + 2 + 4, SSFormat::kUserText},
        {R"({"part": "q", "text": "abcd"})", 4 + 2 + 6, SSFormat::kUserText},
        {R"({"part": "q", "text": ""})", 4 + 2 + 2, SSFormat::kUserText},
        {R"({"part": "q", "number": -5, "rect": [1, 2, 3, 4], "point": [5, 6]})", 4 + 4 + 16 + 8, 7},
        {R"({"part": "q"})", 4, 0},
    };
    for (const Case& c : cases) {
        SSAnimationDataPtr data = ss_test::Build(OneRecord(R"({"part": "p"})", c.userData));
        ASSERT_NE(data, nullptr) << c.userData;
        uint32_t offset = data->GetFirstUserData(0);
        const uint32_t start = offset;
        SSUserData u;
        // Starts at a value no part has, so the check below fails if the read leaves it untouched.
        int part = -1;
        ASSERT_TRUE(data->ReadUserData(offset, &u, &part));
        EXPECT_EQ(offset - start, c.size) << c.userData;
        EXPECT_EQ(u.flags, c.flags) << c.userData;
        EXPECT_EQ(part, 1);
    }
    // Two items in a row, read into the same SSUserData, show that the offset left by one read is
    // where the next begins.
    SSAnimationDataPtr data = ss_test::Build(
        OneRecord(R"({"part": "p"})", R"({"part": "q", "number": -5, "rect": [1, 2, 3, 4], "point": [5, 6]},
                                        {"part": "p", "text": "hit"})"));
    uint32_t offset = data->GetFirstUserData(0);
    SSUserData u;
    int part = -1;
    ASSERT_TRUE(data->ReadUserData(offset, &u, &part));
    EXPECT_EQ(u.number, -5);
    EXPECT_EQ(u.rect[3], 4);
    EXPECT_EQ(u.point[1], 6);
    // A null text marks the absence of the text field, so users must test it before reading.
    EXPECT_EQ(u.text, nullptr);
    ASSERT_TRUE(data->ReadUserData(offset, &u, &part));
    EXPECT_STREQ(u.text, "hit");
    // The -5 of the first item is gone: a read clears the fields its own item lacks.
    EXPECT_EQ(u.number, 0);
    EXPECT_EQ(part, 0);
}

// The source refers to parents and images by name and the file by number, so "root" reads back as
// 0 and "y/z.png" as 1. A part without an image gets -1, and a frame written as {} has no records.
TEST(SSAnimationDataTest, TablesAndNamesReadBack) {
    SSAnimationDataPtr data = ss_test::Build(R"({"fps": 24, "inherit": true, "images": ["x.png", "y/z.png"],
        "parts": [{"name": "root", "kind": 1}, {"name": "arm", "parent": "root", "image": "y/z.png", "blend": "additive"}],
        "frames": [{}, {"records": [{"part": "arm"}]}]})");
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->GetFlags(), SSFormat::kAnimeInherit);
    EXPECT_EQ(data->GetFps(), 24);
    EXPECT_EQ(data->GetNumFrames(), 2);
    EXPECT_EQ(data->GetNumImages(), 2);
    EXPECT_STREQ(data->GetImageName(1), "y/z.png");
    EXPECT_EQ(data->FindPart("arm"), 1);
    // Names must match whole; a prefix of "arm" finds nothing.
    EXPECT_EQ(data->FindPart("ar"), -1);
    EXPECT_EQ(data->FindPart(nullptr), -1);
    EXPECT_EQ(data->GetPartKind(0), 1);
    EXPECT_EQ(data->GetPartParent(1), 0);
    EXPECT_EQ(data->GetPartImage(1), 1);
    EXPECT_EQ(data->GetPartImage(0), -1);
    EXPECT_EQ(data->GetPartAlphaBlend(1), 2);
    EXPECT_EQ(data->GetNumRecords(0), 0);
    EXPECT_EQ(data->GetNumRecords(1), 1);
}

// Copies the bytes because `at` need not be aligned for a uint32_t. There is no range check: four
// bytes must exist from `at` on.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    uint32_t v;
    std::memcpy(&v, b.data() + at, sizeof(v));
    return v;
}

// The cast keeps the low 16 bits, so -1 is stored as 0xFFFF and 60000 fits as well. It overwrites
// in place and does not grow the buffer.
void Put16(std::vector<uint8_t>& b, size_t at, int v) {
    const uint16_t u = static_cast<uint16_t>(v);
    std::memcpy(b.data() + at, &u, sizeof(u));
}

void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    std::memcpy(b.data() + at, &v, sizeof(v));
}

// Each case breaks one place of a file known to load, so a refusal can be put down to that place
// alone.
TEST(SSAnimationDataTest, ADamagedFileIsRefusedWholeWithALoggedError) {
    const std::string source = R"({"inherit": true, "images": ["a.png"],
        "parts": [{"name": "root"}, {"name": "child", "parent": "root", "image": 0}],
        "frames": [{"records": [{"part": "child", "rect": [0, 0, 4, 4]}],
                    "userData": [{"part": "child", "text": "abc"}]}]})";
    const std::vector<uint8_t> good = ss_test::Bytes(source);
    // Without this check the refusals below would prove nothing, as the source itself might be
    // unacceptable.
    ASSERT_NE(SSAnimationData::CreateCopy(good.data(), good.size(), "good"), nullptr);
    // Offsets are taken from the file's own header, so the cases follow the tables if the writer
    // moves them. The word at 12 holds the flags, 16, 20 and 24 the part, frame and image tables,
    // and the 16-bit values at 28 and 30 the part and frame counts.
    const size_t partTable = U32(good, 16);
    const size_t frameTable = U32(good, 20);
    const size_t imageTable = U32(good, 24);
    // A frame's entry starts with the offsets of its records and of its user data, followed by
    // their 16-bit counts at 8 and 10.
    const size_t record = U32(good, frameTable);
    const size_t user = U32(good, frameTable + 4);

    using Damage = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* name;
        Damage damage;
    };
    // Part entries are 16 bytes, so partTable + 16 is "child", with its parent at 6 and its image
    // at 8. With two parts, number 2 is the first one out of range. In the user data the text
    // starts at user + 6, so the NUL of "abc" is at user + 6 + 3.
    const Case cases[] = {
        {"shorter than the header", [](std::vector<uint8_t>& b) { b.resize(33); }},
        {"negative part count", [](std::vector<uint8_t>& b) { Put16(b, 28, -1); }},
        {"no frames", [](std::vector<uint8_t>& b) { Put16(b, 30, 0); }},
        {"part table past the end",
         [](std::vector<uint8_t>& b) { Put32(b, 16, static_cast<uint32_t>(b.size() - 8)); }},
        {"frame table past the end",
         [](std::vector<uint8_t>& b) { Put32(b, 20, static_cast<uint32_t>(b.size())); }},
        {"part name outside",
         [&](std::vector<uint8_t>& b) { Put32(b, partTable, static_cast<uint32_t>(b.size())); }},
        {"part name not terminated",
         [&](std::vector<uint8_t>& b) {
             b.back() = 'x';  // the last text of the file loses its NUL
         }},
        {"parent out of range", [&](std::vector<uint8_t>& b) { Put16(b, partTable + 16 + 6, 2); }},
        {"negative parent", [&](std::vector<uint8_t>& b) { Put16(b, partTable + 16 + 6, -1); }},
        {"image name outside", [&](std::vector<uint8_t>& b) { Put32(b, imageTable, 0xFFFFFF00u); }},
        {"image table without end",
         [&](std::vector<uint8_t>& b) { Put32(b, 24, static_cast<uint32_t>(b.size() - 2)); }},
        {"record part out of range", [&](std::vector<uint8_t>& b) { Put16(b, record + 4, 2); }},
        {"records past the end",
         [&](std::vector<uint8_t>& b) { Put32(b, frameTable, static_cast<uint32_t>(b.size() - 10)); }},
        {"more records than the file holds",
         [&](std::vector<uint8_t>& b) { Put16(b, frameTable + 8, 30000); }},
        {"negative record count", [&](std::vector<uint8_t>& b) { Put16(b, frameTable + 8, -1); }},
        {"user-data part out of range", [&](std::vector<uint8_t>& b) { Put16(b, user + 2, 7); }},
        {"user-data text longer than the file", [&](std::vector<uint8_t>& b) { Put16(b, user + 4, 60000); }},
        {"user-data text without its NUL", [&](std::vector<uint8_t>& b) { b[user + 6 + 3] = 'd'; }},
        {"negative user-data count", [&](std::vector<uint8_t>& b) { Put16(b, frameTable + 10, -2); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // A new capture for each case keeps the message of an earlier refusal from satisfying this
        // one.
        testing_support::LogCapture log;
        EXPECT_EQ(SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "damaged.ssba"), nullptr) << c.name;
        EXPECT_TRUE(log.Contains("\"damaged.ssba\" refused")) << c.name;
    }
    // Parents are read only with the inheritance flag; an image number is never checked (it draws nothing).
    std::vector<uint8_t> bytes = good;
    // Inheritance is the one flag this source sets, so clearing the word turns it off and parent
    // 99 is no longer looked at.
    Put32(bytes, 12, 0);
    Put16(bytes, partTable + 16 + 6, 99);
    Put16(bytes, partTable + 16 + 8, 40);
    EXPECT_NE(SSAnimationData::CreateCopy(bytes.data(), bytes.size(), "no inheritance"), nullptr);
}

// Absent data has its own message, distinct from the "refused" of a damaged file.
TEST(SSAnimationDataTest, AMissingBufferIsRefused) {
    testing_support::LogCapture log;
    EXPECT_EQ(SSAnimationData::Create(nullptr, 0, "none.ssba"), nullptr);
    EXPECT_TRUE(log.Contains("\"none.ssba\" has no data"));
}

}  // namespace
