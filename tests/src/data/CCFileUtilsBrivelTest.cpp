/*
 * Checks which of three sources a file is read from: the resident archive, an enciphered download
 * in the writable directory, or the package. The fixture gives the same names different contents
 * in each, so the text that comes back reveals the source. A file list for the saved resource
 * version decides which base names count as downloaded, and the First and FirstEncryptMode
 * switches decide the order of the sources. The last two tests use CResourceManager alone, for
 * lookups in the list and for refusing damaged ones.
 */
#include "data/CCFileUtilsBrivel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceManager.h"
#include "data/CSaveData.h"
#include "support/ResourceFileSupport.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"
#include "tableimage/TableImageWriter.h"

namespace {

namespace fs = std::filesystem;

// Used for the list's file name and for the saved version; the list is found only while the two
// agree.
constexpr int kVersion = 102;

void WriteFile(const fs::path& path, const std::string& bytes) {
    // An output stream does not create directories, so the parents have to exist before the file
    // is opened.
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string AsText(const eng::FileBytes& bytes, size_t size) {
    // A failed read becomes "<null>", which keeps it apart from an empty file.
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), size) : "<null>";
}

// A package (search path) with "resident.zip", a writable directory with downloaded copies and the
// file list of the saved version, and the layer installed over both.
class CCFileUtilsBrivelTest : public ::testing::Test {
protected:
    // The order matters. Files and list are written first, then a new engine layer gets its paths,
    // because Create takes over the writable path and copies resident.zip into it. The list is
    // read last, as it needs the saved version and the installed layer.
    void SetUp() override {
        CAppSettings::Instance().ResetToDefaults();
        const fs::path package = mPackage.GetPath();
        const fs::path writable = mWritable.GetPath();
        WriteFile(package / "txp/card_list.xtb", "package card list!");
        WriteFile(package / "img/shared.png", "package shared..");
        WriteFile(package / "UI/plain.json", "plain layout");
        ASSERT_TRUE(testing_support::WriteZip(
            (package / "resident.zip").string(),
            {{"shared.png", "resident shared."}, {"res_only.png", "resident only"}}));
        WriteFile(writable / "card_list.xtb.e", testing_support::EncipherResourceFile("downloaded card."));
        WriteFile(writable / "shared.png.e", testing_support::EncipherResourceFile("downloaded shrd."));
        // The list names gone.png, which has no copy, and leaves out plain.json, so both
        // mismatches between list and directories can be tested.
        const std::string list =
            testing_support::ResourceFileListImage({"shared.png", "card_list.xtb", "gone.png"});
        WriteFile(writable / CResourceManager::FileListName(kVersion), list);

        // Drops any layer left from before, so that the next call to instance() starts with a new
        // one.
        eng::FileUtils::purgeInstance();
        eng::FileUtils::instance()->setSearchPaths({package.string()});
        eng::FileUtils::instance()->setWritablePath(writable.string());
        mSave.Data().SetResourceVersion(kVersion);
        ASSERT_TRUE(CFileUtilEx::Create());
        ASSERT_TRUE(mManager.InitializeFileList());
    }
    void TearDown() override { eng::FileUtils::purgeInstance(); }

    std::string Read(const std::string& name, const char* mode = "rb") {
        size_t size = 0;
        eng::FileBytes bytes = eng::FileUtils::instance()->getFileData(name, mode, &size);
        return AsText(bytes, size);
    }

    testing_support::TempDir mPackage;
    testing_support::TempDir mWritable;
    CSaveData mSave;
    CResourceManager mManager;
};

TEST_F(CCFileUtilsBrivelTest, InstallsItselfAndCopiesTheResidentArchive) {
    ASSERT_NE(CCFileUtilsBrivel::mpInstance, nullptr);
    EXPECT_EQ(eng::FileUtils::instance(), CCFileUtilsBrivel::mpInstance);
    // The writable path comes back with a trailing slash, so file names can be appended directly.
    EXPECT_EQ(eng::FileUtils::instance()->getWritablePath(), mWritable.GetPath().string() + "/");
    EXPECT_TRUE(fs::exists(mWritable.GetPath() / "resident.zip"));
    EXPECT_TRUE(CCFileUtilsBrivel::mpInstance->HasResidentArchive());
    EXPECT_TRUE(CCFileUtilsBrivel::mpInstance->IsFirstMode());
    EXPECT_FALSE(CCFileUtilsBrivel::mpInstance->IsFirstEncryptMode());
    eng::FileUtils::purgeInstance();
    // Purging destroys the layer and also clears its static pointer, so a null test on mpInstance
    // tells whether the layer is installed.
    EXPECT_EQ(CCFileUtilsBrivel::mpInstance, nullptr);
}

