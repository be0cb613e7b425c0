// The resource updater: the version walk against the in-process dev server (file lists, set lists,
// zipped sets unpacked, version saved), its failures and retries, its progress shares, the set-list
// line cutting, and a downloaded, enciphered file read back through the file-access layer.
#include "data/CResourceManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CAppSettings.h"
#include "app/CAppTool.h"
#include "data/CBlowfish.h"
#include "data/CFileUtilEx.h"
#include "data/CSaveData.h"
#include "devserver/DevServer.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/io/FileUtils.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"
#include "tableimage/TableImageWriter.h"

namespace {

namespace fs = std::filesystem;

std::string Encipher(const std::string& plain) {
    std::string bytes = plain;
    CBlowfish cipher;
    const std::string key = CAppSettings::kDefaultResourceFileKey;
    EXPECT_EQ(cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), false), 0);
    cipher.Encode(reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()),
                  bytes.size());
    return bytes;
}

std::string FileList(const std::vector<std::string>& names) {
    tableimage::TableImageWriter writer;
    writer.SetSorted(true);
    for (const std::string& name : names) writer.Add("tFL", tableimage::RecordBuilder().Text(name));
    std::string error;
    std::vector<uint8_t> image = writer.Build(&error);
    EXPECT_TRUE(error.empty()) << error;
    return std::string(image.begin(), image.end());
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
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
        eng::MainThreadQueue::Instance().SetMainThread();
        CAppSettings::Instance().ResetToDefaults();
        devserver::DevServerOptions options;
        options.contentDir = testing_support::SourceDir() / "content" / "server";
        options.resourceDir = mResources.GetPath();
        mServer = std::make_unique<devserver::DevServer>(options);
        ASSERT_TRUE(mServer->Start());
        mBase = mServer->GetResourceBaseUrl();
        CAppSettings::Instance().mResourceServerUrl = mBase;

        eng::FileUtils::PurgeInstance();
        eng::FileUtils::GetInstance()->SetWritablePath(mWritable.GetPath().string());
        ASSERT_TRUE(CFileUtilEx::Create());
        mManager = std::make_unique<CResourceManager>();
        ASSERT_TRUE(mManager->Initialize());
    }
    void TearDown() override {
        mManager.reset();
        eng::AutoreleasePool::Current().Drain();
        mServer->Stop();
        eng::FileUtils::PurgeInstance();
        CAppSettings::Instance().ResetToDefaults();
    }

    void Serve(const std::string& name, const std::string& bytes) {
        std::ofstream(mResources.File(name), std::ios::binary) << bytes;
    }
    void ServeZip(const std::string& name, const std::vector<testing_support::ZipEntry>& entries) {
        ASSERT_TRUE(testing_support::WriteZip(mResources.File(name), entries));
    }
    // Version 100 with two sets, and the file list of 101 that a first install ends with.
    void ServeFirstInstall() {
        Serve("filelist100.xtb", FileList({"card.png"}));
        Serve("00100.txt", "set_a.zip\r\nset_b.zip\n");
        ServeZip("set_a.zip", {{"card.png.e", Encipher("downloaded card.")}});
        ServeZip("set_b.zip", {{"text.txt.e", Encipher("second set text!")}});
        Serve("filelist101.xtb", FileList({"card.png", "text.txt"}));
    }

    // Runs the main thread (HTTP completions, the pump) until the download has ended, closing error
    // dialogs as the player would.
    bool RunDownload() {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < until) {
            eng::MainThreadQueue::Instance().RunPending();
            mManager->Update();
            mView.Close();
            eng::AutoreleasePool::Current().Drain();
            if (!mManager->IsDownloading()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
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

    testing_support::TempDir mResources;
    testing_support::TempDir mWritable;
    std::unique_ptr<devserver::DevServer> mServer;
    std::string mBase;
    CSaveData mSave;
    FakeErrorView mView;
    std::unique_ptr<CResourceManager> mManager;
    int mDoneRuns = 0;
};

TEST_F(CResourceDownloadTest, FirstInstallWalksToVersion101AndTheFilesReadBackDeciphered) {
    ServeFirstInstall();
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    EXPECT_TRUE(mManager->IsDownloading());
    ASSERT_TRUE(RunDownload());

    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_EQ(Requested(),
              (std::vector<std::string>{PathOf("filelist100.xtb"), PathOf("00100.txt"), PathOf("set_a.zip"),
                                        PathOf("set_b.zip"), PathOf("filelist101.xtb")}));
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
    // The save file holds the version, so a restart resumes from it.
    CSaveData reread;
    ASSERT_TRUE(reread.Read());
    EXPECT_EQ(reread.Data().GetResourceVersion(), 101);
    EXPECT_TRUE(fs::exists(mWritable.GetPath() / "filelist100.xtb"));
    EXPECT_EQ(ReadAll(mWritable.GetPath() / "filelist101.xtb"), FileList({"card.png", "text.txt"}));

    EXPECT_TRUE(mManager->IsExistFileList("text.txt"));
    size_t size = 0;
    eng::FileBytes card = eng::FileUtils::GetInstance()->GetFileData("img/card.png", "rb", &size);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(card.get()), size), "downloaded card.");

    const CResourceManager::tProgressRate progress = mManager->ProgressRate();
    EXPECT_EQ(progress.mStartVersion, 0u);
    EXPECT_EQ(progress.mCurrentVersion, 1u);
    EXPECT_FLOAT_EQ(progress.NowRate(), progress.mCompleted);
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
    Serve("filelist101.xtb", FileList({"card.png"}));
    Serve("00101.txt", "set_c.zip");
    ServeZip("set_c.zip", {{"card.png.e", Encipher("version 101 card")}});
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
    EXPECT_EQ(Requested(), (std::vector<std::string>{PathOf("filelist101.xtb"), PathOf("filelist101.xtb"),
                                                     PathOf("00101.txt"), PathOf("set_c.zip")}));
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

