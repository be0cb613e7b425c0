/*
 * Builds engine requests from a base address and a path, and hands each result to one stored
 * callback. Get, Post and GetToFile all go through Send, which records the request and callback;
 * both completion handlers end in Complete, which clears them and calls the target. Cancel cuts
 * the link between this object and its request. The two server classes add only singleton handling
 * on top.
 */
#include "app/CAppHttp.h"

#include <cstring>
#include <string>

#include "app/CAppSettings.h"
#include "engine/base/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace {

constexpr long kHttpOk = 200;

}  // namespace

CAppHttp::CCallback* CAppHttp::CCallback::create(IAppHttpCallback* target, SEL_AppHttp member) {
    auto* callback = new CCallback();
    callback->mTarget = target;
    callback->mMember = member;
    callback->autorelease();
    return callback;
}

void CAppHttp::CCallback::execute(const char* body, size_t length, int status, eng::HttpResponse* response) {
    // Null target or member makes the completion a silent no-op.
    if (mTarget == nullptr || mMember == nullptr) return;
    (mTarget->*mMember)(body, length, status, response);
}

CAppHttp::~CAppHttp() {
    // The client may still hold the request, so its link to this object has to be cut before the
    // object goes.
    Cancel();
}

bool CAppHttp::Initialize(const char* base) {
    mBaseAddress = base;
    return true;
}

void CAppHttp::ChangeServer(const char* base) {
    mBaseAddress = base;
}

void CAppHttp::Get(const char* path, CCallback* callback) {
    Send(path, nullptr, false, nullptr, callback);
}

void CAppHttp::Post(const char* path, const char* body, CCallback* callback) {
    Send(path, body, true, nullptr, callback);
}

void CAppHttp::GetToFile(const char* path, const char* file, CCallback* callback) {
    // A null name becomes "" because Send takes a null file to mean that the reply stays in
    // memory.
    Send(path, nullptr, false, file != nullptr ? file : "", callback);
}

void CAppHttp::Send(const char* path, const char* body, bool post, const char* file, CCallback* callback) {
    if (mRequest != nullptr) {
        // The caller broke the one-request rule; the older request must not complete into the new one.
        eng::LogTagged(eng::LogLevel::Warning, "CAppHttp", "a request was still in flight; it is dropped");
        Cancel();
    }
    auto* request = new eng::HttpRequest();
    // Complete compares against this pointer to tell whether a finished request is still the
    // current one.
    mRequest = request;
    std::string url = mBaseAddress != nullptr ? mBaseAddress : "";
    if (path != nullptr) url += path;
    request->setUrl(url);
    const CAppSettings& settings = CAppSettings::Instance();
    if (file != nullptr) {
        request->setResponseFile(eng::FileUtils::instance()->getWritablePath() + file);
        request->setMaxBodySize(settings.mMaxDownloadBytes);
    } else {
        request->setMaxBodySize(settings.mMaxReplyBytes);
    }
    // The new callback is retained before the old one is released, so passing the same object
    // again cannot destroy it in between.
    if (callback != nullptr) callback->retain();
    if (mCallback != nullptr) mCallback->release();
    mCallback = callback;
    if (post) {
        request->setRequestType(eng::HttpRequest::Type::Post);
        const char* data = body != nullptr ? body : "";
        request->setRequestData(data, std::strlen(data));
        request->setResponseCallback(this, eng::HttpResponseSelector(&CAppHttp::onHttpRequestCompletedPost));
    } else {
        request->setRequestType(eng::HttpRequest::Type::Get);
        request->setResponseCallback(this, eng::HttpResponseSelector(&CAppHttp::onHttpRequestCompletedGet));
    }
    // The client holds the request until it delivers; our own hold is the one `new` gave.
    eng::HttpClient::instance()->send(request);
}

void CAppHttp::Cancel() {
    if (mRequest != nullptr) {
        // Releasing alone would not stop the delivery, since the client has its own hold on the
        // request.
        mRequest->clearResponseCallback();
        mRequest->release();
        mRequest = nullptr;
    }
    if (mCallback != nullptr) {
        mCallback->release();
        mCallback = nullptr;
    }
}

void CAppHttp::onHttpRequestCompletedGet(eng::HttpClient*, eng::HttpResponse* response) {
    Complete(response);
}

void CAppHttp::onHttpRequestCompletedPost(eng::HttpClient*, eng::HttpResponse* response) {
    Complete(response);
}

void CAppHttp::Complete(eng::HttpResponse* response) {
    // A callback may start the next request, so the finished one is let go only if it is still ours.
    eng::HttpRequest* finished = response != nullptr ? response->getRequest() : nullptr;
    // A missing response is reported to the callback as status 0.
    int status = response != nullptr ? static_cast<int>(response->getResponseCode()) : 0;
    const char* body = nullptr;
    size_t length = 0;
    // The body stays null with length 0 for a failed transfer, a status other than 200 or an empty
    // reply, so callers must check it before reading.
    if (response != nullptr && status == kHttpOk && response->isSucceed() &&
        !response->getResponseData().empty()) {
        body = response->getResponseData().data();
        length = response->getResponseData().size();
    }
    if (finished != nullptr && finished == mRequest) {
        // Cleared before the callback runs, so that IsBusy is false there and a new Send does not
        // cancel anything.
        mRequest = nullptr;
    } else {
        finished = nullptr;
    }
    // Keep ourselves alive across the call: the callback may drop the last outside holder.
    retain();
    // The callback moves to a local first: a Send made inside execute stores its own callback in
    // mCallback, and that one must not be released here.
    CCallback* callback = mCallback;
    mCallback = nullptr;
    if (callback != nullptr) {
        callback->execute(body, length, status, response);
        callback->release();
    }
    // Gives up the reference that `new` created in Send, after the callback has finished with the
    // response.
    if (finished != nullptr) finished->release();
    release();
}

float CAppHttp::ProgressOfFile() {
    return eng::HttpClient::instance()->getProgress();
}

void CAppHttp::ResetProgressOfFile() {
    eng::HttpClient::instance()->resetProgress();
}

int CAppHttp::ReadTimeout(int seconds) {
    eng::HttpClient* client = eng::HttpClient::instance();
    // Read before the change so that the caller can restore it later.
    int previous = client->getTimeoutForRead();
    client->setTimeoutForRead(seconds);
    return previous;
}

template <class T>
static T* MakeServerSingleton(const char* base) {
    auto* server = new T();
    // The instance is published before Initialize runs. On failure the release destroys the
    // object, and its destructor clears the pointer again.
    T::mpInstance = server;
    if (!server->Initialize(base)) {
        server->release();
        return nullptr;
    }
    server->autorelease();
    server->retain();  // the singleton's reference, kept for the run
    return server;
}

CApplicationServer* CApplicationServer::create(const char* base) {
    return MakeServerSingleton<CApplicationServer>(base);
}

CApplicationServer::~CApplicationServer() {
    // The comparison keeps the destruction of one object from clearing the pointer to a different,
    // newer one.
    if (mpInstance == this) mpInstance = nullptr;
}

CResourceServer* CResourceServer::create(const char* base) {
    return MakeServerSingleton<CResourceServer>(base);
}

CResourceServer::~CResourceServer() {
    if (mpInstance == this) mpInstance = nullptr;
}
