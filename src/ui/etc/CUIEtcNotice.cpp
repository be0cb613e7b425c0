/*
 * Shows the player's notice text in a modal scroll dialog. init opens the dialog, binds OK, fills
 * and lays out the list, then links the scroll bar to it; Terminate undoes this, and the
 * destructor calls it too. OK pops the current scene.
 */
#include "ui/etc/CUIEtcNotice.h"

#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppNotice.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace {
constexpr const char* kLogTag = "CUIEtcNotice";
}  // namespace

CUIEtcNotice* CUIEtcNotice::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIEtcNotice>(
        [&](CUIEtcNotice* panel) { return panel->init(layer, delegate); });
}

CUIEtcNotice::~CUIEtcNotice() {
    Terminate();
}

bool CUIEtcNotice::init(eng::ui::TouchGroup*, CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs == nullptr) return false;
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, false, nullptr);
    if (mDialog == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d cannot be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    // Bound before the list is looked up, so a dialog without its scroll view can still be left
    // through OK.
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUIEtcNotice::CallbackOk));
    CAppUIUtil::SetText(mDialog->GetWidgetByName(kButtonLabel), kButtonText);
    mView = eng::ui::WidgetAs<eng::ui::ScrollView>(mDialog->GetWidgetByName("scrollview"));
    if (mView == nullptr) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d lacks \"scrollview\"", kDialogType);
        return true;
    }
    const tUserStatus* status = tUserStatus::Instance();
    // Without a player status the list is built from an empty text.
    CAppNotice::create(status != nullptr ? status->mNoticeText : std::string())->setToScrollView(mView);
    CAppUIUtil::Ajustment(mView);
    mView->jumpToTop();
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mDialog->GetWidgetByName("scrollbar")), mView);
    // Held until Terminate, which releases it.
    if (mScrollLink != nullptr) mScrollLink->retain();
    return true;
}

// The scroll view belongs to the dialog, so its pointer is only cleared; the link is released
// before the dialog closes.
void CUIEtcNotice::Terminate() {
    if (mScrollLink != nullptr) mScrollLink->release();
    mScrollLink = nullptr;
    mView = nullptr;
    CAppModalUIManager::Close(mDialog);
}

void CUIEtcNotice::CallbackOk(eng::Ref*) {
    // The pop takes the page and this panel down inside the press.
    retain();
    // Balances the retain later, when the pool drains, so the panel outlives this handler and the
    // press that called it.
    autorelease();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    CAppSound::PlaySE(kSoundCancel, false);
}
