/*
 * Keeps a request alive for the whole life of its response.
 */
#include "engine/net/HttpResponse.h"

namespace eng {

HttpResponse::HttpResponse(HttpRequest* request) : mRequest(request) {
    if (mRequest) mRequest->retain();
}

HttpResponse::~HttpResponse() {
    if (mRequest) mRequest->release();
}

}  // namespace eng
