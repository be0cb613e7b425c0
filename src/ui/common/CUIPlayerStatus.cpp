/*
 * Shows the player's name, level, experience, money and gems, plus two values that refill with
 * time. Each refilling value is worked out from a base amount, a base time and an interval, and a
 * small state machine counts down to the next point. Update drives both every frame and from time
 * to time compares the live data with the copy last shown, redrawing everything on a difference.
 * Build creates the two trackers after the root, and Terminate drops them before it.
 */
#include "ui/common/CUIPlayerStatus.h"

#include <string>

#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "data/CResourceData.h"
#include "data/CUserData.h"
#include "data/tCurveParam.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/common/CUILayerPanel.h"

namespace {

constexpr const char* kLogTag = "CUIPlayerStatus";
constexpr int kPercent = 100;

time_t Now() {
    return static_cast<time_t>(eng::Clock::getTime());
}

// A missing row gives 0, which the recovery code below takes as "does not refill".
int ConstValue(const char* name) {
    const tConstParam* row = tConstParam::Find(name);
    return row ? row->Value() : 0;
}

void SetNumber(eng::ui::Widget* label, long long value) {
    if (label) CAppUIUtil::SetText(label, std::to_string(value).c_str());
}

void SetTimer(eng::ui::Widget* label, int seconds) {
    if (label)
        CAppUIUtil::SetText(label, CAppTool::RemainingTimeBySecond(seconds, CAppTool::kTimeMS).c_str());
}

}  // namespace

// The order matters: Calculate settles mNow, which UpdateGauge draws and ChooseState tests.
void CUIPlayerStatus::CRecoverData::RefreshAll(int base, int maximum, time_t baseTime, int interval) {
    mBase = base;
    mNow = base;
    mMax = maximum;
    mBaseTime = baseTime;
    mInterval = interval;
    Calculate();
    UpdateGauge();
    ChooseState();
}

void CUIPlayerStatus::CRecoverData::Calculate() {
    if (mBase >= mMax) {
        // A server value above the maximum stays on screen as it is.
        mBase = mMax;
        mSecondsToNext = 0;
        mLastCalc = 0;
        return;
    }
    const time_t now = Now();
    mLastCalc = now;
    // Without a positive interval the value stays at its base; this also keeps the divisions below
    // from dividing by zero.
    if (mInterval <= 0) {
        mNow = mBase;
        mSecondsToNext = 0;
        return;
    }
    // A base time in the future counts as no time passed.
    const time_t elapsed = now > mBaseTime ? now - mBaseTime : 0;
    const time_t gained = elapsed / mInterval;
    // Always reckoned from the base, so repeated calls add no error. With base 3, maximum 10,
    // interval 180 and 400 seconds passed, two points are gained: mNow is 5 and the next comes in
    // 180 - 40 = 140 seconds.
    const long long now64 = static_cast<long long>(mBase) + gained;
    if (now64 < mMax) {
        mNow = static_cast<int>(now64);
        mSecondsToNext = mInterval - static_cast<int>(elapsed % mInterval);
    } else {
        mBase = mNow = mMax;
        mSecondsToNext = 0;
    }
}

void CUIPlayerStatus::CRecoverData::Push(State state) {
    if (mDepth >= kStackMax) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: state stack full", GetClassName());
        return;
    }
    // The state pushed last is the one Update runs.
    mStack[mDepth++] = state;
    mState = state;
}

// Starts the stack anew each time. Below the maximum, StateTimer lies on top of StateChange and
// writes the labels on its next run; otherwise nothing counts down, so the labels are written
// here.
void CUIPlayerStatus::CRecoverData::ChooseState() {
    mDepth = 0;
    if (mNow < mMax && mInterval > 0) {
        Push(&CRecoverData::StateChange);
        Push(&CRecoverData::StateTimer);
    } else {
        UpdateLabels();
        Push(&CRecoverData::StateMax);
    }
}

void CUIPlayerStatus::CRecoverData::StateChange() {
    ChooseState();
}

