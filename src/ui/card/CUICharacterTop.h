// The character menu top's panel: the four buttons to deck editing, power-up, evolve and sale in a
// scroll view with its bar, and the running power-up campaign's notice and remaining time under the
// power-up button. A press sends the button's name to the delegate. Built on its owner's UI layer.
// Main thread only.
#pragma once

#include <array>
#include <ctime>

#include "app/CWidgetBase.h"

class CAppScrollViewSlider;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class Button;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUICharacterTop : public CWidgetBase {
public:
    static constexpr int kButtonNum = 4;
    static constexpr const char* kButtonName[kButtonNum] = {"button_edit", "button_powerup", "button_evolve",
                                                            "button_sale"};
    static constexpr const char* kLayoutFile = "UI/menu_character.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // Null (logged) without a layer or a readable layout.
    static CUICharacterTop* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, time_t now);
    ~CUICharacterTop() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, time_t now);
    void Terminate();
    // The last running campaign's notice and remaining time under the power-up button; with none the
    // labels keep their layout texts.
    void CheckCompositeBonus();

    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

    void CallbackReleaseButton(eng::Ref* sender);

private:
    CUIDelegate* mDelegate = nullptr;
    time_t mNow = 0;
    CAppScrollViewSlider* mScrollLink = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    eng::ui::Widget* mRoot = nullptr;
};
