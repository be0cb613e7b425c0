// The friend search "menuetcfriendsearchscene": the player's own id to give away, a box for another
// player's id (ten digits at most) and the search button, which is usable once the keyboard returned a
// usable text. A search that found nobody comes back with the not-found caution; one that found a player
// moves on to the request confirm. The page stays for further searches. Main thread only.
#pragma once

#include "menu/common/CMenuInputBase.h"

namespace eng::ui {
class LabelBMFont;
}

class CMenuEtcFriendSearch : public CMenuInputBase {
public:
    static constexpr const char* kIdLabel = "text_id";
    static constexpr int kIdMaxLength = 10;
    static constexpr const char* kSearchScene = "menuetcfriendsearchnetworkscene";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    CMenuEtcFriendSearch() = default;
    ~CMenuEtcFriendSearch() override;
    // The search dialog; false when the base cannot build it.
    bool init() override;
    bool Initialize(nJsonType type) override;
    // Back from a search: the caution shows when it found nobody.
    void ReInitialize() override;
    void KeyBackClicked();
    void CallbackReleaseButton_OK(eng::Ref* sender) override;
    void CallbackReleaseButton_Close(eng::Ref* sender) override;
    void InputTextIsSpaceOnly() override;
    void InputTextIsEmpty() override;
    void InputTextIsSafe() override;
    void Terminate() override;
    const char* GetClassName() const { return "CMenuEtcFriendSearch"; }

    eng::ui::LabelBMFont* GetCaution() const { return mCaution; }

private:
    void SetSearchEnabled(bool enabled);

    eng::ui::LabelBMFont* mCaution = nullptr;
};
