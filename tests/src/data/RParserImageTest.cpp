/*
 * Builds table images in memory and checks how RParserImage prepares them in place, finds structs
 * by index or name, and refuses malformed input. MakeTable turns Row values into an image of
 * either byte order, and Id, Value, Small and Note read the records back at fixed offsets. Init
 * has to succeed before any record is read, because it converts the caller's own buffer; the
 * pointers handed out lead into that buffer, so it must outlive their use. Other tests damage
 * chosen bytes, or feed raw images whose parts overlap, and check that Init rejects them or that
 * what it accepts stays within the buffer.
 */
#include "data/RParserImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

#include "support/TestSupport.h"
#include "tableimage/TableImageWriter.h"

namespace {

using tableimage::RecordBuilder;
using tableimage::TableImageWriter;

// Source values of one record. MakeTable writes them as a text word at 0, a 32-bit value at 4, a
// 16-bit value at 8, the byte 7 at 10, one pad byte and a text word at 12. The accessors and
// kRowSize repeat this layout, so they must change together with it.
struct Row {
    const char* mId;
    int32_t mValue;
    int16_t mSmall;
    const char* mNote;  // may be null
};

// Each row is added as a struct of its own, so three rows make three directory entries. The 3
// given to Add is the count that the reader reports for an entry; it does not follow the number of
// rows.
std::vector<uint8_t> MakeTable(const std::vector<Row>& rows, bool bigEndian, bool sorted = false) {
    TableImageWriter writer;
    writer.SetBigEndian(bigEndian);
    writer.SetSorted(sorted);
    for (const Row& row : rows) {
        RecordBuilder record;
        record.Text(std::string(row.mId)).I32(row.mValue).I16(row.mSmall).U8(7).Pad(1);
        // An absent note is written as nullopt so that it reads back as a null pointer, not as an
        // empty text.
        record.Text(row.mNote ? std::optional<std::string>(row.mNote) : std::nullopt);
        writer.Add("tRow", record, 3);
    }
    std::string error;
    std::vector<uint8_t> image = writer.Build(&error);
    // EXPECT rather than ASSERT, since a fatal assertion returns without a value and cannot stand
    // in a function that returns one.
    EXPECT_TRUE(error.empty()) << error;
    return image;
}

// Accessors as the master records read their rows: at fixed offsets, texts resolved from the field.
const char* Id(const unsigned char* row) {
    return RParserImage::ResolveText(row);
}
int32_t Value(const unsigned char* row) {
    int32_t v;
    // Copying the bytes avoids a misaligned or wrongly typed read through the byte pointer. No
    // swap is needed here, as Init has already put the field in host order.
    std::memcpy(&v, row + 4, 4);
    return v;
}
int16_t Small(const unsigned char* row) {
    int16_t v;
    std::memcpy(&v, row + 8, 2);
    return v;
}
const char* Note(const unsigned char* row) {
    return RParserImage::ResolveText(row + 12);
}
constexpr size_t kRowSize = 16;

// The ids are out of order so that sorting shows, two rows use the same note and one has none.
// 305419896 is 0x12345678: its four bytes all differ, so a wrong swap cannot go unnoticed. The
// negative values check the sign.
const std::vector<Row> kRows = {
    {"cd0002", 20, -2, "second"}, {"cd0001", 10, -1, nullptr}, {"cd0003", 305419896, 0x1234, "second"}};

TEST(RParserImageTest, BothByteOrdersPrepareToTheSameRows) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        std::vector<uint8_t> image = MakeTable(kRows, bigEndian);
        RParserImage reader;
        ASSERT_TRUE(reader.Init(image.data(), image.size()));
        EXPECT_EQ(image[0], '%');
        EXPECT_EQ(image[5], 1);
        ASSERT_EQ(reader.NumStruct(), 3);
        int count = 0;
        const unsigned char* rows = reader.GetStructTop(&count);
        ASSERT_NE(rows, nullptr);
        EXPECT_EQ(count, 3);
        // Asserted before the loop, which steps through the records of all three entries as one
        // run of 3 * 16 = 48 bytes.
        ASSERT_TRUE(reader.Contains(rows, 3 * kRowSize));
        for (size_t i = 0; i < kRows.size(); ++i) {
            const unsigned char* row = rows + i * kRowSize;
            EXPECT_STREQ(Id(row), kRows[i].mId);
            EXPECT_EQ(Value(row), kRows[i].mValue);
            EXPECT_EQ(Small(row), kRows[i].mSmall);
            EXPECT_EQ(row[10], 7);  // one-byte fields are never swapped
            if (kRows[i].mNote) {
                EXPECT_STREQ(Note(row), kRows[i].mNote);
            } else {
                EXPECT_EQ(Note(row), nullptr);
            }
        }
        EXPECT_FALSE(RParserImage::IsSort(image.data(), image.size()));
    }
}

