// The ship deck selection's panel: the ten ship decks as ten pages of a paged view (swiped, stepped with
// the arrows or chosen with ten check boxes), the current page showing its ship picture fitted to the
// page, its HP, hardness and element; the main deck's mark and the make-main button. Reports "CLOSE",
// "OK", "pushmain" and "pushdeckchange" to its delegate. Only the current page holds a ship picture.
// Built on its owner's UI layer. Main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"

class CBattlePlayerShip;
class CUIDelegate;
class UIIndexView;
namespace eng {
class Ref;
namespace ui {
class Button;
class CheckBox;
enum class CheckBoxEventType;
class TouchGroup;
class Widget;
}  // namespace ui
}  // namespace eng

class CUIShipDeckSelect : public CWidgetBase {
public:
    static constexpr int kDeckNum = 10;
    static constexpr int kButtonNum = 5;
    enum eButton : int { kButtonClose = 0, kButtonOK, kButtonMain, kButtonLeft, kButtonRight };
    static constexpr const char* kButtonNames[kButtonNum] = {"button_0", "button_1", "button_2",
                                                             "button_left", "button_right"};
    static constexpr const char* kDeckCheckBoxNames[kDeckNum] = {
        "checkbox_page_1", "checkbox_page_2", "checkbox_page_3", "checkbox_page_4", "checkbox_page_5",
        "checkbox_page_6", "checkbox_page_7", "checkbox_page_8", "checkbox_page_9", "checkbox_page_10"};
    static constexpr const char* kLayoutFile = "UI/dialog_shipdeck.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordOK = "OK";
    static constexpr const char* kWordMain = "pushmain";
    static constexpr const char* kWordDeckChange = "pushdeckchange";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // The widgets of one page and its ship picture (or none).
    struct tDeckOne {
        void Initialize(CUIShipDeckSelect* owner, eng::ui::Widget* page, int index);
        eng::ui::Widget* mShipLayout = nullptr;
        eng::ui::Widget* mMainLabel = nullptr;
        eng::ui::Widget* mElement = nullptr;
        eng::ui::Widget* mParam = nullptr;
        CBattlePlayerShip* mShip = nullptr;
    };

    // Null (logged) without a layer or a readable layout.
    static CUIShipDeckSelect* create(int deck, eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool Init(int deck, eng::ui::TouchGroup* layer, CUIDelegate* delegate);

    void SetMainDeckNo(int deck);
    void SetCurrentDeckNo(int deck);
    void CreateIndexView();
    void CreateDeckInstance();
    void SetCurrentShipView();
    void RemoveOtherShipView(int page);
    void SetMainButtonEnable(bool main);
    void CurrentDeckOptimization();

    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseCheckBox(eng::Ref* sender);
    void CallbackSelectCheckBox(eng::Ref* sender, eng::ui::CheckBoxEventType type);
    void CallbackIndexMoveStart(eng::Ref* sender);

    int GetCurrentDeck() const { return mCurrentDeck; }
    int GetMainDeck() const { return mMainDeck; }
    UIIndexView* GetIndexView() const { return mIndexView; }
    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::CheckBox* GetCheckBox(int page) const {
        return page >= 0 && page < kDeckNum ? mCheckBoxes[page] : nullptr;
    }
    const tDeckOne& GetPage(int page) const { return mPages[ClampDeck(page)]; }
    eng::ui::Widget* GetDeckLabel() const { return mDeckLabel; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    static int ClampDeck(int deck);
    void ChangeDeck(int deck);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    std::array<eng::ui::CheckBox*, kDeckNum> mCheckBoxes{};
    int mCurrentDeck = 0;
    int mMainDeck = 0;
    eng::ui::Widget* mDeckLabel = nullptr;
    eng::ui::Widget* mPageTemplate = nullptr;
    UIIndexView* mIndexView = nullptr;
    std::array<tDeckOne, kDeckNum> mPages;
};
