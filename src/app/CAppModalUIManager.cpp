/*
 * Keeps a list of open dialogs and one dimming layer in step with it. Both creation paths raise
 * the stack counter, build a dialog and hand it to Stack, which turns the counter into the
 * dialog's touch-priority offset and tag. DestroyModalUI finds the dialog again by that tag, then
 * works out the counter, the layer's z order and the dimming afresh from what is left. The static
 * helpers go through mpInstance and cope with there being no manager.
 */
#include "app/CAppModalUIManager.h"

#include <algorithm>

#include "engine/base/Color.h"
#include "engine/base/Log.h"

namespace {

const eng::Color3B kDimColour(0, 0, 0);

}  // namespace

CAppModalUIManager* CAppModalUIManager::create() {
    auto* manager = new CAppModalUIManager;
    if (!manager->init()) {
        manager->release();
        return nullptr;
    }
    manager->autorelease();
    return manager;
}

CAppModalUIManager::CAppModalUIManager() {
    mpInstance = this;
}

CAppModalUIManager::~CAppModalUIManager() {
    Terminate();
    // Cleared only if it still points here, so destroying an older manager leaves a newer one
    // registered.
    if (mpInstance == this) mpInstance = nullptr;
}

bool CAppModalUIManager::init() {
    if (!eng::LayerColor::init()) return false;
    setColor(kDimColour);
    setOpacity(0);
    mDialogs.clear();
    retain();
    return true;
}

// The caller must have raised mStackCounter already. From an empty list the first dialog gets 10
// and the second 20, so tags stay distinct and the list runs from oldest to newest. The whole
// layer takes the z of the newest dialog.
void CAppModalUIManager::Stack(CAppModalUI2* dialog, CAppModalUI2::eZorderType z) {
    dialog->addTouchPrioriry(mStackCounter);
    dialog->setTag(static_cast<int>(mStackCounter));
    mDialogs.push_back(dialog);
    addChild(dialog, dialog->getZOrder(), dialog->getTag());
    setZOrder(z);
}

CAppModalUI2* CAppModalUIManager::CreateModalUI(CAppModalUI2::eModalWindowUIType type,
                                                CAppModalUI2::eZorderType z, bool emerge,
                                                eng::FiniteTimeAction* follow) {
    // The loading layout leaves the dimming as it was, matching the exception in inspectOpacity.
    if (type != CAppModalUI2::kUILoading) setOpacity(kDimOpacity);
    mStackCounter += kStackStep;
    CAppModalUI2* dialog = CAppModalUI2::create();
    if (!dialog) return nullptr;
    dialog->SetModalUI(type, z, emerge, follow);
    Stack(dialog, z);
    dialog->SetScaleEmerge(follow);
    return dialog;
}

CAppModalUI2* CAppModalUIManager::Open(int type, const char* tag, CAppModalUI2::eZorderType z, bool emerge,
                                       eng::FiniteTimeAction* follow, bool buttons) {
    CAppModalUIManager* dialogs = mpInstance;
    CAppModalUI2* dialog =
        dialogs
            ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type), z, emerge, follow)
            : nullptr;
    // A missing manager also ends here, so dialogs is not null below.
    if (!dialog) {
        eng::LogTagged(eng::LogLevel::Error, tag, "dialog %d cannot be made", type);
        return nullptr;
    }
    dialogs->show(dialog, true, buttons);
    return dialog;
}

// The caller's pointer is nulled even when there is no manager to destroy the dialog.
void CAppModalUIManager::Close(CAppModalUI2*& dialog) {
    if (!dialog) return;
    if (CAppModalUIManager* dialogs = mpInstance) dialogs->DestroyModalUI(dialog);
    dialog = nullptr;
}

CAppModalUI2* CAppModalUIManager::CreateEmptyModalUI(CAppModalUI2::eZorderType z) {
    mStackCounter += kStackStep;
    CAppModalUI2* dialog = CAppModalUI2::create();
    if (!dialog) return nullptr;
    dialog->SetEmptyModalUI(z);
    Stack(dialog, z);
    return dialog;
}

CAppModalUI2* CAppModalUIManager::CreateShownEmptyModalUI(CAppModalUI2::eZorderType z) {
    CAppModalUIManager* dialogs = mpInstance;
    CAppModalUI2* dialog = dialogs ? dialogs->CreateEmptyModalUI(z) : nullptr;
    if (dialog) dialogs->show(dialog, true, true);
    return dialog;
}

bool CAppModalUIManager::DestroyModalUI(CAppModalUI2* dialog) {
    if (!dialog) return false;
    const int tag = dialog->getTag();
    auto found = std::find_if(mDialogs.begin(), mDialogs.end(),
                              [tag](const CAppModalUI2* listed) { return listed->getTag() == tag; });
    const bool listed = found != mDialogs.end();
    if (listed) {
        CAppModalUI2* target = *found;
        // The list holds plain pointers, so the entry goes before removeChild can free the dialog.
        mDialogs.erase(found);
        target->RemoveModalUI();
        removeChild(target, true);
    }
    // The counter falls back to the highest value left. With 10, 20 and 30 open, destroying 30
    // gives 20 and the next dialog gets 30 again; destroying 20 keeps 30 and the next gets 40. An
    // empty list gives 0.
    mStackCounter = 0;
    for (const CAppModalUI2* left : mDialogs) mStackCounter = std::max(mStackCounter, left->GetStackValue());
    // The last pass wins, so the layer ends with the z of the newest dialog left, and keeps its
    // old z when none is.
    for (const CAppModalUI2* left : mDialogs) setZOrder(left->getZOrder());
    inspectOpacity();
    return listed;
}

void CAppModalUIManager::show(CAppModalUI2* dialog, bool visible, bool buttons) {
    if (!dialog) return;
    dialog->Show(visible, buttons);
    inspectOpacity();
}

void CAppModalUIManager::setAllVisibles(bool visible) {
    // A copy: showing may not change the list, but a user's handler could.
    const std::vector<CAppModalUI2*> dialogs = mDialogs;
    for (CAppModalUI2* dialog : dialogs) show(dialog, visible, false);
}

// One shown dialog other than the loading layout is enough to dim; an empty list or the force flag
// gives 0.
void CAppModalUIManager::inspectOpacity() {
    bool dim = false;
    if (!mForceZeroOpacity) {
        dim = std::any_of(mDialogs.begin(), mDialogs.end(), [](const CAppModalUI2* dialog) {
            return dialog->IsShow() && dialog->GetLayoutType() != CAppModalUI2::kUILoading;
        });
    }
    setOpacity(dim ? kDimOpacity : 0);
}

void CAppModalUIManager::Terminate() {
    for (CAppModalUI2* dialog : mDialogs) dialog->RemoveModalUI();
    mDialogs.clear();
}
