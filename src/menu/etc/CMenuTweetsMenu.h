// The share menu "menusnstweets": the share dialog with the share text, which names the last quest of
// the player's story maps and links the game's page, and the Twitter and Facebook buttons (dimmed
// while that service's share reward is not due); a button hands the text to the service's posting
// flow, and when the flow pops back a result dialog names the service and says whether the post went.
// Lives inside its scene. Main thread only.
#pragma once

#include <string>

#include "engine/scene/Node.h"

class CAppModalUI2;
namespace eng {
class Ref;
}

class CMenuTweetsMenu : public eng::Node {
public:
    // The share dialog ("UI/dialog_sns.json") and the result dialog ("UI/dialog_notify.json").
    static constexpr int kShareDialogType = 55;
    static constexpr int kResultDialogType = 14;
    enum eService : int { kTwitter = 0, kFacebook = 1 };
    static constexpr const char* kServiceNames[2] = {"twitter", "facebook"};
    static constexpr const char* kTwitterScene = "twitter";
    static constexpr const char* kFacebookScene = "facebook";
    static constexpr const char* kResultButtonText = "OK";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuTweetsMenu() = default;
    ~CMenuTweetsMenu() override;
    // False when the share dialog cannot be made.
    bool init() override;
    const char* GetClassName() const { return "CMenuTweetsMenu"; }

    // Binds the three buttons; dims a service whose reward is not due (never lights one again).
    void InitializeWidget();
    // The share text from the last quest of the last story map, shown and kept as the text to post;
    // nothing without story maps or a master row for the quest.
    void InitializeText();
    // A flow popped back: the result of its post, then the buttons again.
    void ReInitialize();
    void CreateResultModal(bool posted);
    // Destroys both dialogs; a second call does nothing.
    void Terminate();

    // The share text for a quest's name.
    static std::string ShareText(const char* questName);

    void CallbackReleaseButton_Twitter(eng::Ref* sender);
    void CallbackReleaseButton_Facebook(eng::Ref* sender);
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackReleaseButton_ResultOK(eng::Ref* sender);

    CAppModalUI2* GetShareDialog() const { return mShareDialog; }
    CAppModalUI2* GetResultDialog() const { return mResultDialog; }
    eService GetService() const { return mService; }

private:
    void DestroyResult();

    CAppModalUI2* mShareDialog = nullptr;
    CAppModalUI2* mResultDialog = nullptr;
    eService mService = kTwitter;
};
