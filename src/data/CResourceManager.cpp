// The resource updater: the version walk on its worker, the main-thread pump and hand-offs, the
// downloaded file list and the engine-cache helpers.
#include "data/CResourceManager.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/CAppSettings.h"
#include "app/CAppThread.h"
#include "app/CAppTool.h"
#include "data/CCFileUtilsBrivel.h"
#include "data/CSaveData.h"
#include "data/CSystemData.h"
#include "data/RParserImage.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/io/ZipArchive.h"
#include "engine/net/HttpResponse.h"
#include "engine/render/LabelBMFont.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/ui/GUIReader.h"

namespace {

constexpr const char* kLogTag = "CResourceManager";
// Bytes that must lie inside the image before a text field may be resolved.
constexpr size_t kTextFieldBytes = 4;
// Poll step of the worker while it waits for the main thread (a posted call, a dialog).
constexpr auto kHandOverPoll = std::chrono::milliseconds(10);
// Poll step of the worker while it waits for a reply, in seconds.
constexpr double kReplyPollSeconds = 0.01;
// How long the destructor waits for an abandoned worker to return.
constexpr auto kAbandonWait = std::chrono::seconds(5);
// Shares of a first install: the first version (the whole package set) takes 90 %.
constexpr float kFirstInstallShare = 0.9f;
// Must add up to 1 with kFirstInstallShare, as later versions start where the first one's share
// ends.
constexpr float kLaterVersionsShare = 0.1f;

// strcmp compares bytes as unsigned values, so non-ASCII names sort after ASCII ones.
// IsExistFileList depends on the list being in this order.
bool ByteOrder(const char* a, const char* b) {
    return std::strcmp(a, b) < 0;
}

// `format` must take exactly one unsigned value. A name longer than 31 characters is cut.
std::string Format(const char* format, unsigned version) {
    char name[32];
    std::snprintf(name, sizeof(name), format, version);
    return name;
}

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

// 0 stands both for a missing save and for nothing installed yet; callers treat the two alike.
int32_t SavedVersion() {
    const tSaveData* save = tSaveData::Instance();
    return save ? save->GetResourceVersion() : 0;
}

}  // namespace

// The worker's job target: CAppThread runs a member of a reference-counted object.
class CResourceManager::CWorkerTarget : public eng::Ref {
public:
    // The owner is held by a plain pointer, not a counted reference, which is why the manager's
    // destructor raises mAbort and waits for the worker.
    explicit CWorkerTarget(CResourceManager* owner) : mOwner(owner) {}
    void Run(eng::Node*, void*) { mOwner->threadCallback(); }

private:
    CResourceManager* mOwner;
};

// ---- version table and progress ----

const CResourceManager::tVersionProc CResourceManager::gVersion[] = {
    {1, 100, 0},  {25, 101, 0}, {26, 101, 0}, {27, 101, 0}, {28, 101, 0},
    {29, 101, 0}, {30, 101, 0}, {31, 101, 0}, {100, -1, 1},
};

// A row can redirect or extend a version. {25, 101, 0} sends version 25 on to 101; in {100, -1, 1}
// the negative number means no jump, and the step of 1 makes the worker fetch the file list of 101
// as well. Null means the version has no special handling.
const CResourceManager::tVersionProc* CResourceManager::tVersionProc::Find(unsigned version) {
    for (const tVersionProc& row : gVersion) {
        if (static_cast<unsigned>(row.mVersion) == version) return &row;
    }
    return nullptr;
}

