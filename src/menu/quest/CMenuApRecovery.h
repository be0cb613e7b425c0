// The stamina refill of the scene "menuquest_aprecovery", paid with a stamina ticket of the item-use
// record "iu0000" or with gems.
#pragma once

#include "menu/common/CMenuItemRecovery.h"

class CMenuApRecovery : public CMenuItemRecovery {
public:
    static constexpr const char* kSceneKey = "menuquest_aprecovery";
    static constexpr const char* kRequestScene = "menuquest_aprecovery_t";
    static constexpr const char* kItemUseId = "iu0000";

    CMenuApRecovery();
    const char* GetClassName() const { return "CMenuApRecovery"; }
};
