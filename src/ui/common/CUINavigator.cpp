/*
 * Drives a guide's speech panel: it binds labels, picture and button from a widget tree, types
 * messages out glyph by glyph, and reports touches to a delegate. SetMessage hides the glyphs and
 * resets the counters, then each Update reveals at most one more. The dialog form makes, shows and
 * destroys its own modal dialog around that base, while the window form works on a tree the caller
 * supplies.
 */
#include "ui/common/CUINavigator.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/render/LabelBMFont.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CUINavigatorDelegate.h"

namespace {

constexpr const char* kLogTag = "CUINavigator";

}  // namespace

// ---- the base ----

CUINavigatorBase::~CUINavigatorBase() {
    mHidden.clear();
}

void CUINavigatorBase::Initialize(eng::ui::Widget* root, CUINavigatorDelegate* delegate) {
    // Stored before the root check, so the delegate is known even when there is no tree to bind.
    mDelegate = delegate;
    mRoot = root;
    if (!root) return;
    auto find = [root](const char* name) {
        // The root itself is tried first, so a tree whose top widget carries the wanted name also
        // binds.
        eng::ui::Widget* widget = root->getName() == name ? root : root->getChildByName(name);
        if (!widget) eng::LogTagged(eng::LogLevel::Error, kLogTag, "no widget %s, left out", name);
        return widget;
    };
    mImage = eng::ui::WidgetAs<eng::ui::ImageView>(find(kImageName));
    if (mImage) {
        mImage->setTouchEnabled(true);
        mImage->addTouchEventListener(this,
                                      eng::ui::TouchEventSelector(&CUINavigatorBase::CallbackImageTouch));
    }
    for (int i = 0; i < kLabelCount; ++i)
        mLabels[i] = eng::ui::WidgetAs<eng::ui::LabelBMFont>(find(kLabelNames[i]));
    // Clears whatever text the layout holds until SetMessage is called.
    if (mLabels[kLabelMessage]) mLabels[kLabelMessage]->setText("");
    mButton = eng::ui::WidgetAs<eng::ui::Button>(find(kButtonName));
    if (mButton) {
        mButton->setTouchEnabled(true);
        mButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUINavigatorBase::CallbackReleaseButton));
    }
}

void CUINavigatorBase::Terminate() {
    mHidden.clear();
}

void CUINavigatorBase::SetTitle(const char* text) {
    if (mLabels[kLabelTitle]) mLabels[kLabelTitle]->setText(text ? text : "");
}

void CUINavigatorBase::SetButtonText(const char* text) {
    if (mLabels[kLabelButton]) mLabels[kLabelButton]->setText(text ? text : "");
}

// The label always gets the whole text at once; typing only changes glyph visibility. An untyped
// call also stops a typing in progress, since Update returns early while mTyping is false.
void CUINavigatorBase::SetMessage(const char* text, bool typed) {
    eng::ui::LabelBMFont* label = mLabels[kLabelMessage];
    if (!label) return;
    label->setText(text ? text : "");
    mTyping = typed;
    if (!typed) return;
    mGlyphs = label->getLabelRenderer();
    // The length is in characters rather than bytes, because it bounds the glyph tags, which run
    // from 0 to mCount - 1.
    mCount = CAppTool::StringLenByUtf8(text ? text : "");
    mNextIndex = 0;
    mElapsed = 0.0f;
    mHidden.clear();
    if (!mGlyphs) return;
    for (int i = 0; i < mCount; ++i) {
        eng::Node* glyph = mGlyphs->getChildByTag(i);
        if (!glyph) continue;
        // Glyphs that are already invisible are noted instead of hidden, so that Update does not
        // reveal them later.
        if (glyph->isVisible()) {
            glyph->setVisible(false);
        } else {
            mHidden.push_back(i);
        }
    }
}