// Each version owns a slice of the bar, `base` to `base + span`, and its finished files fill that
// slice. With start 101, target 105 and current 103, the base is 2/4 = 0.5 and the span 0.25; one
// of two files done gives 0.625.
void CResourceManager::tProgressRate::UpdateRate() {
    float base = 0.0f;
    float span = 1.0f;
    if (mTargetVersion == 0) {
        base = 0.0f;
        span = 1.0f;
    } else if (mStartVersion == 0 && mTargetVersion > 1) {
        // In a first install the first version fills 0 to 0.9, so 10 of 20 files show 0.45. The
        // later versions share the remaining tenth.
        if (mCurrentVersion == 0) {
            base = 0.0f;
            span = kFirstInstallShare;
        } else {
            const float x = static_cast<float>(mCurrentVersion - 1) / static_cast<float>(mTargetVersion);
            base = x > 1.0f ? 1.0f : kFirstInstallShare + kLaterVersionsShare * x;
            span = kLaterVersionsShare / static_cast<float>(mTargetVersion);
        }
    } else {
        const float d = static_cast<float>(mTargetVersion) - static_cast<float>(mStartVersion);
        const float done = static_cast<float>(mCurrentVersion) - static_cast<float>(mStartVersion);
        float x = done;
        // When start equals target, as after a jump straight to the target, the division is
        // skipped and the single version spans the whole bar.
        if (d > 0.0f) {
            span = 1.0f / d;
            x = done / d;
        }
        base = x > 1.0f ? 1.0f : x;
    }
    float completed = base;
    if (mFilesTotal != 0) {
        const float f = std::min(1.0f, static_cast<float>(mFilesDone) / static_cast<float>(mFilesTotal));
        completed = base + span * f;
    }
    mCompleted = Clamp01(completed);
    mOneFileShare = mFilesTotal != 0 ? span / static_cast<float>(mFilesTotal) : 0.0f;
    // The file just counted in mFilesDone must not count again through its transfer progress,
    // which NowRate adds on top.
    CAppHttp::ResetProgressOfFile();
}

// Adds the live part of the current transfer to the finished share: at 0.5 done with a file share
// of 0.125, a half-received file shows 0.5625. Without a file total the transfer is ignored, so
// fetching a list does not move the bar.
float CResourceManager::tProgressRate::NowRate() const {
    const float transfer = mFilesTotal != 0 ? Clamp01(CAppHttp::ProgressOfFile()) : 0.0f;
    return Clamp01(mCompleted + transfer * mOneFileShare);
}

// ---- life ----

CResourceManager::CResourceManager() : mWorkerTarget(new CWorkerTarget(this)) {
    mpInstance = this;
}

CResourceManager::~CResourceManager() {
    // An abandoned worker returns at its next wait; it must not outlive what it uses.
    mAbort = true;
    if (mWorker) {
        const auto until = std::chrono::steady_clock::now() + kAbandonWait;
        while (!mWorker->IsEnd() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(kHandOverPoll);
        if (!mWorker->IsEnd())
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "download worker did not return");
        mWorker->Terminate();
    }
    // The request names this object as its callback target, so it is cancelled before the object
    // goes.
    if (mRequestInFlight && CResourceServer::mpInstance) CResourceServer::mpInstance->Cancel();
    if (mReply) mReply->release();
    if (mDoneAction) mDoneAction->release();
    // The client is released only if it was made by Initialize here and is still the current one.
    if (mOwnServer && CResourceServer::mpInstance == mOwnServer) mOwnServer->release();
    mWorkerTarget->release();
    if (mpInstance == this) mpInstance = nullptr;
}

// Points into the settings string, so it is valid only while that string is unchanged.
const char* CResourceManager::BaseURL() {
    return CAppSettings::Instance().mResourceServerUrl.c_str();
}

// A client that already exists is used but not owned: mOwnServer stays unset, and the destructor
// leaves that client alone.
bool CResourceManager::Initialize() {
    if (CResourceServer::mpInstance == nullptr) {
        mOwnServer = CResourceServer::create(BaseURL());
        if (mOwnServer == nullptr) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "resource server client not made");
            return false;
        }
    }
    // The caches the helpers empty exist from here on.
    eng::ui::GUIReader::instance();
    eng::SpriteFrameCache::instance();
    eng::TextureCache::instance();
    return true;
}

// ---- downloaded file list ----

std::string CResourceManager::FileListName(int version) {
    char name[32];
    std::snprintf(name, sizeof(name), kFileListFormat, version);
    return name;
}

