// The resource updater: brings the device from the saved resource version up to the server's, version by
// version (file list, set list, zipped sets unpacked into the writable directory, version saved), on one
// worker thread that hands every engine step (HTTP requests, replies, error dialogs) to the main thread's
// pump and waits for it. It also owns the downloaded file list the file-access layer asks on every read
// (also from the texture loader's thread, so the list is swapped and searched under one lock), and the
// helpers that empty the engine's caches.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "app/CAppHttp.h"
#include "app/TSingleton.h"
#include "engine/io/FileUtils.h"

class CAppThread;

namespace eng {
class CallFunc;
class HttpResponse;
}  // namespace eng

// The screen that shows a download error and lets the player retry (the download window).
class IDownloadErrorView {
public:
    virtual ~IDownloadErrorView() = default;
    // Shows the error; `done` (retain it while kept) must run once when the player closes the dialog.
    virtual void DownloadError(eng::CallFunc* done, const char* status, const char* detail) = 0;
};

class CResourceManager : public IAppHttpCallback, public TSingleton<CResourceManager> {
public:
    // "filelist%d.xtb" with the version number in decimal.
    static constexpr const char* kFileListFormat = "filelist%d.xtb";
    // Type name of the list's records: one text field, a base name.
    static constexpr const char* kFileListType = "tFL";
    // The set list of a version: "%05d.txt".
    static constexpr const char* kSetListFormat = "%05d.txt";
    // Folder in the writable directory and the file that holds the set being unpacked.
    static constexpr const char* kTempFolder = "_tmp_";
    static constexpr const char* kTempZip = "_tmp_/a.zip";
    // What the error dialog shows in place of an HTTP status for a step that failed on the device.
    static constexpr const char* kFailUnzip = "unzip";        // a set that did not unpack, or not flat
    static constexpr const char* kFailWrite = "write";        // a file not written
    static constexpr const char* kFailFileList = "filelist";  // a file list that is not a list of names
    static constexpr int kHttpOk = 200;
    // Waits without a dialog before a failed step is tried again: 1 s, doubling up to 30 s.
    static constexpr double kRetryDelayFirstSeconds = 1.0;
    static constexpr double kRetryDelayMaxSeconds = 30.0;

    // The download's progress, written by the worker and copied by the main thread.
    struct tProgressRate {
        unsigned mStartVersion = 0;
        unsigned mTargetVersion = 0;
        unsigned mCurrentVersion = 0;
        unsigned mFilesDone = 0;
        unsigned mFilesTotal = 0;
        float mCompleted = 0.0f;
        float mOneFileShare = 0.0f;

        // Recomputes the completed share and the share of one file from the counts above, and resets
        // the HTTP client's progress of the current transfer.
        void UpdateRate();
        // The share done, 0 to 1, with the current transfer's progress inside the current set.
        float NowRate() const;
    };

    // A row of the version table: versions the walk jumps over or that bring a second file list.
    struct tVersionProc {
        int32_t mVersion;
        int32_t mNextVersion;  // -1: none
        int32_t mStep;
        // The row of `version`, or null.
        static const tVersionProc* Find(unsigned version);
    };
    static const tVersionProc gVersion[];

    // Registers itself as the instance; the destructor stops a running download and unregisters.
    CResourceManager();
    ~CResourceManager() override;
    CResourceManager(const CResourceManager&) = delete;
    CResourceManager& operator=(const CResourceManager&) = delete;

    // Makes the resource server's client at BaseURL() and the engine caches the helpers empty. False
    // when the client cannot be made.
    bool Initialize();
    // The resource server's base address (a setting).
    static const char* BaseURL();

    // Replaces the list with the one of the saved resource version in one step. False (the list then
    // empty) for version 0, a missing file or one that is not a well-formed list (logged).
    bool InitializeFileList();
    // The same for the list held in `bytes` (taken over).
    bool InitializeFileList(eng::FileBytes bytes, size_t length);
    // Empties the list.
    void TerminateFileList();
    // Whether `baseName` is in the list (exact, byte-wise). Thread-safe.
    bool IsExistFileList(const char* baseName) const;
    // Number of names held.
    size_t GetFileListCount() const;
    // File name of the list of `version`.
    static std::string FileListName(int version);
    // Deletes the file list of the saved version from the writable directory.
    bool Unlink();

