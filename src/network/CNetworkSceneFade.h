// The request scene that runs its parameter's success action behind a white cover-and-uncover wipe
// instead of changing scene by a key (the success action changes scene). A server error offers OK to
// give up, which runs the give-up action and pops back. Main thread only.
#pragma once

#include "network/CNetworkSceneBase.h"

class CNetworkSceneFade : public CNetworkSceneBase {
public:
    class CParam : public eng::Ref {
    public:
        // Autoreleased; every non-null argument retained.
        static CParam* create(eng::FiniteTimeAction* success, eng::FiniteTimeAction* giveUp);
        ~CParam() override;
        eng::FiniteTimeAction* mSuccess = nullptr;
        eng::FiniteTimeAction* mGiveUp = nullptr;
    };

    void Check() override;
    void NetworkSuccess() override;
    void ServerErrorDialogIn() override;
    void CallbackReleaseButton_ToTitle(eng::Ref* sender) override;
    void CallbackReleaseButton_GiveUp(eng::Ref* sender) override;
    void CleanUniqueParam() override;
    // Starts a cover that had to wait for a moving wipe.
    void update(float dt) override;

private:
    void BeginCover();
    bool mCoverPending = false;
};
