// The deck editor's panel: the ten decks as ten pages of five slots in a paged view that can be
// swiped, stepped with the arrow buttons or chosen with ten check boxes, each slot a card button with
// its frame, value label and lock star; the main deck's label and button. Reports "cardpush" (a slot
// was tapped), "BACK", "pushmain" and "pushdeckchange" to its delegate; selected and previous slot
// are slot numbers 0..4 of the shown page. Built on its owner's UI layer. Main thread only.
#pragma once

#include <array>

#include "ui/card/CUICharaBase.h"

class CCard;
class UIIndexView;
namespace eng {
class Ref;
namespace ui {
class Button;
class CheckBox;
enum class CheckBoxEventType;
class Widget;
}  // namespace ui
}  // namespace eng

class CUICharaDeckEdit : public CUICharaBase {
public:
    static constexpr int kDeckNum = 10;
    static constexpr int kSlotNum = 5;
    static constexpr int kButtonNum = 4;
    static constexpr const char* kButtonNames[kButtonNum] = {"button_back", "button_left", "button_right",
                                                             "button_main"};
    static constexpr const char* kDeckCheckBoxNames[kDeckNum] = {
        "checkbox_page_1", "checkbox_page_2", "checkbox_page_3", "checkbox_page_4", "checkbox_page_5",
        "checkbox_page_6", "checkbox_page_7", "checkbox_page_8", "checkbox_page_9", "checkbox_page_10"};
    static constexpr const char* kCardPanelNames[kSlotNum] = {"panel_item_0", "panel_item_1", "panel_item_2",
                                                              "panel_item_3", "panel_item_4"};
    static constexpr const char* kLayoutFile = "UI/character_edit_2.json";
    static constexpr int kResolutionType = 1;
    static constexpr float kLongTapSeconds = 0.5f;
    static constexpr unsigned kPassiveMax = 100;
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kWordBack = "BACK";
    static constexpr const char* kWordMain = "pushmain";
    static constexpr const char* kWordDeckChange = "pushdeckchange";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    // The widgets of one page.
    struct tDeckOne {
        struct tSlot {
            eng::ui::Widget* mPanel = nullptr;
            eng::ui::Button* mButton = nullptr;
            eng::ui::Widget* mFrame = nullptr;
            eng::ui::Widget* mLabel = nullptr;
            eng::ui::Widget* mStar = nullptr;
        };
        // The slot number in the low byte; the page part is 0 for pages 0 to 9.
        static int MakeButtonTagBit(int page, int slot) { return ((page / kDeckNum) << 8) | (slot & 0xFF); }
        void Initialize(CUICharaDeckEdit* owner, eng::ui::Widget* page, int pageNo);
        std::array<tSlot, kSlotNum> mSlots;
    };

    // Null (logged) without a layer or a readable layout.
    static CUICharaDeckEdit* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, int currentDeck,
                                    int mainDeck);
    ~CUICharaDeckEdit() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, int currentDeck, int mainDeck);
    void Terminate() override;

    void CreateIndexView();
    void CreateDeckInstance();
    void SetCurrentDeckNo(int page);
    // The slot's card (the widget goes into the slot's button); null does nothing.
    void SetCard(int page, int slot, CCard* card);
    // The slot's card widget, or null.
    CCard* GetCard(int page, int slot) const;
    void SetCardLabel(unsigned kind, const CCard* card, unsigned page, unsigned slot);
    void RefreshCardMark(unsigned kind, unsigned icon);
    void ChangeCardInDeckCards(int slotA, int slotB);
    void SetSelectIconEnable(int slot, bool on);
    void AllSetSelectIconEnable(bool on);
    void SetBlinkOpacity(int alpha);
    void ResetSelectSlot() override;
    void SetMainDeckNo(int page);
    void SetMainDeckWidget();
    void SetCurrentDeckCheckOn();
    static int GetButtonNo(eng::Ref* sender);

    int GetShownPage() const { return mShownPage; }
    int GetMainDeck() const { return mMainDeck; }
    UIIndexView* GetIndexView() const { return mIndexView; }
    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::CheckBox* GetCheckBox(int page) const;
    const tDeckOne& GetPage(int page) const;
    eng::ui::Widget* GetMainLabel() const { return mMainLabel; }
    eng::ui::Widget* GetPageLabel() const { return mPageLabel; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

    void CallbackReleaseCardButton(eng::Ref* sender);
    void CallbackLongTapCardButton(eng::Ref* sender);
    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseCheckBox(eng::Ref* sender);
    void CallbackSelectCheckBox(eng::Ref* sender, eng::ui::CheckBoxEventType type);
    void CallbackIndexMoveStart(eng::Ref* sender);

private:
    static int ClampPage(int page);
    static int ClampSlot(int slot);
    void ChangePage(int page);

    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    std::array<eng::ui::CheckBox*, kDeckNum> mCheckBoxes{};
    int mShownPage = 0;
    eng::ui::Widget* mPageLabel = nullptr;
    eng::ui::Widget* mPageTemplate = nullptr;
    UIIndexView* mIndexView = nullptr;
    std::array<tDeckOne, kDeckNum> mPages;
    int mMainDeck = 0;
    eng::ui::Widget* mMainLabel = nullptr;
};
