/*
 * Runs a side menu of four buttons and the two dialogs they can open. The dialogs are built once,
 * kept hidden and reused, so their contents are refreshed when needed rather than when made. One
 * handler receives the button releases: pin and remove go straight to the root, while reset and
 * finish open a dialog whose answers come back here and then reach the root as PushReset or
 * PushEnd. Buttons are required for initialisation to succeed, but dialogs are not, so the code
 * that uses a dialog checks it for null.
 */
#include "constract/CConstractLeftTab.h"

#include <cstring>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "constract/CConstractRoot.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "ui/CMenuTexts.h"

namespace {

constexpr const char* kLogTag = "CConstractLeftTab";
constexpr const char* kSeSelect = "Sound/se/SE_SELECT.mp3";
constexpr const char* kSeCancel = "Sound/se/SE_CANCEL.mp3";
constexpr const char* kSeOk = "Sound/se/SE_OK.mp3";
// Indices into both mButtons and kButtonNames; the two arrays and this enum must keep the same
// order, or a release would run another button's action.
enum : int { kReset = 0, kFix = 1, kOff = 2, kEnd = 3 };

// Creates the dialog and at once passes it to show with false, the same call that puts it away
// after use, so it stays out of sight until ShowDialog. Null comes back when there is no manager
// or the creation fails.
CAppModalUI2* MakeDialog(int type) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return nullptr;
    CAppModalUI2* dialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(type),
                                                  CAppModalUI2::kZorderNormal, false, nullptr);
    if (dialog) dialogs->show(dialog, false, true);
    return dialog;
}

void ShowDialog(CAppModalUI2* dialog) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialog || !dialogs) return;
    dialogs->show(dialog, true, true);
    dialog->Anime_In(nullptr);
}

}  // namespace

CConstractLeftTab* CConstractLeftTab::create(CConstractRoot* root) {
    auto* tab = new CConstractLeftTab();
    if (!tab->Initialize(root)) {
        // The new object is released rather than autoreleased here, as nobody else has seen it.
        // The destructor runs Terminate, which copes with a half-built tab because dialogs not yet
        // made are still null.
        tab->release();
        return nullptr;
    }
    tab->autorelease();
    return tab;
}

CConstractLeftTab::~CConstractLeftTab() {
    Terminate();
}

bool CConstractLeftTab::Initialize(CConstractRoot* root) {
    mRoot = root;
    // The layout must come first, since InitializeWidget searches the children of the widget it
    // builds. A failure in either of these steps fails the tab; InitializeModal reports nothing
    // back and cannot.
    if (!BuildOnLayer(root, kLayoutFile, kLayoutAlignLeft, kLogTag)) return false;
    if (!InitializeWidget()) return false;
    InitializeModal();
    return true;
}

bool CConstractLeftTab::InitializeWidget() {
    for (size_t i = 0; i < mButtons.size(); ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(GetWidget()->getChildByName(kButtonNames[i]));
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout has no \"%s\"", kButtonNames[i]);
            return false;
        }
        mButtons[i]->setTouchEnabled(true);
        // All four buttons share this handler, which tells them apart by comparing pointers with
        // mButtons.
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CConstractLeftTab::CallbackReleaseButton));
    }
    return true;
}

