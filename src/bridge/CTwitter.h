// The Twitter sign-in as a frame-driven state machine: opens the game's sign-in page in the device's
// browser through the Java side, then polls the Java side's result once per Update. The tweet scene
// owns one at a time (a plain object). Main thread only.
#pragma once

#include <string>

class CTwitter {
public:
    enum nState : int { kStateIdle = 0, kStateStart = 1, kStateWait = 2 };

    // Both texts empty.
    CTwitter();
    CTwitter(const char* baseAddress, const char* token);

    // Starts a sign-in: result 0, the page opens on the next Update.
    void StartOAuth();
    // While idle: keeps the message and starts a sign-in (the message is not sent from here); ignored
    // while a sign-in runs.
    void PostMessageRq(const char* message);
    // One step: opens the page, or polls the Java side. A poll that stays unanswered for
    // SignIn::kResultTimeoutSeconds of real time ends the sign-in with result 0.
    void Update();
    bool IsProcesse() const { return mState != kStateIdle; }
    // 0 not known, 1 signed in, any other value failed or cancelled.
    int GetResult() const { return mResult; }
    nState GetState() const { return mState; }
    const std::string& GetMessage() const { return mMessage; }

private:
    int mResult = 0;
    nState mState = kStateIdle;
    std::string mMessage;
    std::string mBaseAddress;
    std::string mToken;
    double mWaitStart = 0.0;
};
