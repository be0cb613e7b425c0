/*
 * Writes small zip archives into a temporary folder and checks listing, reading by name and
 * extraction, then how bad names, damaged data and non-archives are refused. Unsafe names are
 * judged before anything is written, whereas a damaged entry shows up when its data is read, so
 * the two failures leave different things on disk. The last test covers the run-time binding of
 * the zip library beneath this.
 */
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "engine/io/FileUtils.h"
#include "engine/io/ZipLibrary.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"

namespace {

using eng::ZipArchive;

// Entries stored uncompressed, so a test can corrupt the bytes.
void WriteZip(const std::string& path, const std::vector<testing_support::ZipEntry>& entries) {
    // ASSERT leaves this helper but not the calling test, which then carries on without a usable
    // archive.
    ASSERT_TRUE(testing_support::WriteZip(path, entries)) << path;
}

// A missing file reads as an empty string, so comparing with non-empty text also proves that the
// file exists.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The size is a reference because it is filled in by the read that forms the first argument; a
// copy might be taken too early.
std::string AsText(const eng::FileBytes& bytes, const size_t& size) {
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), size) : std::string("<null>");
}

class ZipArchiveTest : public ::testing::Test {
protected:
    void TearDown() override { eng::FileUtils::purgeInstance(); }

    testing_support::TempDir mDir;
};

TEST_F(ZipArchiveTest, EntriesInOrderAndReadsByName) {
    const std::string path = mDir.File("resident.zip");
    // A name ending in a slash is a directory and counts as an entry. The picture text holds a
    // NUL, so its length of 6 is given explicitly.
    WriteZip(path,
             {{"b.txt", "bee"}, {"tex/", ""}, {"tex/a.png", std::string("\x89PNG\0x", 6)}, {"empty", ""}});
    ZipArchive archive;
    ASSERT_TRUE(archive.open(path));
    ASSERT_EQ(archive.getEntryCount(), 4u);
    EXPECT_EQ(archive.getEntryName(0), "b.txt");
    EXPECT_EQ(archive.getEntryName(1), "tex/");
    EXPECT_EQ(archive.getEntryName(2), "tex/a.png");
    // An index past the end gives an empty name.
    EXPECT_EQ(archive.getEntryName(9), "");
    size_t size = 0;
    EXPECT_EQ(AsText(archive.readEntry("tex/a.png", &size), size), std::string("\x89PNG\0x", 6));
    // Had the read returned null, the text would be "<null>"; an empty entry is present, with size
    // 0.
    EXPECT_EQ(AsText(archive.readEntry("empty", &size), size), "");

    testing_support::LogCapture log;
    EXPECT_EQ(archive.readEntry("a.png", &size), nullptr) << "names are matched whole";
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(log.Contains("no entry \"a.png\""));

    // The same read through the file utilities, as the game's file layer asks for it.
    EXPECT_EQ(AsText(eng::FileUtils::instance()->getFileDataFromZip(path, "b.txt", &size), size), "bee");
    // A missing archive is reported like a missing entry, with a null result.
    EXPECT_EQ(eng::FileUtils::instance()->getFileDataFromZip(mDir.File("none.zip"), "b.txt", &size), nullptr);
}

