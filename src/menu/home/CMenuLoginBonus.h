// The daily login bonus, hosted by "menuloginbonus": the stamp sheet of the seven-day cycle, a dialog
// with today's and tomorrow's running bonus, a dialog with the next total-days reward, then the list of
// everything received today; its OK clears the pending bonus and shows the notice list. One state a
// frame from a small stack; each tap pushes the next state. Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIScrollButtonList;
class tUserLoginBonusOne;
namespace eng::ui {
class TouchGroup;
class Widget;
}  // namespace eng::ui

extern const char* const gLoginBonus_Title;
extern const char* const gLoginBonus_SequenceDays;
extern const char* const gLoginBonus_TotalDays;
extern const char* const gLoginBonus_TotalDaysItem;
extern const char* const gLoginBonus_GetToday;
extern const char* const gLoginBonus_LeftUntil;
extern const char* const gLoginBonus_GetGold;
extern const char* const gLoginBonus_GetItem;
extern const char* const gLoginBonus_ItemText_Running;
extern const char* const gLoginBonus_ItemText_Total;
extern const char* const gLoginBonus_ItemText_GetItem;
extern const char* const gLoginBonus_ItemText_GetItemBySheet;
extern const char* const gLoginBonus_ItemText_Friend;
extern const char* const gLoginBonus_ItemText_HelpNum;
extern const char* const gLoginBonus_ItemText_CounterNum;

class CMenuLoginBonus : public eng::Node, public CUIDelegate {
public:
    static constexpr int kStateStackMax = 8;
    static constexpr int kSlotNum = 7;
    static constexpr const char* kSheetLayout = "UI/dialog_bonus_1.json";
    static constexpr int kSheetResolutionType = 1;
    static constexpr int kRunningDialog = 59;
    static constexpr int kTotalDialog = 60;
    static constexpr const char* kTapPanel = "panel_tap";
    static constexpr const char* kIconFormat = "image_icon_%d";
    static constexpr const char* kFrameFormat = "image_frame_%d";
    static constexpr const char* kSelectFormat = "image_select_%d";
    static constexpr const char* kStampFormat = "image_ok_%d";
    static constexpr const char* kFramePicture = "UI/loginbornus01.png";
    static constexpr const char* kStampPicture = "UI/loginbornus02.png";
    static constexpr const char* kListTitle = "text_title";
    static constexpr const char* kOkButton = "button_1";
    static constexpr const char* kHelperItem = "it0001";
    static constexpr const char* kSoundOk = "Sound/se/SE_OK.mp3";
    static constexpr const char* kNoticeScene = "menuetcnoticescene";
    // The version text the analytics user data carries.
    static constexpr int kVersion[3] = {1, 1, 2};

    CMenuLoginBonus() = default;
    ~CMenuLoginBonus() override;
    bool init() override;
    void update(float dt) override;

    virtual const char* GetClassName() const { return "CMenuLoginBonus"; }
    void callbackMenu(const char* command) override {}
    void callbackScrollButtonList(const char* command, int tag) override {}
    virtual void callbackReleaseButton_OK(eng::Ref* sender);
    virtual void CreateScrollButtonList();
    virtual void AddBonusList();
    virtual void AddHelpPointList();
    virtual void AddFRewardList();
    virtual void AddCounterList();

    // The taps on the sheet and the two dialogs.
    void callbackStampSheetOK(eng::Ref* sender);
    void callbackSequenceOK(eng::Ref* sender);
    void callbackTotalOK(eng::Ref* sender);
    // Releases the list, destroys the three dialogs and removes the controller's layer; safe to repeat.
    void Terminate();

    int GetStampDay() const { return mStampDay; }
    CAppModalUI2* GetStampDialog() const { return mStampDialog; }
    CAppModalUI2* GetRunningDialog() const { return mRunningDialog; }
    CAppModalUI2* GetTotalDialog() const { return mTotalDialog; }
    eng::ui::Widget* GetSheet() const { return mSheet; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    CUIScrollButtonList* GetList() const { return mList; }
    int GetStateDepth() const { return mDepth; }

private:
    using State = void (CMenuLoginBonus::*)();

    void Reset();
    bool PushState(State state);
    void PopState();
    void StateStampInitialize();
    void StateSequenceInitialize();
    void StateTotalInitialize();
    void StateListInitialize();
    void RefreshList();
    // The "%dゴールド" or "%s%d個" text of a reward; empty (logged) for an unknown item.
    static std::string RewardText(const tUserLoginBonusOne& entry);
    static void DestroyDialog(CAppModalUI2** dialog);

    std::array<State, kStateStackMax> mStates{};
    int mDepth = 0;
    State mState = nullptr;
    CAppModalUI2* mStampDialog = nullptr;
    eng::ui::TouchGroup* mStampLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mSheet = nullptr;
    CAppModalUI2* mRunningDialog = nullptr;
    CAppModalUI2* mTotalDialog = nullptr;
    int mStampDay = 0;
};
