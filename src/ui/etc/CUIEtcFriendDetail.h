// The friend detail dialogs: one other player's leader card, name, leader level and last login, with a
// close button and one action button (CUIEtcFriendDetail, layout 45) or two (CUIEtcFriendDetailButton2,
// layout 46). Their owners wire the buttons and caption them. Each owns its dialog; main thread only.
#pragma once

#include "engine/base/Selectors.h"
#include "ui/etc/CUIEtcFiendDetailBase.h"

class CAppModalUI2;
namespace eng {
class FiniteTimeAction;
class Ref;
}  // namespace eng

// The dialog part both panels share.
class CUIEtcFriendDetailDialog : public CUIEtcFiendDetailBase {
public:
    // What setButtonState does with the action button.
    enum eButtonState : int {
        kButtonStateDisable = 0,  // dark and untouchable
        kButtonStateEnable = 1,   // bright and touchable
    };

    ~CUIEtcFriendDetailDialog() override;
    void setCloseDelegate(eng::Ref* target, eng::SEL_CallFuncO handler);
    // Button 1: state 0 or 1 as named; other states change nothing. The flag is not read.
    void setButtonState(eButtonState state, bool flag);
    // Whether button 1 is active (bright).
    bool getButtonState() const;
    // Destroys the dialog; also from the destructor.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

protected:
    // The dialog of `type` at z 90 without the scale-in, filled with the record.
    bool Build(int type, const tFriendListOne& record, eng::FiniteTimeAction* follow);

private:
    CAppModalUI2* mDialog = nullptr;
};

class CUIEtcFriendDetail : public CUIEtcFriendDetailDialog {
public:
    static constexpr int kDialogType = 45;

    // Autoreleased; null (logged) when the dialog cannot be made.
    static CUIEtcFriendDetail* create(const tFriendListOne& record, eng::FiniteTimeAction* follow);
    void setButtonDelegate(eng::Ref* target, eng::SEL_CallFuncO handler);
    void setButtonText(const char* text);
};

class CUIEtcFriendDetailButton2 : public CUIEtcFriendDetailDialog {
public:
    static constexpr int kDialogType = 46;

    // Autoreleased; null (logged) when the dialog cannot be made.
    static CUIEtcFriendDetailButton2* create(const tFriendListOne& record, eng::FiniteTimeAction* follow);
    // Buttons 1 and 2 (CAppModalUI2::eButtonKind); other kinds are ignored.
    void setButtonDelegate(int button, eng::Ref* target, eng::SEL_CallFuncO handler);
    void setButtonText(int button, const char* text);
};
