// The debug notice screen: the player's notice text drawn by the notice renderer in the scroll dialog,
// whose "OK" pops the scene. For developer builds; no release screen makes it.
#pragma once

#include "engine/scene/Layer.h"

class CAppModalUI2;
namespace eng::ui {
class ScrollView;
}

class CDebugNotice : public eng::Layer {
public:
    // The scroll dialog ("UI/dialog_scrollbutton1.json").
    static constexpr int kDialogType = 44;
    static constexpr const char* kButtonText = "OK";

    static CDebugNotice* create();
    ~CDebugNotice() override;
    // Opens the dialog and fills its scroll view; false (logged) when the dialog cannot be made.
    bool init() override;
    // Destroys the dialog; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::ScrollView* GetScrollView() const { return mScrollView; }

private:
    void CallbackOk(eng::Ref* sender);

    CAppModalUI2* mDialog = nullptr;
    eng::ui::ScrollView* mScrollView = nullptr;
};
