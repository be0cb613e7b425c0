// The starter confirmation of the first run: the chosen character's effect, name, wish and profile in the
// hero dialog. Cancel (or the back key) goes back to the choice; OK locks the dialog, pops the
// character's answer balloon in above it, and after 2 s wipes on to the first gacha with the starter as
// the player's first card. Owns its two dialogs, the effect, the character picture and the balloon.
// Main thread only.
#pragma once

#include "engine/scene/Node.h"

class CAppModalUI2;
class CEffectParticlePlayer;
namespace eng {
class Texture2D;
}
namespace eng::ui {
class Button;
class LabelBMFont;
class Widget;
}  // namespace eng::ui

class CMenuFirstCharaSelectConfirm : public eng::Node {
public:
    static constexpr int kDialogType = 51;
    static constexpr const char* kBalloonName = "image_balloon";
    static constexpr const char* kBalloonLabelName = "text_balloon";
    static constexpr const char* kPanelIconName = "panel_icon";
    static constexpr const char* kInfoLabelName = "text_2";
    static constexpr const char* kEffectName = "ef970_01";
    static constexpr float kEffectScale = 0.8f;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundOK = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kMenuScene = "menu";
    static constexpr const char* kNextScene = "menugachascratchfirst";
    // The balloon's entry: from scale 0 and this rotation to scale 1 and the rest rotation (degrees, s).
    static constexpr float kBalloonStartRotation = 100.0f;
    static constexpr float kBalloonEndRotation = 10.0f;
    static constexpr float kBalloonSeconds = 0.4f;
    static constexpr float kButtonShrinkSeconds = 0.2f;
    // How long the balloon stays before the wipe (seconds).
    static constexpr float kBalloonWait = 2.0f;

    // Per starter: the character's wish, profile and answer.
    static const char* const kCharaTextTitle[3];
    static const char* const kCharaTextInfo[3];
    static const char* const kCharaBalloon[3];

    using State = void (CMenuFirstCharaSelectConfirm::*)();

    CMenuFirstCharaSelectConfirm() = default;
    ~CMenuFirstCharaSelectConfirm() override;
    // False when the hero dialog cannot be made.
    bool init() override;
    void update(float dt) override;
    void CreateChara();
    void SetMessage();
    void CallbackReleaseButton_OK(eng::Ref* sender);
    void CallbackReleaseButton_Cancel(eng::Ref* sender);
    void CallbackFinishBalloonIn();
    void StateBalloonWait();
    void CallbackFadeOut();
    void KeyBackClicked();
    void ReInitialize() {}
    void Terminate();
    const char* GetClassName() const { return "CMenuFirstCharaSelectConfirm"; }

    CAppModalUI2* GetDialog() const { return mDialog; }
    CAppModalUI2* GetBalloonDialog() const { return mBalloonDialog; }
    eng::ui::Widget* GetBalloon() const { return mBalloon; }
    CEffectParticlePlayer* GetEffect() const { return mEffect; }
    bool IsLocked() const { return mLocked; }
    unsigned GetChara() const { return mChara; }

private:
    CAppModalUI2* mDialog = nullptr;
    CAppModalUI2* mBalloonDialog = nullptr;
    eng::ui::Widget* mBalloon = nullptr;
    eng::ui::LabelBMFont* mBalloonLabel = nullptr;
    eng::ui::Button* mButtonOK = nullptr;
    eng::ui::Button* mButtonCancel = nullptr;
    bool mLocked = false;
    unsigned mChara = 0;
    CEffectParticlePlayer* mEffect = nullptr;
    eng::Texture2D* mCharaTexture = nullptr;
    State mState = nullptr;
    float mTimer = 0.0f;
};
