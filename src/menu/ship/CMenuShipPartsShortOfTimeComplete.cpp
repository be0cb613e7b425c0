/*
 * Shows a notice and, on its OK, takes the scene stack back to the order list. init opens the
 * dialog through the ship_notice helper and fails if there is none; the label is filled in
 * afterwards, and Terminate, also run by the destructor, hands the dialog back to the same helper.
 */
#include "menu/ship/CMenuShipPartsShortOfTimeComplete.h"

#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "menu/ship/CMenuShipNotice.h"
#include "ui/CMenuTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPartsShortOfTimeComplete";
}  // namespace

CMenuShipPartsShortOfTimeComplete::~CMenuShipPartsShortOfTimeComplete() {
    Terminate();
}

bool CMenuShipPartsShortOfTimeComplete::init() {
    if (!eng::Node::init()) return false;
    mDialog = ship_notice::Open(
        kDialogType, this,
        eng::CallFuncOSelector(&CMenuShipPartsShortOfTimeComplete::CallbackReleaseButtonOK), kLogTag);
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_PartOrder_ShortOfTimeComp);
    return true;
}

void CMenuShipPartsShortOfTimeComplete::CallbackReleaseButtonOK(eng::Ref*) {
    CAppSound::PlaySE(ship_notice::kSoundOk, false);
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // Held across the pop, which may drop the stack's reference to this node while its method is
    // still running.
    retain();
    // Popping to a missing list would empty the whole stack: then only this notice goes.
    if (scenes->SearchScene(kListScene)) {
        scenes->_PopRepeatStable(kListScene, nullptr);
    } else {
        scenes->_PopStable(nullptr);
    }
    release();
}

void CMenuShipPartsShortOfTimeComplete::Terminate() {
    ship_notice::Destroy(mDialog);
}
