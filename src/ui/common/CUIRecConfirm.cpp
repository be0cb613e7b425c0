/*
 * Shows a modal dialog with two check boxes and turns a press of its start or close button into
 * one word for the delegate. init makes the dialog and binds its four widgets to CallbackRelease,
 * which tells them apart by comparing the sender with mWidgets. The choice is stored only in the
 * boxes and is read when the start button is released. Terminate destroys the dialog and clears
 * the widget pointers.
 */
#include "ui/common/CUIRecConfirm.h"

#include "app/CAppModalUI2.h"
#include "bridge/CRec.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUICommonDialog.h"

// The order must follow eWidget, because mWidgets is indexed by that enum: "button_close" is entry
// 2, as is kButtonClose.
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
    mDialog = CUICommonDialog::Create(kDialogType, "CUIRecConfirm");
    if (mDialog == nullptr) return false;
    CUICommonDialog::BindRelease(mDialog, gWidgetName, kWidgetNum, mWidgets, this,
                                 eng::CallFuncOSelector(&CUIRecConfirm::CallbackRelease), "CUIRecConfirm");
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
        // The comment box alone is enough to record, and with neither box selected the battle
        // starts unrecorded. A missing recorder or a failed recBattle does not hold the battle
        // back: the word is sent in every case.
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
    CUICommonDialog::Destroy(mDialog);
    for (eng::ui::Widget*& widget : mWidgets) widget = nullptr;
}
