// The gem-spending confirmation: one dialog asking to spend gems on finishing a ship part, refilling
// stamina or refilling battle points. It checks the player's gems itself: short of the price it opens the
// gem shortage dialog and stays; otherwise it reports "command_use_gem_ok". Closing reports "CLOSE".
// The owner retains it and calls Terminate (which destroys the dialog) before releasing it.
#pragma once

#include <cstdint>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CUIDelegate;

class CUIUseGemConfirmDialog : public CWidgetBase {
public:
    enum eKind : int32_t { kKindShipParts = 0, kKindStamina = 1, kKindBattlePoints = 2 };

    struct tInitData {
        int32_t mKind = kKindStamina;
        uint32_t mGemPrice = 0;
    };

    // "UI/dialog_noiconbutton1.json".
    static constexpr int kDialogType = 10;
    static constexpr const char* kWordUseGemOk = "command_use_gem_ok";
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kShortageScene = "menugemshortagedialog";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased, its dialog open; null (logged) when the dialog cannot be made. `delegate` may be null
    // (the buttons then only sound).
    static CUIUseGemConfirmDialog* create(CUIDelegate* delegate, const tInitData& data);
    ~CUIUseGemConfirmDialog() override;
    bool init(CUIDelegate* delegate, const tInitData& data);
    // Destroys the dialog; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    uint32_t GetGemPrice() const { return mGemPrice; }

private:
    void CallbackReleaseButton_Close(eng::Ref* sender);
    void CallbackReleaseButton_1(eng::Ref* sender);

    CUIDelegate* mDelegate = nullptr;
    uint32_t mGemPrice = 0;
    CAppModalUI2* mDialog = nullptr;
};
