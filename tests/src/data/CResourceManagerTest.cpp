// The resource updater: the version walk against the in-process dev server serving the built resource
// pack or small hand-made sets (file lists, set lists, zipped sets unpacked, versions saved, a resumed
// walk), its failures with their texts and retries after the dialog or a growing wait, its progress
// shares, the set-list line cutting, and downloaded files read back through the file-access layer.
#include "data/CResourceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "data/CFileUtilEx.h"
#include "data/CResourceData.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/tCurveParam.h"
#include "devserver/DevServer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "respack/ResourcePack.h"
#include "support/ResourceFileSupport.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ReadThroughFileLayer(const char* name) {
    size_t size = 0;
    eng::FileBytes bytes = eng::FileUtils::instance()->getFileData(name, "rb", &size);
    return bytes ? std::string(reinterpret_cast<const char*>(bytes.get()), size) : std::string();
}

// A resource fault for the file `name` only.
devserver::Fault ForFile(const char* name, devserver::Fault fault, int times) {
    fault.path = name;
    fault.times = times;
    return fault;
}

// The download window: records each error and lets the test close it as the player would.
class FakeErrorView : public IDownloadErrorView {
public:
    ~FakeErrorView() override {
        if (mOpen) mOpen->release();
    }
    void DownloadError(eng::CallFunc* done, const char* status, const char* detail) override {
        mShown.push_back({status, detail});
        if (mOnShow) mOnShow();
        done->retain();
        mOpen = done;
    }
    void Close() {
        if (eng::CallFunc* done = mOpen) {
            mOpen = nullptr;
            done->execute();
            done->release();
        }
    }
    // The window goes without its button being pressed (the app ends).
    void Drop() {
        if (mOpen) mOpen->release();
        mOpen = nullptr;
    }
    struct Shown {
        std::string status;
        std::string detail;
    };
    std::vector<Shown> mShown;
    std::function<void()> mOnShow;
    eng::CallFunc* mOpen = nullptr;
};

class CResourceDownloadTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::MainThreadQueue::instance().setMainThread();
        CAppSettings::Instance().ResetToDefaults();
        devserver::DevServerOptions options;
        options.contentDir = testing_support::SourceDir() / "content" / "server";
        options.resourceDir = mResources.GetPath();
        // What the save file on disk holds as each request arrives (server thread).
        options.onRequest = [this](const devserver::RequestRecord& record) {
            const int32_t version = VersionOnDisk();
            std::lock_guard lock(mRecordMutex);
            mArrivals.push_back({record.path, version});
        };
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        mBase = mServer->GetResourceBaseUrl();
        CAppSettings::Instance().mResourceServerUrl = mBase;

        // The packaged master data, which downloaded tables replace.
        eng::FileUtils::instance()->setSearchPaths({(testing_support::BuildDir() / "content").string()});
        ASSERT_TRUE(CFileUtilEx::Create());
        mManager = std::make_unique<CResourceManager>();
        ASSERT_TRUE(mManager->Initialize());
    }
    void TearDown() override {
        mManager.reset();
        eng::AutoreleasePool::current().drain();
        mServer->Stop();
        CAppSettings::Instance().ResetToDefaults();
    }

    void Serve(const std::string& name, const std::string& bytes) {
        std::ofstream(mResources.File(name), std::ios::binary) << bytes;
    }
    void ServeZip(const std::string& name, const std::vector<testing_support::ZipEntry>& entries) {
        ASSERT_TRUE(testing_support::WriteZip(mResources.File(name), entries));
    }
    // Version 100 with two sets (its set list with empty lines), and the file list of 101 that a first
    // install ends with.
    void ServeFirstInstall() {
        Serve("filelist100.xtb", testing_support::ResourceFileListImage({"card.png"}));
        Serve("00100.txt", "\nset_a.zip\r\n\r\nset_b.zip\n\n");
        ServeZip("set_a.zip", {{"card.png.e", testing_support::EncipherResourceFile("downloaded card.")}});
        ServeSetB();
        Serve("filelist101.xtb", testing_support::ResourceFileListImage({"card.png", "text.txt"}));
    }
    void ServeSetB() {
        ServeZip("set_b.zip", {{"text.txt.e", testing_support::EncipherResourceFile("second set text!")}});
    }
    // The resource pack built from content/resources, as the resource server holds it.
    void ServePack() {
        std::string error;
        ASSERT_TRUE(respack::BuildServerDirectory(testing_support::SourceDir() / "content" / "resources",
                                                  mResources.GetPath(), nullptr, &error))
            << error;
    }

    // Runs the main thread (HTTP completions, the pump) until `done`, closing error dialogs as the
    // player would when `closeDialogs`.
    bool Pump(const std::function<bool()>& done, bool closeDialogs) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            eng::MainThreadQueue::instance().runPending();
            mManager->Update();
            if (closeDialogs) mView.Close();
            eng::AutoreleasePool::current().drain();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }
    bool RunDownload() {
        return Pump([this] { return !mManager->IsDownloading(); }, true);
    }
    eng::CallFunc* CountingDone() {
        return eng::CallFunc::create([this] { ++mDoneRuns; });
    }
    std::vector<std::string> Requested() const {
        std::vector<std::string> paths;
        for (const devserver::RequestRecord& record : mServer->GetRequestLog()) paths.push_back(record.path);
        return paths;
    }
    static std::string PathOf(const char* name) { return "/res/" + CAppTool::md5string(name); }
    static std::vector<std::string> PathsOf(const std::vector<const char*>& names) {
        std::vector<std::string> paths;
        for (const char* name : names) paths.push_back(PathOf(name));
        return paths;
    }

    // The waits the worker would sleep before its retries, recorded instead of waited.
    void RecordWaits() {
        mManager->SetRetryWait([this](double seconds) {
            std::lock_guard lock(mRecordMutex);
            mWaits.push_back(seconds);
        });
    }
    std::vector<double> Waits() {
        std::lock_guard lock(mRecordMutex);
        return mWaits;
    }
    int32_t VersionOnDisk() const {
        const std::string bytes = ReadAll(mWritable.GetPath() / CSaveData::kFileName);
        int32_t version = 0;
        const size_t at = offsetof(tSaveData, mResourceVersion);
        if (bytes.size() >= at + sizeof(version)) std::memcpy(&version, bytes.data() + at, sizeof(version));
        return version;
    }
    // The version in the save file on disk when the request for `name` first arrived; -1 for none.
    int32_t VersionOnDiskAt(const char* name) {
        std::lock_guard lock(mRecordMutex);
        for (const auto& [path, version] : mArrivals) {
            if (path == PathOf(name)) return version;
        }
        return -1;
    }

    testing_support::TempDir mResources;
    testing_support::ScratchWritableFolder mWritable;
    std::unique_ptr<devserver::DevServer> mServer;
    std::string mBase;
    CSaveData mSave;
    FakeErrorView mView;
    std::unique_ptr<CResourceManager> mManager;
    int mDoneRuns = 0;
    std::mutex mRecordMutex;
    std::vector<std::pair<std::string, int32_t>> mArrivals;
    std::vector<double> mWaits;
};

TEST_F(CResourceDownloadTest, FirstInstallWalksToVersion101SkipsEmptySetLinesAndReadsTheFilesBack) {
    ServeFirstInstall();
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    EXPECT_TRUE(mManager->IsDownloading());
    ASSERT_TRUE(RunDownload());

    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_EQ(Requested(),
              PathsOf({"filelist100.xtb", "00100.txt", "set_a.zip", "set_b.zip", "filelist101.xtb"}));
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
    // The save file holds the version, so a restart resumes from it.
    EXPECT_EQ(VersionOnDisk(), 101);
    EXPECT_TRUE(fs::exists(mWritable.GetPath() / "filelist100.xtb"));
    EXPECT_EQ(ReadAll(mWritable.GetPath() / "filelist101.xtb"),
              testing_support::ResourceFileListImage({"card.png", "text.txt"}));

    EXPECT_TRUE(mManager->IsExistFileList("text.txt"));
    EXPECT_EQ(ReadThroughFileLayer("img/card.png"), "downloaded card.");

    const CResourceManager::tProgressRate progress = mManager->ProgressRate();
    EXPECT_EQ(progress.mStartVersion, 0u);
    EXPECT_EQ(progress.mCurrentVersion, 1u);
    EXPECT_FLOAT_EQ(progress.NowRate(), progress.mCompleted);
}

