// One pop-up dialog: a widget tree from one of the numbered dialog layouts (or an empty GUI layer its
// user fills) inside a holder layer that the open, close and shake animations act on, between a back
// window that swallows touches meant for what lies below and a front window that swallows touches meant
// for the dialog while an animation runs. Made, stacked and destroyed by CAppModalUIManager only.
// Main thread only.
#pragma once

#include <cstdint>

#include "engine/base/Selectors.h"
#include "engine/scene/Node.h"

namespace eng {
class FiniteTimeAction;
class Layer;
namespace ui {
class Button;
class LabelBMFont;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CAppModalWindow;

class CAppModalUI2 : public eng::Node {
public:
    // The standard buttons (by widget name); 1 to 3 have caption labels "text_button_1" to "_3".
    enum eButtonKind : int {
        kButtonClose = 0,
        kButton1,
        kButton2,
        kButton3,
        kButtonAll,
        kButtonClear,
        kButtonGet,
        kButtonKindCount
    };
    // The standard bitmap-font labels.
    enum eLabelKind : int {
        kLabelTitle = 0,
        kLabel1,
        kLabelLv0,
        kLabelLv1,
        kLabel2,
        kLabelCaution,
        kLabelKindCount
    };
    enum eZorderType : int { kZorderNormal = 90, kZorderTopmost = 110 };
    // Atlas frames shown on "button_icon".
    enum eCommonTexture : int {
        kTextureSmenu00 = 0,
        kTextureSmenu02,
        kTextureQue02,
        kTextureIt020,
        kCommonTextureCount
    };
    enum eTutorialTexture : int { kTutorial00 = 0 };
    // The layout number: 0 empty, 1 to 69 the layout files of LayoutFile().
    enum eModalWindowUIType : int { kUIEmpty = 0, kUINotify = 14, kUILoading = 49, kUITypeCount = 70 };

    // Touch priorities before stacking: the UI layer's, by z kind; the windows sit one above.
    static constexpr int kPriorityNormal = -7100;
    static constexpr int kPriorityTopmost = -8001;
    // What every part takes when it is made, before SetModalUI places it.
    static constexpr int kPriorityInitial = -7000;
    // Open and close scale time, and the shake.
    static constexpr float kScaleSeconds = 0.125f;
    static constexpr float kShakeSeconds = 0.5f;
    static constexpr float kShakeAmplitude = 10.0f;
    // The layouts' alignment kind (centred).
    static constexpr int kLayoutAlignCenter = 1;

    // The layout file of a number ("" for 0), or null outside 0 to 69.
    static const char* LayoutFile(int type);
    static const char* GetButtonName(eButtonKind kind);
    static const char* GetLabelName(eLabelKind kind);
    static const char* GetCommonTextureName(eCommonTexture texture);
    static const char* GetTutorialTexturePath(eTutorialTexture texture);

    static CAppModalUI2* create();
    bool init() override;
    // Consumes a close request.
    void update(float dt) override;

    // Building steps used by the manager.
    void SetModalUI(eModalWindowUIType type, eZorderType z, bool emerge, eng::FiniteTimeAction* follow);
    void SetEmptyModalUI(eZorderType z);
    void CreateUI();
    void CreateLayout(eModalWindowUIType type);
    // Stores n as the stacking value and moves the priorities n ahead.
    void addTouchPrioriry(unsigned n);
    void setModalTouch(bool on);

    // Visibility and touch of the UI layer (and, with `buttons`, of every visible button under "root"),
    // of the holder and of the back window.
    void Show(bool visible, bool buttons);
    bool IsShow() const;
    // Takes the UI layer away for good (the dialog stays listed until its user destroys it).
    void RemoveModalUI();
    void RemoveModalUI(eng::ui::TouchGroup* layer);
    // Tap handlers: the UI goes at the next frame; the second also pops the scene.
    void Close(eng::Ref* sender);
    void CloseAndScenePop(eng::Ref* sender);

    // Shows the dialog and, with the emerge flag, scales it in; `follow` runs after the scale-in only
    // (not when the animation is skipped).
    void SetScaleEmerge(eng::FiniteTimeAction* follow);
    void CompleteScaleEmerge();
    void Anime_In(eng::FiniteTimeAction* follow);
    void Anime_Out(eng::FiniteTimeAction* follow);
    void Anime_Shake(eng::FiniteTimeAction* follow);
    bool IsScalingAnime() const;

    void SetReleaseDelegate(eButtonKind kind, eng::Ref* target, eng::SEL_CallFuncO handler);
    void SetReleaseDelegate(const char* name, eng::Ref* target, eng::SEL_CallFuncO handler);
    // The handler runs on the button itself.
    void SetReleaseDelegate(eButtonKind kind, eng::SEL_CallFuncO handler);

    eng::ui::Button* GetButtonInstance(eButtonKind kind) const;
    eng::ui::LabelBMFont* GetLabelInstance(eLabelKind kind) const;
    eng::ui::Widget* GetWidgetByName(const char* name) const;

    void SetButtonEnable(eButtonKind kind, bool enabled);
    void SetButtonTouchEnable(eButtonKind kind, bool enabled);
    bool IsButtonActive(eButtonKind kind) const;
    bool IsButtonTouchEnable(eButtonKind kind) const;
    void SetButtonBright(eButtonKind kind, bool bright);
    void SetLabelText(eLabelKind kind, const char* text);
    void SetLabelText(eLabelKind kind, const char* text, unsigned n);
    void SetLabelVisible(eLabelKind kind, bool visible);
    void SetLabelScale(eLabelKind kind, float scale);
    // The caption of buttons 1 to 3; other kinds have none.
    void SetButtonText(eButtonKind kind, const char* text);
    // Button state pictures from files (null keeps a state), or from frames of loaded atlases.
    void SetButtonTextrue(eButtonKind kind, const char* normal, const char* pressed, const char* disabled);
    void SetButtonTextrueWithPList(eButtonKind kind, const char* normal, const char* pressed,
                                   const char* disabled);
    // Every state of "button_icon" from an atlas frame.
    void SetIconTextrue(const char* frame);
    void SetIconTextrue(eCommonTexture texture);
    void SetImageViewTextrue(const char* name, eTutorialTexture texture);

    eng::ui::TouchGroup* GetUILayer() const { return mUILayer; }
    eng::Layer* GetHolder() const { return mHolder; }
    CAppModalWindow* GetBackWindow() const { return mBackWindow; }
    CAppModalWindow* GetFrontWindow() const { return mFrontWindow; }
    eModalWindowUIType GetLayoutType() const { return mLayoutType; }
    unsigned GetStackValue() const { return mStackValue; }
    bool IsEmerge() const { return mEmerge; }

private:
    void SetFrontAnimating(bool on);
    // Runs scale-to on the holder, then CompleteScaleEmerge, then `follow`.
    void RunScale(float from, float to, eng::FiniteTimeAction* follow);

    uint8_t mCloseRequest = 0;
    uint8_t mEmerge = 0;
    eng::ui::TouchGroup* mUILayer = nullptr;
    eng::Layer* mHolder = nullptr;
    CAppModalWindow* mBackWindow = nullptr;
    CAppModalWindow* mFrontWindow = nullptr;
    eModalWindowUIType mLayoutType = kUIEmpty;
    unsigned mStackValue = 0;
};
