#include "menu/etc/CMenuEtcNotice.h"

#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/scene/Layer.h"

// Takes every touch that begins while the list's scene is on top.
class CMenuEtcNotice::CTouchArea : public eng::Layer {
public:
    explicit CTouchArea(CMenuEtcNotice* owner) : mOwner(owner) {}
    bool touchBegan(eng::Touch* touch) override {
        CSceneManager* scenes = CSceneManager::mpInstance;
        if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != mOwner->getParent()) {
            return false;
        }
        mOwner->TouchBegan();
        return true;
    }

private:
    CMenuEtcNotice* mOwner;
};

bool CMenuEtcNotice::init() {
    if (!InitStandIn()) return false;
    if (tUserStatus* status = tUserStatus::Instance()) status->mIsNoticePending = false;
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

void CMenuEtcNotice::TouchBegan() {
    Record("TouchBegan");
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The pop takes this scene down: nothing of this node is touched afterwards.
    retain();
    autorelease();
    scenes->_PopStable(nullptr);
}
