// The construction editor's parts palette: a window sliding in from the right edge with the owned parts
// in four category lists. Parts on the ship are dimmed; the root takes the drag of a part out of the
// window through the handlers it installs on the part buttons. Rows outside the visible window are hidden
// with the loading picture in place of their part's. Owned by the editor root; reads the player's owned
// parts and the master data. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "app/CWidgetBase.h"
#include "engine/base/Selectors.h"
#include "engine/ui/UIScrollView.h"

class CConstractRoot;
class CPart;
class tShipPartsSet;
namespace eng::ui {
class Button;
class ImageView;
class Panel;
class Widget;
}  // namespace eng::ui

class CConstractSlideMenu : public CWidgetBase {
public:
    static constexpr float kOpenMoveSpeed = 0.25f;
    static constexpr float kOpenEaseRate = 0.25f;
    static constexpr const char* kLayoutFile = "UI/parts_slidemenu.json";
    static constexpr int kLayoutAlignRight = 2;
    static constexpr int kCategoryNum = 4;
    // Rows are this tall (points).
    static constexpr float kRowHeight = 228.0f;
    // Home of a hidden category list: moved out of the window.
    static constexpr float kHiddenShift = 1024.0f;
    static constexpr uint8_t kDimOpacity = 76;
    static constexpr int kStateStackSize = 8;
    static constexpr const char* kSeOpen = "Sound/se/SE_OPEN_PARTSBOX.mp3";

    using State = void (CConstractSlideMenu::*)();

    struct tOneCategoryParts {
        eng::ui::ScrollView* mScrollView = nullptr;
        eng::Point mHome;
        std::vector<eng::ui::Button*> mButtons;
        std::vector<eng::ui::ImageView*> mElements;
        std::vector<CPart*> mParts;
        void Reset();
    };

    // Autoreleased; null when Initialize fails.
    static CConstractSlideMenu* create(CConstractRoot* root);
    ~CConstractSlideMenu() override;
    virtual const char* GetClassName() const { return "CConstractSlideMenu"; }
    bool Initialize(CConstractRoot* root);
    bool InitializeWidget();
    void InitializeCullingData();
    void Terminate();

    // One row per owned part, in the player's order; `deck` is not used.
    void LoadUserPartsData(int deck);
    void AddParts(const char* partsId);
    // Installs the handlers on every part button; they keep their events while the list scrolls.
    void InitPushEventAll(eng::Ref* target, eng::SEL_CallFuncO push, eng::SEL_CallFuncO move,
                          eng::SEL_CallFuncO cancel);
    void SetButtonEnable(const char* partsId, bool enabled, bool flag);
    // Every part of the set dimmed, every other bright.
    void UpdateMenu(const tShipPartsSet& set);

    void Open();
    void Close();
    void MenuVisible(bool visible);
    void CalcMoveVec();
    bool IsInAddSpace(const eng::Point& point) const { return mAddThreshold.x >= point.x; }
    void ShowScrollView(int category);
    void ChangeCategory(int category);

    void CullingPanel(bool force);
    void CullingPanel_InScreen(bool force, tOneCategoryParts& list);
    void CullingPanel_AllOff(tOneCategoryParts& list);
    void CullingChangeVisible(eng::ui::Widget* row, bool visible);

    void CallbackReleaseButton_Slide(eng::Ref* widget);
    void CallbackReleaseButton_Category(eng::Ref* button);
    void CallbackFinishOpenMove();
    void CallbackScrolling(eng::Ref* list, eng::ui::ScrollViewEventType event);

    // The states, used as markers of the slide.
    void StateOpenWait() {}
    void StateOpen() {}
    void StateCloseWait() {}
    void StateClose() {}
    State GetState() const { return mState; }
    bool IsOpening() const {
        return mState == &CConstractSlideMenu::StateOpenWait || mState == &CConstractSlideMenu::StateOpen;
    }
    const eng::Point& GetAddThreshold() const { return mAddThreshold; }
    int GetCategory() const { return mCategory; }
    const tOneCategoryParts& GetCategoryParts(int i) const { return mCategories[static_cast<size_t>(i)]; }
    eng::ui::Panel* GetTouchBlocker() const { return mBlocker; }
    const eng::Point& GetOpenPosition() const { return mOpenPos; }
    const eng::Point& GetClosePosition() const { return mClosePos; }
    unsigned GetFitRows() const { return mFitRows; }

private:
    void SetState(State state);
    void Slide(State state, const eng::Point& target);

    std::array<State, kStateStackSize> mStates{};
    int mStateIndex = 0;
    State mState = nullptr;
    CConstractRoot* mRoot = nullptr;
    eng::ui::Panel* mBlocker = nullptr;
    eng::ui::Widget* mDragBg = nullptr;
    eng::ui::Button* mSlideButton = nullptr;
    eng::ui::Widget* mWindow0 = nullptr;
    eng::ui::Widget* mWindow1 = nullptr;
    std::array<eng::ui::Button*, kCategoryNum> mCategoryButtons{};
    int mCategory = 0;
    std::array<tOneCategoryParts, kCategoryNum> mCategories;
    eng::ui::Widget* mRowTemplate = nullptr;
    eng::Point mOpenPos;
    eng::Point mClosePos;
    eng::Point mAddThreshold;
    unsigned mFirstRow = 0;
    unsigned mFitRows = 0;
    float mRemainder = 0.0f;
};
