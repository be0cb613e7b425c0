/*
 * Opens a fixed-text notice and pops its scene on OK. init fails when ship_notice cannot supply
 * the dialog, so the labels are set on a valid one; Terminate gives the dialog back and is also
 * run by the destructor.
 */
#include "menu/ship/CMenuShipPowerUpNewOpen.h"

#include "app/CAppModalUI2.h"
#include "menu/ship/CMenuShipNotice.h"
#include "ui/CMenuTexts.h"

CMenuShipPowerUpNewOpen::~CMenuShipPowerUpNewOpen() {
    Terminate();
}

bool CMenuShipPowerUpNewOpen::init() {
    if (!eng::Node::init()) return false;
    mDialog = ship_notice::Open(kDialogType, this,
                                eng::CallFuncOSelector(&CMenuShipPowerUpNewOpen::CallbackReleaseButton),
                                "CMenuShipPowerUpNewOpen");
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_PowerUp_NewOpen_Title);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_PowerUp_NewOpen_Text);
    return true;
}

void CMenuShipPowerUpNewOpen::CallbackReleaseButton(eng::Ref*) {
    ship_notice::OkAndPop(this);
}

void CMenuShipPowerUpNewOpen::Terminate() {
    ship_notice::Destroy(mDialog);
}
