// Switches the settings' development actions on for a test's scope and puts back what was there: they
// are a run-time setting whose default is off in a release build, so a test that sends them says so.
#pragma once

#include "app/CAppSettings.h"

namespace testing_support {

class DeveloperActionsOn {
public:
    DeveloperActionsOn() : mSaved(CAppSettings::Instance().mDeveloperActions) {
        CAppSettings::Instance().mDeveloperActions = true;
    }
    ~DeveloperActionsOn() { CAppSettings::Instance().mDeveloperActions = mSaved; }
    DeveloperActionsOn(const DeveloperActionsOn&) = delete;
    DeveloperActionsOn& operator=(const DeveloperActionsOn&) = delete;

private:
    bool mSaved;
};

}  // namespace testing_support