// The pack of content/resources: 100 and the file list of 101, then 102 with a changed tip, layout and
// a new picture, each version saved before the next one is asked for.
TEST_F(CResourceDownloadTest, FirstInstallOfThePackSaves101Then102AndTheChangedRowsReadAfterAReload) {
    ServePack();
    ASSERT_TRUE(mManager->DownLoad(102, CountingDone()));
    ASSERT_TRUE(RunDownload());

    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_EQ(Requested(), PathsOf({"filelist100.xtb", "00100.txt", "base100.zip", "filelist101.xtb",
                                    "filelist102.xtb", "00102.txt", "update102.zip", "picture102.zip"}));
    EXPECT_EQ(VersionOnDiskAt("filelist101.xtb"), 0);
    EXPECT_EQ(VersionOnDiskAt("filelist102.xtb"), 101);
    EXPECT_EQ(VersionOnDisk(), 102);
    EXPECT_EQ(mManager->GetFileListCount(), 4u);

    CResourceData master;
    master.Initialize();
    const tTipsParam* tip = master.pTips("ti0001");
    ASSERT_NE(tip, nullptr);
    EXPECT_STREQ(tip->Tip(), "スキルは溜まったターンで何度でも使える。");
    EXPECT_NE(ReadThroughFileLayer("UI/res_notice.json").find("img/res_wave.png"), std::string::npos);
    const std::string wave = ReadThroughFileLayer("img/res_wave.png");
    eng::Image picture;
    ASSERT_TRUE(picture.initWithPngData(reinterpret_cast<const uint8_t*>(wave.data()), wave.size(), "wave"));
    EXPECT_EQ(picture.getWidth(), 6);
    EXPECT_EQ(picture.getHeight(), 2);
}

// Interrupted while 102 fails: the save file says 101, and the next start goes on with 102 alone.
TEST_F(CResourceDownloadTest, ARestartAfter101ResumesAt102) {
    ServePack();
    mManager->RegistDownLoadError(&mView);
    mServer->InjectFault(devserver::kResourceRequests,
                         ForFile("00102.txt", devserver::Fault::HttpStatus(503), -1));
    ASSERT_TRUE(mManager->DownLoad(102, CountingDone()));
    ASSERT_TRUE(Pump([this] { return !mView.mShown.empty(); }, false));
    EXPECT_EQ(VersionOnDisk(), 101);
    mView.Drop();
    mManager.reset();  // the app ends with the dialog open
    EXPECT_EQ(mDoneRuns, 0);

    mServer->ClearFaults();
    mServer->ClearRequestLog();
    mSave.Clear(false);
    ASSERT_TRUE(mSave.Read());
    mManager = std::make_unique<CResourceManager>();
    ASSERT_TRUE(mManager->Initialize());
    ASSERT_TRUE(mManager->InitializeFileList());
    EXPECT_FALSE(mManager->IsExistFileList("res_wave.png"));
    ASSERT_TRUE(mManager->DownLoad(102, CountingDone()));
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(Requested(), PathsOf({"filelist102.xtb", "00102.txt", "update102.zip", "picture102.zip"}));
    EXPECT_EQ(mManager->ProgressRate().mStartVersion, 101u);
    EXPECT_EQ(VersionOnDisk(), 102);
    EXPECT_TRUE(mManager->IsExistFileList("res_wave.png"));
    EXPECT_EQ(mDoneRuns, 1);
}

