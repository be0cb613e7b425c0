// The duel reach rewards, hosted by "menuduel_reachlist": the rewards of the reach in force on the
// shown day (today or the day before), each marked when the day's highest pirate points reach its
// need, with a button that switches between the two days. Main thread only.
#pragma once

#include <ctime>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "ui/CUIDelegate.h"

class CAppModalUI2;
class CUIScrollButtonList;
class tDuelReachParam;
class tReachRewardParam;
struct tUIScrollButtonItemData;
struct tUIScrollCategoryItemData;
namespace eng::ui {
class Button;
class LabelBMFont;
class TouchGroup;
}  // namespace eng::ui

class CMenuDuelReachList : public eng::Node, public CUIDelegate {
public:
    static constexpr const char* kDayButtonName = "button_1";
    static constexpr const char* kDayCaptionName = "text_button_1";
    static constexpr const char* kTermLabelName = "text_term";
    static constexpr const char* kToToday = "今日の報酬に切り替える";
    static constexpr const char* kToPreviousDay = "前日の報酬に切り替える";
    static constexpr const char* kReached = "獲得済み";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    static constexpr time_t kDaySeconds = 86400;

    CMenuDuelReachList() = default;
    ~CMenuDuelReachList() override;
    bool init() override;
    virtual const char* GetClassName() const { return "CMenuDuelReachList"; }
    // The parameter is ignored: the list is rebuilt for the chosen day.
    virtual void ReInitialize(eng::Ref* param = nullptr);
    // The scene keeps the back key to itself; the close button's path.
    virtual void KeyBackClicked();
    void callbackMenu(const char*) override {}
    void callbackScrollButtonList(const char* command, int tag) override;
    void CallbackDayChange(eng::Ref* sender);

    void RefreshTimeData();
    void RefreshTerm();
    void CreateScrollList();
    void InitializeUniqueWidget();
    void CreateRivalList();
    void AddCategory(const tDuelReachParam* reach);
    void SetCategoryData(tUIScrollCategoryItemData& category, const tDuelReachParam* reach) const;
    bool SetButtonData(tUIScrollButtonItemData& item, const tReachRewardParam* reward) const;
    void AllReleaseScrollItem();
    void EndAddItem();
    void Terminate();

    CUIScrollButtonList* GetScrollList() const { return mList; }
    eng::ui::TouchGroup* GetLayer() const { return mLayer; }
    bool IsPreviousDay() const { return mPreviousDay; }
    time_t GetShownTime() const { return mTime; }
    int32_t GetHighestPoints() const { return mHighest; }
    eng::ui::Button* GetDayButton() const { return mDayButton; }
    eng::ui::LabelBMFont* GetDayCaption() const { return mDayCaption; }

private:
    bool mPreviousDay = false;
    time_t mTime = 0;
    int32_t mHighest = 0;
    CAppModalUI2* mDialog = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    CUIScrollButtonList* mList = nullptr;
    const tDuelReachParam* mReach = nullptr;
    eng::ui::Button* mDayButton = nullptr;
    eng::ui::LabelBMFont* mDayCaption = nullptr;
};