// Starts from a big-endian image, where a second conversion would swap the fields back and spoil
// them. The copy is taken after the first Init, so the comparison covers every byte the second one
// could touch.
TEST(RParserImageTest, PreparingTwiceChangesNothing) {
    std::vector<uint8_t> image = MakeTable(kRows, true);
    RParserImage first;
    ASSERT_TRUE(first.Init(image.data(), image.size()));
    std::vector<uint8_t> prepared = image;
    RParserImage second;
    EXPECT_TRUE(second.Init(image.data(), image.size()));
    EXPECT_TRUE(second.Validate());
    EXPECT_EQ(image, prepared);
    EXPECT_STREQ(Id(second.GetStructTop(nullptr)), "cd0002");
}

TEST(RParserImageTest, SortedTablesAreWrittenInIdOrderAndFlagged) {
    // The rows go in as 2, 1, 3, so the order read below can only come from sorting.
    std::vector<uint8_t> image = MakeTable(kRows, false, true);
    EXPECT_TRUE(RParserImage::IsSort(image.data(), image.size()));
    RParserImage reader;
    ASSERT_TRUE(reader.Init(image.data(), image.size()));
    const unsigned char* rows = reader.GetStructTop(nullptr);
    EXPECT_STREQ(Id(rows), "cd0001");
    EXPECT_STREQ(Id(rows + kRowSize), "cd0002");
    EXPECT_STREQ(Id(rows + 2 * kRowSize), "cd0003");
}

TEST(RParserImageTest, LookupByNameIndexAndView) {
    TableImageWriter writer;
    for (const char* type : {"tFL", "tOther", "tFL"}) {
        RecordBuilder record;
        record.Text(std::string(type) + "-row").U32(1);
        writer.Add(type, record, 5);
    }
    std::vector<uint8_t> image = writer.Build();
    RParserImage reader;
    ASSERT_TRUE(reader.Init(image.data(), image.size()));
    EXPECT_EQ(reader.NumStruct("tFL"), 2);
    // A name must match in full: "tF" is only the beginning of "tFL" and finds nothing.
    EXPECT_EQ(reader.NumStruct("tF"), 0);
    EXPECT_EQ(reader.NumStruct("tOther"), 1);
    int count = 0;
    // The index counts only structs of the given name. Number 1 of "tFL" is entry 2 of the image,
    // behind two records of 8 bytes (a text word and a 32-bit value), hence 2 * 8 below.
    const unsigned char* second = reader.GetStruct("tFL", 1, &count);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second, reader.GetStructTop(nullptr) + 2 * 8);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(reader.GetStruct("tFL", 2, nullptr), nullptr);
    std::string name;
    unsigned char* data = nullptr;
    EXPECT_TRUE(reader.View(1, &name, &data, &count));
    EXPECT_EQ(name, "tOther");
    EXPECT_FALSE(reader.View(3, &name, &data, &count));
    EXPECT_FALSE(reader.View(-1, &name, &data, &count));
}