TEST_F(CResourceDownloadTest, NothingToDoRunsDoneAtOnceWithoutAWorker) {
    mSave.Data().SetResourceVersion(101);
    EXPECT_FALSE(mManager->DownLoad(101, CountingDone()));
    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_FALSE(mManager->IsDownloading());
    EXPECT_FALSE(mManager->DownLoad(100, nullptr));
    EXPECT_TRUE(Requested().empty());
}

TEST_F(CResourceDownloadTest, AnOldDeviceJumpsStraightTo101) {
    mSave.Data().SetResourceVersion(24);
    Serve("filelist101.xtb", testing_support::ResourceFileListImage({"card.png"}));
    Serve("00101.txt", "set_c.zip");
    ServeZip("set_c.zip", {{"card.png.e", testing_support::EncipherResourceFile("version 101 card")}});
    // The first request fails once; its dialog shows what the walk already recorded in memory.
    mManager->RegistDownLoadError(&mView);
    devserver::Fault fault = devserver::Fault::HttpStatus(503);
    fault.times = 1;
    mServer->InjectFault(devserver::kResourceRequests, fault);
    int versionAtDialog = -1;
    mView.mOnShow = [&] { versionAtDialog = mSave.Data().GetResourceVersion(); };
    ASSERT_TRUE(mManager->DownLoad(101, nullptr));
    ASSERT_TRUE(RunDownload());
    EXPECT_EQ(versionAtDialog, 100);
    EXPECT_EQ(Requested(), PathsOf({"filelist101.xtb", "filelist101.xtb", "00101.txt", "set_c.zip"}));
    EXPECT_EQ(mManager->ProgressRate().mStartVersion, 101u);
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
}

TEST_F(CResourceDownloadTest, FailedRequestShowsItsStatusAndPathAndRepeatsAfterTheDialog) {
    ServeFirstInstall();
    mManager->RegistDownLoadError(&mView);
    devserver::Fault fault = devserver::Fault::HttpStatus(404);
    fault.times = 1;
    mServer->InjectFault(devserver::kResourceRequests, fault);
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    ASSERT_TRUE(RunDownload());

    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_EQ(mView.mShown[0].status, "404");
    EXPECT_EQ(mView.mShown[0].detail, CAppTool::md5string("filelist100.xtb"));
    const std::vector<std::string> paths = Requested();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], PathOf("filelist100.xtb"));
    EXPECT_EQ(paths[1], PathOf("filelist100.xtb"));
    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
}

// Without a dialog every failure waits before the retry, growing across the failed tries of one step
// whatever failed, and back to the shortest only once that step has succeeded.
TEST_F(CResourceDownloadTest, WithoutADialogTheWaitGrowsAcrossFailedTriesOfOneStep) {
    struct Case {
        const char* what;
        std::vector<devserver::Fault> faults;
        std::vector<double> waits;
    };
    const Case cases[] = {
        {"the server refuses the file list",
         {ForFile("filelist100.xtb", devserver::Fault::HttpStatus(404), 7)},
         {1, 2, 4, 8, 16, 30, 30}},
        {"a set arrives but does not unpack",
         {ForFile("set_b.zip", devserver::Fault::TruncatedBody(), 3)},
         {1, 2, 4}},
        {"the file list arrives but is not a list",
         {ForFile("filelist100.xtb", devserver::Fault::TruncatedBody(), 2)},
         {1, 2}},
        {"two steps fail in turn",
         {ForFile("filelist100.xtb", devserver::Fault::HttpStatus(500), 2),
          ForFile("set_b.zip", devserver::Fault::TruncatedBody(), 2)},
         {1, 2, 1, 2}},
    };
    ServeFirstInstall();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSave.Data().SetResourceVersion(0);
        mWaits.clear();
        for (const devserver::Fault& fault : c.faults)
            mServer->InjectFault(devserver::kResourceRequests, fault);
        RecordWaits();
        ASSERT_TRUE(mManager->DownLoad(101, nullptr));
        ASSERT_TRUE(RunDownload());
        EXPECT_EQ(Waits(), c.waits);
        EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
    }
}

