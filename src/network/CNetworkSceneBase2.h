// The request scene that goes on whatever the reply: no error dialog ever shows; the parameter's done
// action runs when the reply arrives and the target object travels to the next scene. Main thread only.
#pragma once

#include "network/CNetworkSceneBase.h"

class CNetworkSceneBase2 : public CNetworkSceneBase {
public:
    class CParam : public eng::Ref {
    public:
        // Autoreleased; every non-null argument retained.
        static CParam* create(eng::Ref* target, eng::FiniteTimeAction* done, eng::FiniteTimeAction* second);
        ~CParam() override;
        eng::Ref* mTarget = nullptr;
        eng::FiniteTimeAction* mDone = nullptr;
        eng::FiniteTimeAction* mSecond = nullptr;
    };

    // A parameter of another kind is dropped with a logged error.
    void Check() override;
    void Callback() override;
};
