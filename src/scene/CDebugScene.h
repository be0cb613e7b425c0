// The development keys that no screen enters: an empty scene, and request scenes that send the start-up
// action, the server's development actions (reset, delete or customise the user) or the user-name
// action under each error-policy kind, so that each kind's dialogs can be seen. The development actions
// leave the client only while the settings allow them (CAppSettings::mDeveloperActions).
#pragma once

#include "app/CSceneBase.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneGiveUpError.h"

class CDebugScene : public CSceneBase {
public:
    static constexpr char kSceneKey[] = "debug";
};

class CDebugStartUpNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "debug_startup_t";
};

// Both start the boot sequence again on success.
class CDebugResetUserNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "debug_reset_user_t";
};

class CDebugDestroyUserNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "debug_destroy_user_t";
};

class CDebugTestAllowErrorNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "debug_test_allow_t";
};

class CDebugTestGiveUpErrorNetworkScene : public CNetworkSceneGiveUpError {
public:
    static constexpr char kSceneKey[] = "debug_test_giveup_t";
};

class CDebugTestErrorToTitleNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "debug_test_totitle_t";
};

class CDebugUserCustomNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "debug_user_custom_t";
};
