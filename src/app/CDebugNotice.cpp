/*
 * Shows the notice text in a modal dialog that this layer borrows from the modal manager. init
 * creates the dialog, wires its button to CallbackOk and fills the scroll view; Terminate, also
 * run by the destructor, hands the dialog back. The scroll view pointer belongs to the dialog's
 * widgets, so both pointers are dropped together.
 */
#include "app/CDebugNotice.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppNotice.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace {

constexpr const char* kButtonLabelName = "text_button";
constexpr const char* kScrollViewName = "scrollview";

}  // namespace

CDebugNotice* CDebugNotice::create() {
    return eng::CreateInitialized<CDebugNotice>();
}

CDebugNotice::~CDebugNotice() {
    Terminate();
}

bool CDebugNotice::init() {
    if (!eng::Layer::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    // One test covers both a missing manager and a failed creation, since either leaves the
    // pointer null.
    if (mDialog == nullptr) {
        eng::LogError("CDebugNotice: the notice dialog cannot be made");
        return false;
    }
    if (auto* label = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mDialog->GetWidgetByName(kButtonLabelName)))
        label->setText(kButtonText);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                static_cast<eng::SEL_CallFuncO>(&CDebugNotice::CallbackOk));
    mScrollView = eng::ui::WidgetAs<eng::ui::ScrollView>(mDialog->GetWidgetByName(kScrollViewName));
    // A missing scroll view is only logged: init still succeeds, and the screen opens without text
    // but with its button wired. Missing user status gives an empty notice.
    if (mScrollView != nullptr) {
        const tUserStatus* status = tUserStatus::Instance();
        CAppNotice::create(status != nullptr ? status->mNoticeText : std::string())
            ->setToScrollView(mScrollView);
        CAppUIUtil::Ajustment(mScrollView);
    } else {
        eng::LogError("CDebugNotice: the dialog has no \"scrollview\"");
    }
    return true;
}

void CDebugNotice::Terminate() {
    if (mDialog == nullptr) return;
    // The manager may already be gone at teardown; then the pointers are just cleared.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
    mScrollView = nullptr;
}

void CDebugNotice::CallbackOk(eng::Ref*) {
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}
