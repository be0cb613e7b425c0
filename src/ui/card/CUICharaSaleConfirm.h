// The sale confirm dialog: the cards to sell in the order chosen, the message with their number and the
// gold, the warning when rare cards are among them and the gems they leave. Reports "CLOSE" and "OK" to
// its delegate. Main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CCard;
class CUIDelegate;
namespace eng {
class Ref;
namespace ui {
class Widget;
}
}  // namespace eng

class CUICharaSaleConfirm : public CWidgetBase {
public:
    static constexpr int kDialogType = 21;
    static constexpr int kCardMax = 10;
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordOk = "OK";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kText1of3 = "本当に";
    static constexpr const char* kText2of3 = "人のキャラを売却して";
    static constexpr const char* kText3of3 = "ゴールド\nと交換しますか？";
    static constexpr const char* kWarning1of2 = "レア以上が";
    static constexpr const char* kWarning2of2 = "人含まれています。\nよろしいですか？";
    static constexpr const char* kPartingGiftText = "獲得できる置き土産：ダイヤモンド %d個";

    struct tInitializeData {
        std::array<CCard*, kCardMax> mCards{};
        int mCount = 0;
        int mRareCount = 0;
        int mGold = 0;
    };

    // Null (logged) when the dialog cannot be made.
    static CUICharaSaleConfirm* create(CUIDelegate* delegate, const tInitializeData& data);
    ~CUICharaSaleConfirm() override;
    bool Init(CUIDelegate* delegate, const tInitializeData& data);
    void Terminate();

    void CallbaclkWindowOpenEnd();
    void CallbackReleaseClose(eng::Ref* sender);
    void CallbackReleaseOk(eng::Ref* sender);

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Widget* GetRow() const { return mRow; }
    eng::ui::Widget* GetWidget(const char* name) const;
    int GetPartingGift() const { return mPartingGift; }
    const tInitializeData& GetData() const { return mData; }

private:
    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::Widget* mRow = nullptr;
    eng::ui::Widget* mTemplate = nullptr;
    eng::ui::Widget* mIcon = nullptr;
    eng::ui::Widget* mCaution1 = nullptr;
    eng::ui::Widget* mCaution2 = nullptr;
    eng::ui::Widget* mGiftLine = nullptr;
    int mPartingGift = 0;
    tInitializeData mData;
};