// The old list stays searchable until the new one replaces it in one step, so a read on the loader's
// thread never sees an empty list in between.
bool CResourceManager::InitializeFileList() {
    const int version = SavedVersion();
    // Version 0 means nothing was downloaded, so no list is expected: any old one is dropped and
    // no error is logged.
    if (version == 0) {
        TerminateFileList();
        return false;
    }
    const std::string name = FileListName(version);
    size_t length = 0;
    eng::FileBytes bytes = CAppTool::pReadStrage(name.c_str(), &length);
    if (!bytes) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "file list \"%s\" is missing", name.c_str());
        // Without its file the saved version has no usable list, so the previous version's names
        // are dropped too.
        TerminateFileList();
        return false;
    }
    return InitializeFileList(std::move(bytes), length);
}

bool CResourceManager::InitializeFileList(eng::FileBytes bytes, size_t length) {
    std::vector<const char*> names;
    // Parsing runs before the lock is taken, so readers wait only for the swap. A list that fails
    // to parse also drops the one in use.
    if (!ReadNames(bytes.get(), length, &names)) {
        TerminateFileList();
        return false;
    }
    std::unique_lock lock(mListMutex);
    // The names point into the incoming buffer. The swap changes its owner and not its address, so
    // they remain valid as long as mListBuffer holds it.
    mListBuffer.swap(bytes);  // the old buffer is freed after the lock is released
    mListNames = std::move(names);
    return true;
}

// The resulting names are pointers into `buffer`, which must outlive them. `out` is written only
// on success, and one bad entry fails the whole list. A table without entries succeeds with no
// names.
bool CResourceManager::ReadNames(unsigned char* buffer, size_t length, std::vector<const char*>* out) {
    if (!buffer) return false;
    RParserImage image;
    if (!image.Init(buffer, length)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the file list is not a table image");
        return false;
    }
    const unsigned char* end = buffer + length;
    std::vector<const char*> names;
    const int count = image.NumStruct();
    names.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        std::string type;
        unsigned char* data = nullptr;
        // The order matters: View supplies `data`, Contains proves its bytes lie in the image, and
        // only then is the text resolved.
        const bool ok = image.View(i, &type, &data, nullptr) && type == kFileListType &&
                        image.Contains(data, kTextFieldBytes);
        const char* text = ok ? RParserImage::ResolveText(data) : nullptr;
        const auto* start = reinterpret_cast<const unsigned char*>(text);
        // Contains must pass before end - start is used as a length. The NUL has to lie inside the
        // buffer because the names are later compared as C strings.
        if (!text || !image.Contains(text, 1) || !std::memchr(text, 0, static_cast<size_t>(end - start))) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "file list entry %d is not a name", i);
            return false;
        }
        names.push_back(text);
    }
    if (!std::is_sorted(names.begin(), names.end(), ByteOrder)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "file list not in byte order; sorted on load");
        // Only the pointers are reordered; the texts stay where they are in the buffer.
        std::sort(names.begin(), names.end(), ByteOrder);
    }
    *out = std::move(names);
    return true;
}

void CResourceManager::TerminateFileList() {
    // Declared before the lock and therefore destroyed after it, so the old buffer is freed
    // without keeping readers waiting.
    eng::FileBytes old;
    std::unique_lock lock(mListMutex);
    old = std::move(mListBuffer);
    mListNames.clear();
}

bool CResourceManager::IsExistFileList(const char* baseName) const {
    if (!baseName) return false;
    // A shared lock lets several threads search at once, while a replacement waits for them. It
    // must cover the whole search, since the names point into the buffer being replaced.
    std::shared_lock lock(mListMutex);
    const int last = static_cast<int>(mListNames.size()) - 1;
    return CAppTool::TwoWaySearchByName(baseName, last, [this](int i) { return mListNames[i]; }) >= 0;
}

size_t CResourceManager::GetFileListCount() const {
    std::shared_lock lock(mListMutex);
    return mListNames.size();
}

// Concerns only the stored list of the saved version; the names in memory stay until
// TerminateFileList or a new list.
bool CResourceManager::Unlink() {
    return CAppTool::UnlinkStrage(FileListName(SavedVersion()).c_str());
}

// ---- the download, main-thread side ----

