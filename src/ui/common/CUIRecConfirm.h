// The recording choice before a battle: two check boxes that exclude each other (record; record with the
// player's voice comment) and a start button that prepares the battle recording for the chosen one
// (with the microphone for the comment) and reports "recui_battle"; the close button reports
// "recui_close". The owner retains it and calls Terminate (also from the destructor) before releasing it.
#pragma once

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;
namespace eng::ui {
class CheckBox;
}

class CUIRecConfirm : public CWidgetBase {
public:
    // "UI/dialog_movie_rec.json".
    static constexpr int kDialogType = 63;
    enum eWidget : int { kCheckRec = 0, kCheckComment, kButtonClose, kButton1, kWidgetNum };
    static const char* const gWidgetName[kWidgetNum];
    static constexpr const char* kWordBattle = "recui_battle";
    static constexpr const char* kWordClose = "recui_close";

    // Autoreleased and shown; null (logged) when the dialog cannot be made.
    static CUIRecConfirm* create(CUIDelegate* delegate);
    ~CUIRecConfirm() override;
    bool init(CUIDelegate* delegate);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::CheckBox* GetCheckBox(eWidget which) const;

private:
    void CallbackRelease(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mWidgets[kWidgetNum] = {};
};
