/*
 * Builds the menu frame as a child of a touch layer and lends it that layer for the background.
 * When asked to enter the menu, it schedules a single update that opens the menu scene on the
 * first frame instead of during init.
 */
#include "menu/common/CMenuMainBgLayer.h"

#include "app/CSceneManager.h"
#include "engine/base/Log.h"
#include "menu/common/CMenuCommon.h"

CMenuMainBgLayer* CMenuMainBgLayer::create(bool enterMenu) {
    return eng::MakeInitialized<CMenuMainBgLayer>(
        [enterMenu](CMenuMainBgLayer* layer) { return layer->init(enterMenu); });
}

CMenuMainBgLayer::~CMenuMainBgLayer() {
    // The frame, a child, outlives this body and must not reach back into the layer.
    if (mMenuCommon) mMenuCommon->ClearBgParentLayer();
}

bool CMenuMainBgLayer::init(bool enterMenu) {
    if (!eng::ui::TouchGroup::init()) return false;
    mMenuCommon = CMenuCommon::create(this);
    if (!mMenuCommon) {
        eng::LogError("CMenuMainBgLayer: the menu frame could not be made");
        return false;
    }
    addChild(mMenuCommon);
    mMenuCommon->SetUIEnable(CMenuCommon::kPartAll, true);
    mMenuCommon->SetBgParentLayer(this);
    mEnterMenu = enterMenu;
    if (mEnterMenu) scheduleUpdate();
    return true;
}

// Unscheduling comes first, so the scene is entered once however many frames follow.
void CMenuMainBgLayer::update(float) {
    unscheduleUpdate();
    mEnterMenu = false;
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kMenuScene, nullptr, true);
}
