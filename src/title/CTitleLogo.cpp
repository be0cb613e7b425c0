#include "title/CTitleLogo.h"

#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "engine/action/ActionInstant.h"
#include "engine/scene/Layer.h"
#include "network/CNetworkSceneFade.h"

// Takes every touch that begins while the title's scene is on top (stand-ins pushed over the title
// take none of their own).
class CTitleLogo::CTouchArea : public eng::Layer {
public:
    explicit CTouchArea(CTitleLogo* owner) : mOwner(owner) {}
    bool touchBegan(eng::Touch* touch) override {
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != mOwner->getParent()) {
            return false;
        }
        mOwner->TouchBegan();
        return true;
    }

private:
    CTitleLogo* mOwner;
};

bool CTitleLogo::init() {
    if (!InitStandIn()) return false;
    auto* area = new CTouchArea(this);
    if (!area->init()) {
        area->release();
        return false;
    }
    area->autorelease();
    area->setTouchEnabled(true);
    addChild(area);
    return true;
}

void CTitleLogo::TouchBegan() {
    Record("TouchBegan");
    GamePlayStart();
}

void CTitleLogo::GamePlayStart() {
    if (mStarted) return;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    mStarted = true;
    Record("GamePlayStart");
    // The actions hold this layer, so the callbacks outlive the scene changes they cause.
    auto* param = CNetworkSceneFade::CParam::create(
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleLogo::callbackNetworkSuccess)),
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleLogo::callbackNetworkFailed)));
    if (!scenes->_State(kStartUpScene, param, true)) mStarted = false;
}

void CTitleLogo::callbackNetworkSuccess() {
    Record("callbackNetworkSuccess");
    CGameTool::Scene::SceneChangeToDownload();
}

void CTitleLogo::callbackNetworkFailed() {
    Record("callbackNetworkFailed");
    mStarted = false;
}
