// The Facebook sign-in as a frame-driven state machine: opens the game's sign-in page in the device's
// browser through the Java side, then polls the Java side's result once per Update. The Facebook scene
// owns one at a time (a plain object). Main thread only.
#pragma once

#include <string>

class CFacebookAuth {
public:
    enum nState : int { kStateIdle = 0, kStateStart = 1, kStateWait = 2 };

    // Both texts empty.
    CFacebookAuth();
    CFacebookAuth(const char* baseAddress, const char* token);

    // Starts a sign-in: the page opens on the next Update.
    void StartOAuth();
    // Opens the sign-in page; true.
    bool StartAuth();
    // One poll of the Java side; true when the sign-in finished (answered, or unanswered for
    // SignIn::kResultTimeoutSeconds of real time since the page opened, which gives result 0).
    bool WaitAuth();
    // One step: StartAuth, or WaitAuth.
    void Update();
    bool IsProcesse() const { return mState != kStateIdle; }
    // 0 not known, 1 signed in, any other value failed or cancelled.
    int GetResult() const { return mResult; }
    nState GetState() const { return mState; }

private:
    int mResult = 0;
    nState mState = kStateIdle;
    std::string mBaseAddress;
    std::string mToken;
    double mWaitStart = 0.0;
};