TEST_F(CCFileUtilsBrivelTest, BaseNameFollowsTheLaterSeparator) {
    struct Case {
        std::string name;
        std::string base;
        bool downloaded;
    };
    // Both slashes count as separators and the last one of either kind wins: "a\\b/c\\shared.png"
    // is cut at the second backslash. A trailing slash leaves an empty base name, which is in no
    // list, so that path stays as given.
    const Case cases[] = {
        {"a\\b/c\\shared.png", "shared.png", true},   {"a/b\\card_list.xtb", "card_list.xtb", true},
        {"txp/card_list.xtb", "card_list.xtb", true}, {"shared.png", "shared.png", true},
        {"UI/plain.json", "plain.json", false},       {"shared.png/", "", false},
    };
    for (const Case& c : cases) {
        const CCFileUtilsBrivel::tResolved r = CCFileUtilsBrivel::mpInstance->ResolveFileName(c.name);
        EXPECT_EQ(r.mBaseName, c.base) << c.name;
        EXPECT_EQ(r.mIsDownloaded, c.downloaded) << c.name;
        // A downloaded name loses its directories and gains ".e" in the writable directory; other
        // names pass through unchanged.
        EXPECT_EQ(r.mPath, c.downloaded ? mWritable.File(c.base + ".e") : c.name) << c.name;
    }
}

TEST_F(CCFileUtilsBrivelTest, SourcesByMode) {
    // First run: the resident archive wins wherever it holds the base name.
    EXPECT_EQ(Read("img/shared.png"), "resident shared.");
    EXPECT_EQ(Read("res_only.png"), "resident only");
    // The archive has no card list, so the downloaded copy is next in line and still comes before
    // the package's file.
    EXPECT_EQ(Read("txp/card_list.xtb"), "downloaded card.");
    EXPECT_EQ(Read("UI/plain.json"), "plain layout");

    // The first master-data load takes downloaded copies before the archive.
    CFileUtilEx::FirstEncryptMode(true);
    EXPECT_EQ(Read("img/shared.png"), "downloaded shrd.");
    // There is no download of this name, so even with downloads first the read falls through to
    // the archive.
    EXPECT_EQ(Read("res_only.png"), "resident only");
    // Setting First(true) again must leave the encrypt mode as it is.
    CFileUtilEx::First(true);
    EXPECT_TRUE(CCFileUtilsBrivel::mpInstance->IsFirstEncryptMode());
    CFileUtilEx::FirstEncryptMode(false);
    EXPECT_EQ(Read("img/shared.png"), "resident shared.");

    // After the first run: downloaded copies, else the package; the archive is never read again.
    CFileUtilEx::FirstEncryptMode(true);
    // Leaving the first run also switches off the encrypt mode that the line above turned on.
    CFileUtilEx::First(false);
    EXPECT_FALSE(CCFileUtilsBrivel::mpInstance->IsFirstEncryptMode());
    EXPECT_EQ(Read("img/shared.png"), "downloaded shrd.");
    testing_support::LogCapture log;
    EXPECT_EQ(Read("res_only.png"), "<null>");
    EXPECT_EQ(Read("UI/plain.json"), "plain layout");
}

TEST_F(CCFileUtilsBrivelTest, DownloadedFilesAlwaysReadBinaryOthersWithTheCallersMode) {
    // Outside the first run the archive is not consulted, so only the download and the package can
    // answer.
    CFileUtilEx::First(false);
    testing_support::LogCapture log;
    // The engine refuses write modes, so the caller's mode shows whether it was passed on.
    EXPECT_EQ(Read("UI/plain.json", "r"), "plain layout");
    EXPECT_EQ(Read("UI/plain.json", "w"), "<null>");
    // The engine would refuse "w", yet the text arrives, so the caller's mode was replaced for the
    // downloaded copy.
    EXPECT_EQ(Read("txp/card_list.xtb", "w"), "downloaded card.");
}

TEST_F(CCFileUtilsBrivelTest, MissingDownloadedCopyIsNotLookedForElsewhere) {
    CFileUtilEx::First(false);
    testing_support::LogCapture log;
    // The package still holds txp/card_list.xtb, but a listed name is read from the writable
    // directory only, so the read must fail.
    fs::remove(mWritable.GetPath() / "card_list.xtb.e");
    // Starts at 7 to show that a failed read sets the size to 0 rather than leaving it alone.
    size_t size = 7;
    EXPECT_FALSE(eng::FileUtils::instance()->getFileData("txp/card_list.xtb", "rb", &size));
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(eng::FileUtils::instance()->getFileData("nowhere.png", "rb", &size));
    EXPECT_EQ(size, 0u);
}