bool CResourceManager::IsNewVersion() const {
    // Without a user status the server's version is unknown, which counts as nothing new.
    const tUserStatus* status = tUserStatus::Instance();
    return status != nullptr && SavedVersion() < status->mServerResourceVersion;
}

// The result says whether a worker was started. When the saved version is already high enough,
// `done` runs at once and the answer is still false; on a refusal or a failed start `done` does
// not run.
bool CResourceManager::DownLoad(unsigned target, eng::CallFunc* done) {
    // Both sides are widened first: compared as unsigned, a saved version of -1 would become
    // 4294967295 and look newer than any target.
    if (static_cast<int64_t>(SavedVersion()) >= static_cast<int64_t>(target)) {
        if (done) done->execute();
        return false;
    }
    if (mPumpOn) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "a download is already running; refused");
        return false;
    }
    // The new action is retained before the old one is released, in case both are the same object.
    if (done) done->retain();
    if (mDoneAction) mDoneAction->release();
    mDoneAction = done;
    mTargetVersion = target;
    {
        std::lock_guard lock(mProgressMutex);
        mProgress = tProgressRate();
    }
    mRetryDelay = kRetryDelayFirstSeconds;
    // Must be cleared before the worker starts, or its first wait would give up at once.
    mAbort = false;
    mWorker = std::make_unique<CAppThread>();
    if (!mWorker->Initialize(mWorkerTarget, eng::CallFuncNDSelector(&CWorkerTarget::Run))) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "download worker not started");
        mWorker.reset();
        if (mDoneAction) mDoneAction->release();
        mDoneAction = nullptr;
        return false;
    }
    mPumpOn = true;
    return true;
}

// The screen is not owned: pass null before it goes away. Without a screen, failures are retried
// after a wait instead of a dialog.
void CResourceManager::RegistDownLoadError(IDownloadErrorView* screen) {
    mErrorScreen = screen;
}

void CResourceManager::SetRetryWait(std::function<void(double seconds)> wait) {
    // The worker calls mRetryWait without a lock, so it must not change during a download.
    if (mPumpOn) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "retry wait not replaced while a download runs");
        return;
    }
    mRetryWait = std::move(wait);
}

CResourceManager::tProgressRate CResourceManager::ProgressRate() const {
    std::lock_guard lock(mProgressMutex);
    return mProgress;
}

// Has to be called regularly on the main thread during a download, as the worker blocks in
// _ST_Call until its step has run here.
void CResourceManager::Update() {
    if (!mPumpOn) return;
    bool ended = false;
    {
        // The step runs with this mutex held, so it must not post another step.
        std::lock_guard lock(mCallMutex);
        if (mCallPending) {
            (this->*mPostedCall)(false);
            mPostedCall = nullptr;
            // Cleared last, because the worker takes it as the sign that the step is complete.
            // ErrorDialog has raised mDialogOpen by then, so the worker's wait has no gap between
            // step and dialog.
            mCallPending = false;
        }
        ended = mWorker && mWorker->IsEnd();
    }
    // Outside the lock: the done action may start the next download.
    if (ended) End();
}

// Runs however the worker ended, so `done` is no proof of success; the saved version tells.
// mPumpOn and mDoneAction are reset first because `done` may call DownLoad, which would otherwise
// be refused. The local pointer carries the reference until the action has finished.
void CResourceManager::End() {
    if (mWorker) mWorker->Terminate();
    mWorker.reset();
    mPumpOn = false;
    if (eng::CallFunc* done = mDoneAction) {
        mDoneAction = nullptr;
        done->execute();
        done->release();
    }
}

void CResourceManager::onGetCallback(const char* body, size_t length, int status,
                                     eng::HttpResponse* response) {
    // Runs for failures too, with a null response and status 0 when Get finds no client. The body
    // is kept as a plain pointer and not copied, so it may be used only until NetEnd.
    mRequestInFlight = false;
    if (response) response->retain();
    if (mReply) mReply->release();
    mReply = response;
    mReplyBody = body;
    mReplyLength = length;
    mReplyStatus = status;
    // A 200 whose transfer broke off is a failure too.
    mReplySucceeded = status == kHttpOk && response != nullptr && response->isSucceed();
    // Stored last: NetWait watches this flag, and the worker reads the other reply fields once it
    // is set.
    mReplyArrived.store(true);
}

