// The power-up screen's panel above the card grid: the base card with its level and experience now and
// after the preview, up to ten material cards in a row, their count, the gold cost and the player's
// gold, and the power-up button (the gold dialog instead when the gold is short). The first card handed
// in becomes the base, the next ones toggle as materials. Reports "BACK", "push_powerup", "cardpush"
// (the base was dropped) and "foodcardmax" to its delegate. Built on its owner's UI layer. Main thread
// only.
#pragma once

#include <array>
#include <vector>

#include "ui/card/CUICharaFoodSelect.h"

class CAppModalUI2;
class CCard;
namespace eng {
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng

class CUICharaPowerUpSelect : public CUICharaFoodSelect {
public:
    static constexpr const char* kLayoutFile = "UI/character_powerup.json";
    static constexpr int kResolutionType = 1;
    static constexpr int kFoodMax = 10;
    static constexpr int kFoodTagBits = static_cast<int>(0xF00D0000u);
    static constexpr const char* kButtonNames[] = {"button_back"};
    static constexpr const char* kWordBack = "BACK";
    static constexpr const char* kWordPowerUp = "push_powerup";
    static constexpr const char* kWordCardPush = "cardpush";
    static constexpr const char* kWordFoodMax = "foodcardmax";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr int kGoldDialogType = 14;
    static constexpr const char* kWarningMoney = "ゴールドが足りません";

    struct tBaseWidgets {
        enum nLabel : int { kLevelNow = 0, kLevelAfter, kExpAfter, kExpNeed, kBarNow, kBarAfter, kLabelNum };
        static constexpr const char* kLabelNames[kLabelNum] = {"text_lv_0",  "text_lv_1", "text_exp_0",
                                                               "text_exp_1", "bar_exp_1", "bar_exp_0"};
        void Find(eng::ui::Widget* root);
        void CardPanelEnabel(bool on);
        eng::ui::Widget* mPanel = nullptr;
        eng::ui::Widget* mNoPanel = nullptr;
        eng::ui::Button* mButton = nullptr;
        std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    };
    using tFoodWidgets = tFoodRow;

    // Null (logged) without a layer or a readable layout.
    static CUICharaPowerUpSelect* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUICharaPowerUpSelect() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    // Destroys the gold dialog.
    void Terminate() override;

    // The state decides: the base in base wait, a material toggled in material wait. Null does nothing.
    void AddCard(CCard* card, unsigned icon);
    CCard* GetBaseCard() const;
    int GetBaseCardSlotId() const;
    int GetFoodCardNum() const;
    bool IsFoodCardMax() const { return GetFoodCardNum() >= kFoodMax; }
    // The serial of material i (0-based), or -1.
    int GetFoodSerial(int i) const;
    void SeekSerialCards();
    void SetCardLeftTopIconType(unsigned icon);
    void AllCardReject();
    void RefreshPowerUpParameter();
    void SetStateBaseSelectWait();
    void SetStateFoodSelectWait();
    void AttentionDialogIn();
    void AttentionDialogOut();

    unsigned GetCost() const { return mCost; }
    bool IsGoldShort() const { return mGoldShort; }
    unsigned GetLevelBefore() const { return mLevelBefore; }
    unsigned GetLevelAfter() const { return mLevelAfter; }
    bool IsBaseWait() const { return mState == &CUICharaPowerUpSelect::StateBaseSelectWait; }
    eng::ui::Widget* GetRoot() const { return mRoot; }
    const tBaseWidgets& GetBaseWidgets() const { return mBase; }
    const tFoodWidgets& GetFoodWidgets() const { return mFood; }
    CAppModalUI2* GetGoldDialog() const { return mGoldDialog; }

    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseBaseCardButton(eng::Ref* sender);
    void CallbackReleaseGoldDialog(eng::Ref* sender);

private:
    void StateBaseSelectWait(CCard* card);
    void StateFoodSelectWait(CCard* card);
    std::vector<eng::ui::Widget*> FoodPanels() const { return CUICharaFoodSelect::FoodPanels(mFood); }

    void (CUICharaPowerUpSelect::*mState)(CCard*) = nullptr;
    unsigned mCost = 0;
    bool mGoldShort = false;
    unsigned mLevelBefore = 0;
    unsigned mLevelAfter = 0;
    eng::ui::Widget* mImageBase = nullptr;
    eng::ui::Widget* mImageNoBase = nullptr;
    eng::ui::Widget* mImageSelect = nullptr;
    tBaseWidgets mBase;
    tFoodWidgets mFood;
    CCard* mCardInHand = nullptr;
    CAppModalUI2* mGoldDialog = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    int mBaseSerial = kNoSlot;
    bool mTerminated = false;
};
