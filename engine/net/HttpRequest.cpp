#include "engine/net/HttpRequest.h"

namespace eng {

HttpRequest::~HttpRequest() {
    if (mTarget) mTarget->release();
}

void HttpRequest::setResponseCallback(Ref* target, SEL_HttpResponse selector) {
    // Retain first: the new target may be the old one.
    if (target) target->retain();
    if (mTarget) mTarget->release();
    mTarget = target;
    mSelector = target ? selector : nullptr;
}

}  // namespace eng
