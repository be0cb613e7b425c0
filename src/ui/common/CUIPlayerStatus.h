// The menu frame's status bar at the top of every menu screen: name, gems, gold, level and experience,
// the stamina gauge with its count and next-point timer, and three battle-point boxes with theirs.
// Stamina and battle points recover on the device clock between replies: one point per recovery
// interval ("recoverAP", "recoverBP") from the value and time the server gave, up to the maximum; an
// interval of 0 or less means no recovery. Built on the "menu" layer and owned by the menu frame;
// the owner calls Update every frame. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>

#include "app/CInterpolateValue.h"
#include "app/CWidgetBase.h"
#include "data/tUserStatus.h"

class CUIDelegate;
namespace eng::ui {
class CheckBox;
class LoadingBar;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUIPlayerStatus : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/status_2.json";
    static constexpr int kResolutionType = 1;
    // Seconds between checks of the live status against the one shown.
    static constexpr float kCheckSeconds = 1.0f;
    // The stamina gauge's fill time and curve.
    static constexpr float kGaugeSeconds = 0.5f;
    static constexpr int kBpMax = 3;

    // One recovering value: its state stack (up to 8), the server's base value and time, the current
    // value, and the timer to the next point.
    class CRecoverData {
    public:
        static constexpr int kStackMax = 8;
        virtual ~CRecoverData() = default;
        virtual const char* GetClassName() const = 0;

        // Takes the server values, recomputes, and chooses the state.
        void RefreshAll(int base, int maximum, time_t baseTime, int interval);
        // One frame of the current state.
        void Update(float dt);
        int GetNow() const { return mNow; }
        int GetMax() const { return mMax; }
        int GetSecondsToNext() const { return mSecondsToNext; }
        bool IsTimerRunning() const;

    protected:
        using State = void (CRecoverData::*)();
        void Calculate();
        void ChooseState();
        void Push(State state);
        void StateChange();
        void StateTimer();
        void StateMax() {}
        // The part's own widgets: the gauge (stamina only) and the labels or boxes.
        virtual void UpdateGauge() {}
        virtual void UpdateLabels() = 0;

        std::array<State, kStackMax> mStack{};
        int mDepth = 0;
        State mState = nullptr;
        float mFrameTime = 0.0f;
        int mBase = 0;
        int mNow = 0;
        int mMax = 0;
        time_t mBaseTime = 0;
        int mInterval = 0;
        int mSecondsToNext = 0;
        time_t mLastCalc = 0;
    };

    class CApData : public CRecoverData {
    public:
        explicit CApData(eng::ui::Widget* root);
        const char* GetClassName() const override { return "CApData"; }
        void Refresh();
        // Advances the gauge's fill as well.
        void Step(float dt);
        eng::ui::LoadingBar* GetBar() const { return mBar; }

    private:
        void UpdateGauge() override;
        void UpdateLabels() override;

        eng::ui::LoadingBar* mBar = nullptr;
        eng::ui::Widget* mTextNow = nullptr;
        eng::ui::Widget* mTextMax = nullptr;
        eng::ui::Widget* mTextTime = nullptr;
        CInterpolateValue mGauge;
    };

    class CBpData : public CRecoverData {
    public:
        explicit CBpData(eng::ui::Widget* root);
        const char* GetClassName() const override { return "CBpData"; }
        void Refresh();

    private:
        void UpdateLabels() override;

        std::array<eng::ui::CheckBox*, kBpMax> mBoxes{};
        eng::ui::Widget* mTextTime = nullptr;
    };

    // Built on `layer`, which the panel holds until it goes; null (logged) without a layer or a readable
    // layout.
    static CUIPlayerStatus* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIPlayerStatus() override;
    // Deletes both parts, removes the widget and builds again.
    void ReCreate();
    // Shows the live player status and gems, and refreshes both parts.
    void RefreshAllUI();
    // Both parts step; about once a second a changed status or gem count is shown.
    void Update(float dt) override;
    int GetNowAp() const { return mAp ? mAp->GetNow() : 0; }
    int GetNowBp() const { return mBp ? mBp->GetNow() : 0; }
    void UpdateExp();
    // Takes the widget off the layer; the owner calls it before releasing the panel.
    void Terminate();

    eng::ui::Widget* GetRoot() const { return mRoot; }
    const CApData* GetApData() const { return mAp.get(); }
    const CBpData* GetBpData() const { return mBp.get(); }

private:
    template <class T>
    friend T* CreatePanelOnLayer(eng::ui::TouchGroup* layer, CUIDelegate* delegate, const char* tag);
    bool Build();

    float mFrameTime = 0.0f;
    float mCheckTime = 0.0f;
    CUIDelegate* mDelegate = nullptr;
    tUserStatus mShown;
    int32_t mShownGem = 0;
    eng::ui::Widget* mRoot = nullptr;
    eng::ui::TouchGroup* mLayer = nullptr;
    eng::ui::Widget* mTextName = nullptr;
    eng::ui::Widget* mTextStone = nullptr;
    eng::ui::Widget* mTextGold = nullptr;
    eng::ui::Widget* mTextLv = nullptr;
    eng::ui::Widget* mTextExp = nullptr;
    eng::ui::LoadingBar* mBarExp = nullptr;
    std::unique_ptr<CApData> mAp;
    std::unique_ptr<CBpData> mBp;
};
