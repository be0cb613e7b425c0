// The movie choice: where to watch play videos. "button_1" reports "lobi" (the recording community's
// videos), "button_2" "youtube" (the official video site), the close button and the back key "CLOSE".
// The owner retains it and calls Terminate (also from the destructor) before releasing it.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;

class CUIMovie : public CWidgetBase {
public:
    // "UI/dialog_movie_view.json".
    static constexpr int kDialogType = 68;
    static constexpr int kButtonNum = 3;
    static const char* const mpButtonNames[kButtonNum];
    // The words of the buttons, in the order of their names.
    static const char* const kButtonWords[kButtonNum];

    // Autoreleased and shown; null (logged) when the dialog cannot be made.
    static CUIMovie* create(CUIDelegate* delegate);
    ~CUIMovie() override;
    bool init(CUIDelegate* delegate);
    // Reports "CLOSE".
    void KeyBackClicked();
    // Nothing to refresh.
    void ReInitialize() {}
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    void CallbackRelease(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mButtons[kButtonNum] = {};
};
