// The gacha top's panel: three tabs choose one of three windows (friend-point, gem, weekday gacha), each
// with its prices, what the player holds, a button for one draw and one for several, the remaining time
// and the banner; a badge per tab counts the draws the player can afford. A draw button reports
// callbackGachaStart to the delegate; the list button opens the gacha information page. Also owns the
// odds dialog, which stays hidden. Built on its owner's UI layer. Main thread only.
#pragma once

#include <array>
#include <ctime>
#include <memory>

#include "app/CWidgetBase.h"
#include "engine/base/Selectors.h"

class CUIDelegate;
class CUIGachaContentList;
class tGachaParam;
class tItemParam;
namespace eng::ui {
class Button;
class ImageView;
class TouchGroup;
class Widget;
}  // namespace eng::ui

class CUIGachaTop : public CWidgetBase {
public:
    static constexpr int kWindowNum = 3;
    enum nWindow : unsigned { kWindowFree = 0, kWindowGem = 1, kWindowJewel = 2 };
    static constexpr const char* kButtonNames[kWindowNum] = {"button_gacha_3", "button_gacha_1",
                                                             "button_gacha_2"};
    static constexpr const char* kLabelNames[2] = {"text_stone", "text_gold"};
    static constexpr const char* kGachaNames[kWindowNum] = {"image_window_3", "image_window_1_5",
                                                            "image_window_2"};
    static constexpr const char* kBadgeImageNames[kWindowNum] = {"image_count_3", "image_count_1",
                                                                 "image_count_2"};
    static constexpr const char* kBadgeLabelNames[kWindowNum] = {"text_count_3", "text_count_1",
                                                                 "text_count_2"};
    static constexpr const char* kLayoutFile = "UI/menu_gacha_2.json";
    static constexpr int kResolutionType = 1;
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kWebViewScene = "menuwebview";
    static constexpr const char* kBannerFormat = "notice/%s.png";
    static constexpr unsigned kBadgeMax = 99;
    static constexpr const char* kGemBadge = "!";
    // Draws the second button of the friend-point and weekday windows offers at most.
    static constexpr unsigned kMultiMax = 10;
    static constexpr unsigned kTenDraws = 10;

    static constexpr const char* kHaveCost = "※%s %d個所持";
    static constexpr const char* kHaveCostBySheet = "※%s %d枚所持";
    static constexpr const char* kNeedCost = "%d個必要";
    static constexpr const char* kNeedCostBySheet = "%d枚必要";
    static constexpr const char* kOverPlay = "%d回削る";

    // One gacha's window: its three draw panels, list button, held and remaining-time labels, and the
    // cost it was last given.
    class CGachaWindowOne {
    public:
        static constexpr int kEntryNum = 3;
        static constexpr int kListTag = 3;
        static constexpr const char* kPanelNames[kEntryNum] = {"panel_button_1", "panel_button_2",
                                                               "panel_button_3"};

        struct tButtonEntry {
            eng::ui::Widget* mPanel = nullptr;
            eng::ui::Button* mButton = nullptr;
            eng::ui::Widget* mTextButton = nullptr;
            eng::ui::Widget* mTextCost = nullptr;
            eng::ui::ImageView* mImageCost = nullptr;
        };

        virtual ~CGachaWindowOne() = default;
        virtual const char* GetClassName() const { return "CGachaWindowOne"; }
        // Draws the player can afford at the price per draw.
        virtual unsigned PlayMaxCount() const;

        // Finds the widgets under the window; a missing one is logged and skipped.
        void Initialize(eng::ui::Widget* window);
        void SetCost(const tItemParam* item, unsigned count, unsigned maximum, unsigned held);
        // The ten-draw offer on the second button.
        void SetMaxCost(const tItemParam* item, unsigned count, unsigned maximum, unsigned held);
        void ResetMaxCost();
        void SetLimitSec(long seconds);
        void SetButtonBright(int nButton, bool bright);
        void SetButtonEnable(int nButton, bool enabled);
        // Every draw button's and the list button's tap handler.
        void SetButtonReleaseEvent(eng::Ref* target, eng::SEL_CallFuncO handler);
        void SetEnabled(bool enabled);
        bool IsEnabled() const;
        void Terminate() {}