// ---- hand-over steps ----

void CResourceManager::_ST_Call(SEL_Step step) {
    {
        // Step and flag are set together under the mutex, so Update cannot see one without the
        // other. The worker then waits until the step has run and an opened dialog has closed.
        // Abort ends the wait early, so callers check IsAborting afterwards.
        std::lock_guard lock(mCallMutex);
        mPostedCall = step;
        mCallPending = true;
    }
    while ((mCallPending || mDialogOpen) && !IsAborting()) std::this_thread::sleep_for(kHandOverPoll);
}

// The step itself does nothing. Posting it makes the worker wait for one Update, so no request
// begins while the main thread is not pumping.
void CResourceManager::NetStart(bool handOver) {
    if (handOver) _ST_Call(&CResourceManager::NetStart);
}

// The hand-over steps share one pattern: with true, on the worker, the step posts itself and
// waits; with false, called by Update, it does the work.
void CResourceManager::Get(bool handOver) {
    if (handOver) {
        _ST_Call(&CResourceManager::Get);
        return;
    }
    CResourceServer* server = CResourceServer::mpInstance;
    if (server == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no resource server client");
        // A failed reply is delivered by hand, otherwise NetWait would wait for one that never
        // comes.
        onGetCallback(nullptr, 0, 0, nullptr);
        return;
    }
    // Set before the request goes out, so that a reply arriving during the call can clear it
    // again.
    mRequestInFlight = true;
    auto* callback = CAppHttp::CCallback::create(this, &CResourceManager::onGetCallback);
    // An empty file name asks for the body in memory, any other name for a body written to that
    // file.
    if (mPendingFile.empty()) {
        server->Get(mPendingPath.c_str(), callback);
    } else {
        server->GetToFile(mPendingPath.c_str(), mPendingFile.c_str(), callback);
    }
}

// Ends the life of the reply body, so the worker has to copy or store what it needs first.
// Lowering mReplyArrived is what makes the next NetWait wait again.
void CResourceManager::NetEnd(bool handOver) {
    if (handOver) {
        _ST_Call(&CResourceManager::NetEnd);
        return;
    }
    if (mReply) mReply->release();
    mReply = nullptr;
    mReplyArrived = false;
    mReplyBody = nullptr;
    mReplyLength = 0;
    mReplyStatus = kHttpOk;
    mReplySucceeded = false;
}

void CResourceManager::ErrorDialog(bool handOver) {
    if (handOver) {
        _ST_Call(&CResourceManager::ErrorDialog);
        return;
    }
    // Without a screen this stays false, which tells Fail to wait by itself.
    mErrorShown = false;
    if (mErrorScreen == nullptr) return;
    // Raised before the screen is called, so a screen that finishes at once can still lower it.
    mDialogOpen = true;
    mErrorShown = true;
    eng::CallFunc* done = eng::CallFunc::create([this] { _ErrorDialogEnd(); });
    mErrorScreen->DownloadError(done, mErrorStatus.c_str(), mErrorDetail.c_str());
}

void CResourceManager::_ErrorDialogEnd() {
    mDialogOpen = false;
}

// `seconds` is the pause between two looks at the flag, not a time limit; only a reply or an abort
// ends the wait.
void CResourceManager::NetWait(double seconds) {
    const auto step = std::chrono::duration<double>(seconds);
    while (!mReplyArrived.load() && !IsAborting()) std::this_thread::sleep_for(step);
}

// False means aborted. The pause is cut into short naps so that an abort is noticed quickly; a
// replacement wait runs in one piece and is checked only afterwards.
bool CResourceManager::Sleep(double seconds) {
    if (mRetryWait) {
        mRetryWait(seconds);
        return !IsAborting();
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
        if (IsAborting()) return false;
        std::this_thread::sleep_for(kHandOverPoll);
    }
    return !IsAborting();
}

