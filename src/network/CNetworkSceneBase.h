// The base of every request scene: on entry it shows the connecting dialog and sends its one server
// action; when the reply has been parsed it goes on to its next scene or sorts the failure into an
// error dialog offering retry, the title, giving up, the download or the app store. The kinds refine
// success and server errors. A scene factory sets the action and the next key. Main thread only.
#pragma once

#include <cstdint>
#include <memory>

#include "app/CSceneBase.h"
#include "network/CNetworkManager.h"

class CAppModalUI2;

namespace eng {
class FiniteTimeAction;
}

// The error texts and button captions of the request scenes (UTF-8).
extern const char* const gNetworkText_Error_Title;
extern const char* const gNetworkText_Error_Http_Text;
extern const char* const gNetworkText_Error_Button_Retry;
extern const char* const gNetworkText_Error_Button_ToTitle;
extern const char* const gNetworkText_Error_Button_GiveUp;
extern const char* const gNetworkText_Button_OK;

class CNetworkSceneBase : public CSceneBase {
public:
    // Frame time after which a request in flight is cancelled, in seconds. The HTTP read time-out
    // normally ends a hanging request long before.
    static constexpr float kTimeOutSeconds = 6000.0f;
    // One turn of the connecting dialog's icon, in seconds.
    static constexpr float kIconTurnSeconds = 4.0f;
    static constexpr float kIconTurnDegrees = 360.0f;
    static constexpr int kDialogOneButton = 10;
    static constexpr int kDialogTwoButtons = 11;
    static constexpr const char* kIconName = "image_icon";
    static constexpr const char* kFatalErrorScene = "fatalerrorscene";
    static constexpr const char* kTitleScene = "boot";
    static constexpr const char* kTitleLogoScene = "titlelogo";
    // The store page the app-update dialog opens.
    static constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CNetworkSceneBase();
    ~CNetworkSceneBase() override;

    // Holds the parameter, shows the connecting dialog and sends the action.
    bool Initialize(eng::Ref* param) override;
    void Check() override {}
    // The time-out watch.
    void update(float dt) override;

    // The request ended (the server client's finish action).
    virtual void Callback();
    virtual void NetworkSuccess();
    virtual void NetworkFailedByHttp();
    virtual void NetworkFailedByTimeOut();
    virtual void NetworkFailedByResourceUpdate();
    virtual void NetworkFailedByAppUpdate();
    virtual void NetworkFailedByCritical();
    virtual void NetworkFailedByCriticalRetry();
    virtual void NetworkFailedByServer();
    virtual void NetworkFailedByDeviceId();
    virtual void HttpErrorDialogIn();
    virtual void TimeOutErrorDialogIn();
    virtual void ResourceUpdateDialogIn();
    virtual void AppUpdateDialogIn();
    virtual void CriticalErrorDialogIn();
    virtual void CriticalRetryErrorDialogIn();
    virtual void ServerErrorDialogIn();
    // Closes the message dialog.
    virtual void MessageDialogOut();
    virtual void CallbackReleaseButton_Retry(eng::Ref* sender);
    virtual void CallbackReleaseButton_ToTitle(eng::Ref* sender);
    virtual void CallbackReleaseButton_GiveUp(eng::Ref* sender);
    virtual void CallbackReleaseButton_ToDownload(eng::Ref* sender);
    virtual void CallbackReleaseButton_ToAppStore(eng::Ref* sender);
    // Lets go of the kind's parameter when the scene is left by the title, download or fatal-error path.
    virtual void CleanUniqueParam() {}

    // Set by the scene factory.
    void SetAction(CNetworkManager::nAction action) { mAction = action; }
    void SetNextKey(const char* key) { mNextKey = key; }
    CNetworkManager::nAction GetAction() const { return mAction; }
    const char* GetNextKey() const { return mNextKey; }
    eng::Ref* GetParam() const { return mParam; }
    CAppModalUI2* GetConnectingDialog() const { return mConnectingDialog; }
    CAppModalUI2* GetMessageDialog() const { return mMessageDialog; }
    uint32_t GetFailureCount() const { return mFailureCount; }
    float GetElapsedTime() const { return mElapsedTime; }

    // Runs an action once with progress 1 (kept alive around the call); null is ignored.
    static void RunAction(eng::FiniteTimeAction* action);
    // A parameter member that is run: run once, then its reference released and the member cleared.
    static void RunMember(eng::FiniteTimeAction*& action);
    // A parameter member let go of without running.
    template <class T>
    static void ReleaseMember(T*& member) {
        if (member) member->release();
        member = nullptr;
    }
    template <class T>
    static T* Retained(T* object) {
        if (object) object->retain();
        return object;
    }

protected:
    void ShowConnectingDialog();
    void RemoveConnectingDialog();
    // Sends the action again with the elapsed time back to 0.
    void Send();
    // The error dialog: with toTitle or giveUp the two-button layout, else one button (retry).
    void CreateErrorDialog(bool toTitle, bool giveUp);
    // The response status's message for its code, into label 1.
    void SetErrorDialogMessageByErrorCode();
    // Button 1 recaptioned and sent to `handler`.
    void SetButton1(const char* caption, void (CNetworkSceneBase::*handler)(eng::Ref*));
    // Lets go of the parameter.
    void ReleaseParam();
    // The moving-on of a success: the next key replaces this scene, or this scene pops back when it
    // is still on top; `pass` travels to the next scene.
    void MoveOn(eng::Ref* pass);
    // Pops back to the previous scene with no parameter.
    void PopBack();
    // Back to the title (kTitleScene), or to the title logo (kTitleLogoScene) from where the download
    // runs, through the shared scene changes.
    static void ChangeToTitle(const char* key);

    // The parameter members of the kinds that pass a target on: a target and three actions, of which
    // each way out runs one and lets go of the others. All null when there is no parameter.
    struct tTargetActions {
        eng::Ref** mTarget = nullptr;
        eng::FiniteTimeAction** mSuccess = nullptr;
        eng::FiniteTimeAction** mSecond = nullptr;  // the kind's error or give-up action
        eng::FiniteTimeAction** mLeave = nullptr;
    };
    // Runs `run` (one of the three action members) and lets go of the other two, in member order.
    static void RunOneOf(const tTargetActions& actions, eng::FiniteTimeAction** run);
    // Success: the success action runs and the target travels to the next scene; this scene is left.
    void SucceedPassingTarget(const tTargetActions& actions);
    // The second way out: the second action runs, the target is let go of and this scene pops back.
    void PopBackAfterSecond(const tTargetActions& actions);
    // Leaving without an answer: the leave action runs and the target and the parameter are let go of.
    void LeaveDroppingTarget(const tTargetActions& actions);

    const char* mNextKey;
    CNetworkManager::nAction mAction;
    eng::Ref* mParam;
    CAppModalUI2* mConnectingDialog;
    CAppModalUI2* mMessageDialog;
    uint32_t mFailureCount;
    float mElapsedTime;

private:
    // Cleared when the scene goes: a reply that arrives after the scene was left reaches nothing.
    std::shared_ptr<CNetworkSceneBase*> mAlive;
};
