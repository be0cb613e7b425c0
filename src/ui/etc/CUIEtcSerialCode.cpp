/*
 * Puts the gift-code title and button text on a shared input layout and lets its close button pop
 * the page.
 */
#include "ui/etc/CUIEtcSerialCode.h"

#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"

namespace {
constexpr const char* kLogTag = "CUIEtcSerialCode";
}  // namespace

CUIEtcSerialCode* CUIEtcSerialCode::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIEtcSerialCode();
    if (!panel->init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CUIEtcSerialCode::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    // The layout brings texts of its own, so both are replaced before the panel is handed out.
    CAppUIUtil::SetText(mRoot->getChildByName("text_title"), kTitle);
    CAppUIUtil::SetText(mRoot->getChildByName("text_button_1"), kButton);
    if (auto* close = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName("button_close"))) {
        close->setTouchEnabled(true);
        close->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcSerialCode::callbackClose));
    }
    return true;
}

void CUIEtcSerialCode::callbackClose(eng::Ref*) {
    // Popping the page may drop the last other reference to this panel; the extra one keeps it
    // alive until the handler has finished, and release must stay the last statement.
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
    release();
}