// True tells the caller to try the step again, false that the download is being abandoned.
bool CResourceManager::Fail(const std::string& status, const std::string& detail) {
    mErrorStatus = status;
    mErrorDetail = detail;
    ErrorDialog(true);
    if (IsAborting()) return false;
    if (mErrorShown) return true;  // the player closed the dialog: retry now
    // Only a step that succeeds resets the wait, so a server that answers but whose file is bad does
    // not get asked every second.
    const double delay = mRetryDelay;
    // Doubles the next pause up to the maximum: a first delay of 1 s would be followed by 2, 4 and
    // 8 s.
    mRetryDelay = std::min(delay * 2.0, kRetryDelayMaxSeconds);
    eng::LogTagged(eng::LogLevel::Warning, kLogTag, "download step failed (%s, %s); retry in %.0f s",
                   status.c_str(), detail.c_str(), delay);
    return Sleep(delay);
}

// ---- the worker ----

bool CResourceManager::threadCallbackNet(const std::string& name, const char* toFile) {
    // Repeats until the file arrives or the download is aborted. On success the reply is still
    // held: the caller reads it and must then call NetEnd(true).
    for (;;) {
        if (IsAborting()) return false;
        NetStart(true);
        // The server stores files under the MD5 of their name, so the plain name is never
        // requested.
        const std::string path = CAppTool::md5string(name.c_str());
        mPendingPath = path;
        mPendingFile = toFile != nullptr ? toFile : "";
        Get(true);
        NetWait(kReplyPollSeconds);
        if (IsAborting()) return false;
        if (mReplySucceeded) return true;
        // A body that could not be stored is a local failure, named as such.
        const bool unwritten = mReply != nullptr && mReply->isFileFailed();
        // Taken before NetEnd, which releases the reply and sets the status back to kHttpOk.
        const std::string status = unwritten ? kFailWrite : std::to_string(mReplyStatus);
        NetEnd(true);
        if (!Fail(status, path)) return false;
    }
}

bool CResourceManager::_dl_filelist(unsigned version) {
    const std::string name = FileListName(static_cast<int>(version));
    const std::string path = CAppTool::md5string(name.c_str());
    for (;;) {
        if (!threadCallbackNet(name)) return false;
        // Checked before it is stored: a list that cannot be read would hide every downloaded file.
        std::vector<unsigned char> copy(mReplyBody, mReplyBody + mReplyLength);
        std::vector<const char*> names;
        // ReadNames wants a writable buffer, so it works on the copy and the bytes stored below
        // are exactly those received. The names are not used; only the verdict counts.
        const bool valid = ReadNames(copy.data(), copy.size(), &names);
        const bool written = valid && CAppTool::WriteStrage(name.c_str(), mReplyBody, mReplyLength);
        // Comes after the write, which still reads mReplyBody.
        NetEnd(true);
        if (written) {
            StepSucceeded();
            return true;
        }
        if (!Fail(valid ? kFailWrite : kFailFileList, path)) return false;
    }
}

// A line ends at CR, LF or the pair CR LF. Only an adjacent pair counts as one end: pairing a CR with any
// later LF would swallow the line between them.
std::vector<std::string> CResourceManager::SplitLines(const char* body, size_t length) {
    std::vector<std::string> lines;
    if (body == nullptr) return lines;
    length = strnlen(body, length);  // the text ends at a NUL, as the names are texts
    // For example, "a\r\nb\n\nc" gives "a", "b", an empty line and "c". A line end at the very end
    // of the text adds no further line.
    size_t at = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && body[end] != '\r' && body[end] != '\n') ++end;
        lines.emplace_back(body + at, end - at);
        if (end + 1 < length && body[end] == '\r' && body[end + 1] == '\n') ++end;
        at = end + 1;
    }
    return lines;
}