// 65536 is 0x010000, the smallest count that needs a third byte. It is stored high byte first in
// bytes 7 to 9 as 1, 0, 0; a reader that used only the lower two would see no entries.
TEST(RParserImageTest, EntryCountUsesTheHighByte) {
    constexpr int kEntries = 65536;
    TableImageWriter writer;
    RecordBuilder record;
    record.U32(9);
    for (int i = 0; i < kEntries; ++i) writer.Add("tN", record);
    std::vector<uint8_t> image = writer.Build();
    EXPECT_EQ(image[7], 1);
    EXPECT_EQ(image[8], 0);
    EXPECT_EQ(image[9], 0);
    RParserImage reader;
    ASSERT_TRUE(reader.Init(image.data(), image.size()));
    EXPECT_EQ(reader.NumStruct(), kEntries);
    EXPECT_EQ(reader.NumStruct("tN"), kEntries);
}

TEST(RParserImageTest, SwapStructLeavesOneAndThreeByteFieldsAlone) {
    // Fields: 1, 3, 2, 4 bytes -> codes 0, 2, 1, 3 packed into one byte.
    const unsigned char layout[] = {4, 0, 0 | (2 << 2) | (1 << 4) | (3 << 6)};
    // Room past the record, so that the end limit does not cut it.
    unsigned char data[10 + 64] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(RParserImage::SwapStruct(data, layout, data + sizeof(data)));
    // Field by field: 1 stays, 2 3 4 stay, 5 6 become 6 5, and 7 8 9 10 become 10 9 8 7.
    const unsigned char expected[] = {1, 2, 3, 4, 6, 5, 10, 9, 8, 7};
    EXPECT_EQ(0, std::memcmp(data, expected, sizeof(expected)));
}

TEST(RParserImageTest, ChainedImagesAreWalkedByName) {
    std::vector<uint8_t> first = MakeTable(kRows, false);
    std::vector<uint8_t> second = MakeTable({{"cd0009", 1, 1, "x"}}, true);
    std::vector<uint8_t> buffer = first;
    buffer.insert(buffer.end(), second.begin(), second.end());
    uint32_t next = static_cast<uint32_t>(first.size());
    // The word at offset 12 of the header holds the distance from this image to the next. It is
    // written after both images are joined, since it equals the length of the first.
    std::memcpy(buffer.data() + 12, &next, 4);
    RParserImage reader;
    ASSERT_TRUE(reader.Init(buffer.data(), buffer.size()));
    // Without a name only the first image is counted, giving 3; with a name the chain is followed,
    // giving 3 + 1 = 4. Index 3 is therefore the single row of the second image, which had to be
    // converted from the other byte order on its own.
    EXPECT_EQ(reader.NumStruct(), 3);
    EXPECT_EQ(reader.NumStruct("tRow"), 4);
    const unsigned char* last = reader.GetStruct("tRow", 3, nullptr);
    ASSERT_NE(last, nullptr);
    EXPECT_STREQ(Id(last), "cd0009");
    EXPECT_EQ(Value(last), 1);
}

// Two big-endian images, the second starting inside the first: preparing the second rewrites the byte
// that ended the first one's struct name, which then runs to the end of the buffer.
TEST(RParserImageTest, AnImageChainedInsideAnEarlierOneCannotUndoItsChecks) {
    std::vector<uint8_t> buffer = {
        0x23, 0x62, 0x69, 0x6e, 0x01, 0x3c, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00,
        0x00, 0x00, 0x3d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0x23, 0x62,
        0x69, 0x6e, 0x01, 0x3c, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x20, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x06, 0xc8};
    // The capture has to exist before Init runs, or the error would not be recorded.
    testing_support::LogCapture log;
    RParserImage reader;
    if (reader.Init(buffer.data(), buffer.size())) {
        // Whatever it accepts, every name it hands out ends inside the buffer.
        for (int i = 0; i < reader.NumStruct(); ++i) {
            std::string name;
            ASSERT_TRUE(reader.View(i, &name, nullptr, nullptr));
        }
        FAIL() << "accepted an image whose name lost its end";
    }
    EXPECT_TRUE(log.HasErrors());
    // The count without a name covers the first image, so 0 shows that it was given up too,
    // although preparing the second did the damage.
    EXPECT_EQ(reader.NumStruct(), 0);
}

