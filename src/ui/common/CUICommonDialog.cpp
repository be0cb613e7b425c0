/*
 * Shared steps for owners of a modal dialog: make it by type, hook one handler to several named
 * widgets, and destroy it again. The owner string serves only to mark the log lines.
 */
#include "ui/common/CUICommonDialog.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/base/Log.h"
#include "engine/ui/Widget.h"

CAppModalUI2* CUICommonDialog::Create(int type, const char* owner) {
    CAppModalUI2* dialog = nullptr;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        dialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                        CAppModalUI2::kZorderNormal, false, nullptr);
    }
    if (dialog == nullptr) eng::LogError("%s: the dialog could not be made", owner);
    return dialog;
}

void CUICommonDialog::BindRelease(CAppModalUI2* dialog, const char* const* names, int n,
                                  eng::ui::Widget** widgets, eng::Ref* target, eng::SEL_CallFuncO handler,
                                  const char* owner) {
    // The widgets array needs room for n entries, and each is written, with null for a name not
    // found. A null dialog therefore logs every name and binds nothing.
    for (int i = 0; i < n; ++i) {
        widgets[i] = dialog != nullptr ? dialog->GetWidgetByName(names[i]) : nullptr;
        if (widgets[i] == nullptr) {
            eng::LogError("%s: the layout has no \"%s\"", owner, names[i]);
            continue;
        }
        widgets[i]->addReleaseEvent(target, handler);
    }
}

// Takes the pointer by reference so the caller's own copy becomes null, which makes repeated calls
// harmless.
void CUICommonDialog::Destroy(CAppModalUI2*& dialog) {
    if (dialog == nullptr) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(dialog);
    dialog = nullptr;
}
