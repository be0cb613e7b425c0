/*
 * Shows one ship part in a modal dialog, either by itself or as part of a build order. Both create
 * overloads run through Make and InitializePart, which finds the part record, opens the dialog,
 * collects its widgets and fills them from the record. The order form leaves the time line and
 * order button to a later SetReceive call, while the plain form switches them off itself. Button
 * releases go to the delegate as words, with mFinished choosing between the two order words.
 * Terminate ends the dialog and forgets its widgets, and the destructor calls it too.
 */
#include "ui/ship/CUIShipPartsDetail.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "data/tPartsParam.h"
#include "effect/CPart.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CMenuTexts.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIShipPartsDetail";

// The type of the argument after the delegate picks the Initialize overload. On failure the only
// reference is released, so the destructor runs; its Terminate returns at once because no dialog
// was stored.
template <class... Args>
CUIShipPartsDetail* Make(CUIDelegate* delegate, const Args&... args) {
    auto* panel = new CUIShipPartsDetail();
    if (!panel->Initialize(delegate, args...)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

}  // namespace

CUIShipPartsDetail* CUIShipPartsDetail::create(CUIDelegate* delegate, const tUserOrderOne& order) {
    return Make(delegate, order);
}

CUIShipPartsDetail* CUIShipPartsDetail::create(CUIDelegate* delegate, const char* partsId) {
    return Make(delegate, partsId);
}

CUIShipPartsDetail::~CUIShipPartsDetail() {
    Terminate();
}

bool CUIShipPartsDetail::Initialize(CUIDelegate* delegate, const tUserOrderOne& order) {
    // The copy keeps GetOrder valid after the caller's order is gone.
    mOrder = order;
    return InitializePart(delegate, order.mPartsId.c_str());
}

bool CUIShipPartsDetail::Initialize(CUIDelegate* delegate, const char* partsId) {
    if (!InitializePart(delegate, partsId)) return false;
    // Has to follow InitializePart: the button and label pointers are null until the dialog is
    // built, and SetReceive skips null ones.
    SetReceive(false, false, 0);
    return true;
}

bool CUIShipPartsDetail::InitializePart(CUIDelegate* delegate, const char* partsId) {
    mDelegate = delegate;
    // The record is looked up before the dialog is made, so an unknown part id fails without
    // opening a window.
    const tPartsParam* part = tPartsParam::Find(partsId);
    if (!part) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no part record %s", partsId ? partsId : "(null)");
        return false;
    }
    if (!CreateModalDialog()) return false;
    SetParts(*part);
    return true;
}

bool CUIShipPartsDetail::CreateModalDialog() {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    auto* follow =
        eng::CallFunc::create(this, eng::CallFuncSelector(&CUIShipPartsDetail::CallbackOpenEndWindow));
    // A missing manager and a refused dialog both end as a null mDialog and share the failure path
    // below. Past that check, dialogs is known to be non-null.
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, follow)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d could not be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    eng::ui::TouchGroup* layer = mDialog->GetUILayer();
    // A widget the layout lacks is logged and stays null, and the dialog still opens. Code that
    // uses these arrays must therefore test each entry.
    for (int i = 0; i < kLabelNum; ++i) {
        mLabels[i] = layer ? layer->getWidgetByName(kLabelNames[i]) : nullptr;
        if (!mLabels[i]) eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog lacks %s", kLabelNames[i]);
    }
    for (int i = 0; i < kIconNum; ++i) {
        mIcons[i] =
            eng::ui::WidgetAs<eng::ui::ImageView>(layer ? layer->getWidgetByName(kIconNames[i]) : nullptr);
        if (!mIcons[i]) eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog lacks %s", kIconNames[i]);
    }
    CAppUIUtil::SetButtonsInitialize(mButtons.data(), const_cast<const char**>(kButtonNames), kButtonNum,
                                     layer, this,
                                     eng::CallFuncOSelector(&CUIShipPartsDetail::CallbackReleaseButton));
    return true;
}

// The index is not range checked, so pass an eLabel value below kLabelNum. Null text clears the
// label.
void CUIShipPartsDetail::SetLabel(int label, const char* text) {
    if (mLabels[label]) CAppUIUtil::SetText(mLabels[label], text ? text : "");
}

// Meant for a freshly built dialog: each call adds a picture to the holder and removes none.
void CUIShipPartsDetail::SetParts(const tPartsParam& part) {
    SetLabel(kLabelTitle, part.Name());
    SetLabel(kLabelHp, std::to_string(part.Hp()).c_str());
    SetLabel(kLabelDef, std::to_string(part.Hardness()).c_str());
    SetLabel(kLabelSkill, part.SkillDescription());
    SetLabel(kLabelSkillLine, part.SkillText().c_str());
    if (eng::ui::ImageView* holder = mIcons[kIconParts]) {
        if (CPart* picture = CPart::create(part.Id())) {
            const eng::Size size = holder->getSize();
            // Centres the picture in its holder: a 200 by 120 holder puts it at (100, 60).
            picture->setPosition(eng::Point(size.width * 0.5f, size.height * 0.5f));
            holder->addChild(picture);
            picture->ShowLarge(true, size);
        }
    }
    if (eng::ui::ImageView* attribute = mIcons[kIconAttribute]) {
        char file[64];
        // The element number is padded to two digits, so 3 gives "Card/zk03.png".
        std::snprintf(file, sizeof file, kAttributeFormat, static_cast<int>(part.Element()));
        CAppUIUtil::SetTextureWithFile(attribute, file);
    }
}

// With show false only the button and time line are switched off; mFinished and the texts keep
// their last values. With show true and finished true, left is ignored.
void CUIShipPartsDetail::SetReceive(bool show, bool finished, int64_t left) {
    if (mButtons[kButtonOrder]) {
        mButtons[kButtonOrder]->setEnabled(show);
        mButtons[kButtonOrder]->setTouchEnabled(show);
    }
    if (mLabels[kLabelTime]) mLabels[kLabelTime]->setEnabled(show);
    if (!show) return;
    // Kept for CallbackReleaseButton, which reads it when the order button is released.
    mFinished = finished;
    const std::string time = finished ? std::string(gShipMenu_PartOrder_BuildFinish)
                                      : CAppTool::RemainingTimeBySecond(left, CAppTool::kTimeWords);
    SetLabel(kLabelTime, time.c_str());
    SetLabel(kLabelButton, finished ? gShipMenu_PartOrder_ReceiveOK : gShipMenu_PartOrder_ReceiveNG);
}

void CUIShipPartsDetail::CallbackReleaseButton(eng::Ref* sender) {
    // The sender test also keeps a null entry in mButtons from matching a null sender.
    if (!mDelegate || !sender) return;
    // The delegate may destroy this panel's dialog and release the panel.
    retain();
    if (sender == mButtons[kButtonClose]) {
        CAppSound::PlaySE(kSoundCancel, false);
        mDelegate->callbackMenu(kWordClose);
    } else if (sender == mButtons[kButtonOrder]) {
        CAppSound::PlaySE(kSoundOk, false);
        mDelegate->callbackMenu(mFinished ? kWordReceive : kWordShortOfTime);
    }
    // Must stay last, since it may drop the final reference and destroy the panel.
    release();
}

void CUIShipPartsDetail::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    // The null pointer makes a repeated call return early, as when the destructor follows an
    // explicit Terminate. The widget arrays are cleared because their widgets came from the
    // dialog.
    mDialog = nullptr;
    mButtons.fill(nullptr);
    mLabels.fill(nullptr);
    mIcons.fill(nullptr);
}
