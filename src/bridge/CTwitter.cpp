/*
 * Runs a browser sign-in as a small state machine. StartOAuth, or a PostMessageRq accepted while
 * idle, arms the start state; the next Update opens the page and notes the time, and later Updates
 * poll until an answer or the timeout brings the machine back to idle. Nothing advances between
 * Update calls.
 */
#include "bridge/CTwitter.h"

#include "bridge/CJavaAccessor.h"
#include "bridge/CKitClock.h"
#include "bridge/SignIn.h"
#include "engine/base/Log.h"

CTwitter::CTwitter() = default;

CTwitter::CTwitter(const char* baseAddress, const char* token)
    : mBaseAddress(baseAddress ? baseAddress : ""), mToken(token ? token : "") {}

// Has no idle check: called during a wait, it drops that wait and the next Update opens the page
// again.
void CTwitter::StartOAuth() {
    mResult = 0;
    mState = kStateStart;
}

void CTwitter::PostMessageRq(const char* message) {
    if (mState != kStateIdle) return;
    mMessage = message ? message : "";
    mState = kStateStart;
}

void CTwitter::Update() {
    switch (mState) {
        case kStateStart:
            CJavaAccessor::TwitterOAuthBrowser(SignIn::Address(mBaseAddress, mToken).c_str());
            mWaitStart = CKitClock::Seconds();
            mState = kStateWait;
            break;
        case kStateWait: {
            // The answer is looked at before the clock, so one found on the very poll that passes
            // the limit still counts.
            if (CJavaAccessor::TwitterGetResult() != 0) {
                // An answer is read twice more; the last read is the result.
                CJavaAccessor::TwitterGetResult();
                mResult = CJavaAccessor::TwitterGetResult();
                mState = kStateIdle;
            } else if (CKitClock::Seconds() - mWaitStart >= SignIn::kResultTimeoutSeconds) {
                eng::LogTagged(eng::LogLevel::Warning, "CTwitter",
                               "no sign-in result within %.0f s; given up", SignIn::kResultTimeoutSeconds);
                mResult = 0;
                mState = kStateIdle;
            }
            break;
        }
        case kStateIdle:
            break;
    }
}
