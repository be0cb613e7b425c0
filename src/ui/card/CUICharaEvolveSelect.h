// The evolve screen's panel above the card grid: the base card and the card it evolves into with their
// levels, the materials its recipe needs (the owned cards found, grey placeholders for missing ones),
// their count, the gold cost and the player's gold, and the evolve button (bright only when the base is
// at its maximum level, every material is there and the gold suffices). The first card handed in becomes
// the base; the next ones are the materials the controller found. Reports "BACK", "push_powerup" (the
// evolve button sends the power-up button's word) and "cardpush" (the base was dropped) to its delegate.
// Built on its owner's UI layer. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "ui/card/CUICharaFoodSelect.h"

class CCard;
namespace eng {
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng

class CUICharaEvolveSelect : public CUICharaFoodSelect {
public:
    static constexpr const char* kLayoutFile = "UI/character_evolve.json";
    static constexpr int kResolutionType = 1;
    static constexpr int kFoodTag = 999;
    static constexpr const char* kButtonNames[] = {"button_back"};
    static constexpr const char* kWordBack = "BACK";
    static constexpr const char* kWordEvolve = "push_powerup";
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";

    struct tBaseWidgets {
        enum nLabel : int { kLevelBase = 0, kLevelEvolved, kLabelNum };
        static constexpr const char* kLabelNames[kLabelNum] = {"text_lv_0", "text_lv_1"};
        void Find(eng::ui::Widget* root);
        void CardPanelEnabel(bool on);
        // "%s%d"; the text alone for 0; the bare number for a null text.
        void SetLevelText(int label, const char* text, unsigned number);
        eng::ui::Widget* mPanel = nullptr;
        eng::ui::Widget* mNoPanel = nullptr;
        eng::ui::Button* mBaseButton = nullptr;
        eng::ui::Button* mEvolvedButton = nullptr;
        std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    };
    // The row's first two labels count the materials found and those the recipe needs.
    struct tFoodWidgets : tFoodRow {
        enum nLabel : int { kFound = 0, kRequired, kPay, kGold, kLabelNum };
        void SetNumberText(int label, unsigned number);
    };

    // Null (logged) without a layer or a readable layout.
    static CUICharaEvolveSelect* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);

    // The state decides: the base in base wait, a material in material wait. Null does nothing.
    void AddCard(CCard* card, unsigned icon);
    CCard* GetBaseCard() const;
    CCard* GetEvolvedCard() const;
    int GetBaseCardSlotId() const;
    void SetCardLeftTopIconType(unsigned icon);
    void SetCardToBasePenel(bool evolved, CCard* card);
    void CreateEvolveCard(CCard* base);
    void RefreshEvolveParameter();
    void AllCardReject();
    void SetStateBaseSelectWait();
    void SetStateFoodSelectWait();
    // The material panels' cards in row order (placeholders included).
    std::vector<CCard*> GetFoodCards() const;

    unsigned GetCost() const { return mCost; }
    bool IsEvolvedLevelShown() const { return mEvolvedLevelShown; }
    bool IsLevelOk() const { return mLevelOk; }
    bool IsFoodOk() const { return mFoodOk; }
    bool IsGoldOk() const { return mGoldOk; }
    bool IsBaseWait() const { return mState == &CUICharaEvolveSelect::StateBaseSelectWait; }
    eng::ui::Widget* GetRoot() const { return mRoot; }
    const tBaseWidgets& GetBaseWidgets() const { return mBase; }
    const tFoodWidgets& GetFoodWidgets() const { return mFood; }

    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseBaseCardButton(eng::Ref* sender);

private:
    void StateBaseSelectWait(CCard* card);
    void StateFoodSelectWait(CCard* card);
    std::vector<eng::ui::Widget*> FoodPanels() const { return CUICharaFoodSelect::FoodPanels(mFood); }

    void (CUICharaEvolveSelect::*mState)(CCard*) = nullptr;
    unsigned mCost = 0;
    bool mEvolvedLevelShown = true;
    bool mLevelOk = true;
    bool mFoodOk = false;
    bool mGoldOk = false;
    eng::ui::Widget* mImageBase = nullptr;
    eng::ui::Widget* mImageNoBase = nullptr;
    eng::ui::Widget* mImageSelect = nullptr;
    tBaseWidgets mBase;
    tFoodWidgets mFood;
    CCard* mCardInHand = nullptr;
    unsigned mIconKind = 0;
    eng::ui::Widget* mRoot = nullptr;
    int mBaseSerial = kNoSlot;
};