        // Shows or hides one draw panel.
        void SetPanelVisible(int nButton, bool visible);

        const tGachaParam* mGacha = nullptr;
        eng::ui::Widget* mWindow = nullptr;
        std::array<tButtonEntry, kEntryNum> mEntries{};
        eng::ui::Button* mListButton = nullptr;
        eng::ui::Widget* mTextHave = nullptr;
        eng::ui::Widget* mTextTime = nullptr;
        const tItemParam* mCostItem = nullptr;
        const tItemParam* mMaxItem = nullptr;
        long mLimitSec = 0;
        unsigned mCount = 0;
        unsigned mMaxCount = 0;
        unsigned mMaximum = 0;
        unsigned mMulti = 0;
        unsigned mHeld = 0;
        unsigned mMaxHeld = 0;
    };

    // The gem window: its badge counts only while the primary cost item is the one in use.
    class CGachaWindowOneByGem : public CGachaWindowOne {
    public:
        const char* GetClassName() const override { return "CGachaWindowOneByGem"; }
        unsigned PlayMaxCount() const override;
    };

    // Null (logged) without a layer or a readable layout.
    static CUIGachaTop* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    ~CUIGachaTop() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate);
    void ReInitialize();
    // Hides a shown odds dialog; false when there was none to hide.
    bool KeyBackClicked();
    void SetActiveGachaWindow(unsigned n);
    void RefreshLabel();
    void RefreshBadge();
    void InitializeBadge(eng::ui::Widget* root);
    void InitializeGachaWindows(eng::ui::Widget* root);
    void RefreshGachaWindow_Free();
    void RefreshGachaWindow_Gem();
    void RefreshGachaWindow_Jewel();
    void RefreshGachaBanner(const char* name);
    void CallbackReleaseButton(eng::Ref* sender);
    void CallbackReleaseGachaButton(eng::Ref* sender);
    void Terminate();
    const char* GetClassName() const { return "CUIGachaTop"; }

    unsigned GetActiveWindow() const { return mActive; }
    CGachaWindowOne* GetWindow(unsigned n) const { return n < kWindowNum ? mWindows[n].get() : nullptr; }
    eng::ui::Button* GetTab(unsigned n) const { return n < kWindowNum ? mTabs[n] : nullptr; }
    eng::ui::Widget* GetBadge(unsigned n) const { return n < kWindowNum ? mBadges[n] : nullptr; }
    eng::ui::Widget* GetBadgeLabel(unsigned n) const { return n < kWindowNum ? mBadgeLabels[n] : nullptr; }
    eng::ui::Widget* GetLabel(int n) const { return n >= 0 && n < 2 ? mLabels[n] : nullptr; }
    CUIGachaContentList* GetContentList() const { return mContentList; }
    eng::ui::Widget* GetRoot() const { return mRoot; }

private:
    // The time the windows are filled for: the game clock.
    static time_t Now();
    // The window's gacha, remaining time and banner after its costs are set.
    void FinishWindow(CGachaWindowOne* window, const tGachaParam* gacha, long seconds);

    CUIDelegate* mDelegate = nullptr;
    eng::ui::Widget* mRoot = nullptr;
    std::array<eng::ui::Button*, kWindowNum> mTabs{};
    std::array<eng::ui::Widget*, 2> mLabels{};
    CUIGachaContentList* mContentList = nullptr;
    std::array<std::unique_ptr<CGachaWindowOne>, kWindowNum> mWindows;
    unsigned mActive = kWindowGem;
    std::array<eng::ui::Widget*, kWindowNum> mBadges{};
    std::array<eng::ui::Widget*, kWindowNum> mBadgeLabels{};
};
