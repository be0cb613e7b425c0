// The outcome of one HTTP request as delivered on the main thread: status code, success flag, the
// received bytes and an error text. Reference counted; holds its request.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/net/HttpRequest.h"

namespace eng {

class HttpResponse : public Ref {
public:
    // Holds a reference to `request`.
    explicit HttpResponse(HttpRequest* request);
    ~HttpResponse() override;

    HttpRequest* getRequest() const { return mRequest; }
    // True when the transfer completed and the server answered with a 2xx status.
    bool isSucceed() const { return mSucceed; }
    // Status of a reply refused on this side: its body passed the request's limit, or its file could
    // not be written.
    static constexpr long kRefusedCode = -1;

    // The HTTP status received; 0 when no answer arrived (refused connection, time-out before headers);
    // kRefusedCode when the reply was refused here.
    long getResponseCode() const { return mResponseCode; }
    // The code of the status line received, also when the reply was then refused here; 0 when none.
    long getReceivedStatus() const { return mReceivedStatus; }
    // The received body (also for error statuses), possibly partial after a failed transfer; empty when
    // the request streamed its body to a file, or the reply was refused.
    const std::vector<char>& getResponseData() const { return mData; }
    // Why it failed (empty on success): the transfer's error or "HTTP status <code>".
    const std::string& getErrorBuffer() const { return mError; }
    // True when the read or the connect time-out ended the transfer.
    bool isTimedOut() const { return mTimedOut; }
    // True when the request's response file could not be created, written or stored (status
    // kRefusedCode), as against a body past the limit.
    bool isFileFailed() const { return mFileFailed; }

private:
    friend class HttpClient;

    HttpRequest* mRequest;
    bool mSucceed = false;
    bool mTimedOut = false;
    bool mFileFailed = false;
    long mResponseCode = 0;
    long mReceivedStatus = 0;
    std::vector<char> mData;
    std::string mError;
};

}  // namespace eng
