/*
 * Runs the option list, where each row has an on and an off button and shows one at a time. init
 * pairs rows with option numbers and sets the buttons from the save data; a press goes through
 * OptionOf to Switch, which flips the buttons, stores the flag, applies the music change and shows
 * a notice. The stored flag means off, so a set bit shows the on button. Leaving by back depends
 * on whether the notification option ended up changed.
 */
#include "ui/etc/CUIEtcOption.h"

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CSceneManager.h"
#include "data/CSaveData.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "menu/common/CMenuCommon.h"

namespace {

constexpr const char* kLogTag = "CUIEtcOption";

// Visibility and touch change together, so the hidden button of a pair takes no presses. Null is
// accepted for rows that lack a button.
void ShowButton(eng::ui::Button* button, bool shown) {
    if (!button) return;
    button->setVisible(shown);
    button->setTouchEnabled(shown);
}

void RefreshMenuFrame() {
    if (CMenuCommon* frame = TSingleton<CMenuCommon>::mpInstance) frame->SetUIEnableByCurrentScene();
}

}  // namespace

CUIEtcOption* CUIEtcOption::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIEtcOption();
    if (!panel->init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIEtcOption::~CUIEtcOption() {
    Terminate();
}

bool CUIEtcOption::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    if (auto* back = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName("button_back"))) {
        back->setTouchEnabled(true);
        back->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcOption::callbackToBack));
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks button_back", kLayoutFile);
    }
    auto* view = eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview"));
    const tSaveData* save = tSaveData::Instance();
    const std::vector<eng::ui::Widget*> rows =
        view ? view->getWidgetChildren() : std::vector<eng::ui::Widget*>();
    // The child index is the option number. A child that is not an image is skipped but still uses
    // up its index: if child 2 is no image, child 3 is still option 3.
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!dynamic_cast<eng::ui::ImageView*>(rows[i])) continue;
        if (i >= static_cast<size_t>(kRowNum)) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: row %zu names no option", kLayoutFile, i);
            break;
        }
        const int option = static_cast<int>(i);
        // Without save data every row starts as on.
        const bool off = save && save->IsOptionFlag(option);
        if (auto* on = eng::ui::WidgetAs<eng::ui::Button>(rows[i]->getChildByName("button_on"))) {
            on->setTag(option);
            on->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcOption::callbackToOn));
            // The button offers the change, not the state: button_on is visible while the option
            // is off.
            ShowButton(on, off);
            mOnButtons[i] = on;
        }
        if (auto* offButton = eng::ui::WidgetAs<eng::ui::Button>(rows[i]->getChildByName("button_off"))) {
            offButton->setTag(option);
            offButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcOption::callbackToOff));
            ShowButton(offButton, !off);
            mOffButtons[i] = offButton;
        }
    }
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar")), view);
    if (mScrollLink) mScrollLink->retain();
    return true;
}

// The notice's OK button calls back into this panel, so the notice is closed before the panel
// goes.
void CUIEtcOption::Terminate() {
    CloseNotice();
    if (mScrollLink) mScrollLink->release();
    mScrollLink = nullptr;
}

eng::ui::Button* CUIEtcOption::GetOnButton(int option) const {
    // The range check comes before the cast, where -1 would turn into a huge index.
    return option >= 0 && option < kRowNum ? mOnButtons[static_cast<size_t>(option)] : nullptr;
}

eng::ui::Button* CUIEtcOption::GetOffButton(int option) const {
    return option >= 0 && option < kRowNum ? mOffButtons[static_cast<size_t>(option)] : nullptr;
}

// Identifies the row by comparing button pointers, not by tag. The sender check keeps a null
// sender from matching an empty slot; -1 makes the callers ignore the press.
int CUIEtcOption::OptionOf(eng::Ref* sender) const {
    for (int i = 0; i < kRowNum; ++i) {
        if (sender &&
            (sender == mOnButtons[static_cast<size_t>(i)] || sender == mOffButtons[static_cast<size_t>(i)]))
            return i;
    }
    return -1;
}

void CUIEtcOption::callbackToOff(eng::Ref* sender) {
    const int option = OptionOf(sender);
    if (option >= 0) Switch(option, true);
}

void CUIEtcOption::callbackToOn(eng::Ref* sender) {
    const int option = OptionOf(sender);
    if (option >= 0) Switch(option, false);
}

// The flag is stored before the sound and the music change. Without save data the buttons still
// flip, but nothing is kept.
void CUIEtcOption::Switch(int option, bool off) {
    ShowButton(GetOffButton(option), !off);
    ShowButton(GetOnButton(option), off);
    if (tSaveData* save = tSaveData::Instance()) {
        if (off) {
            save->SetOptionFlag(option);
        } else {
            save->UnsetOptionFlag(option);
        }
    }
    // The sound player reads the bit: switching sound effects off silences this press already.
    CAppSound::PlaySE(kSoundOK, false);
    // Tracks the net change: off and on again returns it to false, so callbackToBack then just
    // pops.
    if (option == tSaveData::kOptionNotification) mNotificationChanged = !mNotificationChanged;
    Progress(option, off);
    SetNotify(off ? kTextOff : kTextOn);
}

// Only the music option acts at once; for the others Switch's stored flag is the whole effect
// here.
void CUIEtcOption::Progress(int option, bool off) {
    if (option != tSaveData::kOptionMusic) return;
    if (off) {
        CAppSound::StopBgm(true);
    } else {
        CAppSound::PlayBgm(kBgm, true);
    }
}

void CUIEtcOption::SetNotify(const char* text) {
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return;
    // Quick presses on several options would otherwise overwrite mNotice and lose the earlier
    // dialog, so at most one is held.
    CloseNotice();
    mNotice = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kNotifyDialog),
                                     CAppModalUI2::kZorderTopmost, true, nullptr);
    if (!mNotice) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d cannot be made", kNotifyDialog);
        // The option has already been switched by now; only its confirmation is missing.
        return;
    }
    dialogs->show(mNotice, true, false);
    mNotice->SetLabelText(CAppModalUI2::kLabel1, text);
    // The close button is turned off, which leaves OK as the button that leads to CloseNotice.
    mNotice->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mNotice->SetButtonTouchEnable(CAppModalUI2::kButtonClose, false);
    mNotice->SetButtonEnable(CAppModalUI2::kButton1, true);
    mNotice->SetButtonTouchEnable(CAppModalUI2::kButton1, true);
    mNotice->SetButtonText(CAppModalUI2::kButton1, kButtonOK);
    mNotice->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CUIEtcOption::callbackToOk));
}

void CUIEtcOption::callbackToOk(eng::Ref*) {
    CAppSound::PlaySE(kSoundOK, false);
    CloseNotice();
}

void CUIEtcOption::CloseNotice() {
    CAppModalUIManager::Close(mNotice);
}

void CUIEtcOption::callbackToBack(eng::Ref*) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    // Popping the page takes its holder, and this panel with it.
    retain();
    // A net change of the notification option goes on to the kOptionScene scene instead of
    // popping.
    if (mNotificationChanged) {
        if (scenes) scenes->_State(kOptionScene, nullptr, true);
        mNotificationChanged = false;
    } else {
        if (scenes) scenes->_PopStable(nullptr);
        // Runs after the pop because the frame is set by the current scene.
        RefreshMenuFrame();
    }
    CAppSound::PlaySE(kSoundCancel, false);
    // Must stay last: this may drop the final reference and delete the panel.
    release();
}
