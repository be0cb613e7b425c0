// The ship-part detail dialog: the part's name, large picture, element, HP, hardness and skill and, for
// an order, its time left (or the finished mark) with the receive or finish-now button. Reports "CLOSE",
// "push_receives" (finished) and "push_shortottime" (still building) to its delegate. The owner retains
// it and calls Terminate (which destroys the dialog) before releasing it. Main thread only.
#pragma once

#include <array>
#include <cstdint>

#include "app/CWidgetBase.h"
#include "data/tUserShip.h"

class CAppModalUI2;
class CUIDelegate;
class tPartsParam;
namespace eng::ui {
class Button;
class ImageView;
class Widget;
}  // namespace eng::ui

class CUIShipPartsDetail : public CWidgetBase {
public:
    enum eButton : int { kButtonClose = 0, kButtonOrder, kButtonNum };
    enum eLabel : int {
        kLabelTitle = 0,
        kLabelHp,
        kLabelDef,
        kLabelSkill,
        kLabelSkillLine,
        kLabelTime,
        kLabelButton,
        kLabelNum
    };
    enum eIcon : int { kIconParts = 0, kIconAttribute, kIconNum };
    static constexpr const char* kButtonNames[kButtonNum] = {"button_close", "button_1"};
    static constexpr const char* kLabelNames[kLabelNum] = {
        "text_title", "text_hp", "text_def", "text_skill", "text_skill_1", "text_1", "text_button_1"};
    static constexpr const char* kIconNames[kIconNum] = {"image_parts", "image_attribute"};
    static constexpr int kDialogType = 16;
    static constexpr const char* kAttributeFormat = "Card/zk%02d.png";
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordReceive = "push_receives";
    static constexpr const char* kWordShortOfTime = "push_shortottime";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Autoreleased, the dialog open; null (logged) without a dialog or a part record. The order is
    // copied.
    static CUIShipPartsDetail* create(CUIDelegate* delegate, const tUserOrderOne& order);
    // The part alone: no order button.
    static CUIShipPartsDetail* create(CUIDelegate* delegate, const char* partsId);
    ~CUIShipPartsDetail() override;
    bool Initialize(CUIDelegate* delegate, const tUserOrderOne& order);
    bool Initialize(CUIDelegate* delegate, const char* partsId);

    bool CreateModalDialog();
    void SetParts(const tPartsParam& part);
    // The order button and its time line: shown or not; finished or the seconds left.
    void SetReceive(bool show, bool finished, int64_t left);
    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackOpenEndWindow() {}
    // Destroys the dialog; a second call does nothing.
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::Widget* GetLabel(int i) const { return i >= 0 && i < kLabelNum ? mLabels[i] : nullptr; }
    eng::ui::ImageView* GetIcon(int i) const { return i >= 0 && i < kIconNum ? mIcons[i] : nullptr; }
    bool IsFinished() const { return mFinished; }
    const tUserOrderOne& GetOrder() const { return mOrder; }

private:
    bool InitializePart(CUIDelegate* delegate, const char* partsId);
    void SetLabel(int label, const char* text);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    std::array<eng::ui::ImageView*, kIconNum> mIcons{};
    tUserOrderOne mOrder;
    bool mFinished = false;
};