TEST_F(CResourceDownloadTest, WithoutADialogAFailedRequestWaitsBeforeItIsRepeated) {
    ServeFirstInstall();
    devserver::Fault fault = devserver::Fault::HttpStatus(404);
    fault.times = 1;
    mServer->InjectFault(devserver::kResourceRequests, fault);
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    ASSERT_TRUE(RunDownload());
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(elapsed.count(), CResourceManager::kRetryDelayFirstSeconds);
    const std::vector<std::string> paths = Requested();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], paths[1]);
    EXPECT_EQ(mDoneRuns, 1);
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
}

TEST_F(CResourceDownloadTest, ASetThatDoesNotUnpackFailsTheVersionUntilItDoes) {
    ServeFirstInstall();
    Serve("set_b.zip", "not a zip archive");
    mManager->RegistDownLoadError(&mView);
    int versionAtDialog = -1;
    mView.mOnShow = [&] {
        versionAtDialog = mSave.Data().GetResourceVersion();
        ServeZip("set_b.zip", {{"text.txt.e", Encipher("second set text!")}});
    };
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    ASSERT_TRUE(RunDownload());

    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_EQ(mView.mShown[0].status, std::to_string(CResourceManager::kLocalFailureStatus));
    EXPECT_EQ(mView.mShown[0].detail, "set_b.zip");
    EXPECT_LT(versionAtDialog, 100);  // nothing recorded while a set of 100 is missing
    EXPECT_EQ(mSave.Data().GetResourceVersion(), 101);
    EXPECT_TRUE(fs::exists(mWritable.GetPath() / "text.txt.e"));
}

TEST_F(CResourceDownloadTest, AnUnreadableFileListIsRefetchedNotStored) {
    ServeFirstInstall();
    Serve("filelist100.xtb", "garbage, not a table image");
    mManager->RegistDownLoadError(&mView);
    mView.mOnShow = [&] { Serve("filelist100.xtb", FileList({"card.png"})); };
    ASSERT_TRUE(mManager->DownLoad(101, nullptr));
    ASSERT_TRUE(RunDownload());
    ASSERT_EQ(mView.mShown.size(), 1u);
    EXPECT_EQ(mView.mShown[0].detail, "filelist100.xtb");
    EXPECT_EQ(ReadAll(mWritable.GetPath() / "filelist100.xtb"), FileList({"card.png"}));
}

TEST_F(CResourceDownloadTest, DestroyingTheManagerAbandonsARunningDownload) {
    ServeFirstInstall();
    mServer->InjectFault(devserver::kResourceRequests, devserver::Fault::HttpStatus(500));
    ASSERT_TRUE(mManager->DownLoad(101, CountingDone()));
    for (int i = 0; i < 50; ++i) {
        eng::MainThreadQueue::Instance().RunPending();
        mManager->Update();
        eng::AutoreleasePool::Current().Drain();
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