// Works in two stages: the list of set names first, then each set in turn. False only means
// aborted, since failures are retried inside. A list without names succeeds with nothing to fetch.
bool CResourceManager::_dl_sets(unsigned version) {
    const std::string listName = Format(kSetListFormat, version);
    if (!threadCallbackNet(listName)) return false;
    std::vector<std::string> sets;
    for (std::string& line : SplitLines(mReplyBody, mReplyLength)) {
        // An empty line names no set.
        if (line.empty()) continue;
        sets.push_back(std::move(line));
    }
    // The names are strings of their own by now, so the reply can go.
    NetEnd(true);
    StepSucceeded();

    // A private copy is updated and published whole, so the main thread does not see half-changed
    // numbers.
    tProgressRate progress = ProgressRate();
    progress.mFilesTotal = static_cast<unsigned>(sets.size());
    progress.UpdateRate();
    PublishProgress(progress);

    const std::string writable = eng::FileUtils::instance()->getWritablePath();
    const std::string zipPath = writable + kTempZip;
    for (const std::string& set : sets) {
        const std::string path = CAppTool::md5string(set.c_str());
        for (;;) {
            // A set can be large: its body streams straight into the zip.
            if (!threadCallbackNet(set, kTempZip)) return false;
            // The body is already in the zip file, so the reply is not needed for unpacking.
            NetEnd(true);
            // A set that did not unpack whole is fetched again: the version is recorded only after all.
            if (UnpackSet(zipPath, writable)) break;
            if (!Fail(kFailUnzip, path)) return false;
        }
        StepSucceeded();
        // Counted only after unpacking: with 4 sets, each finished one moves the bar by a quarter
        // of the version's slice.
        ++progress.mFilesDone;
        progress.UpdateRate();
        PublishProgress(progress);
    }
    return true;
}

// The reader finds a download by its base name alone, so a set holding folders would unpack files that
// nothing reads; such a set is refused whole, like one whose names leave the directory.
bool CResourceManager::UnpackSet(const std::string& zipPath, const std::string& directory) {
    eng::ZipArchive archive;
    if (!archive.open(zipPath)) return false;
    // All names are checked before extractTo writes anything, so a refused set leaves no files
    // behind.
    for (size_t i = 0; i < archive.getEntryCount(); ++i) {
        const std::string name = archive.getEntryName(i);
        const bool flat = eng::ZipArchive::isSafeEntryName(name) &&
                          name.find_first_of("/\\") == std::string::npos && name != "." && name != "..";
        if (!flat) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag,
                           "set entry \"%s\" is not a flat file name; set refused", name.c_str());
            return false;
        }
    }
    // Only downloaded copies are written: anything else could replace the save, the network id or a
    // file list. The rest of the set still unpacks.
    return archive.extractTo(directory, [](const std::string& name) {
        // Decides entry by entry: a name turned down here is logged and skipped.
        if (IsSetFileName(name)) return true;
        eng::LogTagged(
            eng::LogLevel::Error, kLogTag,
            "set entry \"%s\" is not a downloaded file (\"<name>%s\") or names the game's own file; "
            "skipped",
            name.c_str(), CCFileUtilsBrivel::kDownloadedSuffix);
        return false;
    });
}