void CConstractLeftTab::InitializeModal() {
    mResetDialog = MakeDialog(kResetDialog);
    if (mResetDialog) {
        // The tab holds a reference of its own, so the pointer stays valid until Terminate gives
        // it back.
        mResetDialog->retain();
        mResetDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_ConstractWin_Reset_Title);
        mResetDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_ConstractWin_Reset_Text);
        mResetDialog->SetButtonText(CAppModalUI2::kButton1, gShipMenu_ConstractWin_Reset_Yes);
        mResetDialog->SetButtonText(CAppModalUI2::kButton2, gShipMenu_ConstractWin_Reset_No);
        mResetDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                         eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_ResetYes));
        mResetDialog->SetReleaseDelegate(CAppModalUI2::kButton2, this,
                                         eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_Close));
        mResetDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                         eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_Close));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the reset dialog cannot be made");
    }
    // Unlike the reset dialog, where the second button and the close button do the same, this one
    // has three outcomes: end with saving, end without saving, or close and go on editing.
    mFinishDialog = MakeDialog(kFinishDialog);
    if (mFinishDialog) {
        mFinishDialog->retain();
        mFinishDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_ConstractWin_Finish_Title);
        mFinishDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_ConstractWin_Finish_Text);
        mFinishDialog->SetButtonText(CAppModalUI2::kButton1, gShipMenu_ConstractWin_Finish_Yes);
        mFinishDialog->SetButtonText(CAppModalUI2::kButton2, gShipMenu_ConstractWin_Finish_No);
        mFinishDialog->SetReleaseDelegate(
            CAppModalUI2::kButton1, this,
            eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_EndBySave));
        mFinishDialog->SetReleaseDelegate(
            CAppModalUI2::kButton2, this,
            eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_EndByNoSave));
        mFinishDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                          eng::CallFuncOSelector(&CConstractLeftTab::CallbackModal_Close));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the finish dialog cannot be made");
    }
}

void CConstractLeftTab::Terminate() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // Iterates over the addresses of the members so that they can be nulled, which makes a second
    // call do nothing. The manager drops the dialog before the tab releases it, so the object is
    // still alive during DestroyModalUI. With no manager left, only the tab's reference is given
    // up.
    for (CAppModalUI2** dialog : {&mResetDialog, &mFinishDialog}) {
        if (!*dialog) continue;
        if (dialogs) dialogs->DestroyModalUI(*dialog);
        (*dialog)->release();
        *dialog = nullptr;
    }
}

// Only pin and remove depend on a part being selected; reset and finish are left as they are.
void CConstractLeftTab::SetFocusMode(bool focused) {
    if (mButtons[kFix]) mButtons[kFix]->setEnabled(focused);
    if (mButtons[kOff]) mButtons[kOff]->setEnabled(focused);
}

void CConstractLeftTab::CallbackReleaseButton(eng::Ref* button) {
    if (!mRoot) return;
    if (button == mButtons[kReset]) {
        CAppSound::PlaySE(kSeSelect, false);
        ShowDialog(mResetDialog);
    } else if (button == mButtons[kFix]) {
        CAppSound::PlaySE(kSeSelect, false);
        mRoot->PushFix();
    } else if (button == mButtons[kOff]) {
        CAppSound::PlaySE(kSeCancel, false);
        mRoot->PushErase();
    } else if (button == mButtons[kEnd]) {
        CAppSound::PlaySE(kSeSelect, false);
        ShowDialog(mFinishDialog);
        // Needed on each press because the dialog is reused and would otherwise still show the
        // figures of the previous opening.
        UpdateEndModal();
    }
}

void CConstractLeftTab::UpdateEndModal() {
    if (!mFinishDialog || !mRoot) return;
    // In these setters true addresses the widgets for the ship as loaded and false those for its
    // present state. The loaded values are the reference, so they stay white.
    SetEndModalElement(true, mRoot->GetLoadedElement());
    SetEndModalHp(true, mRoot->GetLoadedHp(), CAppUIUtil::kColorWhite);
    SetEndModalDef(true, mRoot->GetLoadedDef(), CAppUIUtil::kColorWhite);
    SetEndModalElement(false, mRoot->GetCurrentElement());
    // With 120 loaded, a present value of 100 gives red, 140 gives green and 120 gives white.
    auto colour = [](uint32_t now, uint32_t loaded) {
        return now < loaded   ? CAppUIUtil::kColorRed
               : now > loaded ? CAppUIUtil::kColorGreen
                              : CAppUIUtil::kColorWhite;
    };
    const uint32_t hp = mRoot->GetCurrentHp();
    const uint32_t def = mRoot->GetCurrentDef();
    SetEndModalHp(false, hp, colour(hp, mRoot->GetLoadedHp()));
    SetEndModalDef(false, def, colour(def, mRoot->GetLoadedDef()));
    // Saving is blocked while the root reports a caution. Both settings are written in either
    // case, so the button comes back once the caution has gone; ending without saving stays
    // possible throughout.
    const bool canSave = !mRoot->IsCaution();
    mFinishDialog->SetButtonBright(CAppModalUI2::kButton1, canSave);
    mFinishDialog->SetButtonTouchEnable(CAppModalUI2::kButton1, canSave);
}

