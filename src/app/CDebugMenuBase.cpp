/*
 * Runs one page of a debug menu as a scroll view of buttons. Initialize builds the page, registers
 * it with the manager and hides the parent page; the back button shows the parent again and
 * removes this page. Without a manager no scroll view is created here, and Show then does nothing
 * if there is none.
 */
#include "app/CDebugMenuBase.h"

#include "app/CDebugMenuManager.h"
#include "app/CDebugMenuParts.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"

void CDebugMenuBase::Initialize(CDebugMenuBase* parent) {
    CDebugMenuManager* manager = CDebugMenuManager::mpInstance;
    if (manager == nullptr) {
        eng::LogError("CDebugMenuBase: no debug menu manager");
        return;
    }
    mScrollView = CDebugMenuParts::CreateScrollView();
    manager->Regist(this);
    mParent = parent;
    if (parent != nullptr) {
        parent->Show(false);
        // A page without a parent gets no back button. The scroll view must already exist, as the
        // button is added to it.
        RegistButton(kBackText, static_cast<eng::SEL_CallFuncO>(&CDebugMenuBase::onBackButtonPush));
    }
    Show(true);
}

void CDebugMenuBase::Show(bool show) {
    if (mScrollView == nullptr) return;
    mScrollView->setVisible(show);
    // Touch follows visibility, so a hidden page does not take touches meant for the one shown.
    mScrollView->setTouchEnabled(show);
}

bool CDebugMenuBase::IsShow() const {
    return mScrollView != nullptr && mScrollView->isVisible();
}

void CDebugMenuBase::RegistButton(const char* text, eng::SEL_CallFuncO handler) {
    CDebugMenuParts::addButtonToScrollView(mScrollView, text, this, handler);
}

void CDebugMenuBase::updateButtonText(eng::Ref* sender, const char* text) {
    // A sender that is null or not a button is ignored, and a null text clears the title.
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(dynamic_cast<eng::ui::Widget*>(sender));
    if (button != nullptr) button->setTitleText(text != nullptr ? text : "");
}

void CDebugMenuBase::updateButtonText(const char* name, const char* text) {
    if (mScrollView == nullptr || name == nullptr) return;
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(mScrollView->getChildByName(name));
    if (button != nullptr) button->setTitleText(text != nullptr ? text : "");
}

void CDebugMenuBase::onBackButtonPush(eng::Ref*) {
    CDebugMenuManager* manager = CDebugMenuManager::mpInstance;
    if (manager == nullptr || !manager->IsShow()) return;
    if (mParent != nullptr) mParent->Show(true);
    Show(false);
    // Comes last, after the page's own members have been used.
    manager->Remove(this);
}
