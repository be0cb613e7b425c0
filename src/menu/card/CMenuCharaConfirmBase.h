// The common part of the sale, power-up and evolve confirms: CLOSE (or the back key) pops back to the
// selection, OK drops the panel and goes on to the confirm's request scene, and a confirm whose panel could
// not be made leaves for a rebuilt selection once its scene is on top. Lives inside its scene. Main thread
// only.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CSceneManager;

class CMenuCharaConfirmBase : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    // The words both confirm panels send.
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordOk = "OK";

    explicit CMenuCharaConfirmBase(const char* requestKey) : mRequestKey(requestKey) {}

    void update(float dt) override;
    void callbackMenu(const char* command) override;
    void KeyBackClicked();

protected:
    virtual void ReleasePanel() = 0;
    // The plain request: no data for the next scene.
    virtual void OnOk(CSceneManager& scenes);
    // Goes back to a rebuilt selection as soon as this confirm's scene is on top.
    void LeaveLater();

    const char* mRequestKey;

private:
    bool mLeaving = false;
};
