/*
 * Holds one reference to each registered menu and places its scroll view in a shared touch layer.
 * Remove only queues a menu. The update scheduled by init later drops it from the list, detaches
 * its view and releases it, so a menu can queue itself from its own button handler without being
 * destroyed while that handler runs.
 */
#include "app/CDebugMenuManager.h"

#include <algorithm>

#include "app/CDebugMenuBase.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIScrollView.h"

CDebugMenuManager::CDebugMenuManager() {
    mpInstance = this;
}

CDebugMenuManager::~CDebugMenuManager() {
    mRemoveQueue.clear();
    for (CDebugMenuBase* menu : mMenus) menu->release();
    mMenus.clear();
    // A newer manager may have taken over the pointer, so only its current holder clears it.
    if (mpInstance == this) mpInstance = nullptr;
}

CDebugMenuManager* CDebugMenuManager::Create() {
    return eng::CreateInitialized<CDebugMenuManager>();
}

bool CDebugMenuManager::init() {
    if (!eng::Node::init()) return false;
    mLayer = eng::ui::TouchGroup::create();
    mLayer->setTouchPriority(kLayerPriority);
    mLayer->setTouchEnabled(true);
    addChild(mLayer, kLayerZOrder);
    scheduleUpdate();
    return true;
}

void CDebugMenuManager::update(float) {
    while (!mRemoveQueue.empty()) {
        CDebugMenuBase* menu = mRemoveQueue.back();
        mRemoveQueue.pop_back();
        auto held = std::find(mMenus.begin(), mMenus.end(), menu);
        // Queued twice, or never registered: nothing (more) to release.
        if (held == mMenus.end()) continue;
        mMenus.erase(held);
        // The view is reached through the menu, so it is detached before the release that may
        // destroy the menu.
        if (eng::ui::ScrollView* view = menu->GetScrollView()) mLayer->removeWidget(view);
        menu->release();
    }
}

void CDebugMenuManager::Regist(CDebugMenuBase* menu) {
    if (menu == nullptr || std::find(mMenus.begin(), mMenus.end(), menu) != mMenus.end()) return;
    menu->retain();
    mMenus.push_back(menu);
    if (menu->GetScrollView() != nullptr) mLayer->addWidget(menu->GetScrollView());
}

void CDebugMenuManager::Remove(CDebugMenuBase* menu) {
    if (menu != nullptr) mRemoveQueue.push_back(menu);
}

void CDebugMenuManager::Show(bool show) {
    for (eng::ui::Widget* child : mLayer->getRootWidget()->getWidgetChildren()) child->setTouchEnabled(show);
    setVisible(show);
}
