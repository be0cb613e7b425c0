// The engine's HTTP client: requests run on one worker thread (libcurl multi) and their completions are
// delivered on the main thread through MainThreadQueue. https is verified (peer and host), redirects are
// not followed, POST bodies go out as application/x-www-form-urlencoded. Sending never blocks. Reply
// bodies are bounded per request and go to memory or a file; a transfer ends when it stalls for the
// read time-out, never for being long.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace eng {

class HttpClient {
public:
    // Read time-out of a new client, in seconds.
    static constexpr int kDefaultReadTimeoutSeconds = 60;
    // Longest wait for a connection (name lookup, connect, TLS handshake), in seconds; the read time-out
    // counts from the moment the connection stands.
    static constexpr int kConnectTimeoutSeconds = 30;

    static HttpClient* instance();
    // Stops the worker (transfers in flight are abandoned, their completions dropped). Main thread.
    static void destroyInstance();

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;
    ~HttpClient();

    // Queues `request` for the worker and holds it until its completion has been delivered (or dropped
    // because its target was cleared). Main thread.
    void send(HttpRequest* request);

    // Longest wait with no bytes arriving (or leaving) once connected, in seconds: a reply that keeps
    // coming however slowly is never cut. Applies to transfers sent afterwards.
    void setTimeoutForRead(int seconds);
    int getTimeoutForRead() const { return mReadTimeoutSeconds.load(); }

    // Progress of the transfer that last reported one, 0..1 (received / announced length). Any thread.
    float getProgress() const { return mProgress.load(); }
    void resetProgress() { mProgress.store(0.0f); }

    // Requests sent whose completion has not been delivered yet.
    size_t getInFlightCount() const { return mInFlight; }

private:
    struct Transfer;
    struct Result;

    HttpClient();
    void startWorker();
    void stopWorker();
    void runWorker();
    void startTransfers(void* multi);
    void finishTransfer(void* multi, void* easy, int code);
    void expireIdleTransfers(void* multi);
    uint64_t socketBytesReceived(void* easy) const;
    void deliver(HttpRequest* request, Result& result);

    static size_t onBody(char* data, size_t size, size_t count, void* transfer);
    static size_t onHeader(char* data, size_t size, size_t count, void* transfer);
    static int onProgress(void* transfer, int64_t downloadTotal, int64_t downloadNow, int64_t uploadTotal,
                          int64_t uploadNow);

    std::atomic<int> mReadTimeoutSeconds{kDefaultReadTimeoutSeconds};
    std::atomic<float> mProgress{0.0f};
    std::atomic<bool> mStopping{false};

    std::mutex mMutex;  // guards mQueued; the worker alone touches the rest of the transfer state
    std::vector<std::unique_ptr<Transfer>> mQueued;
    std::vector<std::unique_ptr<Transfer>> mRunning;  // worker thread only
    void* mMulti = nullptr;
    std::vector<int> mSockets;  // the connections curl has open; worker thread only
    std::thread mWorker;

    size_t mInFlight = 0;  // main thread only
    // Shared with posted completions, so one that runs after the client is gone drops itself.
    std::shared_ptr<bool> mAlive = std::make_shared<bool>(true);
};

}  // namespace eng
