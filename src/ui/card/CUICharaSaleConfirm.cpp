/*
 * Builds a modal dialog that asks the player to confirm a sale, and passes the answer on as a
 * word. Init does nearly all the work: it copies the caller's data, has the modal manager make and
 * show the dialog, looks up the named widgets, clones one template per card into the row and fills
 * in the texts. The two release callbacks only play a sound and call the delegate, so closing the
 * dialog is left to Terminate, which the destructor also runs. Counts and gold are shown as handed
 * in, while the gem total is summed here from the cards.
 */
#include "ui/card/CUICharaSaleConfirm.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaSaleConfirm";

// The child of `clone` that carries `tag` (the clone itself when it does).
eng::ui::Widget* ChildByTag(eng::ui::Widget* clone, int tag) {
    // Searches depth first and tests the widget itself before its children, so the first match in
    // child order wins. Null comes back for a null start or when no widget carries the tag.
    if (!clone) return nullptr;
    if (clone->getTag() == tag) return clone;
    for (eng::ui::Widget* child : clone->getWidgetChildren()) {
        if (eng::ui::Widget* found = ChildByTag(child, tag)) return found;
    }
    return nullptr;
}

}  // namespace

CUICharaSaleConfirm* CUICharaSaleConfirm::create(CUIDelegate* delegate, const tInitializeData& data) {
    auto* panel = new CUICharaSaleConfirm();
    if (!panel->Init(delegate, data)) {
        // A failed Init leaves mDialog null, so the destructor run by this release has no dialog
        // to destroy.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaSaleConfirm::~CUICharaSaleConfirm() {
    Terminate();
}

eng::ui::Widget* CUICharaSaleConfirm::GetWidget(const char* name) const {
    eng::ui::Widget* widget = mDialog ? mDialog->GetWidgetByName(name) : nullptr;
    if (!widget) eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog lacks %s", name);
    return widget;
}

bool CUICharaSaleConfirm::Init(CUIDelegate* delegate, const tInitializeData& data) {
    mDelegate = delegate;
    mData = data;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The action captures this raw pointer, so the panel has to outlive the dialog's opening. The
    // destructor destroys the dialog through Terminate.
    auto* openEnd = eng::CallFunc::create([this] { CallbaclkWindowOpenEnd(); });
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, openEnd)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    mRow = GetWidget("panel_select");
    mTemplate = GetWidget("panel_item");
    mIcon = GetWidget("image_icon");
    mCaution1 = GetWidget("text_caution_1");
    mCaution2 = GetWidget("text_caution_2");
    mGiftLine = GetWidget("text_2");
    // The template serves only as a pattern for cloning: it stays hidden and untouchable, and each
    // clone is made visible again below.
    if (mTemplate) {
        mTemplate->setVisible(false);
        mTemplate->setTouchEnabled(false);
    }
    // Clones are searched by the tag of the template's picture widget, because mIcon itself points
    // into the template and not into a clone. The value -1 means there is no usable tag, and then
    // no card is placed.
    const int iconTag = mIcon ? mIcon->getTag() : -1;
    // Empty slots are skipped wherever they stand, so the array may have gaps. mCount plays no
    // part in this loop and only feeds the message.
    for (CCard* card : mData.mCards) {
        if (!card) continue;
        // The gems are added before the clone is made, so the total is right even when the layout
        // lacks the template or the row.
        if (const tCardParam* param = card->GetParam())
            mPartingGift += static_cast<int>(param->SellGainDiamond());
        eng::ui::Widget* clone = mTemplate && mRow ? mTemplate->clone() : nullptr;
        if (!clone) continue;
        clone->setVisible(true);
        if (eng::ui::Widget* holder = ChildByTag(clone, iconTag); holder && iconTag != -1) {
            holder->addChild(card);
            const eng::Size size = holder->getSize();
            card->SetReductionCardSize(size);
            // Centres the card in its holder: a holder of 100 by 120 puts it at (50, 60).
            card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the card template has no tagged picture holder");
        }
        mRow->addChild(clone);
    }
    // Piling comes after the loop because it has to arrange the complete row.
    if (mRow) CAppUIUtil::AjustmentPile(mRow);
    char text[512];
    // With mCount 3 and mGold 1500 the text reads "本当に3人のキャラを売却して1500ゴールド", then a line break and
    // "と交換しますか？".
    std::snprintf(text, sizeof text, "%s%d%s%d%s", kText1of3, mData.mCount, kText2of3, mData.mGold,
                  kText3of3);
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    if (mData.mRareCount > 0) {
        std::snprintf(text, sizeof text, "%s%d%s", kWarning1of2, mData.mRareCount, kWarning2of2);
        CAppUIUtil::SetText(mCaution2, text);
    } else {
        if (mCaution1) mCaution1->setVisible(false);
        if (mCaution2) mCaution2->setVisible(false);
    }
    if (mPartingGift != 0) {
        std::snprintf(text, sizeof text, kPartingGiftText, mPartingGift);
        CAppUIUtil::SetText(mGiftLine, text);
    } else if (mGiftLine) {
        mGiftLine->setEnabled(false);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUICharaSaleConfirm::CallbackReleaseClose));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUICharaSaleConfirm::CallbackReleaseOk));
    // Without the scale-in (game speed 0) the open-end action never runs.
    if (!mDialog->IsScalingAnime()) CallbaclkWindowOpenEnd();
    return true;
}

// Clearing mDialog makes a second call return at once, so an explicit Terminate followed by the
// destructor destroys the dialog just once.
void CUICharaSaleConfirm::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}

void CUICharaSaleConfirm::CallbaclkWindowOpenEnd() {
    // The cards in the row are for viewing only, so touch is switched off for all its children
    // once the window has opened.
    if (mRow) CAppUIUtil::TouchEnableAllChildren(mRow, false);
}

void CUICharaSaleConfirm::CallbackReleaseClose(eng::Ref*) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (mDelegate) mDelegate->callbackMenu(kWordClose);
}

void CUICharaSaleConfirm::CallbackReleaseOk(eng::Ref*) {
    CAppSound::PlaySE(kSoundOk, false);
    if (mDelegate) mDelegate->callbackMenu(kWordOk);
}
