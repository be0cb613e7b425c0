// The ship menu top's panel: construction, the ship-base shop with its NEW mark and the parts shop in
// a scroll view linked to its bar. Reports "constract", "baseshop" and "partshop" to its delegate.
// Built on its owner's UI layer. Main thread only.
#pragma once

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

class CUIShipTop : public CWidgetBase {
public:
    static constexpr int kButtonNum = 3;
    static constexpr const char* kButtonNames[kButtonNum + 1] = {"button_construction", "button_baseshop",
                                                                 "button_partsshop", nullptr};
    static constexpr const char* kCommands[kButtonNum] = {"constract", "baseshop", "partshop"};
    static constexpr const char* kLayoutFile = "UI/menu_ship.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    // The global menu's ship tab and its bit for a ship-base extension not looked at yet.
    static constexpr int kNewTab = 4;
    static constexpr unsigned kNewShipBaseBit = 2;

    // Null (logged) without a layer or a readable layout.
    static CUIShipTop* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIShipTop() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void CallbackReleaseButton(eng::Ref* sender);
    void RefreshPowerUpButton();
    void Terminate();

    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::Widget* GetNewMark() const { return mNewMark; }

private:
    CUIDelegate* mDelegate = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    eng::ui::Button* mButtons[kButtonNum] = {};
    eng::ui::Widget* mNewMark = nullptr;
    CAppScrollViewSlider* mScrollLink = nullptr;
};
