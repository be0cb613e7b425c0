// The share menu.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen). Its re-entry records which result dialog the screen shows.
#pragma once

#include "data/tUserStatus.h"
#include "ui/CStandInScreen.h"

class CMenuTweetsMenu : public CStandInScreen {
public:
    static constexpr const char* kResultPosted = "success";
    static constexpr const char* kResultFailed = "failure";

    CMenuTweetsMenu() : CStandInScreen("CMenuTweetsMenu") {}
    bool init() override { return InitStandIn(); }
    // Shown again after a share flow: the success dialog for SNS status 0, the failure dialog otherwise.
    void ReInitialize() {
        const tSNSData* sns = tSNSData::Instance();
        Record("ReInitialize", nullptr, sns && sns->mShareStatus == 0 ? kResultPosted : kResultFailed);
    }
};
