/*
 * Checks how the shared file utilities turn names into paths, read and write whole files, choose
 * the writable folder and give way to an installed subclass. Two temporary folders stand for a
 * package and an overlay, holding one file of the same name with different text, so the text that
 * comes back tells which folder served it. Search paths and the writable path live in the shared
 * instance, which is purged after each test; the data folder name outlives a purge and has to be
 * reset by hand.
 */
#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

#include "support/TestSupport.h"

namespace {

using eng::FileBytes;
using eng::FileUtils;

// Creates missing parent folders. The stream is a temporary that closes at the end of its
// statement, so the text is in the file before the function returns.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The size is taken by reference on purpose. Callers write AsText(read(&size), size), and C++ does
// not fix which argument is evaluated first; a copy could be taken before the read sets it. The
// "<null>" text keeps a failed read apart from an empty file.
std::string AsText(const FileBytes& bytes, const size_t& size) {
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), size) : std::string("<null>");
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(mPackage.GetPath() / "UI/title.json", "package");
        WriteFile(mPackage.GetPath() / "only_in_package.txt", "p");
        WriteFile(mOverlay.GetPath() / "UI/title.json", "overlay");
    }
    void TearDown() override { FileUtils::purgeInstance(); }

    testing_support::TempDir mPackage;
    testing_support::TempDir mOverlay;
};

TEST_F(FileUtilsTest, SearchPathsDecideTheFullPathInOrder) {
    FileUtils* files = FileUtils::instance();
    files->setSearchPaths({mOverlay.GetPath().string(), mPackage.GetPath().string()});
    // The stored path gains the trailing separator that the caller left out.
    EXPECT_EQ(files->getSearchPaths()[0], mOverlay.GetPath().string() + "/");
    EXPECT_EQ(files->getFullPath("UI/title.json"), mOverlay.File("UI/title.json"));
    EXPECT_EQ(files->getFullPath("only_in_package.txt"), mPackage.File("only_in_package.txt"));
    // An absolute name is returned as it is, although the overlay stands first and has the same
    // file.
    EXPECT_EQ(files->getFullPath(mPackage.File("UI/title.json")), mPackage.File("UI/title.json"));
    EXPECT_EQ(files->getFullPath("missing.png"), "");
    EXPECT_EQ(files->getFullPath("UI"), "") << "a directory is not a file";
    EXPECT_TRUE(files->isFileExist("only_in_package.txt"));
    EXPECT_FALSE(files->isFileExist("missing.png"));

    // The flag puts the path in front. The package was already listed last, so adding it again has
    // to move the lookup ahead of the overlay.
    files->addSearchPath(mPackage.GetPath().string(), true);
    EXPECT_EQ(files->getFullPath("UI/title.json"), mPackage.File("UI/title.json"));
}