// A set that does not unpack whole fails its version: shown with what failed and the set's request
// path, the version not advanced, the set fetched again after the dialog.
TEST_F(CResourceDownloadTest, ACorruptSetFailsItsVersionUntilItUnpacks) {
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* failing;
        const char* status;
        const char* strayFile;  // what must not appear in the writable directory
    };
    const fs::path writable = mWritable.GetPath();
    const Case cases[] = {
        {"not a zip", [&] { Serve("set_b.zip", "not a zip archive"); }, "set_b.zip", "unzip", nullptr},
        {"an entry that leaves the directory",
         [&] {
             ServeZip("set_b.zip", {{"../x.e", testing_support::EncipherResourceFile("outside!")}});
         },
         "set_b.zip", "unzip", "../x.e"},
        {"an entry in a sub-folder",
         [&] {
             ServeZip("set_b.zip",
                      {{"sub/text.txt.e", testing_support::EncipherResourceFile("second set text!")}});
         },
         "set_b.zip", "unzip", "sub"},
        {"a folder entry",
         [&] {
             ServeZip("set_b.zip", {{"sub/", ""}});
         },
         "set_b.zip", "unzip", "sub"},
        {"cut short on the way",
         [&] {
             mServer->InjectFault(devserver::kResourceRequests,
                                  ForFile("set_b.zip", devserver::Fault::TruncatedBody(), 1));
         },
         "set_b.zip", "unzip", nullptr},
        {"the set cannot be written",
         [&] {
             fs::remove(writable / CResourceManager::kTempZip);
             fs::create_directories(writable / CResourceManager::kTempZip / "in the way");
         },
         "set_a.zip", "write", nullptr},
    };
    ServeFirstInstall();
    mManager->RegistDownLoadError(&mView);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        mSave.Data().SetResourceVersion(0);
        mView.mShown.clear();
        c.spoil();
        int versionAtDialog = -1;
        bool strayAtDialog = false;
        mView.mOnShow = [&] {
            versionAtDialog = mSave.Data().GetResourceVersion();
            strayAtDialog = c.strayFile && fs::exists(writable / c.strayFile);
            fs::remove_all(writable / CResourceManager::kTempZip);
            ServeSetB();
        };
        ASSERT_TRUE(mManager->DownLoad(101, nullptr));
        ASSERT_TRUE(RunDownload());

        ASSERT_EQ(mView.mShown.size(), 1u);
        EXPECT_EQ(mView.mShown[0].status, c.status);
        EXPECT_EQ(mView.mShown[0].detail, CAppTool::md5string(c.failing));
        EXPECT_EQ(versionAtDialog, 99);  // the jump's mark in memory: 100 not recorded
        EXPECT_FALSE(strayAtDialog);
        EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
        EXPECT_EQ(ReadThroughFileLayer("text.txt"), "second set text!");
    }
}

// A set carrying the game's own files next to a downloaded one: only the downloaded copy is written,
// each other entry is logged, and the save, the network id and the file list stay the game's.
TEST_F(CResourceDownloadTest, ASetCannotOverwriteTheGamesOwnFiles) {
    ServeFirstInstall();
    const std::vector<std::string> refused = {
        "sv.bin", "sy.bin", "filelist101.xtb", "sv.bin.e", "filelist100.xtb.e", "readme.txt", ".e"};
    std::vector<testing_support::ZipEntry> entries = {
        {"text.txt.e", testing_support::EncipherResourceFile("second set text!")}};
    for (const std::string& name : refused) entries.push_back({name, "hostile bytes"});
    ServeZip("set_b.zip", entries);
    const fs::path writable = mWritable.GetPath();
    std::ofstream(writable / CSystemData::kFileName, std::ios::binary) << "the network id";

    testing_support::LogCapture log;
    ASSERT_TRUE(mManager->DownLoad(101, nullptr));
    ASSERT_TRUE(RunDownload());

    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
    EXPECT_EQ(VersionOnDisk(), 101);
    EXPECT_EQ(ReadAll(writable / CSystemData::kFileName), "the network id");
    EXPECT_EQ(ReadAll(writable / "filelist101.xtb"),
              testing_support::ResourceFileListImage({"card.png", "text.txt"}));
    EXPECT_EQ(ReadThroughFileLayer("text.txt"), "second set text!");
    for (const std::string& name : refused) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(log.Contains("set entry \"" + name + "\""));
        EXPECT_NE(ReadAll(writable / name), "hostile bytes");
    }
}

