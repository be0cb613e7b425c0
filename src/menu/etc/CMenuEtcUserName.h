// The user-name page "menuetcusernamescene": the name-entry dialog with the player's current name, a
// caution for an empty or refused name, OK sending the box's text as it stands ("user/set", kind
// "name"), after whose "変更しました。" the stack goes back to the Etc top; close pops the page. Owns
// its dialog; main thread only.
#pragma once

#include "menu/common/CMenuNameInputBase.h"
#include "ui/CUINavigatorDelegate.h"

class CMenuEtcUserName : public CMenuNameInputBase, public CUINavigatorDelegate {
public:
    static constexpr const char* kTitle = "ユーザーネーム";
    static constexpr const char* kButton = "決定する";
    static constexpr const char* kSuccess = "変更しました。";
    static constexpr const char* kRequestScene = "menuetcusernamescene_t";
    static constexpr const char* kEtcTopScene = "menuetc";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased; null when the dialog cannot be made.
    static CMenuEtcUserName* create(nJsonType type);
    ~CMenuEtcUserName() override;
    bool Initialize(nJsonType type) override;
    void CallbackReleaseButton_OK(eng::Ref* sender) override;
    void CallbackReleaseButton_Close(eng::Ref* sender) override;
    // Run by the request scene: after its success notice, and after its error dialog.
    void CallbackNetworkSuccess();
    void CallbackNetworkFailed();
    const char* GetClassName() const { return "CMenuEtcUserName"; }
};