bool CResourceManager::IsSetFileName(const std::string& name) {
    const std::string suffix = CCFileUtilsBrivel::kDownloadedSuffix;
    // The length test refuses a name that is nothing but the suffix and keeps the subtraction from
    // wrapping below zero.
    if (name.size() <= suffix.size() || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    const std::string base = name.substr(0, name.size() - suffix.size());
    // The reader would answer these from the downloaded copy once a file list names them.
    if (base == CSaveData::kFileName || base == CSystemData::kFileName ||
        base == CCFileUtilsBrivel::kResidentArchiveName)
        return false;
    const std::string listPrefix = "filelist";
    const std::string listSuffix = ".xtb";
    // Catches every file-list name whatever stands in the middle: "filelist.xtb" is refused as
    // well as "filelist0101.xtb".
    return !(base.size() >= listPrefix.size() + listSuffix.size() && base.starts_with(listPrefix) &&
             base.ends_with(listSuffix));
}

void CResourceManager::PublishProgress(const tProgressRate& progress) {
    std::lock_guard lock(mProgressMutex);
    mProgress = progress;
}

// The worker's whole job: settle the first version, then for each version fetch list and sets, and
// record it. Returning early is enough to stop, because Update notices the ended worker and calls
// End.
void CResourceManager::threadCallback() {
    tSaveData* save = tSaveData::Instance();
    CSaveData* saveFile = CSaveData::mpInstance;
    if (save == nullptr || saveFile == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no save file: nothing downloaded");
        return;
    }
    // A negative saved version counts as 0, a first install.
    const unsigned saved = static_cast<unsigned>(std::max(0, save->GetResourceVersion()));
    const unsigned target = mTargetVersion;
    if (saved >= target) return;
    if (!CAppTool::CreateDirectry(kTempFolder)) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no \"%s\" folder in the writable directory",
                       kTempFolder);
    }

    unsigned v = saved + 1;
    unsigned start = saved;
    if (const tVersionProc* row = tVersionProc::Find(v)) {
        if (row->mNextVersion >= 0) {
            v = static_cast<unsigned>(row->mNextVersion);
            // A jump also moves the version in memory to just before its goal: a first install
            // goes from 1 to 100 and sets 99. Nothing is written to the save file yet.
            save->SetResourceVersion(static_cast<int32_t>(v - 1));
        }
        // A first install keeps a start of 0, which selects the 90/10 split in UpdateRate.
        // Otherwise the bar starts at the version jumped to, so skipped numbers take no share.
        start = saved != 0 ? v : 0;
    }
    tProgressRate progress;
    progress.mStartVersion = start;
    progress.mTargetVersion = target;
    progress.mCurrentVersion = start;
    progress.UpdateRate();
    PublishProgress(progress);

    while (v <= target) {
        const tVersionProc* row = tVersionProc::Find(v);
        if (row && row->mNextVersion >= 0) {
            v = static_cast<unsigned>(row->mNextVersion);
            // A jump past the target leaves nothing to fetch for this pass.
            if (v > target) break;
        }
        if (!_dl_filelist(v)) return;
        if (!_dl_sets(v)) return;
        // Version 100 is recorded as 101, and InitializeFileList opens the list of the recorded
        // version, so that list has to be stored as well.
        if (row && row->mStep != 0) {
            v += static_cast<unsigned>(row->mStep);
            if (!_dl_filelist(v)) return;
        }
        // Fetched again because _dl_sets counted on its own copy. mCurrentVersion rises by one per
        // pass, even when the pass jumped over several numbers.
        progress = ProgressRate();
        ++progress.mCurrentVersion;
        progress.mFilesDone = 0;
        progress.mFilesTotal = 0;
        progress.UpdateRate();
        PublishProgress(progress);
        // Recorded only after list and sets are stored, so an interrupted download resumes with
        // this version and not the one after it.
        save->SetResourceVersion(static_cast<int32_t>(v));
        while (!saveFile->Write(true)) {
            if (!Fail(kFailWrite, CSaveData::kFileName)) return;
        }
        StepSucceeded();
        ++v;
    }
    // Reached only when the loop has finished. After an abort the names in memory stay those of
    // the earlier list.
    InitializeFileList();
}

// ---- engine caches ----

void CResourceManager::PurgeResourceCache() {
    // Empties every cache here, including actions and bitmap fonts, which CleanupAllResource
    // leaves alone.
    eng::Director::instance().purgeActions();
    eng::ui::GUIReader::purge();
    eng::BMFontConfiguration::purgeCache();
    eng::SpriteFrameCache::instance().purge();
    eng::TextureCache::instance().removeAllTextures();
}

// Removes all frames and textures, used or not. Frames go before textures here as in the other
// helpers, since a frame refers to a texture.
void CResourceManager::CleanupAllResource() {
    eng::ui::GUIReader::purge();
    eng::SpriteFrameCache::instance().removeSpriteFrames();
    eng::TextureCache::instance().removeAllTextures();
}

void CResourceManager::CleanupUnUsedTextureResource() {
    eng::SpriteFrameCache::instance().removeUnusedSpriteFrames();
    eng::TextureCache::instance().removeUnusedTextures();
}

// Only frames and textures are checked for use; the GUI reader and the font configurations are
// purged outright.
void CResourceManager::CleanupUnUsedAllResource() {
    eng::ui::GUIReader::purge();
    eng::BMFontConfiguration::purgeCache();
    CleanupUnUsedTextureResource();
}
