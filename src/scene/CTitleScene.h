// The title and boot scene file: the 13 keys of the way into the game (boot logo, title and its menu,
// maintenance notice, server start-up, account transfer by code, restart). Each hosts one title
// screen or runs one request; the restart's own logic is CReBootScene's (CDownloadScene.h).
#pragma once

#include "network/CNetworkSceneAllowTheError.h"
#include "network/CNetworkSceneBase.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "network/CNetworkSceneFade.h"
#include "scene/CSceneCatalogue.h"
#include "scene/THostScene.h"
#include "title/CTitleBoot.h"
#include "title/CTitleDeviceCodeComplete.h"
#include "title/CTitleDeviceCodeConfirm.h"
#include "title/CTitleDeviceCodeInput.h"
#include "title/CTitleDownloadUpdate.h"
#include "title/CTitleLogo.h"
#include "title/CTitleMaintenance.h"
#include "title/CTitleMenu.h"

class CBootScene : public THostScene<CTitleBoot, tPlainController<CTitleBoot>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "boot";
};

class CMaintenanceNetworkScene : public CNetworkSceneBase {
public:
    static constexpr char kSceneKey[] = "maintenance_t";
};

class CMaintenanceScene
    : public THostScene<CTitleMaintenance, tPlainController<CTitleMaintenance>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "maintenance";
};

class CTitleLogoScene
    : public THostScene<CTitleLogo, tPlainController<CTitleLogo>, eKeep::kKept, &CTitleLogo::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "titlelogo";
};

class CStartUpetworkScene : public CNetworkSceneFade {
public:
    static constexpr char kSceneKey[] = "startup_t";
};

class CTitleDownloadScene
    : public THostScene<CTitleDownloadUpdate, tPlainController<CTitleDownloadUpdate>, eKeep::kNotKept> {
public:
    static constexpr char kSceneKey[] = "titledownload";
};

class CTitleDeviceChangeCodeInputScene
    : public THostScene<CTitleDeviceCodeInput, tPlainController<CTitleDeviceCodeInput>, eKeep::kKept,
                        &CTitleDeviceCodeInput::ReInitialize> {
public:
    static constexpr char kSceneKey[] = "titledevicechangecodeinput";
};

// The transfer's pre-check: leaving it for the title ends the transfer, so the typed ID and code go.
class CTitleDeviceChangeConfirmNetworkScene : public CNetworkSceneAllowTheError {
public:
    static constexpr char kSceneKey[] = "titledevicechangeconfirm_t";
    void CallbackReleaseButton_ToTitle(eng::Ref* sender) override;
};

class CTitleDeviceChangeConfirmScene : public THostScene<CTitleDeviceCodeConfirm> {
public:
    static constexpr char kSceneKey[] = "titledevicechangeconfirm";
};

// The transfer itself: the typed ID and code are wiped once it succeeded or the player left for the
// title (a retry still needs them).
class CTitleDeviceChangeCodeInputNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "titledevicechangecodeinput_t";
    void NetworkSuccess() override;
    void CallbackReleaseButton_ToTitle(eng::Ref* sender) override;
};

class CTitleDeviceChangeCodeInputCompleteScene : public THostScene<CTitleDeviceCodeComplete> {
public:
    static constexpr char kSceneKey[] = "titledevicechangecodeinputcomplete";
};

class CTitleMenuScene : public THostScene<CTitleMenu> {
public:
    static constexpr char kSceneKey[] = "titlemenu";
};