void CConstractLeftTab::SetEndModalElement(bool before, int32_t element) {
    if (!mFinishDialog) return;
    auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(
        mFinishDialog->GetWidgetByName(before ? "image_attribute_0" : "image_attribute_1"));
    // The element is used as an array index, so a value outside the table, such as -1, leaves the
    // earlier icon in place.
    if (image && element >= 0 && element < CConstractRoot::kElementIconCount)
        CAppUIUtil::SetTextureWithPList(image, CConstractRoot::gShipElementIconNames[element],
                                        CConstractRoot::kPartsAtlas);
}

void CConstractLeftTab::SetEndModalValue(const char* name, uint32_t value, int colour) {
    eng::ui::Widget* label = mFinishDialog ? mFinishDialog->GetWidgetByName(name) : nullptr;
    if (!label) return;
    CAppUIUtil::SetText(label, std::to_string(value).c_str());
    CAppUIUtil::SetWidgetColor(label, static_cast<CAppUIUtil::nColorType>(colour));
}

void CConstractLeftTab::SetEndModalHp(bool before, uint32_t value, int colour) {
    SetEndModalValue(before ? "text_hp_0" : "text_hp_1", value, colour);
}

void CConstractLeftTab::SetEndModalDef(bool before, uint32_t value, int colour) {
    SetEndModalValue(before ? "text_def_0" : "text_def_1", value, colour);
}

void CConstractLeftTab::CallbackModal_ResetYes(eng::Ref*) {
    CAppSound::PlaySE(kSeOk, false);
    // The reset happens immediately, while the dialog is still visible; only the hiding waits for
    // the animation started by ModalClose.
    if (mRoot) mRoot->PushReset();
    ModalClose();
}

void CConstractLeftTab::CallbackModal_Close(eng::Ref*) {
    CAppSound::PlaySE(kSeCancel, false);
    ModalClose();
}

void CConstractLeftTab::CallbackModal_EndBySave(eng::Ref*) {
    CAppSound::PlaySE(kSeOk, false);
    // Both finish answers put the dialog away directly through CallbackModal_FinishOutAnime,
    // without the out animation that ModalClose would play.
    if (mRoot) mRoot->PushEnd(true);
    CallbackModal_FinishOutAnime();
}

void CConstractLeftTab::CallbackModal_EndByNoSave(eng::Ref*) {
    CAppSound::PlaySE(kSeSelect, false);
    if (mRoot) mRoot->PushEnd(false);
    CallbackModal_FinishOutAnime();
}

// Looks at both dialogs and animates whichever is shown, so the callers need not say which one
// they belong to. The hiding itself is left to the callback handed to Anime_Out.
void CConstractLeftTab::ModalClose() {
    for (CAppModalUI2* dialog : {mResetDialog, mFinishDialog}) {
        if (dialog && dialog->IsShow())
            dialog->Anime_Out(eng::CallFunc::create(
                this, eng::CallFuncSelector(&CConstractLeftTab::CallbackModal_FinishOutAnime)));
    }
}

// Serves both as the callback of the out animation and as a direct way to hide. Dialogs that are
// not shown are skipped, so an extra call changes nothing.
void CConstractLeftTab::CallbackModal_FinishOutAnime() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    for (CAppModalUI2* dialog : {mResetDialog, mFinishDialog}) {
        if (dialog && dialog->IsShow() && dialogs) dialogs->show(dialog, false, true);
    }
}
