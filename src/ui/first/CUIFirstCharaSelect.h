// The starter choice panel of the first run: three starter buttons with their character pictures that
// float, squash when pressed and choose on release, the breathing shadows under them, and the guide
// window whose picture cycles through four messages when touched. Reports "OK" to its delegate once a
// starter is chosen (written into the player status). Main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"
#include "engine/ui/Widget.h"
#include "ui/CUINavigatorDelegate.h"

class CUIDelegate;
class CUINavigatorWindow;
namespace eng::ui {
class Button;
class ImageView;
class TouchGroup;
}  // namespace eng::ui

class CUIFirstCharaSelect : public CWidgetBase, public CUINavigatorDelegate {
public:
    static constexpr int kCharaNum = 3;
    static constexpr const char* kFirstCharaId[kCharaNum] = {"cd0089", "cd0087", "cd0091"};
    static constexpr const char* kCharaPictureFormat = "Chara/%s_C.png";
    static constexpr const char* kLayoutFile = "UI/hero_select.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kButtonNames[kCharaNum] = {"button_icon_0", "button_icon_1", "button_icon_2"};
    static constexpr const char* kShadowNames[kCharaNum] = {"image_shadow_0", "image_shadow_1",
                                                            "image_shadow_2"};
    static constexpr const char* kWindowName = "image_window";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kWordOK = "OK";

    enum nNaviMessage : int { kNaviMessage01 = 0, kNaviMessage02, kNaviMessage03, kNaviMessage04, kNaviMessageNum };
    static const char* const kNaviMessages[kNaviMessageNum];

    // The shadows breathe between these scales, a second each way.
    static constexpr float kShadowScaleLow = 0.9f;
    static constexpr float kShadowSeconds = 1.0f;
    // The pictures float this far up and down, a second each way.
    static constexpr float kFloatHeight = 2.0f;
    static constexpr float kFloatSeconds = 1.0f;
    // The press squash: seconds, bounces, amplitude.
    static constexpr float kPushSeconds = 0.3f;
    static constexpr float kPushCount = 2.0f;
    static constexpr float kPushAmplitude = 0.5f;

    // Autoreleased; null (logged) without a layer or layout.
    static CUIFirstCharaSelect* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIFirstCharaSelect() override;
    bool Initialize(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    // Advances the guide's typing.
    void Update(float dt) override;
    // Restarts the three pictures' floating (back from a cancelled confirmation).
    void ReInitialize();
    void CreateShadow();
    void CreateCharaImage();
    void CreateNavi();
    // Types out guide message `message`.
    void StartNavi(nNaviMessage message);
    void callbackNavi(const char* command) override;
    void CharaStandbyAnime(unsigned chara);
    void CharaPushAnime(unsigned chara);
    void CallbackCharaButtonListener(eng::Ref* sender, eng::ui::TouchEventType type);
    void Terminate();
    const char* GetClassName() const { return "CUIFirstCharaSelect"; }

    eng::ui::Button* GetButton(unsigned chara) const { return chara < kCharaNum ? mButtons[chara] : nullptr; }
    eng::ui::ImageView* GetCharaImage(unsigned chara) const { return chara < kCharaNum ? mImages[chara] : nullptr; }
    CUINavigatorWindow* GetNavi() const { return mNavi; }
    int GetNaviCounter() const { return mNaviCounter; }

private:
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIDelegate* mDelegate = nullptr;
    std::array<eng::ui::Button*, kCharaNum> mButtons{};
    std::array<eng::ui::ImageView*, kCharaNum> mImages{};
    std::array<eng::ui::Widget*, kCharaNum> mShadows{};
    CUINavigatorWindow* mNavi = nullptr;
    int mNaviCounter = 0;
};
