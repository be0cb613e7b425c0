// The card detail dialog: one card's large picture, name, level and experience, bullet, skill and
// passive with their figures, and the lock star (shown bright, dark or not at all as its owner says).
// "CLOSE" and "push_lock" go to the delegate. Busy until the dialog has opened. The dialog belongs to
// the dialog manager; Terminate destroys it. Main thread only.
#pragma once

#include <array>

#include "app/CWidgetBase.h"

class CAppModalUI2;
class CCard;
class CUIDelegate;
class tUserCardOne;
namespace eng {
class Ref;
namespace ui {
class Button;
class Widget;
}  // namespace ui
}  // namespace eng

extern const char* const gCharaMenu_Detail_Passive_Text1Of2;
extern const char* const gCharaMenu_Detail_Passive_Text2Of2;

class CUICharaCardDetail : public CWidgetBase {
public:
    static constexpr int kDialogType = 2;
    static constexpr int kButtonNum = 3;
    static constexpr const char* kButtonNames[kButtonNum] = {"button_close", "button_star_on",
                                                             "button_star_off"};
    static constexpr int kLabelNum = 15;
    static constexpr const char* kLabelNames[kLabelNum] = {
        "text_lv_0",          "text_lv_1",     "text_exp_0",      "text_exp_1",     "text_bullet",
        "text_bullet_attack", "text_bullet_1", "text_skill",      "text_skill_lv",  "text_skill_turn",
        "text_skill_1",       "text_passive",  "text_passive_lv", "text_passive_1", "text_exp_slash"};
    enum nLabel : int {
        kLv0 = 0,
        kLv1,
        kExp0,
        kExp1,
        kBullet,
        kBulletAttack,
        kBullet1,
        kSkill,
        kSkillLv,
        kSkillTurn,
        kSkill1,
        kPassive,
        kPassiveLv,
        kPassive1,
        kExpSlash
    };
    static constexpr unsigned kPassiveMax = 100;
    static constexpr float kDetailArtSide = 512.0f;
    static constexpr const char* kWordClose = "CLOSE";
    static constexpr const char* kWordLock = "push_lock";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";

    // Null (logged) when the dialog or the card widget cannot be made.
    static CUICharaCardDetail* create(CUIDelegate* delegate, const tUserCardOne* card, bool notSeen);
    static CUICharaCardDetail* create(CUIDelegate* delegate, const char* cardId, unsigned level, bool isNew,
                                      unsigned skillLevel, unsigned passiveLevel);
    ~CUICharaCardDetail() override;

    bool CreateModalDialog();
    void SetCard(CCard* card);
    void SetLevel(unsigned level, unsigned max);
    void SetExp(unsigned exp, unsigned need);
    void SetSkillParam(unsigned level);
    void SetPassiveParam(unsigned level);
    void SetNew(bool isNew);
    void SetLockButton(bool show, bool locked, bool bright);
    bool IsBusy() const override { return mBusy; }
    void Terminate();

    CAppModalUI2* GetDialog() const { return mDialog; }
    eng::ui::Button* GetButton(int i) const { return i >= 0 && i < kButtonNum ? mButtons[i] : nullptr; }
    eng::ui::Widget* GetLabel(int i) const { return i >= 0 && i < kLabelNum ? mLabels[i] : nullptr; }
    eng::ui::Widget* GetExpBar() const { return mExpBar; }
    eng::ui::Widget* GetNewImage() const { return mNewImage; }
    CCard* GetCard() const { return mCardWidget; }

    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackOpenEndWindow();

private:
    bool InitOwned(CUIDelegate* delegate, const tUserCardOne* card, bool notSeen);
    bool InitById(CUIDelegate* delegate, const char* cardId, unsigned level, bool isNew, unsigned skillLevel,
                  unsigned passiveLevel);
    static unsigned NeedFor(const CCard& card, unsigned level, unsigned max);

    CUIDelegate* mDelegate = nullptr;
    CAppModalUI2* mDialog = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    eng::ui::Widget* mCardImage = nullptr;
    eng::ui::Widget* mBulletImage = nullptr;
    eng::ui::Widget* mNewImage = nullptr;
    eng::ui::Widget* mAttributeImage = nullptr;
    std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    eng::ui::Widget* mExpBar = nullptr;
    const tUserCardOne* mUserCard = nullptr;
    CCard* mCardWidget = nullptr;
    bool mBusy = true;
};
