// The shared menu list: a vertical scroll view filled with rows cloned from the title, category and item
// template rows of one of the fourteen list layouts, with optional back, close and sort buttons and an
// optional scroll bar. Presses reach the owner through CUIDelegate::callbackScrollButtonList; with a
// scroll bar, rows out of the window are hidden. The owner retains the panel and calls Terminate before
// releasing it; the layout's tree belongs to the owner's layer. Main thread only.
//   CUIScrollButtonList.cpp        building, rows, presses, scrolling
//   CUIScrollButtonList_ShipParts  the part variant's culling
//   CUIScrollItemUtil.cpp          writing one record into one cloned row
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/CWidgetBase.h"
#include "engine/base/Selectors.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/Widget.h"

class CAppScrollViewSlider;
class CCard;
class CPart;
class CUIDelegate;
namespace eng::ui {
class Button;
class ImageView;
class Panel;
class Slider;
class TouchGroup;
}  // namespace eng::ui

// One item row; a record is copied member by member (the sub-items deeply, the icon widget as a
// reference).
struct tUIScrollButtonItemData {
    // The icon widget's kind: how it is fitted to the icon button.
    enum eIconWidgetKind : int32_t { kIconCard = 0, kIconPart = 1 };

    // The row button's name: the command word sent on release.
    std::string mName = "button";
    int32_t mTag = 0;
    bool mIsNew = false;
    bool mIsClear = false;
    // The icon picture is an atlas frame name (true) or an image file (false).
    bool mIsIconAtlas = false;
    // Empty keeps the layout's picture.
    std::string mIconPicture;
    int32_t mIconWidgetKind = kIconCard;
    // A card or part widget shown on the icon; not owned (the row's icon button takes it).
    eng::ui::Widget* mpIconWidget = nullptr;
    std::string mParamText;
    // Atlas frame of "image_attribute"; empty disables that picture.
    std::string mAttributePicture;
    std::string mText[5];
    std::string mAttentionText;
    bool mIsIconLongTap = false;
    // The receiver of the icon's long tap (not retained), given the icon button.
    eng::Ref* mpLongTapTarget = nullptr;
    eng::SEL_CallFuncO mLongTapHandler = nullptr;
    bool mIsBright = true;
    bool mIsTouchEnable = true;
    bool mIsIconVisible = true;
    bool mIsVisible = true;
    // Written in order into the row's buttons "button_sub_1", "button_sub_2", ...
    std::vector<tUIScrollButtonItemData> mSubItems;

    // The card or part on the icon, whose long tap opens its detail; null leaves the icon without a
    // widget and without a long tap.
    void SetIconCard(CCard* card);
    void SetIconPart(CPart* part);
};

// One title row.
struct tUIScrollTitleItemData {
    // Also the picture's name when it has one.
    std::string mName;
    int32_t mTag = 0;
    std::string mTitle;
    bool mHasPicture = false;
    bool mIsAtlas = false;
};

// One category row.
struct tUIScrollCategoryItemData {
    std::string mName;
    int32_t mTag = 0;
    std::string mCategory;
    bool mHasPicture = false;
    bool mIsAtlas = false;
    std::string mPicture;
    std::string mSubText;
    // Written in order into the row's buttons "button_sub_1", "button_sub_2", ...
    std::vector<tUIScrollButtonItemData> mSubItems;
};

class CUIScrollButtonList : public CWidgetBase {
public:
    // Picks the layout file.
    enum nListType : int32_t {
        kListIconText1 = 0,
        kListIconText2,
        kListIconText3,
        kListIconText4,
        kListDialogIconText1,
        kListDialogIconText2,
        kListDialogIconText3,
        kListShopParts,
        kListRewardList,
        kListFriendList,
        kListRivalList,
        kListBattleLog,
        kListBattleReward,
        kListBattleMedal,
        kListTypeCount
    };

    // Widget names of the list layouts.
    static constexpr const char* kRootName = "root";
    static constexpr const char* kScrollViewName = "scrollview";
    static constexpr const char* kScrollBarName = "scrollbar";
    static constexpr const char* kBackButtonName = "button_back";
    static constexpr const char* kCloseButtonName = "button_close";
    static constexpr const char* kSortButtonName = "button_sort";
    static constexpr const char* kTitlePanelName = "panel_title";
    static constexpr const char* kTitleImageName = "image_title";
    static constexpr const char* kCategoryPanelName = "panel_category";
    static constexpr const char* kCategoryImageName = "image_category";
    static constexpr const char* kItemPanelName = "panel_item";
    static constexpr const char* kItemButtonName = "button_item";
    static constexpr const char* kIconButtonName = "button_icon";
    // The words the fixed buttons send, each with 0.
    static constexpr const char* kBackCommand = "backbutton";
    static constexpr const char* kCloseCommand = "button_close";
    static constexpr const char* kSortCommand = "button_sort";
    static constexpr const char* kSoundSelect = "Sound/se/SE_SELECT.mp3";
    static constexpr const char* kSoundCancel = "Sound/se/SE_CANCEL.mp3";
    // Hold time of the row buttons' and the icons' long taps.
    static constexpr float kLongTapSeconds = 0.5f;

    // The layout file of a list type; null outside 0 to 13.
    static const char* LayoutFile(int type);

