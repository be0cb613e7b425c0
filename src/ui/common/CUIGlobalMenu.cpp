/*
 * Builds a row of tab buttons on a touch layer and turns a press into a scene key for the
 * delegate. One tab index runs through the button names, scene keys, buttons and badges, so their
 * orders must agree. Build fills the widget pointers, Refresh sets badge visibility from them, and
 * Terminate clears them so that ReCreate can start afresh.
 */
#include "ui/common/CUIGlobalMenu.h"

#include <cstring>

#include "app/CAppActionUtil.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUILayerPanel.h"

namespace {

constexpr const char* kLogTag = "CUIGlobalMenu";
constexpr uint32_t kAnyNew = 0xFFFFFFFFu;

}  // namespace

CUIGlobalMenu* CUIGlobalMenu::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return CreatePanelOnLayer<CUIGlobalMenu>(layer, delegate, kLogTag);
}

CUIGlobalMenu::~CUIGlobalMenu() {
    // Comes before the layer's release because it still calls into mLayer.
    Terminate();
    if (mLayer) mLayer->release();
}

bool CUIGlobalMenu::Build() {
    mRoot = BuildOnLayer(mLayer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (int tab = 0; tab < kTabNum; ++tab) {
        mButtons[tab] = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(kButtonNames[tab]));
        mBadges[tab] = nullptr;
        // A missing tab is skipped: the others still work.
        if (!mButtons[tab]) continue;
        mButtons[tab]->setTouchEnabled(true);
        mBadges[tab] = mButtons[tab]->getChildByName(kBadgeName);
        if (mBadges[tab]) CAppActionUtil::NewBadgeBlink(mBadges[tab]);
        mButtons[tab]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIGlobalMenu::CallbackRelease));
    }
    // Needs the badge pointers found above; it gives each badge its first visibility.
    Refresh();
    return true;
}

void CUIGlobalMenu::Terminate() {
    if (mRoot && mLayer) mLayer->removeWidget(mRoot);
    mRoot = nullptr;
    // These point into the tree just removed; once null, Refresh skips them and a second Terminate
    // does nothing.
    mButtons.fill(nullptr);
    mBadges.fill(nullptr);
}

void CUIGlobalMenu::ReCreate() {
    Terminate();
    if (mLayer) Build();
}

void CUIGlobalMenu::Refresh() {
    for (int tab = 0; tab < kTabNum; ++tab) {
        if (mBadges[tab]) mBadges[tab]->setVisible(CGameTool::MenuData::IsGlobalMenuNew(tab, kAnyNew));
    }
}

eng::ui::Button* CUIGlobalMenu::GetTabButton(int tab) const {
    return tab >= 0 && tab < kTabNum ? mButtons[tab] : nullptr;
}

eng::ui::Widget* CUIGlobalMenu::GetBadge(int tab) const {
    return tab >= 0 && tab < kTabNum ? mBadges[tab] : nullptr;
}

void CUIGlobalMenu::CallbackRelease(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!mDelegate || !button) return;
    for (int tab = 0; tab < kTabNum; ++tab) {
        // Names are matched by content: "button_quest" is index 1, so the delegate gets "menumap".
        // A name outside the table sends nothing.
        if (button->getName() == kButtonNames[tab]) {
            mDelegate->callbackGlobalMenu(kSceneNames[tab]);
            return;
        }
    }
}
