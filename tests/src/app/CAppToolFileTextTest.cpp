/*
 * Checks the file, text, date and search helpers of CAppTool against real folders and fixed
 * expected values. The file tests share a fixture with two separate places: a package folder
 * reached through the engine's search path and a writable folder for stored data. Each test plants
 * its files with WriteAll, calls the helper and reads the disk back with ReadAll, so results do
 * not rest on the helper's own report. The text tests need no fixture, but the one on remaining
 * time overrides the engine clock and has to clear it again. The name search runs on a table image
 * built by hand in memory.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CAppTool.h"
#include "app/CommonText.h"
#include "data/RParserImage.h"
#include "engine/base/Clock.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary mode so that bytes come back unchanged. A file that cannot be opened gives an
// empty string rather than an error.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller goes on.
void WriteAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A package folder (the engine's search path) and a writable folder, both fresh.
class CAppToolFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(mPackage.GetPath());
        // The package folder becomes the sole search path, so a name that is found through it
        // cannot come from elsewhere.
        eng::FileUtils::instance()->setSearchPaths({mPackage.GetPath().string()});
    }

    testing_support::TempDir mPackage;
    testing_support::ScratchWritableFolder mWritable;
};

TEST_F(CAppToolFileTest, ReadsPackageAndWritableFilesWhole) {
    // The explicit length keeps the leading zero byte; built from the bare literal, the string
    // would end there and be empty.
    WriteAll(mPackage.File("a.bin"), std::string("\0\1\2x", 4));
    WriteAll(mWritable.File("b.bin"), "stored");
    size_t size = 99;
    eng::FileBytes a = CAppTool::pData("a.bin", &size);
    ASSERT_TRUE(a);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(a.get()), size), std::string("\0\1\2x", 4));
    eng::FileBytes b = CAppTool::pReadStrage("b.bin", &size);
    ASSERT_TRUE(b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b.get()), size), "stored");
    // Each reads only its own place.
    EXPECT_FALSE(CAppTool::pData("b.bin", &size));
    // The previous read left 6 here, so the zero shows that a failed read resets the size.
    EXPECT_EQ(size, 0u);
    // The size pointer is optional and may be null.
    EXPECT_FALSE(CAppTool::pReadStrage("a.bin", nullptr));
    EXPECT_TRUE(CAppTool::IsFileExist("a.bin"));
    EXPECT_FALSE(CAppTool::IsFileExist("b.bin"));
}

TEST_F(CAppToolFileTest, PackageReadsGoThroughTheInstalledFileUtilities) {
    // The game's file-access layer replaces the reads; a package read must reach it.
    struct Serving : eng::FileUtils {
        eng::FileBytes getFileData(const std::string& name, const char* mode, size_t* size) override {
            // Any other name falls through to the normal lookup, so just this one entry is
            // replaced.
            if (name != "txp/served.xtb") return eng::FileUtils::getFileData(name, mode, size);
            eng::FileBytes bytes(new uint8_t[2]{'o', 'k'});
            if (size) *size = 2;
            return bytes;
        }
    };
    ASSERT_TRUE(eng::FileUtils::setInstance(std::make_unique<Serving>()));
    size_t size = 0;
    eng::FileBytes served = CAppTool::pData("txp/served.xtb", &size);
    ASSERT_TRUE(served);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(served.get()), size), "ok");
}

TEST_F(CAppToolFileTest, WriteReplacesTheFileWithPrivateModeAndLeavesNoTemporary) {
    // The old text is longer than the new one, so writing over it without truncation would leave a
    // tail and fail the comparison.
    WriteAll(mWritable.File("sv.bin"), "old contents that are longer");
    ASSERT_TRUE(CAppTool::WriteStrage("sv.bin", "new", 3));
    EXPECT_EQ(ReadAll(mWritable.File("sv.bin")), "new");
    struct stat info;
    ASSERT_EQ(stat(mWritable.File("sv.bin").c_str(), &info), 0);
    // The mask strips the file type bits from st_mode; 0600 is read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // A single directory entry means that no temporary file was left beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(mWritable.GetPath()), fs::directory_iterator()), 1);
    // Null data is accepted with size 0 and still creates the file.
    ASSERT_TRUE(CAppTool::WriteStrage("empty.bin", nullptr, 0));
    EXPECT_EQ(fs::file_size(mWritable.File("empty.bin")), 0u);
}

TEST_F(CAppToolFileTest, FailedWriteReportsFalseAndKeepsTheOldFile) {
    testing_support::LogCapture log;
    // The write does not create a missing parent folder; it fails and logs an error.
    EXPECT_FALSE(CAppTool::WriteStrage("missing_dir/sv.bin", "x", 1));
    EXPECT_TRUE(log.HasErrors());
    // A directory in the way of the rename: the old entry stays and no temporary is left.
    fs::create_directories(mWritable.File("sv.bin"));
    EXPECT_FALSE(CAppTool::WriteStrage("sv.bin", "x", 1));
    EXPECT_TRUE(fs::is_directory(mWritable.File("sv.bin")));
    EXPECT_EQ(std::distance(fs::directory_iterator(mWritable.GetPath()), fs::directory_iterator()), 1);
}

TEST_F(CAppToolFileTest, DirectoriesCopiesAndDeletes) {
    EXPECT_TRUE(CAppTool::CreateDirectry("_tmp_"));
    // Creating a folder that already exists counts as success.
    EXPECT_TRUE(CAppTool::CreateDirectry("_tmp_"));
    ASSERT_TRUE(CAppTool::WriteStrage("_tmp_/a.zip", "zip", 3));
    EXPECT_EQ(ReadAll(mWritable.File("_tmp_/a.zip")), "zip");

    WriteAll(mPackage.File("resident.zip"), "archive bytes");
    // The package file's bytes arrive in the writable folder under the same name; a name that the
    // package lacks gives false.
    ASSERT_TRUE(CAppTool::MoveStrage("resident.zip"));
    EXPECT_EQ(ReadAll(mWritable.File("resident.zip")), "archive bytes");
    EXPECT_FALSE(CAppTool::MoveStrage("absent.zip"));

    EXPECT_TRUE(CAppTool::UnlinkStrage("resident.zip"));
    EXPECT_FALSE(fs::exists(mWritable.File("resident.zip")));
    EXPECT_TRUE(CAppTool::UnlinkStrage("resident.zip"));  // already gone
}

// One row of the table below: a remaining time, the text type and the exact text expected.
struct TimeCase {
    int64_t seconds;
    int type;
    std::string expected;
};

TEST(CAppToolTextTest, FormatKeepsTheWholeText) {
    EXPECT_EQ(CAppTool::Format("%s(ランク %d)", "ケン", 7), "ケン(ランク 7)");
    EXPECT_EQ(CAppTool::Format("%s", ""), "");
    // At 1,002 characters the result is long enough to show up a small fixed buffer.
    const std::string longName(1000, 'a');
    EXPECT_EQ(CAppTool::Format("<%s>", longName.c_str()), "<" + longName + ">");
}

TEST(CAppToolTextTest, RemainingTimeTexts) {
    const std::string day1 = "あと 1日";
    // The word form names just the largest unit and rounds down: 90,061 seconds is 1 day, and
    // 3,599 is 59 minutes. The clock forms pad to two digits: 3,725 seconds is 01:02:05, or 62:05
    // when minutes are the largest unit. The unknown type 9 falls back to hours, minutes and
    // seconds.
    const std::vector<TimeCase> cases = {
        {86400 + 3600 + 60 + 1, CAppTool::kTimeWords, day1},
        {3599, CAppTool::kTimeWords, "あと 59分"},
        {7200, CAppTool::kTimeWords, "あと 2時間"},
        {59, CAppTool::kTimeWords, "あと 59秒"},
        {0, CAppTool::kTimeWords, "あと 0秒"},
        {3725, CAppTool::kTimeHMS, "01:02:05"},
        {3725, CAppTool::kTimeMS, "62:05"},
        {5, CAppTool::kTimeS, "05"},
        {3725, 9, "01:02:05"},
        {1893423599, CAppTool::kTimeS, "1893423599"},
    };
    for (const TimeCase& c : cases) {
        EXPECT_EQ(CAppTool::RemainingTimeBySecond(c.seconds, c.type), c.expected)
            << c.seconds << " type " << c.type;
    }
    // From this value on the text is empty for types 0 to 3, while one second less, the last row
    // above, is still printed.
    for (int type = 0; type <= 3; ++type) EXPECT_EQ(CAppTool::RemainingTimeBySecond(1893423600, type), "");

    // Fixes the current time so that 65 seconds remain, which reads 01:05. The override is global
    // and is cleared below so that later tests see the real clock.
    eng::Clock::setTime(1000000);
    EXPECT_EQ(CAppTool::RemainingTimeByUnixTime(1000000 + 65, CAppTool::kTimeMS), "01:05");
    eng::Clock::clearOverride();
}

TEST(CAppToolTextTest, Utf8CountsOffsetsAndClamps) {
    const char* text = "a\xE3\x81\x82";  // 'a' and one three-byte character
    int out = -7;
    EXPECT_EQ(CAppTool::StringLenByUtf8(text), 2);
    // The return value is the count for the whole text; the index only selects which byte offset
    // goes to out. Index 1 starts at byte 1, and index 2 is the end, 1 + 3 = 4.
    EXPECT_EQ(CAppTool::StringLenByUtf8(text, 1, &out), 2);
    EXPECT_EQ(out, 1);
    EXPECT_EQ(CAppTool::StringLenByUtf8(text, 2, &out), 2);
    EXPECT_EQ(out, 4);
    // An index beyond the end leaves out untouched, which the marker -7 makes visible.
    out = -7;
    EXPECT_EQ(CAppTool::StringLenByUtf8(text, 3, &out), 2);
    EXPECT_EQ(out, -7);
    EXPECT_EQ(CAppTool::StringLenByUtf8(nullptr), 0);
    EXPECT_EQ(CAppTool::StringLenByUtf8("\xEF\xBB\xBFxy"), 2);      // byte-order mark skipped
    EXPECT_EQ(CAppTool::StringLenByUtf8("\x80\x80"), 2);            // stray continuation bytes
    // The lead byte 0xF0 announces four bytes but two are present. The offset stops at 3, the end
    // of the text, instead of running past the terminator.
    EXPECT_EQ(CAppTool::StringLenByUtf8("x\xF0\x9F", 2, &out), 2);  // cut-short character
    EXPECT_EQ(out, 3);

    const std::string three = "\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86";
    std::string s = three;
    // The limit counts characters, not bytes: two characters of three bytes each keep 6 bytes.
    CAppTool::StringClamp(&s, 2);
    EXPECT_EQ(s, three.substr(0, 6));
    s = three;
    CAppTool::StringClamp(&s, 3);
    EXPECT_EQ(s, three);
    // A limit of 0 leaves the text as it is; it does not empty it.
    CAppTool::StringClamp(&s, 0);
    EXPECT_EQ(s, three);
    CAppTool::StringClamp(nullptr, 1);
}

TEST(CAppToolTextTest, LineBreaksCommasAndHex) {
    // Two markers in a row give two line breaks, and the unfinished marker at the end stays as
    // plain text.
    std::string s = "a[BR]b[BR][BR]c[BR";
    CAppTool::StringConvertByBR(&s);
    EXPECT_EQ(s, "a\nb\n\nc[BR");
    CAppTool::StringConvertByBR(nullptr);

    const std::vector<std::pair<unsigned, std::string>> commas = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
    for (const auto& [value, expected] : commas) {
        // Starts with old content to show that the result replaces the string rather than being
        // appended to it.
        std::string out = "junk";
        CAppTool::StringConvertByComma(value, &out);
        EXPECT_EQ(out, expected);
    }
    // Covers small and large byte values: each byte gives two lowercase digits, so 0x0f keeps its
    // leading zero.
    const unsigned char bytes[] = {0x00, 0x0f, 0xa0, 0xff};
    EXPECT_EQ(CAppTool::HashToString(bytes, 4), "000fa0ff");
    EXPECT_EQ(CAppTool::md5string("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST(CAppToolTextTest, DateTextsAreLocalTime) {
    // Tests run with TZ=Asia/Tokyo: 2014-07-11 10:00:00 +09:00.
    constexpr time_t kTen = 1405040400;
    // Differs from -1, which mktime returns on failure, so the caller's own fallback can be told
    // apart.
    constexpr time_t kFallback = -5;
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11 10:00:00", kFallback, false), kTen);
    // With the last argument true the time of day is dropped, giving midnight, 10 hours earlier.
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11 10:00:00", kFallback, true), kTen - 10 * 3600);
    // The blank after the date matters: with it the missing time reads as midnight, while the bare
    // date further down gives the fallback.
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11 ", kFallback, false), kTen - 10 * 3600);
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11 10", kFallback, false), kTen);
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11 10:30", kFallback, false), kTen + 1800);
    EXPECT_EQ(CAppTool::str2time_t("2014/07/11", kFallback, false), kFallback);
    EXPECT_EQ(CAppTool::str2time_t("2014/07", kFallback, false), kFallback);
    EXPECT_EQ(CAppTool::str2time_t(nullptr, kFallback, false), kFallback);
}

TEST(CAppToolTextTest, SplitDropsEmptyPieces) {
    using V = std::vector<std::string>;
    EXPECT_EQ(CAppTool::split("a,,b,", ","), (V{"a", "b"}));
    EXPECT_EQ(CAppTool::split(",", ","), V{});
    EXPECT_EQ(CAppTool::split("abc", ","), V{"abc"});
    // The search resumes one character after a longer delimiter's start.
    EXPECT_EQ(CAppTool::split("a::b", "::"), (V{"a", ":b"}));
}

TEST(CAppToolTextTest, WildcardMatch) {
    struct Case {
        const char* pattern;
        const char* text;
        bool match;
    };
    // A star may match nothing and a question mark needs exactly one character. The pattern has to
    // cover the whole text, so "*c" fails on "abcd". In "aXbYbZc" the stars can take X and YbZ.
    const Case cases[] = {
        {"a*c", "abbc", true},      {"a?c", "ac", false}, {"*", "", true},
        {"a?c", "abc", true},       {"a*", "a", true},    {"*c", "abcd", false},
        {"a*b*c", "aXbYbZc", true}, {"", "", true},       {"", "a", false},
        {"abc", "ab", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAppTool::StrMatch(c.pattern, c.text), c.match) << c.pattern << " " << c.text;
}

// Records laid out as in a prepared table image: a self-relative text offset first, then a value.
struct NamedRow {
    int32_t mName;
    int32_t mValue;
};

TEST(CAppToolTextTest, SearchByNameOverTableRecords) {
    const char* names[] = {"cd001", "cd005", "cd010", "cd200"};
    constexpr int kRows = 4;
    // Four records of 8 bytes fill the first 32 bytes and the names follow at steps of 8, using 32
    // of the 64 spare bytes.
    std::vector<unsigned char> buffer(kRows * sizeof(NamedRow) + 64);
    size_t textAt = kRows * sizeof(NamedRow);
    for (int i = 0; i < kRows; ++i) {
        const size_t field = i * sizeof(NamedRow);
        // Copies five characters and the terminator.
        std::memcpy(buffer.data() + textAt, names[i], 6);
        // The offset counts from the record's own name field. Record 1 lies at 8 and its text at
        // 40, so it stores 32.
        const int32_t offset = static_cast<int32_t>(textAt - field);
        std::memcpy(buffer.data() + field, &offset, 4);
        textAt += 8;
    }
    // Proves the hand-built layout with the real resolver before the searches rely on it.
    ASSERT_STREQ(RParserImage::ResolveText(buffer.data() + sizeof(NamedRow)), "cd005");
    const void* table = buffer.data();
    // The last argument is the index of the last record, not the count, and the records are in
    // ascending name order.
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd001", table, sizeof(NamedRow), kRows - 1), 0);
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd200", table, sizeof(NamedRow), kRows - 1), 3);
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd010", table, sizeof(NamedRow), kRows - 1), 2);
    // The three misses fall between two records, before the first and after the last.
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd007", table, sizeof(NamedRow), kRows - 1), -1);
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd000", table, sizeof(NamedRow), kRows - 1), -1);
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd999", table, sizeof(NamedRow), kRows - 1), -1);
    // An empty table reads nothing, not even through a null pointer.
    EXPECT_EQ(CAppTool::TwoWaySearchByName("cd001", nullptr, sizeof(NamedRow), -1), -1);
    // This overload fetches names through a callback; a last index of -1 means an empty list, so
    // the callback must not run.
    EXPECT_EQ(CAppTool::TwoWaySearchByName("x", -1,
                                           [](int) -> const char* {
                                               ADD_FAILURE() << "read a record of an empty list";
                                               return "";
                                           }),
              -1);
}

}  // namespace
