// The construction editor's left tool tab: reset, pin, remove and finish, with the reset dialog and the
// finish dialog that compares the ship as loaded with the ship as it stands. Owned by the editor root;
// the dialogs are the dialog manager's and go in Terminate. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CConstractRoot;
namespace eng::ui {
class Button;
}

class CConstractLeftTab : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/parts_leftmenu.json";
    static constexpr const char* kButtonNames[] = {"button_reset", "button_fixi", "button_off", "button_end"};
    static constexpr int kLayoutAlignLeft = 0;
    static constexpr int kResetDialog = 11;
    static constexpr int kFinishDialog = 54;

    // Autoreleased; null when Initialize fails.
    static CConstractLeftTab* create(CConstractRoot* root);
    ~CConstractLeftTab() override;
    virtual const char* GetClassName() const { return "CConstractLeftTab"; }
    bool Initialize(CConstractRoot* root);
    bool InitializeWidget();
    void InitializeModal();
    void SetFocusMode(bool focused);
    void CallbackReleaseButton(eng::Ref* button);
    void ModalClose();
    void UpdateEndModal();
    void SetEndModalElement(bool before, int32_t element);
    void SetEndModalHp(bool before, uint32_t value, int colour);
    void SetEndModalDef(bool before, uint32_t value, int colour);
    void CallbackModal_ResetYes(eng::Ref* sender);
    void CallbackModal_Close(eng::Ref* sender);
    void CallbackModal_EndBySave(eng::Ref* sender);
    void CallbackModal_EndByNoSave(eng::Ref* sender);
    void CallbackModal_FinishOutAnime();
    void Terminate();

    CAppModalUI2* GetResetDialog() const { return mResetDialog; }
    CAppModalUI2* GetFinishDialog() const { return mFinishDialog; }
    eng::ui::Button* GetButton(int i) const {
        return i >= 0 && i < 4 ? mButtons[static_cast<size_t>(i)] : nullptr;
    }

private:
    void SetEndModalValue(const char* name, uint32_t value, int colour);

    CConstractRoot* mRoot = nullptr;
    std::array<eng::ui::Button*, 4> mButtons{};
    CAppModalUI2* mResetDialog = nullptr;
    CAppModalUI2* mFinishDialog = nullptr;
};