TEST_F(FileUtilsTest, WholeFileReadsAndTheirFailures) {
    FileUtils* files = FileUtils::instance();
    files->setSearchPaths({mPackage.GetPath().string()});
    size_t size = 99;
    FileBytes data = files->getFileData("UI/title.json", "rb", &size);
    EXPECT_EQ(AsText(data, size), "package");
    WriteFile(mPackage.GetPath() / "empty.bin", "");
    // A null mode is accepted and reads the file.
    data = files->getFileData("empty.bin", nullptr, &size);
    EXPECT_NE(data, nullptr) << "an empty file is read, not missing";
    EXPECT_EQ(size, 0u);

    testing_support::LogCapture log;
    // A value no read here could give, so the zero below shows that a failed read resets the size.
    size = 99;
    EXPECT_EQ(files->getFileData("missing.png", "rb", &size), nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_TRUE(log.Contains("file not found: \"missing.png\""));
    // A write mode must never reach fopen: it would truncate the file.
    EXPECT_EQ(files->getFileData("UI/title.json", "wb", &size), nullptr);
    // Reading the full text again shows that the refused "wb" call left the file untouched.
    EXPECT_EQ(AsText(files->getFileData("UI/title.json", "r", &size), size), "package");
}

TEST_F(FileUtilsTest, WritablePathAlwaysEndsWithASeparator) {
    FileUtils* files = FileUtils::instance();
    EXPECT_EQ(files->getWritablePath().back(), '/');
    files->setWritablePath(mOverlay.GetPath().string());
    EXPECT_EQ(files->getWritablePath(), mOverlay.GetPath().string() + "/");
}

TEST_F(FileUtilsTest, UnsetWritablePathIsTheNamedFolderOfTheUsersData) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because a later setenv may invalidate the pointer from getenv. After this, "saved"
    // serves just to tell an unset variable from an empty one.
    const std::string previous = saved ? saved : "";
    setenv("XDG_DATA_HOME", mOverlay.GetPath().c_str(), 1);
    const std::string base = mOverlay.GetPath().string() + "/";
    // Purged so that a new instance works out its default path under the changed variable.
    FileUtils::purgeInstance();
    EXPECT_EQ(FileUtils::instance()->getWritablePath(), base + FileUtils::kDefaultDataFolderName + "/");
    FileUtils::setDataFolderName("somegame");
    testing_support::LogCapture log;
    // None of these can name a single new folder: one is empty, one holds a separator, two are dot
    // names. Each is refused and "somegame" stays in force, as the path below shows.
    for (const char* refused : {"", "a/b", "..", "."}) FileUtils::setDataFolderName(refused);
    EXPECT_TRUE(log.HasErrors());
    FileUtils::purgeInstance();
    EXPECT_EQ(FileUtils::instance()->getWritablePath(), base + "somegame/");
    // The name survived the purge above, so TearDown would not restore it; left as it is, it would
    // leak into later tests.
    FileUtils::setDataFolderName(FileUtils::kDefaultDataFolderName);
    if (saved)
        setenv("XDG_DATA_HOME", previous.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST_F(FileUtilsTest, WholeFileWritesReplaceTheFileOrReportFailure) {
    const std::string path = mOverlay.File("save.dat");
    ASSERT_TRUE(FileUtils::writeFileData(path, "first", 5));
    ASSERT_TRUE(FileUtils::writeFileData(path, "second!", 7));
    size_t size = 0;
    // The path is absolute, so the read works without search paths. All seven bytes come from the
    // second write.
    EXPECT_EQ(AsText(FileUtils::instance()->getFileData(path, "rb", &size), size), "second!");
    struct stat info;
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    // The mask drops the file type bits; what remains is read and write for the owner and nothing
    // for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Null data is allowed together with size 0 and leaves an empty file.
    ASSERT_TRUE(FileUtils::writeFileData(path, nullptr, 0));
    EXPECT_EQ(std::filesystem::file_size(path), 0u);

    testing_support::LogCapture log;
    // Missing parent folders are not created by a write; the call fails.
    EXPECT_FALSE(FileUtils::writeFileData(mOverlay.File("no/such/dir/save.dat"), "x", 1));
    EXPECT_FALSE(FileUtils::writeFileData(mOverlay.File("UI"), "x", 1)) << "a directory is not replaced";
    EXPECT_TRUE(std::filesystem::is_directory(mOverlay.GetPath() / "UI"));
    EXPECT_TRUE(log.Contains("cannot"));
    // Nothing but the files written on purpose is left behind.
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(mOverlay.GetPath())) {
        ++entries;
        EXPECT_EQ(entry.path().string().find(".tmp"), std::string::npos) << entry.path();
    }
    // The listing does not descend, so the two entries are the UI folder from SetUp and save.dat.
    // The failed writes added neither a folder nor a temporary file.
    EXPECT_EQ(entries, 2u);
}

// Stands in for the game's file-access layer: serves its own bytes for one name and counts both paths.
class HookedFileUtils : public FileUtils {
public:
    // The counters belong to the test, because purging destroys this object and the test still
    // reads them afterwards.
    HookedFileUtils(std::atomic<int>& syncReads, std::atomic<int>& asyncReads)
        : mSyncReads(syncReads), mAsyncReads(asyncReads) {}

    FileBytes getFileData(const std::string& name, const char* mode, size_t* size) override {
        ++mSyncReads;
        return Serve(name, mode, size);
    }
    FileBytes getFileDataForAsync(const std::string& name, const char* mode, size_t* size) override {
        ++mAsyncReads;
        return Serve(name, mode, size);
    }
    std::string getWritablePath() const override { return "/hooked/"; }

private:
    FileBytes Serve(const std::string& name, const char* mode, size_t* size) {
        // Other names go to readFileData, which does the plain read. An unqualified getFileData
        // here would call this override again without end, as well as spoil the count.
        if (name != "UI/title.json") return readFileData(name, mode, size);
        static const char kDeciphered[] = "deciphered";
        // sizeof counts the terminating NUL, so one is taken off: 10 bytes for "deciphered".
        FileBytes bytes(new uint8_t[sizeof kDeciphered - 1]);
        std::memcpy(bytes.get(), kDeciphered, sizeof kDeciphered - 1);
        if (size) *size = sizeof kDeciphered - 1;
        return bytes;
    }

    std::atomic<int>& mSyncReads;
    std::atomic<int>& mAsyncReads;
};

TEST_F(FileUtilsTest, InstalledSubclassServesSyncAndAsyncReads) {
    std::atomic<int> syncReads{0};
    std::atomic<int> asyncReads{0};
    // Ownership passes to FileUtils; from here on instance() returns the subclass.
    ASSERT_TRUE(FileUtils::setInstance(std::make_unique<HookedFileUtils>(syncReads, asyncReads)));
    FileUtils* files = FileUtils::instance();
    files->setSearchPaths({mPackage.GetPath().string()});  // the engine's own lookup still applies
    EXPECT_EQ(files->getWritablePath(), "/hooked/");

    size_t size = 0;
    EXPECT_EQ(AsText(files->getFileData("UI/title.json", "rb", &size), size), "deciphered");
    EXPECT_EQ(AsText(files->getFileData("only_in_package.txt", "rb", &size), size), "p");
    std::string asyncText;
    std::thread loader([&] {
        size_t asyncSize = 0;
        asyncText =
            AsText(FileUtils::instance()->getFileDataForAsync("UI/title.json", "rb", &asyncSize), asyncSize);
    });
    // The join orders the loader's write to asyncText before the read below, so the string needs
    // no lock.
    loader.join();
    EXPECT_EQ(asyncText, "deciphered");
    // Two synchronous reads, one per name. The plain read behind the second did not count again,
    // and the loader's read went to the other counter.
    EXPECT_EQ(syncReads, 2);
    EXPECT_EQ(asyncReads, 1);

    FileUtils::purgeInstance();
    // The purge dropped the subclass together with its search paths, so the new plain instance
    // needs them again. The count staying at 2 shows that the old hook is no longer called.
    FileUtils::instance()->setSearchPaths({mPackage.GetPath().string()});
    EXPECT_EQ(AsText(FileUtils::instance()->getFileData("UI/title.json", "rb", &size), size), "package");
    EXPECT_EQ(syncReads, 2);
}

}  // namespace
