// The fatal-error road, taken when the server answers a request asking this device to contact
// support: "fatalerrorscene" (pushed over the failed request) shows the connecting dialog for one frame
// and hands over to "fatalerroraskid_t", which asks the server for the inquiry id (action 48) and goes
// on to "asknumberdialogscene", the inquiry dialog. The failed request stays on the stack below.
#pragma once

#include "menu/common/CMenuAskNumber.h"
#include "network/CNetworkSceneErrorToTitle.h"
#include "scene/THostScene.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;

// The controller of "fatalerrorscene": the connecting dialog, then on its second update the pop of its
// own scene and the push of the inquiry-id request. It destroys its dialog when it goes.
class CFatalErrorScene : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 49;
    static constexpr float kIconTurnSeconds = 4.0f;
    static constexpr float kIconTurnDegrees = 360.0f;
    static constexpr const char* kIconName = "image_icon";
    // The update on which the road goes on (counted from 1).
    static constexpr int kHandOverUpdate = 2;

    ~CFatalErrorScene() override;
    bool init() override;
    void update(float dt) override;
    void callbackMenu(const char* command) override {}

    CAppModalUI2* GetDialog() const { return mDialog; }
    int GetFrames() const { return mFrames; }

private:
    CAppModalUI2* mDialog = nullptr;
    int mFrames = 0;
};

class CFatalErrorDoAsk : public THostScene<CFatalErrorScene> {
public:
    static constexpr char kSceneKey[] = "fatalerrorscene";
};

class CFatalErrorAskIdNetworkScene : public CNetworkSceneErrorToTitle {
public:
    static constexpr char kSceneKey[] = "fatalerroraskid_t";
};

class CAskNumberDialogScene : public THostScene<CMenuAskNumber> {
public:
    static constexpr char kSceneKey[] = "asknumberdialogscene";
};
