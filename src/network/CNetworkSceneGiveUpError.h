// The request scene whose server-error dialog offers giving up from the second failure on: giving up runs
// the parameter's give-up action and pops back. Success runs the success action and passes the target
// object on. Main thread only.
#pragma once

#include "network/CNetworkSceneBase.h"

class CNetworkSceneGiveUpError : public CNetworkSceneBase {
public:
    class CParam : public eng::Ref {
    public:
        // Autoreleased; every non-null argument retained.
        static CParam* create(eng::Ref* target, eng::FiniteTimeAction* success, eng::FiniteTimeAction* giveUp,
                              eng::FiniteTimeAction* leave);
        ~CParam() override;
        eng::Ref* mTarget = nullptr;
        eng::FiniteTimeAction* mSuccess = nullptr;
        eng::FiniteTimeAction* mGiveUp = nullptr;
        eng::FiniteTimeAction* mLeave = nullptr;
    };

    void Check() override;
    void NetworkSuccess() override;
    void ServerErrorDialogIn() override;
    void CallbackReleaseButton_GiveUp(eng::Ref* sender) override;
    void CleanUniqueParam() override;

private:
    tTargetActions Actions() const;
};