TEST_F(CCFileUtilsBrivelTest, ExistenceSkipsTheResidentArchive) {
    EXPECT_TRUE(CFileUtilEx::IsFileExist("img/shared.png"));
    EXPECT_TRUE(CFileUtilEx::IsFileExist("UI/plain.json"));
    // Read can deliver this file from the archive in the first run, but the existence check does
    // not look there.
    EXPECT_FALSE(CFileUtilEx::IsFileExist("res_only.png"));
    EXPECT_FALSE(CFileUtilEx::IsFileExist("gone.png"));  // listed, but no copy downloaded
    // The package's own img/shared.png remains, yet the answer turns false: for a listed name only
    // the downloaded copy counts.
    fs::remove(mWritable.GetPath() / "shared.png.e");
    EXPECT_FALSE(CFileUtilEx::IsFileExist("img/shared.png"));
}

TEST_F(CCFileUtilsBrivelTest, AsyncReadsOnTheLoaderThread) {
    std::vector<std::string> results;
    // Only the loader thread writes the results, and the main thread reads them after join, so the
    // vector needs no lock.
    std::thread loader([&results] {
        for (const char* name : {"img/shared.png", "txp/card_list.xtb", "UI/plain.json"}) {
            size_t size = 0;
            eng::FileBytes bytes = eng::FileUtils::instance()->getFileDataForAsync(name, "rb", &size);
            results.push_back(AsText(bytes, size));
        }
    });
    // The main thread switches the modes and reloads the list meanwhile.
    for (int i = 0; i < 50; ++i) {
        CFileUtilEx::FirstEncryptMode(i % 2 == 0);
        ASSERT_TRUE(mManager.InitializeFileList());
    }
    loader.join();
    ASSERT_EQ(results.size(), 3u);
    // Either text is right, depending on the mode at the moment of the read. The other two names
    // have the same source in both modes, so their results are fixed.
    EXPECT_TRUE(results[0] == "resident shared." || results[0] == "downloaded shrd.") << results[0];
    EXPECT_EQ(results[1], "downloaded card.");
    EXPECT_EQ(results[2], "plain layout");
}

TEST_F(CCFileUtilsBrivelTest, WithoutAListEverythingComesFromThePackage) {
    CFileUtilEx::First(false);
    // With version 0 no list is loaded, so no name counts as downloaded, and the package answers
    // although an enciphered copy is present.
    mSave.Data().SetResourceVersion(0);
    EXPECT_FALSE(mManager.InitializeFileList());
    EXPECT_EQ(mManager.GetFileListCount(), 0u);
    EXPECT_EQ(Read("img/shared.png"), "package shared..");
}

TEST(CResourceManagerTest, FileListLookups) {
    CResourceManager manager;
    EXPECT_FALSE(manager.IsExistFileList("a.png"));
    // The names are given out of order on purpose; each must be found wherever it stands.
    const std::string image = testing_support::ResourceFileListImage({"m.png", "a.png", "z.plist", "b.ssbp"});
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    // The manager takes ownership of the buffer, so the size is passed separately and the pointer
    // is not used afterwards.
    ASSERT_TRUE(manager.InitializeFileList(std::move(bytes), image.size()));
    EXPECT_EQ(manager.GetFileListCount(), 4u);
    for (const char* name : {"a.png", "b.ssbp", "m.png", "z.plist"})
        EXPECT_TRUE(manager.IsExistFileList(name)) << name;
    // Near misses: an empty name, a prefix, a longer name, one that would sort between two entries
    // and one past the last.
    for (const char* name : {"", "a", "a.png.e", "c.png", "zz"})
        EXPECT_FALSE(manager.IsExistFileList(name)) << name;
    manager.TerminateFileList();
    EXPECT_FALSE(manager.IsExistFileList("a.png"));
}

TEST(CResourceManagerTest, BrokenListsAreRejectedWhole) {
    testing_support::LogCapture log;
    CResourceManager manager;
    std::string image = testing_support::ResourceFileListImage({"a.png", "b.png"});
    // Garbage, a truncated image, and an entry of another type.
    tableimage::TableImageWriter other;
    // The first entry is valid and only the second has a foreign type, so a count of 0 proves that
    // nothing of the list was kept.
    other.Add("tFL", tableimage::RecordBuilder().Text(std::string("a.png")));
    other.Add("tXX", tableimage::RecordBuilder().Text(std::string("b.png")));
    const std::vector<std::vector<uint8_t>> broken = {
        {'n', 'o', 't', ' ', 'a', ' ', 'l', 'i', 's', 't'},
        std::vector<uint8_t>(image.begin(), image.begin() + image.size() / 2),
        other.Build(),
    };
    for (const std::vector<uint8_t>& b : broken) {
        eng::FileBytes bytes(new uint8_t[b.size()]);
        std::copy(b.begin(), b.end(), bytes.get());
        // The same manager takes each image in turn and has to be left with no entries after every
        // refusal.
        EXPECT_FALSE(manager.InitializeFileList(std::move(bytes), b.size()));
        EXPECT_EQ(manager.GetFileListCount(), 0u);
    }
    EXPECT_TRUE(log.HasErrors());
}

}  // namespace