TEST_F(CResourceDownloadTest, AnUnreadableFileListIsRefetchedNotStored) {
    ServeFirstInstall();
    Serve("filelist100.xtb", "garbage, not a table image");
    mManager->RegistDownLoadError(&mView);
    mView.mOnShow = [&] { Serve("filelist100.xtb", testing_support::ResourceFileListImage({"card.png"})); };
    ASSERT_TRUE(mManager->DownLoad(101, nullptr));
    ASSERT_TRUE(RunDownload());
    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_EQ(mView.mShown[0].status, CResourceManager::kFailFileList);
    EXPECT_EQ(mView.mShown[0].detail, CAppTool::md5string("filelist100.xtb"));
    EXPECT_EQ(ReadAll(mWritable.GetPath() / "filelist100.xtb"),
              testing_support::ResourceFileListImage({"card.png"}));
}

TEST_F(CResourceDownloadTest, DestroyingTheManagerAbandonsARunningDownload) {
    ServeFirstInstall();
    mServer->InjectFault(devserver::kResourceRequests, devserver::Fault::HttpStatus(500));
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    // At least 50 frames, and on a loaded machine until the jump has been marked (up to 5 s).
    for (int i = 0; i < 2500 && (i < 50 || mSave.Data().GetResourceVersion() != 99); ++i) {
        eng::MainThreadQueue::instance().runPending();
        mManager->Update();
        eng::AutoreleasePool::current().drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    mManager.reset();  // must return with the worker in its retry wait
    EXPECT_EQ(mDoneRuns, 0);
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 99);  // the jump's in-memory mark, never saved
}

TEST(CResourceManagerLinesTest, SetListLinesEndAtCrLfOrCrLf) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"a\r\nb\nc", {"a", "b", "c"}},
        {"a\nb\r\nc", {"a", "b", "c"}},  // a CR LF after an LF line keeps the line between
        {"a\rb\n", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"", {}},
        {"a\n\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CResourceManager::SplitLines(c.text, std::strlen(c.text)), c.names) << c.text;
    }
}

TEST(CResourceManagerProgressTest, SharesFollowTheVersionsAndSets) {
    struct Case {
        unsigned start, target, current, done, total;
        float completed, oneFile;
    };
    const Case cases[] = {
        {0, 101, 0, 0, 10, 0.0f, 0.09f},      // first install, before its first set
        {0, 101, 0, 3, 10, 0.27f, 0.09f},     // 3 of 10 sets of the first version
        {0, 101, 1, 0, 0, 0.9f, 0.0f},        // the first version done
        {101, 103, 102, 1, 2, 0.75f, 0.25f},  // an update: half of the second of two versions
        {101, 103, 104, 0, 0, 1.0f, 0.0f},    // past the target stays at 1
        {0, 0, 0, 1, 2, 0.5f, 0.5f},          // no target: one span
    };
    for (const Case& c : cases) {
        CResourceManager::tProgressRate rate;
        rate.mStartVersion = c.start;
        rate.mTargetVersion = c.target;
        rate.mCurrentVersion = c.current;
        rate.mFilesDone = c.done;
        rate.mFilesTotal = c.total;
        rate.UpdateRate();
        EXPECT_NEAR(rate.mCompleted, c.completed, 1e-5) << c.start << " " << c.target << " " << c.current;
        EXPECT_NEAR(rate.mOneFileShare, c.oneFile, 1e-5) << c.start << " " << c.target << " " << c.current;
        const float now = rate.NowRate();
        EXPECT_GE(now, 0.0f);
        EXPECT_LE(now, 1.0f);
    }
}

}  // namespace
