/*
 * Puts up a maintenance dialog that the player cannot dismiss. init creates and shows it, fills in
 * the fixed texts and turns its buttons off; the dialog then lasts until Terminate, which the
 * destructor also calls.
 */
#include "title/CTitleMaintenance.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/base/Log.h"

const char* const gMaintenancetTitle = "メンテナンス";
const char* const gMaintenancetInformation = "現在メンテナンス中です。しばらくお待ちください。";

CTitleMaintenance::~CTitleMaintenance() {
    Terminate();
}

bool CTitleMaintenance::init() {
    if (!eng::Layer::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderTopmost, true, nullptr);
    }
    // Catches both a missing manager and a failed creation, so `dialogs` is valid in the calls
    // below.
    if (!mDialog) {
        eng::LogError("CTitleMaintenance: the maintenance dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gMaintenancetTitle);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gMaintenancetInformation);
    mDialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    mDialog->SetButtonBright(CAppModalUI2::kButton1, false);
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    return true;
}

void CTitleMaintenance::Terminate() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        // Cleared so that the destructor's call after an explicit Terminate does not destroy the
        // dialog twice.
        mDialog = nullptr;
    }
}