void CUINavigatorBase::Update(float dt) {
    CWidgetBase::Update(dt);
    if (!mTyping) return;
    mElapsed += dt;
    if (mElapsed < kCharacterTime) return;
    // Time over the step is dropped, not carried on, so one call never shows two characters. With
    // frames of 0.016 s each frame passes the 0.01 s step, and 30 characters take 30 frames, about
    // half a second.
    mElapsed = 0.0f;
    if (mNextIndex >= mCount) return;
    if (eng::Node* glyph = mGlyphs ? mGlyphs->getChildByTag(mNextIndex) : nullptr) {
        // A glyph the font hides keeps its step but stays hidden; the index moves on once either way.
        if (!mHidden.empty() && mHidden.front() == mNextIndex) {
            // Looking at the front is enough because mHidden was filled in index order. With 1 and
            // 3 noted among five glyphs, steps 0, 2 and 4 reveal one and steps 1 and 3 each pop an
            // entry.
            mHidden.pop_front();
        } else {
            glyph->setVisible(true);
        }
    }
    ++mNextIndex;
}

void CUINavigatorBase::CallbackImageTouch(eng::Ref* sender, eng::ui::TouchEventType type) {
    if (type == eng::ui::TouchEventType::Began && mDelegate) mDelegate->callbackNavi(kWordImageBegan);
}

// ---- the dialog form ----

CUINavigatorDialog* CUINavigatorDialog::create(CUINavigatorDelegate* delegate) {
    auto* navi = new CUINavigatorDialog();
    if (!navi->Init(delegate)) {
        navi->release();
        return nullptr;
    }
    navi->autorelease();
    return navi;
}

bool CUINavigatorDialog::Init(CUINavigatorDelegate* delegate) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (dialogs) {
        mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                         CAppModalUI2::kZorderNormal, false, nullptr);
    }
    // Covers a missing manager as well as a failed creation, so dialogs is not null below.
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the guide's dialog could not be made");
        return false;
    }
    dialogs->show(mDialog, false, false);
    mDialogRoot = mDialog->GetWidgetByName("root");
    CUINavigatorBase::Initialize(mDialogRoot, delegate);
    return true;
}

void CUINavigatorDialog::In() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->show(mDialog, true, true);
    mDialog->Anime_In(nullptr);
}

void CUINavigatorDialog::Out() {
    if (!mDialog) return;
    CAppModalUI2* dialog = mDialog;
    // The hide waits in the callback passed to Anime_Out; hiding the dialog right here would cut
    // the closing short. The manager is looked up again when the callback runs.
    mDialog->Anime_Out(eng::CallFunc::create([dialog] {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->show(dialog, false, false);
    }));
}

void CUINavigatorDialog::Shake() {
    if (!mDialog) return;
    // Shown first, so a shake also brings up a dialog that was hidden.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->show(mDialog, true, true);
    mDialog->Anime_Shake(nullptr);
}

bool CUINavigatorDialog::IsBusy() const {
    return mDialog && mDialog->IsShow();
}

void CUINavigatorDialog::CallbackReleaseButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundOK, false);
    if (CUINavigatorDelegate* delegate = GetDelegate()) delegate->callbackNavi(kWordOK);
}

// No destructor in this class or its base calls this, so the owner must do so before its last
// release for the dialog to be destroyed. A second call finds mDialog null and does nothing.
void CUINavigatorDialog::Terminate() {
    CUINavigatorBase::Terminate();
    if (mDialog) {
        if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
        mDialog = nullptr;
    }
}

// ---- the window form ----

CUINavigatorWindow* CUINavigatorWindow::createWithWidget(eng::ui::Widget* widget,
                                                         CUINavigatorDelegate* delegate) {
    if (!widget) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no widget to bind the guide window to");
        return nullptr;
    }
    auto* navi = new CUINavigatorWindow();
    // The tree is kept by plain pointer and not retained, so the caller has to keep it alive while
    // the window is in use.
    navi->Initialize(widget, delegate);
    navi->autorelease();
    return navi;
}