    // The saved resource version is below the one in the player status.
    bool IsNewVersion() const;
    // Starts bringing the device up to `target` on the worker; `done` runs on the main thread once it
    // has ended. When the saved version is already there, runs done at once and returns false.
    bool DownLoad(unsigned target, eng::CallFunc* done);
    // The screen that shows download errors (null: failures are retried after a growing delay).
    void RegistDownLoadError(IDownloadErrorView* screen);
    // Replaces the worker's wait before a retry without a dialog (called on the worker with the
    // seconds it would wait); empty for the real wait. Set it before DownLoad.
    void SetRetryWait(std::function<void(double seconds)> wait);
    tProgressRate ProgressRate() const;
    // Whether a download is running (the pump is on).
    bool IsDownloading() const { return mPumpOn; }
    // The main-thread pump: runs the worker's posted call, and End() once the worker has ended.
    void Update();
    // The worker has ended: drops it, runs the done action, switches the pump off.
    void End();

    // Engine-cache helpers (main thread).
    static void PurgeResourceCache();
    static void CleanupAllResource();
    static void CleanupUnUsedTextureResource();
    static void CleanupUnUsedAllResource();

    // The names of a set list: one a line, lines ended by CR, LF or CR LF, a final end adding none.
    static std::vector<std::string> SplitLines(const char* body, size_t length);

    // HTTP completion (main thread).
    void onGetCallback(const char* body, size_t length, int status, eng::HttpResponse* response);

private:
    using SEL_Step = void (CResourceManager::*)(bool handOver);
    class CWorkerTarget;

    // Worker-side steps: with true they post themselves with false to the main thread and wait.
    void NetStart(bool handOver);
    void Get(bool handOver);
    void NetEnd(bool handOver);
    void ErrorDialog(bool handOver);
    void NetWait(double seconds);
    void _ST_Call(SEL_Step step);
    void _ErrorDialogEnd();

    // The worker's body and its parts. False only when the download is being abandoned.
    void threadCallback();
    // `toFile`: writable-directory name the body streams into (sets); null holds it in memory (lists).
    bool threadCallbackNet(const std::string& name, const char* toFile = nullptr);
    bool _dl_filelist(unsigned version);
    bool _dl_sets(unsigned version);
    // Shows the failure (or waits), then returns for the retry; false when abandoning.
    bool Fail(const std::string& status, const std::string& detail);
    // A step succeeded: the next failure waits the shortest time again.
    void StepSucceeded() { mRetryDelay = kRetryDelayFirstSeconds; }
    // Unpacks a downloaded set into `directory`; false (logged) when it is not a readable zip, holds a
    // name that is not a flat file name, or an entry fails. Entries that are not downloaded copies are
    // skipped with a logged error each.
    static bool UnpackSet(const std::string& zipPath, const std::string& directory);
    // True for "<base>.e" where base is not one of the game's own files (save, system file, file lists,
    // resident archive).
    static bool IsSetFileName(const std::string& name);
    // Sleeps up to `seconds` in short steps; false when abandoning.
    bool Sleep(double seconds);
    bool IsAborting() const { return mAbort.load(); }
    void PublishProgress(const tProgressRate& progress);

    // The names of a prepared list image, ascending; false (logged) when it is not a list.
    static bool ReadNames(unsigned char* buffer, size_t length, std::vector<const char*>* out);

    std::mutex mCallMutex;
    mutable std::mutex mProgressMutex;
    tProgressRate mProgress;
    eng::HttpResponse* mReply = nullptr;
    std::string mPendingPath;
    std::string mPendingFile;  // empty: the reply body is held in memory
    IDownloadErrorView* mErrorScreen = nullptr;
    const char* mReplyBody = nullptr;
    size_t mReplyLength = 0;
    int mReplyStatus = kHttpOk;
    bool mReplySucceeded = false;
    std::string mErrorDetail;
    unsigned mTargetVersion = 0;
    std::atomic<bool> mReplyArrived{false};
    eng::CallFunc* mDoneAction = nullptr;
    std::unique_ptr<CAppThread> mWorker;
    CWorkerTarget* mWorkerTarget = nullptr;
    std::atomic<bool> mPumpOn{false};
    std::atomic<bool> mCallPending{false};
    std::atomic<bool> mDialogOpen{false};
    std::atomic<bool> mAbort{false};
    SEL_Step mPostedCall = nullptr;
    double mRetryDelay = kRetryDelayFirstSeconds;  // worker; grows across the failed tries of one step
    std::function<void(double)> mRetryWait;
    std::string mErrorStatus;  // the status text the posted error dialog shows
    std::atomic<bool> mErrorShown{false};
    bool mRequestInFlight = false;  // main thread
    CResourceServer* mOwnServer = nullptr;

    mutable std::shared_mutex mListMutex;
    eng::FileBytes mListBuffer;
    std::vector<const char*> mListNames;  // into mListBuffer, ascending
};
