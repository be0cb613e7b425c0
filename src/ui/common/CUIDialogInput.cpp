/*
 * Puts a text-entry layout on a touch layer and passes what the player does there to a delegate.
 * create makes the object and Init binds the widgets, keeping the field for later reads. Field
 * events and button releases both end in callbackMenu, with the field's text or a fixed word.
 */
#include "ui/common/CUIDialogInput.h"

#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIDialogInput";

}  // namespace

CUIDialogInput* CUIDialogInput::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIDialogInput();
    if (!panel->Init(layer, delegate)) {
        // Gives up the creating reference at once; on success the autorelease pool takes it over,
        // so a caller that keeps the panel must retain it.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CUIDialogInput::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    eng::ui::Widget* root = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!root) return false;
    mField = eng::ui::WidgetAs<eng::ui::TextField>(root->getChildByName(kFieldName));
    if (mField) {
        mField->setEnabled(true);
        mField->setTouchEnabled(true);
        mField->addTouchEventListener(this, eng::ui::TouchEventSelector(&CUIDialogInput::CallbackTextField));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no text field %s", kLayoutFile, kFieldName);
    }
    for (const char* name : kButtonNames) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(name));
        if (!button) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no button %s", kLayoutFile, name);
            continue;
        }
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(&CUIDialogInput::CallbackReleaseButton));
    }
    return true;
}

void CUIDialogInput::CallbackTextField(eng::Ref* sender, eng::ui::TouchEventType type) {
    // The event type is not looked at: a touch that raises two events makes two calls, each with
    // the text of that moment.
    if (mDelegate && mField) mDelegate->callbackMenu(mField->getStringValue().c_str());
}

void CUIDialogInput::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!mDelegate || !button) return;
    // The tag set in the layout decides, not the widget's name; a button with another tag reports
    // nothing.
    if (button->getTag() == kTagOK) mDelegate->callbackMenu(kWordOK);
    if (button->getTag() == kTagClose) mDelegate->callbackMenu(kWordClose);
}
