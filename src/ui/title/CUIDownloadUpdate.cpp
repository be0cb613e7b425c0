/*
 * Drives the download window: SetProgress feeds the number, the bar and the finish report, while a
 * tap on the window swaps the memo text. Init collects the widgets and the memos valid at that
 * moment, then draws the first state. Missing widgets are logged and skipped; only a missing root
 * fails.
 */
#include "ui/title/CUIDownloadUpdate.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CGameTool.h"
#include "data/tCurveParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIDownloadUpdate";

}  // namespace

CUIDownloadUpdate* CUIDownloadUpdate::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIDownloadUpdate();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIDownloadUpdate::~CUIDownloadUpdate() = default;

bool CUIDownloadUpdate::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    eng::ui::Widget* root = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!root) return false;
    auto find = [root](const char* name) {
        eng::ui::Widget* widget = root->getChildByName(name);
        if (!widget)
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s: no widget %s, skipped", kLayoutFile, name);
        return widget;
    };
    mWindow = eng::ui::WidgetAs<eng::ui::ImageView>(find(kWindowName));
    if (mWindow) {
        mWindow->setTouchEnabled(true);
        mWindow->addReleaseEvent(this, eng::CallFuncOSelector(&CUIDownloadUpdate::CallbackReleaseWindow));
    }
    for (int i = 0; i < kLabelNum; ++i)
        mLabels[i] = eng::ui::WidgetAs<eng::ui::LabelBMFont>(find(kLabelNames[i]));
    mBar = eng::ui::WidgetAs<eng::ui::LoadingBar>(find(kBarName));
    tDownloadMemoParam::Find(CGameTool::MenuData::GameTime(), mMemos);
    if (mMemos.empty())
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "no memo is valid now; the layout's text stays");
    InitializeUIParts();
    return true;
}

void CUIDownloadUpdate::InitializeUIParts() {
    UpdateMainString();
    // Must come before UpdateProgress: the fields start at 0 and 0, which would pass the value >=
    // maximum test and report "finish" at once.
    SetProgress(0.0f, 100.0f);
    UpdateProgress();
}

void CUIDownloadUpdate::UpdateMainString() {
    eng::ui::LabelBMFont* label = mLabels[kLabelMemo];
    if (!label || mMemos.empty()) return;
    const int count = static_cast<int>(mMemos.size());
    int index = 0;
    for (int draw = 0; draw < kMemoDraws; ++draw) {
        // The fraction is dropped and the top end capped: with 3 memos a draw of 2.7 gives 2, and
        // 3.0 is cut to 2. The first call takes its first draw because mMemoIndex is -1. With a
        // single memo all the draws give 0 and the same text is shown again.
        index = std::min(
            static_cast<int>(static_cast<unsigned>(CAppTool::RandArea(0.0f, static_cast<float>(count)))),
            count - 1);
        if (index != mMemoIndex) break;
    }
    mMemoIndex = index;
    const char* memo = mMemos[static_cast<size_t>(index)]->Memo();
    // A copy is needed because the conversion below edits the string in place.
    std::string text = memo ? memo : "";
    CAppTool::StringConvertByBR(&text);
    label->setText(text);
}

void CUIDownloadUpdate::SetProgress(float value, float maximum) {
    // Repeating 100 of 100 does not report "finish" twice, but a changed pair that still reaches
    // the maximum reports again.
    if (value == mValue && maximum == mMaximum) return;
    mValue = value;
    mMaximum = maximum;
    UpdateProgress();
}

// The value is shown directly as a percentage; the maximum serves only the finish test. A value of
// 45.678 shows "45.68" and sets the bar to 45.
void CUIDownloadUpdate::UpdateProgress() {
    if (eng::ui::LabelBMFont* label = mLabels[kLabelValue]) {
        char text[32];
        std::snprintf(text, sizeof text, "%3.02f", static_cast<double>(mValue));
        label->setText(text);
    }
    if (mBar) mBar->setPercent(static_cast<int>(mValue));
    if (mValue >= mMaximum) FinishDownload();
}

void CUIDownloadUpdate::FinishDownload() {
    if (mDelegate) mDelegate->callbackMenu(kFinishCommand);
}

void CUIDownloadUpdate::CallbackReleaseWindow(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    UpdateMainString();
}
