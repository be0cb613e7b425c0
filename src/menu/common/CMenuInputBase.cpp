/*
 * Opens an input dialog, covers its text field with an edit box and handles what the keyboard
 * returns. Initialize picks the layout by kind, finds the field by name and copies its geometry
 * and font to the box before hiding it. Afterwards the box reports to this object as its delegate,
 * and editBoxReturn cleans the text and calls one of three virtual hooks. The dialog's buttons go
 * to virtual callbacks, so a subclass supplies the reactions.
 */
#include "menu/common/CMenuInputBase.h"

#include "app/CAppFontChecker.h"
#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "engine/base/Log.h"
#include "engine/render/LabelTTF.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIText.h"

namespace {

constexpr const char* kLogTag = "CMenuInputBase";

}  // namespace

int CMenuInputBase::DialogType(nJsonType type) {
    switch (type) {
        case kJsonUserName:
            return 9;
        case kJsonFirstName:
            return 52;
        case kJsonSearchId:
            return 47;
    }
    // Reached only by a value outside the enum; Initialize takes the negative id as a failure.
    return -1;
}

// Terminate is virtual, but the subclass part is already gone here, so this class's own version
// runs. An override is not reached from this destructor.
CMenuInputBase::~CMenuInputBase() {
    Terminate();
}

bool CMenuInputBase::Initialize(nJsonType type) {
    if (!eng::Layer::init()) return false;
    mType = type;
    const int layout = DialogType(type);
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (layout < 0 || !dialogs) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no dialog for kind %d", static_cast<int>(type));
        return false;
    }
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(layout),
                                     CAppModalUI2::kZorderNormal, false, nullptr);
    // From here on a false return can leave mDialog set, as when the text field is missing; the
    // destructor's Terminate still destroys it.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d could not be made", layout);
        return false;
    }
    dialogs->show(mDialog, true, true);
    eng::ui::TouchGroup* layer = mDialog->GetUILayer();
    mTextField =
        layer ? eng::ui::WidgetAs<eng::ui::TextField>(layer->getWidgetByName(kTextFieldName)) : nullptr;
    if (!mTextField) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d has no text field %s", layout,
                       kTextFieldName);
        return false;
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuInputBase::CallbackReleaseButton_OK));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CMenuInputBase::CallbackReleaseButton_Close));

    mEditBox = eng::ui::EditBox::create(mTextField->getSize(), eng::Node::create());
    // Named after the field, so scripts that type into "text_edit" reach the box.
    mEditBox->setName(kTextFieldName);
    eng::ui::Widget* parent = layer->getRootWidget();
    // The field's position is relative to its parent, while the box becomes a child of the root
    // widget, so it goes through world space. With an unscaled parent at (100, 50) and the root at
    // the origin, a field at (10, 20) gives (110, 70).
    const eng::Point world = mTextField->getParent()->convertToWorldSpace(mTextField->getPosition());
    // Position refers to the anchor point, so the box needs the field's anchor or it would sit
    // shifted by part of its size.
    mEditBox->setAnchorPoint(mTextField->getAnchorPoint());
    mEditBox->setPosition(parent->convertToNodeSpace(world));
    mEditBox->setScaleX(mTextField->getScaleX());
    mEditBox->setScaleY(mTextField->getScaleY());
    mEditBox->setPlaceHolder(mTextField->getPlaceHolder());
    mEditBox->setFont(mTextField->getFontName(), static_cast<int>(mTextField->getFontSize()));
    mEditBox->setDelegate(this);
    // A native box sits 5 touch-priority steps before the dialog's widgets; the engine's box is a widget
    // of the dialog's layer, which hands a touch to its topmost widget: added last at the field's z
    // order, the box is that widget over the field.
    mEditBox->setTouchEnabled(true);
    parent->addChild(mEditBox, mTextField->getZOrder());
    // Done last, once the size, font and placeholder have been read. The field stays in the
    // layout, so GetTextField keeps returning it.
    mTextField->setEnabled(false);
    mTextField->setTouchEnabled(false);
    mTextField->setVisible(false);
    return true;
}

void CMenuInputBase::editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) {
    if (box) box->setPosition(box->getPosition());
}

void CMenuInputBase::editBoxReturn(eng::ui::EditBox* box) {
    if (!box) return;
    const std::string cleaned = CAppFontChecker::Fix(box->getText().c_str());
    // Written back before a hook is called, so that a hook reading the box gets the cleaned text
    // and not the typed one.
    box->setText(cleaned);
    if (!cleaned.empty() && !CAppFontChecker::IsSpaceOnlyWord(cleaned.c_str())) {
        InputTextIsSpaceOnly();
    } else if (cleaned.empty()) {
        InputTextIsEmpty();
    } else {
        InputTextIsSafe();
    }
}

void CMenuInputBase::Terminate() {
    // The box and the field are widgets of the dialog's tree, so they are only forgotten here and
    // go with the dialog.
    mEditBox = nullptr;
    mTextField = nullptr;
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}
