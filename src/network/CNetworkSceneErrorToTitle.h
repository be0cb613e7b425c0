// The request scene with the base's error dialogs whose success runs the parameter's success action and
// passes its target object on; leaving by the title runs the leave action. Main thread only.
#pragma once

#include "network/CNetworkSceneBase.h"

class CNetworkSceneErrorToTitle : public CNetworkSceneBase {
public:
    class CParam : public eng::Ref {
    public:
        // Autoreleased; every non-null argument retained. The error action is held, never run.
        static CParam* create(eng::Ref* target, eng::FiniteTimeAction* success, eng::FiniteTimeAction* error,
                              eng::FiniteTimeAction* leave);
        ~CParam() override;
        eng::Ref* mTarget = nullptr;
        eng::FiniteTimeAction* mSuccess = nullptr;
        eng::FiniteTimeAction* mError = nullptr;
        eng::FiniteTimeAction* mLeave = nullptr;
    };

    void Check() override;
    void NetworkSuccess() override;
    void CallbackReleaseButton_ToTitle(eng::Ref* sender) override;
    void CleanUniqueParam() override;

private:
    tTargetActions Actions() const;
};