TEST_F(ZipArchiveTest, ExtractionWritesFilesAndDirectories0755) {
    const std::string path = mDir.File("set.zip");
    // "Sound/" has an entry of its own, "txp/" does not. Both folders must appear with the same
    // mode.
    WriteZip(path, {{"Sound/", ""}, {"Sound/se/SE_OK.mp3", "ok"}, {"txp/card_list.xtb", "table"}});
    const std::filesystem::path target = mDir.GetPath() / "out";
    ASSERT_TRUE(eng::UnzipFileToDirectory(path, target.string() + "/"));
    EXPECT_EQ(ReadText(target / "Sound/se/SE_OK.mp3"), "ok");
    EXPECT_EQ(ReadText(target / "txp/card_list.xtb"), "table");
    // umask can be read just by setting it, so it is set to 0 and put back at once.
    const mode_t mask = umask(0);
    umask(mask);
    struct stat info;
    ASSERT_EQ(stat((target / "Sound").c_str(), &info), 0);
    // The process mask still applies: with 022 the result is 0755, with 077 it is 0700.
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
    ASSERT_EQ(stat((target / "txp").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0755u & ~mask);
}

TEST_F(ZipArchiveTest, UnsafeNamesRefuseTheWholeArchiveBeforeWriting) {
    struct Case {
        const char* name;
        bool safe;
    };
    // What counts is a whole ".." component, a leading slash, a backslash or an empty name.
    // "a..b/c.txt" and "..." merely contain dots and pass.
    const Case cases[] = {
        {"../x", false},      {"a/../../x", false}, {"a/..", false}, {"..", false},
        {"/etc/x", false},    {"a\\..\\x", false},  {"a\\b", false}, {"", false},
        {"a..b/c.txt", true}, {"./a", true},        {"dir/", true},  {"...", true},
    };
    for (const Case& c : cases) EXPECT_EQ(ZipArchive::isSafeEntryName(c.name), c.safe) << c.name;
    // The limit is inclusive: the longest allowed name passes and one character more is refused.
    EXPECT_FALSE(ZipArchive::isSafeEntryName(std::string(ZipArchive::kMaxEntryNameLength + 1, 'a')));
    EXPECT_TRUE(ZipArchive::isSafeEntryName(std::string(ZipArchive::kMaxEntryNameLength, 'a')));

    const std::string path = mDir.File("slip.zip");
    // The good entry comes first on purpose. If names were checked one by one during extraction,
    // fine.txt would already be on disk when "../x" is refused.
    WriteZip(path, {{"fine.txt", "fine"}, {"../x", "escaped"}});
    const std::filesystem::path target = mDir.GetPath() / "out";
    testing_support::LogCapture log;
    EXPECT_FALSE(eng::UnzipFileToDirectory(path, target.string()));
    EXPECT_TRUE(log.Contains("refused"));
    EXPECT_TRUE(log.Contains("\"../x\""));
    // From "out", the name "../x" would land here, directly in the temporary folder.
    EXPECT_FALSE(std::filesystem::exists(mDir.GetPath() / "x"));
    EXPECT_FALSE(std::filesystem::exists(target / "fine.txt"));
}

TEST_F(ZipArchiveTest, CorruptEntryAndUnreadableArchiveFailWithALogLine) {
    const std::string path = mDir.File("bad.zip");
    WriteZip(path, {{"good.txt", "good"}, {"bad.txt", "0123456789"}});
    // Flip one data byte of the second entry (stored): its checksum no longer matches.
    std::string bytes = ReadText(path);
    // The digits can be found because the data is stored as it is, and they occur in neither entry
    // name.
    const size_t at = bytes.find("0123456789");
    ASSERT_NE(at, std::string::npos);
    // Turns '3' (0x33) into 0x13. The length stays the same, so the archive's structure is intact.
    bytes[at + 3] ^= 0x20;
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    testing_support::LogCapture log;
    ZipArchive archive;
    // Opening succeeds, since the damage comes to light when the entry's data is read.
    ASSERT_TRUE(archive.open(path));
    size_t size = 0;
    EXPECT_EQ(AsText(archive.readEntry("good.txt", &size), size), "good");
    EXPECT_EQ(archive.readEntry("bad.txt", &size), nullptr);
    EXPECT_TRUE(log.Contains("read error in entry \"bad.txt\""));

    const std::filesystem::path target = mDir.GetPath() / "out";
    EXPECT_FALSE(archive.extractTo(target.string()));
    // The entry extracted before the damaged one stays on disk: a failed extraction is not rolled
    // back.
    EXPECT_EQ(ReadText(target / "good.txt"), "good");
    EXPECT_FALSE(std::filesystem::exists(target / "bad.txt")) << "no half-written file is left";

    std::ofstream(mDir.File("text.zip")) << "this is not a zip archive";
    EXPECT_FALSE(archive.open(mDir.File("text.zip")));
    // The object still had bad.zip open; the failed open leaves it closed instead of keeping the
    // former archive.
    EXPECT_FALSE(archive.isOpen());
    EXPECT_FALSE(eng::UnzipFileToDirectory(mDir.File("missing.zip"), target.string()));
    EXPECT_TRUE(log.Contains("cannot open \"" + mDir.File("text.zip") + "\""));
}

// The library is opened at run time: one that is missing, or that is not libzip, is refused with a log
// line, while the build's own is bound once.
TEST(ZipLibraryTest, OnlyALibraryWithEveryEntryPointIsBound) {
    struct Case {
        const char* file;
        const char* logged;
    };
    // The first name matches no library at all. The second is a real library of another kind, so
    // it opens and then fails on the functions it does not have.
    const Case cases[] = {
        {"libbrivel-no-such-zip.so.1", "libzip is not available"},
        {"libz.so.1", "\"libz.so.1\" lacks entry points the zip reader uses"},
    };
    for (const Case& c : cases) {
        testing_support::LogCapture log;
        eng::ZipApi api{};
        EXPECT_FALSE(eng::OpenZipLibrary(c.file, &api)) << c.file;
        EXPECT_TRUE(log.Contains(c.logged)) << c.file;
    }
    const eng::ZipApi* api = eng::ZipLibrary();
    ASSERT_NE(api, nullptr);
    // Comparing the pointers shows that both calls share one table instead of binding again.
    EXPECT_EQ(api, eng::ZipLibrary()) << "opened once";
    EXPECT_NE(api->open, nullptr);
    EXPECT_NE(api->file_strerror, nullptr);
}

}  // namespace
