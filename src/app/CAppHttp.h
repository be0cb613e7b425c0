// The game's thin HTTP client over the engine's: one base address, GET or POST of a path joined to it,
// one completion per request delivered on the main thread, with the body only for a successful 200.
// Bodies are bounded by the settings' reply limits (past them: status -1); downloads may stream to a file.
// CApplicationServer (game API) and CResourceServer (downloads) are its two singletons. Main thread only;
// the engine client runs the transfers on its own thread.
#pragma once

#include <cstddef>

#include "app/TSingleton.h"
#include "engine/base/Ref.h"

namespace eng {
class HttpClient;
class HttpRequest;
class HttpResponse;
}  // namespace eng

// Marker of the objects that receive CAppHttp completions (the server client, the resource manager).
class IAppHttpCallback {
public:
    virtual ~IAppHttpCallback() = default;
};

class CAppHttp : public eng::Ref {
public:
    // A completion member: (body or null, body length, HTTP status, engine response).
    using SEL_AppHttp = void (IAppHttpCallback::*)(const char* body, size_t length, int status,
                                                   eng::HttpResponse* response);

    // The target and member of one request's completion. The target is not retained.
    class CCallback : public eng::Ref {
    public:
        // Autoreleased.
        static CCallback* create(IAppHttpCallback* target, SEL_AppHttp member);
        template <class T>
        static CCallback* create(T* target, void (T::*member)(const char*, size_t, int, eng::HttpResponse*)) {
            return create(static_cast<IAppHttpCallback*>(target), static_cast<SEL_AppHttp>(member));
        }
        // Calls the target's member; nothing without a target.
        void execute(const char* body, size_t length, int status, eng::HttpResponse* response);

    private:
        IAppHttpCallback* mTarget = nullptr;
        SEL_AppHttp mMember = nullptr;
    };

    CAppHttp() = default;
    ~CAppHttp() override;

    // Stores the base address (the text is kept, not copied: pass texts that live for the run).
    bool Initialize(const char* base);
    // A new base address for later requests.
    void ChangeServer(const char* base);
    const char* GetBaseAddress() const { return mBaseAddress; }

    // GETs base + path (joined as they are, no separator added); `callback` is retained until the
    // completion. One request at a time: start the next only after a completion or Cancel.
    virtual void Get(const char* path, CCallback* callback);
    // POSTs `body` (its bytes up to the terminator) to base + path.
    virtual void Post(const char* path, const char* body, CCallback* callback);
    // GETs base + path and streams the body into `file` of the writable directory, replaced only when
    // the whole body arrived with a 200; the completion gets no body bytes. Bounded by the download limit.
    void GetToFile(const char* path, const char* file, CCallback* callback);
    // Forgets the request in flight: its completion never arrives. The transfer itself runs on.
    virtual void Cancel();
    // Whether a request waits for its completion.
    bool IsBusy() const { return mRequest != nullptr; }

    // The engine client's progress of the current transfer (0 to 1), and its reset.
    static float ProgressOfFile();
    static void ResetProgressOfFile();
    // Sets the engine client's read time-out in seconds; returns the previous one.
    static int ReadTimeout(int seconds);

private:
    // `file`: writable-directory name the body streams into; null keeps it in memory.
    void Send(const char* path, const char* body, bool post, const char* file, CCallback* callback);
    void onHttpRequestCompletedGet(eng::HttpClient* client, eng::HttpResponse* response);
    void onHttpRequestCompletedPost(eng::HttpClient* client, eng::HttpResponse* response);
    void Complete(eng::HttpResponse* response);

    const char* mBaseAddress = nullptr;
    CCallback* mCallback = nullptr;
    eng::HttpRequest* mRequest = nullptr;
};

// The game API server's client; made once and kept for the run.
class CApplicationServer : public CAppHttp, public TSingleton<CApplicationServer> {
public:
    // Becomes the singleton with `base`; the singleton holds one reference. Null on failure.
    static CApplicationServer* create(const char* base);
    ~CApplicationServer() override;
};

// The resource download server's client; made once and kept for the run.
class CResourceServer : public CAppHttp, public TSingleton<CResourceServer> {
public:
    static CResourceServer* create(const char* base);
    ~CResourceServer() override;
};
