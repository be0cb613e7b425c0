/*
 * Init loads the panel's layout, wires its buttons and looks up its labels once, and SetStatus
 * then rewrites each text from the user status and the clock value the caller passes in.
 * RefreshAll only forwards to SetStatus, so a later refresh repeats the same pass on the stored
 * widget pointers. Widgets missing from the layout stay null, and SetStatus tests each one before
 * use. A press travels the other way: the pressed widget's name is matched against kButtonNames
 * and handed to the delegate.
 */
#include "ui/duel/CUIDuelTop.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/CAppActionUtil.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CommonText.h"
#include "data/tDuelReachParam.h"
#include "data/tItemParam.h"
#include "data/tUserStatus.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIDuelTop";

}  // namespace

CUIDuelTop* CUIDuelTop::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, long now) {
    return eng::MakeInitialized<CUIDuelTop>([&](CUIDuelTop* top) { return top->Init(layer, delegate, now); });
}

bool CUIDuelTop::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, long now) {
    mDelegate = delegate;
    mLayer = layer;
    eng::ui::Widget* root = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!root) return false;
    // kButtonNum leaves out the null that ends kButtonNames. The cast drops the const of a
    // constexpr array, so the helper may read the names but must never write to them.
    CAppUIUtil::SetButtonsInitialize(mButtons.data(), const_cast<const char**>(kButtonNames), kButtonNum,
                                     root, this, eng::CallFuncOSelector(&CUIDuelTop::CallbackReleaseButton));
    for (int i = 0; i < kLabelNum; ++i) {
        mLabels[i] = root->getChildByName(kLabelNames[i]);
        // A missing label is logged but does not fail Init, so the panel still opens with the
        // texts it has.
        if (!mLabels[i])
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kLabelNames[i]);
    }
    mTitle = root->getChildByName("text_title");
    mNew = root->getChildByName("image_new");
    if (mNew) CAppActionUtil::NewBadgeBlink(mNew);
    // Comes last because SetStatus writes through the pointers gathered above.
    RefreshAll(now);
    return true;
}

void CUIDuelTop::SetStatus(long now) {
    const time_t t = static_cast<time_t>(now);
    const tUserStatus* status = tUserStatus::Instance();
    int32_t kp = 0;
    int32_t reach = 0;
    uint32_t battles = 0;
    uint32_t wins = 0;
    // Without a user status the four values keep their zeros, and the panel shows an empty record.
    if (status) status->PvPDayParam(t, &kp, &reach, &battles, &wins);
    if (mLabels[0]) {
        // The counts are unsigned, so a win count above the battle count would wrap to a huge
        // number; it is held at 0 instead. 10 battles with 7 wins give "7勝3敗".
        const int lost = static_cast<int>(battles >= wins ? battles - wins : 0);
        CAppUIUtil::SetText(mLabels[0],
                            CAppTool::Format(kRecordFormat, static_cast<int>(wins), lost).c_str());
    }
    if (mLabels[1]) CAppUIUtil::SetText(mLabels[1], "", static_cast<int>(kp));
    std::tm local{};
    // Gives the weekday in the device's time zone; the time left and the title below both use it.
    localtime_r(&t, &local);
    if (mLabels[2]) {
        const time_t left = CGameTool::ResourceData::GetLimitSecByWeek(local.tm_wday, t);
        CAppUIUtil::SetText(mLabels[2], CAppTool::RemainingTimeBySecond(left, CAppTool::kTimeWords).c_str());
    }
    if (mLabels[3]) {
        std::vector<const tReachRewardParam*> rewards;
        tReachRewardParam::FindByDuel(t, rewards);
        const tReachRewardParam* next = nullptr;
        for (const tReachRewardParam* reward : rewards) {
            // The first match ends the search, so this finds the nearest reward only if the list
            // is in ascending order. The comparison is strict: with thresholds 100, 300 and 500, a
            // reach of 300 picks 500.
            if (reward && reward->NeedPoint() > reach) {
                next = reward;
                break;
            }
        }
        const int64_t remaining = next ? static_cast<int64_t>(next->NeedPoint()) - kp : 0;
        if (next && remaining > 0) {
            const tItemParam* item = tItemParam::Find(next->ItemId());
            if (!item) {
                // Broken master data: the rest of the panel keeps its state.
                eng::LogTagged(eng::LogLevel::Error, kLogTag, "reward item %s has no record",
                               next->ItemId() ? next->ItemId() : "(none)");
                return;
            }
            // A null name becomes empty text because %s must not receive a null pointer.
            CAppUIUtil::SetText(mLabels[3],
                                CAppTool::Format(kNextRewardFormat, item->Name() ? item->Name() : "",
                                                 static_cast<int>(next->Count()), static_cast<int>(remaining))
                                    .c_str());
        } else {
            CAppUIUtil::SetText(mLabels[3], kAllRewardsTaken);
        }
    }
    if (mLabels[4]) {
        // The bonus is the one for the next win, hence streak + 1. A streak of 3 shows the streak
        // sentence and the bonus for 4; a streak of 0 shows only the bonus for 1.
        const int32_t streak = status ? status->mWinCount : 0;
        std::string text;
        if (streak > 0) text = CAppTool::Format(kStreakFormat, static_cast<int>(streak));
        text +=
            CAppTool::Format(kBonusFormat, static_cast<int>(CGameTool::Data::CalcKp_WinBonus(streak + 1)));
        CAppUIUtil::SetText(mLabels[4], text.c_str());
    }
    if (mTitle) {
        std::string title;
        // tm_wday counts from Sunday as 0, so 0 and 6 are the weekend, when no element is named.
        // On other days the element's name comes before kElementLimited, and an index outside the
        // table leaves the name out.
        if (local.tm_wday == 0 || local.tm_wday == 6) {
            title = kAllElements;
        } else {
            const int32_t element = CGameTool::Data::DayElemnt(t);
            if (element >= 0 && element < kCommonText_ElementCount) title = gCommonText_Element[element];
            title += kElementLimited;
        }
        if (local.tm_wday >= 0 && local.tm_wday < kCommonText_WDayCount)
            title += gCommonText_WDay[local.tm_wday];
        title += kWeekdayBattle;
        CAppUIUtil::SetText(mTitle, title.c_str());
    }
    if (mNew) mNew->setEnabled(status && status->IsNewDefenseData());
}

// Brightness and touch change together, so a dark button cannot be pressed. An index out of range
// does nothing.
void CUIDuelTop::ButtonEnable(int n, bool enable) {
    eng::ui::Button* button = GetButton(n);
    if (!button) return;
    CAppUIUtil::SetButtonBright(button, enable);
    button->setTouchEnabled(enable);
}

// Reads brightness alone, which matches touch as long as changes go through the setter above.
bool CUIDuelTop::ButtonEnable(int n) const {
    eng::ui::Button* button = GetButton(n);
    return button && button->isBright();
}

void CUIDuelTop::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!mDelegate || !button) return;
    const std::string name = button->getName();
    for (int i = 0; i < kButtonNum; ++i) {
        if (name == kButtonNames[i]) {
            CAppSound::PlaySE(kSoundSelect, false);
            // Passes the table's own string, not the local copy of the name, so the pointer stays
            // valid after this call returns. Nothing of the panel is used afterwards.
            mDelegate->callbackMenu(kButtonNames[i]);
            return;
        }
    }
}
