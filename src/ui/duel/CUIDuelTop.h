// The duel top's panel: the day's record, pirate points, time left, next reward, streak bonus and the
// day's element rule, the defence-log NEW badge, and six buttons whose names go to the delegate.
// Built on its owner's UI layer. Main thread only.
#pragma once

#include <array>
#include <ctime>

#include "app/CWidgetBase.h"

class CUIDelegate;
namespace eng::ui {
class Button;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUIDuelTop : public CWidgetBase {
public:
    enum nButton : int {
        kButtonReward = 0,
        kButtonMedal = 1,
        kButtonLog = 2,
        kButtonHelp = 3,
        kButtonRival = 4,
        kButtonCheck = 5,
        kButtonNum = 6
    };
    static constexpr const char* kButtonNames[kButtonNum + 1] = {
        "button_reward", "button_medal", "button_log", "button_help",
        "button_rival",  "button_check", nullptr};
    static constexpr int kLabelNum = 5;
    static constexpr const char* kLabelNames[kLabelNum] = {"text_1", "text_2", "text_3", "text_4", "text_5"};
    static constexpr const char* kLayoutFile = "UI/menu_battle.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    static constexpr const char* kRecordFormat = "%d勝%d敗";
    static constexpr const char* kNextRewardFormat = "次の報酬「%s %d枚」まであと %d 海賊P";
    static constexpr const char* kAllRewardsTaken = "本日の報酬は全て取得しました";
    static constexpr const char* kStreakFormat = "現在%d連勝中！";
    static constexpr const char* kBonusFormat = "次の勝利ボーナス %d 海賊P";
    static constexpr const char* kAllElements = "全属性 ";
    static constexpr const char* kElementLimited = "属性限定 ";
    static constexpr const char* kWeekdayBattle = "曜バトル";

    // Null (logged) without a layer or a readable layout.
    static CUIDuelTop* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, long now);
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, long now);
    void RefreshAll(long now) { SetStatus(now); }
    void SetStatus(long now);
    void ButtonEnable(int n, bool enable);
    bool ButtonEnable(int n) const;
    void CallbackReleaseButton(eng::Ref* sender);
    void Terminate() {}
    const char* GetClassName() const { return "CUIDuelTop"; }

    eng::ui::Button* GetButton(int n) const { return n >= 0 && n < kButtonNum ? mButtons[n] : nullptr; }
    eng::ui::Widget* GetLabel(int n) const { return n >= 1 && n <= kLabelNum ? mLabels[n - 1] : nullptr; }
    eng::ui::Widget* GetTitle() const { return mTitle; }
    eng::ui::Widget* GetNewBadge() const { return mNew; }

private:
    CUIDelegate* mDelegate = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    std::array<eng::ui::Button*, kButtonNum> mButtons{};
    std::array<eng::ui::Widget*, kLabelNum> mLabels{};
    eng::ui::Widget* mTitle = nullptr;
    eng::ui::Widget* mNew = nullptr;
};
