/*
 * Asks for confirmation before cards are combined, in a modal dialog showing a card before and
 * after with its levels, the number of materials and the cost. Init copies the data, has the
 * dialog manager make the dialog, and fills in the power-up or the evolve wording according to
 * mKind. The two button callbacks only play a sound and pass a word to the delegate; the dialog
 * stays until Terminate destroys it.
 */
#include "ui/card/CUICharaCompositeConfirm.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaCompositeConfirm";

// Both messages use the pattern number, text, number, text. Output beyond 511 bytes is cut off,
// and the result is still terminated.
std::string Format(const char* format, int a, const char* b, int c, const char* d) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, a, b, c, d);
    return buffer;
}

// A missing card or button leaves the slot as it is. The card is fitted to the button and placed
// at half its size: a button of 100 by 120 puts it at (50, 60).
void PutCard(CCard* card, eng::ui::Widget* button) {
    if (!card || !button) return;
    button->addChild(card);
    const eng::Size size = button->getSize();
    card->SetReductionCardSize(size);
    card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
}

// A level at or above the card's maximum reads "MAX": with a maximum of 70, 69 shows as a number
// and 70 does not. Without a card the number is always shown.
void SetLevel(CAppModalUI2* dialog, CAppModalUI2::eLabelKind kind, unsigned level, const CCard* card) {
    const bool atMax = card && level >= card->GetMaxLevel();
    // The temporary string lives until the end of the whole statement, so its pointer is valid
    // during the call.
    dialog->SetLabelText(kind, atMax ? "MAX" : std::to_string(level).c_str());
}

}  // namespace

CUICharaCompositeConfirm* CUICharaCompositeConfirm::create(CUIDelegate* delegate,
                                                           const tInitializeData& data) {
    auto* panel = new CUICharaCompositeConfirm();
    if (!panel->Init(delegate, data)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaCompositeConfirm::~CUICharaCompositeConfirm() {
    Terminate();
}

bool CUICharaCompositeConfirm::Init(CUIDelegate* delegate, const tInitializeData& data) {
    mDelegate = delegate;
    // Copied before any text is set, because the message methods read mData and not the argument.
    mData = data;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // Captures this without holding a reference, so the panel must still exist when the action
    // runs.
    auto* openEnd = eng::CallFunc::create([this] { CallbaclkWindowOpenEnd(); });
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, openEnd)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    // A dialog can only have come from the manager, so the manager needs no second null check
    // here.
    dialogs->show(mDialog, true, true);
    // Any kind other than 0 is treated as evolving.
    if (mData.mKind == 0) {
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kPowerUpTitle);
        mDialog->SetButtonText(CAppModalUI2::kButton1, kPowerUpButton);
        SetPowerUpMessage();
    } else {
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, kEvolveTitle);
        mDialog->SetButtonText(CAppModalUI2::kButton1, kEvolveButton);
        SetEvolveMessage();
    }
    const char* names[2] = {"button_icon_0", "button_icon_1"};
    CCard* cards[2] = {mData.mCardBefore, mData.mCardAfter};
    for (int i = 0; i < 2; ++i) {
        mCardButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(names[i]));
        // A missing button is logged but does not fail Init; the dialog goes on without that
        // picture.
        if (!mCardButtons[i]) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog lacks %s", names[i]);
        PutCard(cards[i], mCardButtons[i]);
    }
    SetLevel(mDialog, CAppModalUI2::kLabelLv0, mData.mLevelBefore, mData.mCardBefore);
    SetLevel(mDialog, CAppModalUI2::kLabelLv1, mData.mLevelAfter, mData.mCardAfter);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUICharaCompositeConfirm::CallbackReleaseClose));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUICharaCompositeConfirm::CallbackReleaseOk));
    // Without the scale-in (game speed 0) the open-end action never runs.
    if (!mDialog->IsScalingAnime()) CallbaclkWindowOpenEnd();
    return true;
}

// Clearing the pointer makes a second call, such as the one from the destructor, do nothing. If
// the manager is already gone, the pointer is just dropped.
void CUICharaCompositeConfirm::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

// Stops the card widgets inside the two buttons from taking touches. It has to run after PutCard,
// since it reaches only children that are already there.
void CUICharaCompositeConfirm::CallbaclkWindowOpenEnd() {
    for (eng::ui::Button* button : mCardButtons) {
        if (button) CAppUIUtil::TouchEnableAllChildren(button, false);
    }
}

void CUICharaCompositeConfirm::SetPowerUpMessage() {
    if (!mDialog) return;
    const std::string text =
        Format("%d%s%d%s", mData.mMaterialCount, kPowerUpText1, mData.mCost, kPowerUpText2);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    // No gift means an empty second line, written explicitly so that the label shows no other
    // text.
    if (mData.mPartingGift == 0) {
        mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
    } else {
        char line[256];
        // kPartingGiftText serves as the format itself, so its one conversion must match the type
        // of mPartingGift.
        std::snprintf(line, sizeof line, kPartingGiftText, mData.mPartingGift);
        mDialog->SetLabelText(CAppModalUI2::kLabel2, line);
    }
}

void CUICharaCompositeConfirm::SetEvolveMessage() {
    if (!mDialog) return;
    const std::string text =
        Format("%d%s%d%s", mData.mMaterialCount, kEvolveText1, mData.mCost, kEvolveText2);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text.c_str());
    // Evolving has no second line, so the label is emptied.
    mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
}

void CUICharaCompositeConfirm::CallbackReleaseClose(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    // The dialog is still up when the delegate hears the word; closing it is left to whoever calls
    // Terminate.
    if (mDelegate) mDelegate->callbackMenu(kWordClose);
}

void CUICharaCompositeConfirm::CallbackReleaseOk(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (mDelegate) mDelegate->callbackMenu(kWordOk);
}
