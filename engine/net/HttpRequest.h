// One HTTP request as the client sends it: URL, method, body bytes, a tag, the longest reply body it
// accepts, where that body goes (memory or a file), and the completion target and member that the
// client calls on the main thread. Reference counted; main thread only.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {

class HttpClient;
class HttpResponse;

// A completion member of a Ref subclass, converted like the other selectors of engine/base/Selectors.h:
// eng::HttpResponseSelector(&CMyServer::OnResponse).
using SEL_HttpResponse = void (Ref::*)(HttpClient* client, HttpResponse* response);

template <class T>
SEL_HttpResponse HttpResponseSelector(void (T::*member)(HttpClient*, HttpResponse*)) {
    return static_cast<SEL_HttpResponse>(member);
}

class HttpRequest : public Ref {
public:
    enum class Type { Get, Post };

    // Longest reply body a request accepts unless told otherwise, in bytes: what a broken or hostile
    // server can make the client hold in memory.
    static constexpr size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;

    HttpRequest() = default;
    ~HttpRequest() override;

    void setUrl(const std::string& url) { mUrl = url; }
    const std::string& getUrl() const { return mUrl; }
    void setRequestType(Type type) { mType = type; }
    Type getRequestType() const { return mType; }
    // The body sent with a POST (form text, without any terminator).
    void setRequestData(const char* data, size_t length) { mData.assign(data, data + length); }
    const std::vector<char>& getRequestData() const { return mData; }
    void setTag(const std::string& tag) { mTag = tag; }
    const std::string& getTag() const { return mTag; }
    // A reply body past this many bytes fails the transfer with status -1 (logged).
    void setMaxBodySize(size_t bytes) { mMaxBodyBytes = bytes; }
    size_t getMaxBodySize() const { return mMaxBodyBytes; }
    // Streams the reply body into the file at `path` instead of memory: it is written beside it as
    // `path` + ".part" and renamed over `path` only when the whole body arrived with a 2xx status, else
    // removed; the response then holds no bytes. Empty (the default): the body is held in memory.
    void setResponseFile(const std::string& path) { mResponseFile = path; }
    const std::string& getResponseFile() const { return mResponseFile; }

    // Names who hears of the completion; the request holds a reference to `target` until it is cleared
    // or the request goes.
    void setResponseCallback(Ref* target, SEL_HttpResponse selector);
    // Cancels delivery: the transfer goes on, but no completion reaches the former target.
    void clearResponseCallback() { setResponseCallback(nullptr, nullptr); }
    Ref* getTarget() const { return mTarget; }
    SEL_HttpResponse getSelector() const { return mSelector; }

private:
    std::string mUrl;
    Type mType = Type::Get;
    std::vector<char> mData;
    std::string mTag;
    size_t mMaxBodyBytes = kDefaultMaxBodyBytes;
    std::string mResponseFile;
    Ref* mTarget = nullptr;
    SEL_HttpResponse mSelector = nullptr;
};

}  // namespace eng
