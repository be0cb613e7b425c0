/*
 * Runs the entry dialog of the account transfer, from building it to handing over to the next
 * scene. init makes the dialog, then InitializeWidget finds the layout's fields and CreateEditBox
 * lays an edit box over each one found. OK copies both texts into tUserStatus and pushes the
 * request scene with a callback that replaces the scenes above the title by the confirmation.
 * Close wipes the stored texts and pops this scene. Terminate drops the dialog together with the
 * pointers to the widgets inside it.
 */
#include "title/CTitleDeviceCodeInput.h"

#include <string.h>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/tUserStatus.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkSceneAllowTheError.h"

namespace {

constexpr const char* kLogTag = "CTitleDeviceCodeInput";

// The bytes are overwritten before clear(), because afterwards size() would be 0 and nothing would
// be covered. explicit_bzero is used since a plain memset on a buffer about to be dropped may be
// optimized away.
void Wipe(std::string& text) {
    explicit_bzero(text.data(), text.size());
    text.clear();
}

}  // namespace

CTitleDeviceCodeInput::~CTitleDeviceCodeInput() {
    Terminate();
}

bool CTitleDeviceCodeInput::init() {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    // A null mDialog also covers a missing manager, so `dialogs` can be used without a check
    // below.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the transfer dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, true, true);
    // This must come before CreateEditBox, which reads the mLayer and mFields filled here.
    InitializeWidget(mDialog->GetUILayer());
    CreateEditBox();
    mDialog->Anime_In(nullptr);
    return true;
}

void CTitleDeviceCodeInput::InitializeWidget(eng::ui::TouchGroup* layer) {
    mLayer = layer;
    if (!layer) return;
    for (int i = 0; i < kInputNum; ++i) {
        // A field that is not found leaves its slot null: CreateEditBox then makes no box for it,
        // and OK stores an empty string in its place.
        mFields[i] = eng::ui::WidgetAs<eng::ui::TextField>(layer->getWidgetByName(kInputCodeNames[i]));
        if (!mFields[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "no text field %s, no box made",
                           kInputCodeNames[i]);
        }
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CTitleDeviceCodeInput::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CTitleDeviceCodeInput::CallbackReleaseButton_Close));
    mCaution = eng::ui::WidgetAs<eng::ui::LabelBMFont>(layer->getWidgetByName(kCautionLabel));
    if (mCaution) {
        mCaution->setEnabled(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no caution label %s", kCautionLabel);
    }
}

void CTitleDeviceCodeInput::CreateEditBox() {
    if (!mLayer) return;
    eng::ui::Widget* base = mLayer->getRootWidget();
    for (int i = 0; i < kInputNum; ++i) {
        eng::ui::TextField* field = mFields[i];
        // Slots that already have a box are skipped, so a repeated call adds no second box over
        // the same field.
        if (!field || mEditBoxes[i]) continue;
        auto* box =
            eng::ui::EditBox::create(field->getSize(), eng::Scale9Sprite::createWithSpriteFrame(nullptr));
        if (!box) continue;
        // The field's position is relative to its parent, but the box becomes a child of the root,
        // so the point goes through world space. With an unscaled parent at (100, 50) in the root
        // and the field at (20, 10), the box lands at (120, 60).
        const eng::Point world = field->getParent()->convertToWorldSpace(field->getPosition());
        box->setPosition(base->convertToNodeSpace(world));
        // The position refers to the anchor point, so without the same anchor the box would be
        // shifted against the field.
        box->setAnchorPoint(field->getAnchorPoint());
        box->setScale(field->getScaleX(), field->getScaleY());
        box->setPlaceHolder(field->getPlaceHolder());
        box->setFont(field->getFontName(), static_cast<int>(field->getFontSize()));
        box->setReturnType(eng::ui::KeyboardReturnType::Done);
        box->setInputMode(eng::ui::EditBoxInputMode::Decimal);
        box->setDelegate(this);
        // The box is a widget of the dialog's GUI layer, so that layer hands it its touches ahead of the
        // dialog's windows; it needs no touch priority of its own.
        base->addChild(box, field->getZOrder());
        mEditBoxes[i] = box;
        // The field is switched off only once its box stands in for it; a field whose box could
        // not be made stays enabled.
        field->setEnabled(false);
    }
}

void CTitleDeviceCodeInput::ReInitialize() {
    if (mCaution) mCaution->setEnabled(true);
}

// Writes the box's own position back, so its place does not change. The text is not stored here;
// OK reads it from the box.
void CTitleDeviceCodeInput::editBoxTextChanged(eng::ui::EditBox* editBox, const std::string& text) {
    if (editBox) editBox->setPosition(editBox->getPosition());
}

void CTitleDeviceCodeInput::CallbackReleaseButton_OK(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    if (tUserStatus* status = tUserStatus::Instance()) {
        // Sent as typed: the server judges them, empty ones included.
        status->mTransferInputCode = mEditBoxes[kInputId] ? mEditBoxes[kInputId]->getText() : std::string();
        status->mTransferInputPass =
            mEditBoxes[kInputCode] ? mEditBoxes[kInputCode]->getText() : std::string();
    }
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The action holds this node until the request scene lets it go.
    auto* param = CNetworkSceneAllowTheError::CParam::create(
        nullptr,
        eng::CallFunc::create(this, eng::CallFuncSelector(&CTitleDeviceCodeInput::CallbackNetworkSuccess)),
        nullptr, nullptr, nullptr);
    // The request goes on top of this scene, so the dialog and its typed texts are still there if
    // the pre-check fails.
    scenes->_State(kConfirmRequestScene, param, true);
}

// Runs when the pre-check succeeds, while the request scene is still above this one.
void CTitleDeviceCodeInput::CallbackNetworkSuccess() {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes) return;
    // The pops take this node down with its scene; the typed texts stay for the transfer itself.
    retain();
    // The pops come first so that the confirmation lies directly on the title: title, menu, entry,
    // request becomes title, then title, confirmation.
    scenes->_PopRepeatStable(kTitleScene, nullptr);
    scenes->_State(kConfirmScene, nullptr, true);
    release();
}

void CTitleDeviceCodeInput::CallbackReleaseButton_Close(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    // Cancelling ends the flow, so the stored texts go now; the success path must not do this, as
    // the transfer still needs them.
    WipeTransferInput();
    // The pop may drop the last other reference to this node, so it is held until the call is
    // over; no member may be used after release().
    retain();
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
    release();
}

// Can be called again without effect, as the destructor does. It leaves the player status alone on
// purpose: success also tears this node down, and a wipe here would empty the texts before the
// transfer could send them.
void CTitleDeviceCodeInput::Terminate() {
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
    mLayer = nullptr;
    for (int i = 0; i < kInputNum; ++i) {
        mFields[i] = nullptr;
        mEditBoxes[i] = nullptr;
    }
    mCaution = nullptr;
}

// Touches nothing but the player status, so it needs no live entry screen.
void CTitleDeviceCodeInput::WipeTransferInput() {
    if (tUserStatus* status = tUserStatus::Instance()) {
        Wipe(status->mTransferInputCode);
        Wipe(status->mTransferInputPass);
    }
}
