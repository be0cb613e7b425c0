// The download window's panel: the progress bar and its percentage, and a tip from the master data
// ("memo") that a tap on the window changes. Reports "finish" to its delegate once the value reaches the
// maximum. Main thread only.
#pragma once

#include <vector>

#include "app/CWidgetBase.h"

namespace eng {
class Ref;
namespace ui {
class ImageView;
class LabelBMFont;
class LoadingBar;
class TouchGroup;
}  // namespace ui
}  // namespace eng

class CUIDelegate;
class tDownloadMemoParam;

class CUIDownloadUpdate : public CWidgetBase {
public:
    static constexpr const char* kLayoutFile = "UI/dialog_download.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kWindowName = "image_window";
    enum nLabel : int { kLabelTitle = 0, kLabelMemo = 1, kLabelValue = 2, kLabelNum = 3 };
    static constexpr const char* kLabelNames[kLabelNum] = {"text_title", "text_memo", "text_value_0"};
    static constexpr const char* kBarName = "bar_download";
    static constexpr const char* kFinishCommand = "finish";
    // Draws of a memo index that may repeat the last one; the last draw is taken as it is.
    static constexpr int kMemoDraws = 50;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";

    // Null (logged) when the layout cannot be read.
    static CUIDownloadUpdate* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIDownloadUpdate() override;

    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void InitializeUIParts();
    // Shows another memo than the last one (when there are two or more).
    void UpdateMainString();
    // Stores and shows the pair; nothing when both are the values held.
    void SetProgress(float value, float maximum);
    void UpdateProgress();
    void FinishDownload();
    void CallbackReleaseWindow(eng::Ref* sender);
    void Update(float dt) override {}

    float GetValue() const { return mValue; }
    float GetMaximum() const { return mMaximum; }
    size_t GetMemoCount() const { return mMemos.size(); }
    // -1 while no memo was shown.
    int GetMemoIndex() const { return mMemoIndex; }
    eng::ui::LabelBMFont* GetLabel(nLabel label) const { return mLabels[label]; }
    eng::ui::LoadingBar* GetBar() const { return mBar; }
    eng::ui::ImageView* GetWindowImage() const { return mWindow; }

private:
    CUIDelegate* mDelegate = nullptr;
    eng::ui::ImageView* mWindow = nullptr;
    eng::ui::LabelBMFont* mLabels[kLabelNum] = {};
    eng::ui::LoadingBar* mBar = nullptr;
    float mValue = 0.0f;
    float mMaximum = 0.0f;
    std::vector<const tDownloadMemoParam*> mMemos;
    int mMemoIndex = -1;
};
