// The sale completion "menucharacardsalecomplete", reached from the sale request: a notice that the
// cards were sold. Its OK goes back to the sale screen (rebuilt, empty), or on to the parting-gift dialog
// when the server's reply left gifts. Lives inside its scene; Terminate (also from the destructor)
// destroys the dialog.
#pragma once

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
namespace eng {
class Ref;
}

class CMenuCharaSaleComplete : public eng::Node, public CUIDelegate {
public:
    static constexpr int kDialogType = 14;
    static constexpr const char* kMessage = "キャラクターを売却しました";
    static constexpr const char* kGiftKey = "menucharacardpartinggift";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    ~CMenuCharaSaleComplete() override;
    bool init() override;
    // Without its dialog nothing could close the scene: it leaves once it is on top.
    void update(float dt) override;
    const char* GetClassName() const { return "CMenuCharaSaleComplete"; }
    void callbackMenu(const char*) override {}
    void CallbackReleaseButtonOK(eng::Ref* sender);
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }

private:
    CAppModalUI2* mDialog = nullptr;
};
