/*
 * Builds, destroys and closes the single-button dialog used by notice scenes. The caller keeps the
 * pointer from Open, passes it to Destroy when it terminates, and calls OkAndPop from its OK
 * callback.
 */
#include "menu/ship/CMenuShipNotice.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "engine/base/Log.h"

namespace ship_notice {

CAppModalUI2* Open(int type, eng::Ref* target, eng::SEL_CallFuncO ok, const char* tag) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    CAppModalUI2* dialog = dialogs
                               ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                                        CAppModalUI2::kZorderNormal, true, nullptr)
                               : nullptr;
    // One test covers both a missing manager and a failed creation; past it, dialogs cannot be
    // null.
    if (!dialog) {
        eng::LogTagged(eng::LogLevel::Error, tag, "dialog %d could not be made", type);
        return nullptr;
    }
    dialogs->show(dialog, true, true);
    dialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    dialog->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    dialog->SetButtonEnable(CAppModalUI2::kButton1, true);
    dialog->SetButtonText(CAppModalUI2::kButton1, "OK");
    dialog->SetReleaseDelegate(CAppModalUI2::kButton1, target, ok);
    return dialog;
}

// The pointer is taken by reference and set to null, so a repeated call does nothing. Without a
// manager the pointer is just dropped.
void Destroy(CAppModalUI2*& dialog) {
    if (!dialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(dialog);
    dialog = nullptr;
}

void OkAndPop(eng::Ref* owner) {
    CAppSound::PlaySE(kSoundOk, false);
    // The pop can drop the scene's last reference to the owner while its callback is still
    // running.
    owner->retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    owner->release();
}

}  // namespace ship_notice
