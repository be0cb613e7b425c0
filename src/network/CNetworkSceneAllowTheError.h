// The request scene that lets a server error through: the error shows one OK dialog, then the
// parameter's error action runs and the scene pops back. Success may first show the parameter's message
// in a notice. Transfer failures, time-outs, updates and critical errors keep the base's dialogs.
// Main thread only.
#pragma once

#include <string>

#include "network/CNetworkSceneBase.h"

class CNetworkSceneAllowTheError : public CNetworkSceneBase {
public:
    class CParam : public eng::Ref {
    public:
        // Autoreleased; every non-null argument retained, the message copied ("" for null).
        static CParam* create(eng::Ref* target, eng::FiniteTimeAction* success, eng::FiniteTimeAction* error,
                              eng::FiniteTimeAction* leave, const char* message);
        ~CParam() override;
        eng::Ref* mTarget = nullptr;
        eng::FiniteTimeAction* mSuccess = nullptr;
        eng::FiniteTimeAction* mError = nullptr;
        eng::FiniteTimeAction* mLeave = nullptr;
        std::string mMessage;
    };

    void Check() override;
    void NetworkSuccess() override;
    void ServerErrorDialogIn() override;
    void CleanUniqueParam() override;

    // The notice's OK.
    void CallbackReleaseButton_Notice(eng::Ref* sender);
    // The server-error dialog's OK.
    void CallbackReleaseButton_Error(eng::Ref* sender);

private:
    tTargetActions Actions() const;
    void MoveOnWithTarget();
};