TEST(RParserImageTest, MalformedImagesAreRejectedWhole) {
    const std::vector<uint8_t> good = MakeTable(kRows, false);
    // With three entries the relocation table begins right behind the directory; its 4-byte items
    // are offsets of the text words in the records.
    const size_t directoryEnd = RParserImage::kHeaderSize + 3 * RParserImage::kEntrySize;
    // Writes in host order, which fits the little-endian image used here on a little-endian
    // machine.
    auto put32 = [](std::vector<uint8_t>& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); };
    struct Case {
        const char* mName;
        std::function<void(std::vector<uint8_t>&)> mBreak;
    };
    const Case cases[] = {
        {"not an image", [](auto& b) { b[0] = 'x'; }},
        {"text image", [](auto& b) { std::memcpy(b.data() + 1, "txt", 3); }},
        {"truncated header", [](auto& b) { b.resize(12); }},
        {"directory past the end", [](auto& b) { b[7] = 0x7f; }},
        {"relocation table past the end",
         [](auto& b) {
             // Both bytes of the relocation count are set, so it reads 65535 in either byte order.
             // At 4 bytes each, that many relocations run far past this small image.
             b[10] = 0xff;
             b[11] = 0xff;
         }},
        {"name outside", [&](auto& b) { put32(b, 16, static_cast<uint32_t>(b.size() + 10)); }},
        {"data misaligned", [&](auto& b) { put32(b, 20, 17); }},
        {"relocation outside", [&](auto& b) { put32(b, directoryEnd, static_cast<uint32_t>(b.size())); }},
        {"relocated word points outside",
         [&](auto& b) {
             // Goes through the first relocation to the text word it names and breaks that word,
             // leaving the relocation itself valid.
             uint32_t word;
             std::memcpy(&word, b.data() + directoryEnd, 4);
             put32(b, word, 0x7fffffff);
         }},
        {"text without its end", [](auto& b) { b.back() = 'z'; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        // Every case starts from a fresh copy, so that one kind of damage cannot hide another.
        std::vector<uint8_t> image = good;
        c.mBreak(image);
        testing_support::LogCapture log;
        RParserImage reader;
        EXPECT_FALSE(reader.Init(image.data(), image.size()));
        EXPECT_TRUE(log.HasErrors());
        // A rejected image must offer nothing, not even the entries that were still intact: counts
        // are 0, lookups return null and Validate fails.
        EXPECT_EQ(reader.NumStruct(), 0);
        EXPECT_EQ(reader.NumStruct("tRow"), 0);
        EXPECT_EQ(reader.GetStructTop(nullptr), nullptr);
        EXPECT_EQ(reader.GetStruct("tRow", 0, nullptr), nullptr);
        EXPECT_FALSE(reader.Validate());
    }
}

TEST(RParserImageTest, ARejectionBeforeTheRecordsChangeLeavesTheBufferAsItWas) {
    // The last entry or relocation is broken, so the entries before it have been checked and moved
    // already: all of that must be undone, in either byte order; only the tag marks the rejection.
    const size_t directoryEnd = RParserImage::kHeaderSize + 3 * RParserImage::kEntrySize;
    // An entry has its name word at 0, its data word at 4 and its layout word at 12, which gives
    // the offsets in the cases below.
    const size_t lastEntry = directoryEnd - RParserImage::kEntrySize;
    struct Case {
        const char* mName;
        size_t mAt;
        uint32_t mValue;  // 0: the image's length
    };
    const Case cases[] = {
        {"last name outside", lastEntry, 0},
        {"last data misaligned", lastEntry + 4, 18},
        {"last layout outside", lastEntry + 12, 0},
        {"last relocation outside", directoryEnd + 4 * 4, 0},  // three ids and two notes
    };
    for (bool bigEndian : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.mName) + (bigEndian ? ", big-endian" : ""));
            std::vector<uint8_t> image = MakeTable(kRows, bigEndian);
            // A zero in the table is replaced by an offset 8 bytes past the end, known only once
            // the image is built. In a big-endian image the value is swapped, so that Init reads
            // the intended number and fails for the intended reason.
            uint32_t value = c.mValue ? c.mValue : static_cast<uint32_t>(image.size() + 8);
            if (bigEndian) value = __builtin_bswap32(value);
            std::memcpy(image.data() + c.mAt, &value, 4);
            // Taken after the damage, so the later comparison shows only what Init itself left
            // changed. It skips byte 0, the tag, which a rejection sets to 0.
            const std::vector<uint8_t> broken = image;
            testing_support::LogCapture log;
            RParserImage reader;
            EXPECT_FALSE(reader.Init(image.data(), image.size()));
            EXPECT_TRUE(log.HasErrors());
            EXPECT_EQ(image[0], 0);
            EXPECT_TRUE(std::equal(image.begin() + 1, image.end(), broken.begin() + 1));
        }
    }
}

