/*
 * Runs a sign-in one step per Update: StartOAuth only sets the state, the next Update opens the
 * page and notes the time, and later ones poll until an answer or the time limit sets mResult and
 * the state returns to idle. GetResult speaks for the current sign-in only once IsProcesse has
 * turned false.
 */
#include "bridge/CFacebookAuth.h"

#include "bridge/CJavaAccessor.h"
#include "bridge/CKitClock.h"
#include "bridge/SignIn.h"
#include "engine/base/Log.h"

namespace {

constexpr int kSignedIn = 1;

}  // namespace

CFacebookAuth::CFacebookAuth() = default;

// Null texts become empty ones, since a std::string must not be built from a null pointer.
CFacebookAuth::CFacebookAuth(const char* baseAddress, const char* token)
    : mBaseAddress(baseAddress ? baseAddress : ""), mToken(token ? token : "") {}

void CFacebookAuth::StartOAuth() {
    mState = kStateStart;
}

bool CFacebookAuth::StartAuth() {
    CJavaAccessor::FacebookAuthBrowser(SignIn::Address(mBaseAddress, mToken).c_str());
    // Taken after the browser call, so time spent inside that call does not count towards the
    // limit.
    mWaitStart = CKitClock::Seconds();
    return true;
}

bool CFacebookAuth::WaitAuth() {
    if (CJavaAccessor::FacebookAuthGetResult() == 0) {
        // False keeps the state at kStateWait, so the next Update polls again.
        if (CKitClock::Seconds() - mWaitStart < SignIn::kResultTimeoutSeconds) return false;
        eng::LogTagged(eng::LogLevel::Warning, "CFacebookAuth", "no sign-in result within %.0f s; given up",
                       SignIn::kResultTimeoutSeconds);
        mResult = 0;
        return true;
    }
    // An answer is read again: a second 1 is the result at once, else a third read is.
    const int second = CJavaAccessor::FacebookAuthGetResult();
    mResult = second == kSignedIn ? second : CJavaAccessor::FacebookAuthGetResult();
    return true;
}

void CFacebookAuth::Update() {
    switch (mState) {
        case kStateStart:
            mState = StartAuth() ? kStateWait : kStateIdle;
            break;
        case kStateWait:
            if (WaitAuth()) mState = kStateIdle;
            break;
        case kStateIdle:
            break;
    }
}
