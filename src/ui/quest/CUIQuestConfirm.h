// The start-confirm panel before a battle: the quest's (or duel's) title, icon, attribute and text; the
// ten card decks as ten pages of six slots (five deck cards, the helper's leader in the sixth) and the
// ten ship decks as ten pages with the ship, its HP, hardness and element, each side paged by swipe,
// arrows or ten check boxes. With a conversion element the decks show the cards of other elements
// replaced by that element's substitute. Reports "OK" (after storing the chosen decks) and "CLOSE" to
// its delegate. The owner retains it and calls Terminate (also from the destructor). Main thread only.
#pragma once

#include <array>
#include <memory>

#include "app/CWidgetBase.h"
#include "engine/base/Selectors.h"

class CAppCharaCardDeckUtil;
class CAppModalUI2;
class CBattlePlayerShip;
class CCard;
class CUIDelegate;
class UIIndexView;
struct tFriendListOne;
class tUserCardOne;
namespace eng::ui {
class Button;
class CheckBox;
class Widget;
enum class CheckBoxEventType;
}  // namespace eng::ui

class CUIQuestConfirm : public CWidgetBase {
public:
    // "UI/dialog_quest_2.json".
    static constexpr int kDialogType = 62;
    static constexpr int kDeckNum = 10;
    static constexpr int kSlotNum = 6;
    static constexpr int kHelperSlot = 5;
    static constexpr int kElementMax = 5;
    static constexpr int kCardCheckTag = 0xA100;
    static constexpr int kShipCheckTag = 0xA200;
    enum eButton : int {
        kButtonOk = 0,
        kButtonClose,
        kButtonCardLeft,
        kButtonCardRight,
        kButtonShipLeft,
        kButtonShipRight,
        kButtonNum
    };
    static constexpr const char* kButtonNames[kButtonNum] = {
        "button_1",         "button_close",     "button_character_left", "button_character_right",
        "button_ship_left", "button_ship_right"};
    static constexpr const char* kCardIconNames[kSlotNum] = {"button_character_0", "button_character_1",
                                                             "button_character_2", "button_character_3",
                                                             "button_character_4", "button_character_5"};
    static constexpr const char* kCardParamNames[kSlotNum] = {"text_character_0", "text_character_1",
                                                              "text_character_2", "text_character_3",
                                                              "text_character_4", "text_character_5"};
    static constexpr const char* kWordOk = "OK";
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kNoHelperFrame = "cdura.png";
    static constexpr const char* kIconFrame = "que01.png";
    static constexpr const char* kElementFormat = "Card/zk%02d.png";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // The widgets of one card page.
    struct tCardDeckOne {
        std::array<eng::ui::Button*, kSlotNum> mIcon{};
        std::array<eng::ui::Widget*, kSlotNum> mParam{};
        std::array<eng::ui::Widget*, kSlotNum> mConvMark{};
    };
    // The widgets of one ship page and the ship shown on it.
    struct tShipDeckOne {
        eng::ui::Widget* mBase = nullptr;
        eng::ui::Widget* mElement = nullptr;
        eng::ui::Widget* mParam = nullptr;
        CBattlePlayerShip* mShip = nullptr;
    };

    // Autoreleased; null (logged) when the dialog cannot be made.
    static CUIQuestConfirm* create(CUIDelegate* delegate, int element);
    CUIQuestConfirm();
    ~CUIQuestConfirm() override;
    bool Init(CUIDelegate* delegate, int element);
    void Terminate();
    // The dialog too (the panel's root lives in it).
    void Show(bool show) override;

    // The quest of the quest game data: name, stamina cost, icon and the map's attribute.
    void SetInfoDataToQuest();
    // Title and text where given (null keeps them); the attribute is hidden.
    void SetInfoDataToDuel(const char* title, const char* text);

    void CreateIndexView();
    void CreateDeckInstance();
    void RefreshCurrentDeck();
    void RefreshDeckToOriginal();
    void RefreshDeckToConvert();
    void SetCurrentCardDeckCheckOn();
    void SetCurrentShipDeckCheckOn();
    void SetCurrentShipView(int deck);
    // The card widget into the slot (deck clamped to 0..9; a slot above 5 does nothing); null empties it.
    void SetCard(int deck, int slot, CCard* card, unsigned level, bool converted);
    void SetCard(int deck, int slot, tUserCardOne* card);
    void SetCard(int deck, int slot, const char* substituteId, unsigned level);
    // The helper's leader card in slot 5 of every page.
    void SetCard(const tFriendListOne& helper);
    void SetNoHelper();

    int GetElement() const { return mElement; }
    int GetCurrentCardDeck() const { return mCardDeck; }
    int GetCurrentShipDeck() const { return mShipDeck; }
    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Button* GetButton(eButton which) const { return mButtons[which]; }
    eng::ui::CheckBox* GetCardCheckBox(int deck) const;
    eng::ui::CheckBox* GetShipCheckBox(int deck) const;
    const tCardDeckOne& GetCardPage(int deck) const;
    const tShipDeckOne& GetShipPage(int deck) const;
    // The card widget of a slot, or null.
    CCard* GetCard(int deck, int slot) const;
    UIIndexView* GetCardView() const { return mCardView; }
    UIIndexView* GetShipView() const { return mShipView; }
    eng::ui::Widget* GetAlert() const { return mAlert; }

    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseCheckBox(eng::Ref* sender);
    // A box toggles itself after its release: the ticks of the current decks are set again.
    void CallbackCheckBoxToggled(eng::Ref* sender, eng::ui::CheckBoxEventType type);
    void CallbackCardIndexMoveStart(eng::Ref* sender);
    void CallbackShipIndexMoveStart(eng::Ref* sender);

private:
    void ApplyTicks();
    void ChangeCardDeck(int deck, bool animated);
    void ChangeShipDeck(int deck, bool animated);
    UIIndexView* MakeIndexView(eng::ui::Widget* pageTemplate, eng::SEL_CallFuncO handler);

    CUIDelegate* mDelegate = nullptr;
    int mElement = 0;
    CAppModalUI2* mDialog = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    std::array<eng::ui::CheckBox*, kDeckNum> mCardCheck{};
    std::array<eng::ui::CheckBox*, kDeckNum> mShipCheck{};
    eng::ui::Widget* mAlert = nullptr;
    std::unique_ptr<CAppCharaCardDeckUtil> mDeckUtil;
    int mCardDeck = 0;
    int mShipDeck = 0;
    std::array<tCardDeckOne, kDeckNum> mCardPages;
    eng::ui::Widget* mCardTemplate = nullptr;
    UIIndexView* mCardView = nullptr;
    eng::ui::Widget* mCardNumber = nullptr;
    std::array<tShipDeckOne, kDeckNum> mShipPages;
    eng::ui::Widget* mShipTemplate = nullptr;
    UIIndexView* mShipView = nullptr;
    eng::ui::Widget* mShipNumber = nullptr;
};
