#include "ui/common/CUIMovie.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"
#include "ui/CUIDelegate.h"

const char* const CUIMovie::mpButtonNames[kButtonNum] = {"button_close", "button_1", "button_2"};
const char* const CUIMovie::kButtonWords[kButtonNum] = {"CLOSE", "lobi", "youtube"};

CUIMovie* CUIMovie::create(CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIMovie>([delegate](CUIMovie* panel) { return panel->init(delegate); });
}

CUIMovie::~CUIMovie() {
    Terminate();
}

bool CUIMovie::init(CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CUIMovie: the dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = mDialog->GetWidgetByName(mpButtonNames[i]);
        if (mButtons[i] == nullptr) {
            eng::LogError("CUIMovie: the layout has no \"%s\"", mpButtonNames[i]);
            continue;
        }
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIMovie::CallbackRelease));
    }
    return true;
}

void CUIMovie::KeyBackClicked() {
    if (mDelegate != nullptr) mDelegate->callbackMenu(kButtonWords[0]);
}

void CUIMovie::CallbackRelease(eng::Ref* sender) {
    if (mDelegate == nullptr || sender == nullptr) return;
    for (int i = 0; i < kButtonNum; ++i) {
        if (sender == mButtons[i]) {
            mDelegate->callbackMenu(kButtonWords[i]);
            return;
        }
    }
}

void CUIMovie::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
    for (eng::ui::Widget*& button : mButtons) button = nullptr;
}
