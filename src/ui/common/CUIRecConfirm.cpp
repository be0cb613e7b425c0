#include "ui/common/CUIRecConfirm.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "bridge/CRec.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

const char* const CUIRecConfirm::gWidgetName[kWidgetNum] = {"checkbox_rec", "checkbox_comment",
                                                            "button_close", "button_1"};

CUIRecConfirm* CUIRecConfirm::create(CUIDelegate* delegate) {
    return eng::MakeInitialized<CUIRecConfirm>(
        [delegate](CUIRecConfirm* panel) { return panel->init(delegate); });
}

CUIRecConfirm::~CUIRecConfirm() {
    Terminate();
}

bool CUIRecConfirm::init(CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs != nullptr) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (mDialog == nullptr) {
        eng::LogError("CUIRecConfirm: the dialog could not be made");
        return false;
    }
    for (int i = 0; i < kWidgetNum; ++i) {
        mWidgets[i] = mDialog->GetWidgetByName(gWidgetName[i]);
        if (mWidgets[i] == nullptr) {
            eng::LogError("CUIRecConfirm: the layout has no \"%s\"", gWidgetName[i]);
            continue;
        }
        mWidgets[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIRecConfirm::CallbackRelease));
    }
    Initialize(mDialog->GetWidgetByName("root"), "root");
    return true;
}

eng::ui::CheckBox* CUIRecConfirm::GetCheckBox(eWidget which) const {
    if (which != kCheckRec && which != kCheckComment) return nullptr;
    return eng::ui::WidgetAs<eng::ui::CheckBox>(mWidgets[which]);
}

void CUIRecConfirm::CallbackRelease(eng::Ref* sender) {
    if (mDelegate == nullptr || sender == nullptr) return;
    eng::ui::CheckBox* rec = GetCheckBox(kCheckRec);
    eng::ui::CheckBox* comment = GetCheckBox(kCheckComment);
    // A box's release comes before its own toggle: only the other box is set here.
    if (sender == mWidgets[kCheckRec]) {
        if (comment != nullptr) comment->setSelectedState(false);
    } else if (sender == mWidgets[kCheckComment]) {
        if (rec != nullptr) rec->setSelectedState(false);
    } else if (sender == mWidgets[kButton1]) {
        const bool withComment = comment != nullptr && comment->getSelectedState();
        const bool record = withComment || (rec != nullptr && rec->getSelectedState());
        if (record) {
            if (CRecST* recorder = CRecST::mpInstance) {
                if (!recorder->recBattle(withComment))
                    eng::LogError("CUIRecConfirm: the battle cannot be recorded");
            }
        }
        mDelegate->callbackMenu(kWordBattle);
    } else if (sender == mWidgets[kButtonClose]) {
        mDelegate->callbackMenu(kWordClose);
    }
}

void CUIRecConfirm::Terminate() {
    if (mDialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
    for (eng::ui::Widget*& widget : mWidgets) widget = nullptr;
}