TEST(RParserImageTest, APreparedBufferIsCheckedAgainBeforeUse) {
    std::vector<uint8_t> image = MakeTable(kRows, false);
    RParserImage reader;
    ASSERT_TRUE(reader.Init(image.data(), image.size()));
    // A text word now sends its reader far outside the buffer.
    uint32_t bad = 0x40000000;
    uint32_t word;
    // The relocation table starts at 16 + 3 * 16 = 64. Its first item still gives the offset of a
    // text word after Init, and that word is what gets overwritten.
    std::memcpy(&word, image.data() + 16 + 3 * 16, 4);
    std::memcpy(image.data() + word, &bad, 4);
    testing_support::LogCapture log;
    RParserImage again;
    // The buffer already carries the mark of a prepared image, but its contents changed
    // afterwards, so Init must not rely on that mark alone.
    EXPECT_FALSE(again.Init(image.data(), image.size()));
    EXPECT_TRUE(log.HasErrors());
}

TEST(RParserImageTest, StructsOverlappingTheirDescriptorOrDirectoryStayInside) {
    // Big-endian images whose record data overlaps the directory, the layout descriptors and the header:
    // swapping one struct rewrites what the next step reads.
    const std::vector<std::vector<uint8_t>> inputs = {
        {0x23, 0x62, 0x69, 0x6e, 0x01, 0xe2, 0x01, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00,
         0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
         0x00, 0x2d, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
         0x2d, 0x00, 0x00, 0x00, 0x2d, 0x00, 0x01, 0x00, 0x60, 0x40, 0x00, 0x8c, 0x87, 0xf5, 0x00,
         0x00, 0x00, 0x01, 0x00, 0x60, 0x40, 0x00, 0x74, 0x00, 0x00, 0x00, 0x2b},
        {0x25, 0x74, 0x78, 0x74, 0x3f, 0x01, 0x40, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00},
    };
    // Either outcome is allowed. An accepted image must give data pointers inside the buffer, and
    // a rejected one must give no record at all.
    for (const auto& input : inputs) {
        std::vector<uint8_t> image = input;
        testing_support::LogCapture log;
        RParserImage reader;
        if (reader.Init(image.data(), image.size())) {
            std::string name;
            unsigned char* data = nullptr;
            int count = 0;
            // View returns false past the last entry, which ends the loop.
            for (int i = 0; reader.View(i, &name, &data, &count); ++i) {
                // A length of 0 checks just the position of the pointer, since the size of these
                // records is not known here.
                EXPECT_TRUE(reader.Contains(data, 0));
            }
        } else {
            EXPECT_EQ(reader.GetStructTop(nullptr), nullptr);
        }
    }
}

TEST(RParserImageTest, NoBufferReadsAsEmpty) {
    testing_support::LogCapture log;
    RParserImage reader;
    // The size claims 100 bytes, so the null pointer itself has to be noticed before anything is
    // read.
    EXPECT_FALSE(reader.Init(nullptr, 100));
    EXPECT_EQ(reader.NumStruct(), 0);
    EXPECT_FALSE(RParserImage::IsParser(nullptr, 0));
}

}  // namespace