void CUIPlayerStatus::CRecoverData::StateTimer() {
    const time_t now = Now();
    // The clock was set back: wait until it passes the last calculation again.
    if (now < mLastCalc) return;
    // Whole seconds since the last run are taken off, so most frames subtract 0.
    mSecondsToNext -= static_cast<int>(now - mLastCalc);
    mLastCalc = now;
    if (mSecondsToNext <= 0) {
        // Recalculating from the base, rather than adding one point, also covers a long pause in
        // which several intervals went by.
        Calculate();
        UpdateGauge();
        ChooseState();
    }
    UpdateLabels();
    if (mNow >= mMax && mDepth > 0) {
        mDepth = 1;
        mState = mStack[0];
    }
}

void CUIPlayerStatus::CRecoverData::Update(float dt) {
    mFrameTime = dt;
    if (mState) (this->*mState)();
}

bool CUIPlayerStatus::CRecoverData::IsTimerRunning() const {
    return mState == &CRecoverData::StateTimer;
}

CUIPlayerStatus::CApData::CApData(eng::ui::Widget* root) {
    if (root) {
        mBar = eng::ui::WidgetAs<eng::ui::LoadingBar>(root->getChildByName("bar_stamina"));
        mTextNow = root->getChildByName("text_stamina_0");
        mTextMax = root->getChildByName("text_stamina_1");
        mTextTime = root->getChildByName("text_time");
    }
    // Must follow the lookups, because the refresh draws into the widgets found above.
    Refresh();
}

void CUIPlayerStatus::CApData::Refresh() {
    const tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    RefreshAll(status->mAp, status->mApMax, static_cast<time_t>(status->mApTime), ConstValue("recoverAP"));
}

void CUIPlayerStatus::CApData::Step(float dt) {
    Update(dt);
    if (mGauge.IsPlaying()) {
        mGauge.Progress(dt);
        if (mBar) mBar->setPercent(static_cast<int>(mGauge.GetValue()));
    }
}

void CUIPlayerStatus::CApData::UpdateGauge() {
    if (!mBar) return;
    // Whole percent, rounded down: 45 of 60 gives 75. A maximum below 1 is taken as 1 to avoid
    // dividing by zero.
    const int target = mNow * kPercent / (mMax < 1 ? 1 : mMax);
    if (mBar->getPercent() == target) return;
    // Starts from the percent now drawn, so a new target during a running animation does not make
    // the bar jump.
    mGauge.Start(static_cast<float>(mBar->getPercent()), static_cast<float>(target), kGaugeSeconds,
                 CInterpolate::kCubicEaseOut);
}

void CUIPlayerStatus::CApData::UpdateLabels() {
    SetTimer(mTextTime, mSecondsToNext);
    SetNumber(mTextNow, mNow);
    SetNumber(mTextMax, mMax);
}

CUIPlayerStatus::CBpData::CBpData(eng::ui::Widget* root) {
    if (root) {
        const char* names[kBpMax] = {"checkbox_bp_1", "checkbox_bp_2", "checkbox_bp_3"};
        for (int i = 0; i < kBpMax; ++i)
            mBoxes[i] = eng::ui::WidgetAs<eng::ui::CheckBox>(root->getChildByName(names[i]));
        mTextTime = root->getChildByName("text_bp_time");
    }
    Refresh();
}

void CUIPlayerStatus::CBpData::Refresh() {
    const tUserStatus* status = tUserStatus::Instance();
    if (!status) return;
    // The maximum is the number of checkboxes, not a value from the status.
    RefreshAll(status->mBp, kBpMax, static_cast<time_t>(status->mBpTime), ConstValue("recoverBP"));
}

void CUIPlayerStatus::CBpData::UpdateLabels() {
    for (int i = 0; i < kBpMax; ++i) {
        // With a value of 2, boxes 0 and 1 are ticked and box 2 is not.
        if (mBoxes[i]) mBoxes[i]->setSelectedState(mNow > i);
    }
    SetTimer(mTextTime, mSecondsToNext);
}

CUIPlayerStatus* CUIPlayerStatus::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    return CreatePanelOnLayer<CUIPlayerStatus>(layer, delegate, kLogTag);
}

