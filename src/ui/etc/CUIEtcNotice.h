// The notices dialog: the server's notice text of the player status rendered from its markup into the
// scroll dialog, one line a row with the bar linked to the list; its OK button closes the scene. Link
// lines hand their address to the browser hand-off. Owned by the notices page, which terminates it
// before release. Main thread only.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CAppScrollViewSlider;
class CUIDelegate;
namespace eng::ui {
class ScrollView;
class TouchGroup;
}  // namespace eng::ui

class CUIEtcNotice : public CWidgetBase {
public:
    // The scroll dialog with one button ("UI/dialog_scrollbutton1.json").
    static constexpr int kDialogType = 44;
    static constexpr const char* kButtonLabel = "text_button";
    static constexpr const char* kButtonText = "OK";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) when the dialog cannot be made. The layer is not used.
    static CUIEtcNotice* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIEtcNotice() override;
    bool init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    // Destroys the dialog and lets go of the bar link; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::ScrollView* GetScrollView() const { return mView; }

private:
    void CallbackOk(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
    eng::ui::ScrollView* mView = nullptr;
};