    // Builds the panel on `layer` (autoreleased; the owner retains it). Null, logged, for a type outside
    // 0 to 13 or a layout that does not load.
    static CUIScrollButtonList* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, nListType type);
    CUIScrollButtonList() = default;
    ~CUIScrollButtonList() override;
    bool Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, nListType type);
    virtual const char* GetClassName() const { return "CUIScrollButtonList"; }

    // Hides the rows outside the window (only with a scroll bar and a vertical view); `force` recomputes
    // from the top.
    virtual void CullingCardPanel(bool force);
    // Shows or hides one row.
    virtual void CullingChangeVisible(eng::ui::Panel* row, bool visible);

    // Clone the template row, fill it and append it; false when the layout lacks that template.
    bool AddTitleItem(const tUIScrollTitleItemData& data);
    bool AddCategoryItem(const tUIScrollCategoryItemData& data);
    bool AddButtonItem(const tUIScrollButtonItemData& data);
    // Removes every row.
    void AllReleaseItem();
    // Stacks the rows from the top, re-syncs the scroll bar and culls.
    void Adjustment();
    // Shows the top of the list, re-syncs the scroll bar and culls.
    void ResetScrollPos();
    // Scrolls so that the row holding the widget named `name` starts at the view's top (a row within the
    // last view height leaves the content at its end); nothing for a null or unknown name.
    void SetScrollPosByItemName(const char* name);
    // The view takes touches only when its content is larger than the view.
    void CheckScrollEnable();
    // Releases the templates and the scroll-bar link; a second call does nothing.
    void Terminate();

    eng::ui::ScrollView* GetScrollView() const { return mScrollView; }
    CAppScrollViewSlider* GetScrollBarLink() const { return mSlider; }
    eng::ui::Button* GetBackButton() const { return mBackButton; }
    eng::ui::Button* GetCloseButton() const { return mCloseButton; }
    eng::ui::Button* GetSortButton() const { return mSortButton; }
    // The rows (layout panels of the scroll view), in order.
    std::vector<eng::ui::Panel*> GetRows() const;
    // The visible pair of the last culling pass; (-1, -1) before any.
    int GetCullingFirst() const { return mCullingFirst; }
    int GetCullingLast() const { return mCullingLast; }

    // Touch handlers of the rows' buttons and of the fixed buttons.
    void CallbackItem(eng::Ref* sender, eng::ui::TouchEventType type);
    void CallbackItemLongTap(eng::Ref* sender);
    void CallbackBack(eng::Ref* sender);
    void CallbackClose(eng::Ref* sender);
    void CallbackSort(eng::Ref* sender);
    void CallbackScroll(eng::Ref* sender, eng::ui::ScrollViewEventType type);

private:
    // Keeps a template (retained) and its main child; false with a logged problem when either is missing.
    bool KeepTemplate(eng::ui::Widget* root, const char* rowName, const char* childName, eng::ui::Panel** row,
                      eng::ui::Widget** child);
    // A clone of `row` appended to the view, and the clone's copy of `child` (found by its tag).
    eng::ui::Widget* CloneRow(eng::ui::Panel* row, eng::ui::Widget* child, const char* what);
    void SendFixed(const char* command);
    eng::ui::Button* BindFixed(eng::ui::Widget* root, const char* name, eng::SEL_CallFuncO handler);

    CUIDelegate* mpDelegate = nullptr;
    eng::ui::ScrollView* mScrollView = nullptr;
    eng::ui::Panel* mTitleRow = nullptr;
    eng::ui::Widget* mTitleImage = nullptr;
    eng::ui::Panel* mCategoryRow = nullptr;
    eng::ui::Widget* mCategoryImage = nullptr;
    eng::ui::Panel* mItemRow = nullptr;
    eng::ui::Widget* mItemButton = nullptr;
    CAppScrollViewSlider* mSlider = nullptr;
    eng::ui::Button* mBackButton = nullptr;
    eng::ui::Button* mCloseButton = nullptr;
    eng::ui::Button* mSortButton = nullptr;
    int mCullingFirst = -1;
    int mCullingLast = -1;
};

// The part variant: a row going out of view shows its part widget's loading picture, and a row coming
// back loads the part's list picture again.
class CUIScrollButtonList_ShipParts : public CUIScrollButtonList {
public:
    static CUIScrollButtonList_ShipParts* create(eng::ui::TouchGroup* layer, CUIDelegate* delegate,
                                                 nListType type);
    const char* GetClassName() const override { return "CUIScrollButtonList_ShipParts"; }
    void CullingChangeVisible(eng::ui::Panel* row, bool visible) override;
};

// Writes the records into cloned rows. Every form ignores a null widget.
class CUIScrollItemUtil {
public:
    CUIScrollItemUtil() = delete;

    // The picture from an atlas frame or an image file; an empty name does nothing.
    static void SetImage(eng::ui::ImageView* image, bool fromAtlas, const std::string& name);
    // All three states of the button.
    static void SetButtonImage(eng::ui::Button* button, bool fromAtlas, const std::string& name);
    static void SetTitleData(eng::ui::Widget* image, const tUIScrollTitleItemData& title);
    // `target` and `handler` become the touch listener of every sub-button filled.
    static void SetCategoryData(eng::ui::Widget* image, const tUIScrollCategoryItemData& category,
                                eng::Ref* target, eng::ui::SEL_TouchEvent handler);
    static void SetButtonData(eng::ui::Button* button, const tUIScrollButtonItemData& item, eng::Ref* target,
                              eng::ui::SEL_TouchEvent handler);
    // The name of the i-th sub-button (i from 1).
    static std::string SubButtonName(int i);

private:
    static void SetSubItems(eng::ui::Widget* parent, const std::vector<tUIScrollButtonItemData>& items,
                            eng::Ref* target, eng::ui::SEL_TouchEvent handler);
};