CUIPlayerStatus::~CUIPlayerStatus() {
    // Has to run while mLayer is still held, since it removes the root from it.
    Terminate();
    if (mLayer) mLayer->release();
}

bool CUIPlayerStatus::Build() {
    mRoot = BuildOnLayer(mLayer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    mTextName = mRoot->getChildByName("text_name");
    mTextStone = mRoot->getChildByName("text_stone");
    mTextGold = mRoot->getChildByName("text_gold");
    mTextLv = mRoot->getChildByName("text_lv");
    mTextExp = mRoot->getChildByName("text_exp");
    mBarExp = eng::ui::WidgetAs<eng::ui::LoadingBar>(mRoot->getChildByName("bar_exp"));
    mAp = std::make_unique<CApData>(mRoot);
    mBp = std::make_unique<CBpData>(mRoot);
    RefreshAllUI();
    mCheckTime = 0.0f;
    return true;
}

void CUIPlayerStatus::Terminate() {
    // Both trackers hold pointers to widgets under the root, so they go before the root is
    // removed.
    mAp.reset();
    mBp.reset();
    if (mRoot && mLayer) mLayer->removeWidget(mRoot);
    mRoot = nullptr;
    mTextName = mTextStone = mTextGold = mTextLv = mTextExp = nullptr;
    mBarExp = nullptr;
}

void CUIPlayerStatus::ReCreate() {
    Terminate();
    if (mLayer) Build();
}

void CUIPlayerStatus::RefreshAllUI() {
    const tUserStatus* status = tUserStatus::Instance();
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!status || !user) return;
    // This copy and the gem count are what Update compares against, so taking them here ends the
    // difference that led to the redraw.
    mShown = *status;
    mShownGem = user->GetGem();
    if (mTextName) CAppUIUtil::SetText(mTextName, mShown.mName.c_str());
    SetNumber(mTextStone, mShownGem);
    if (mTextGold) {
        std::string gold;
        // A negative amount shows as 0; cast straight to unsigned, -1 would become 4294967295
        // where unsigned has 32 bits.
        CAppTool::StringConvertByComma(static_cast<unsigned>(mShown.mMoney < 0 ? 0 : mShown.mMoney), &gold);
        CAppUIUtil::SetText(mTextGold, gold.c_str());
    }
    SetNumber(mTextLv, mShown.mLevel);
    UpdateExp();
    if (mAp) mAp->Refresh();
    if (mBp) mBp->Refresh();
}

void CUIPlayerStatus::UpdateExp() {
    const tUserStatus* status = tUserStatus::Instance();
    const CResourceData* data = CResourceData::Instance();
    if (!status) return;
    // At the highest rank, or without the resource data, there is no next goal, so both bar and
    // number show 0.
    if (CGameTool::Data::IsPlayerRankMax() || !data) {
        if (mBarExp) mBarExp->setPercent(0);
        SetNumber(mTextExp, 0);
        return;
    }
    // The goal is looked up under the level after the current one, with a negative level taken as
    // 0.
    const long long next = data->RankExp(static_cast<unsigned>(status->mLevel < 0 ? 0 : status->mLevel) + 1);
    const long long exp = status->mExp;
    const int percent =
        next == 0 ? 0 : static_cast<int>(static_cast<double>(exp) / static_cast<double>(next) * kPercent);
    if (mBarExp) mBarExp->setPercent(percent);
    // The label shows what is left, the bar what is done: 150 of 600 gives a bar of 25 and the
    // number 450.
    SetNumber(mTextExp, next - exp);
}

void CUIPlayerStatus::Update(float dt) {
    CWidgetBase::Update(dt);
    mFrameTime = dt;
    if (mAp) mAp->Step(dt);
    if (mBp) mBp->Update(dt);
    mCheckTime += dt;
    // The countdowns above run every frame; only the comparison below waits for the interval.
    if (mCheckTime <= kCheckSeconds) return;
    mCheckTime = 0.0f;
    const tUserStatus* status = tUserStatus::Instance();
    const CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!status || !user) return;
    // Gems come from the user data, not the status, so they need a comparison of their own.
    if (status->IsDifference(mShown) || user->GetGem() != mShownGem) RefreshAllUI();
}
