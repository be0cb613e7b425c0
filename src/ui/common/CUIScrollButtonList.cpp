/*
 * Builds a scrolling menu list from a layout file, fills it with cloned rows and reports presses
 * to the delegate as a name and a tag. Init takes the template rows out of the scroll view and
 * keeps them; the adders clone them, and CUIScrollItemUtil writes the record into each clone. Once
 * rows have been added, Adjustment must run, since culling and scrolling work from the row
 * positions. With a scroll bar, scroll events lead to CullingCardPanel, which hides rows outside
 * the window. Terminate cuts the links from widgets back to the list and drops the references it
 * holds.
 */
#include "ui/common/CUIScrollButtonList.h"

#include <algorithm>

#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UIScrollView.h"
#include "ui/CUIDelegate.h"

namespace {

// Indexed by nListType, so both must keep the same order: kListShopParts is 7 and picks
// "UI/menu_shop_parts.json". A new type needs its entry at the same position.
constexpr const char* kLayoutFiles[CUIScrollButtonList::kListTypeCount] = {
    "UI/list_icontext1.json",        "UI/list_icontext2.json",        "UI/list_icontext3.json",
    "UI/list_icontext4.json",        "UI/dialog_list_icontext1.json", "UI/dialog_list_icontext2.json",
    "UI/dialog_list_icontext3.json", "UI/menu_shop_parts.json",       "UI/battle_rewardlist.json",
    "UI/menu_friend_list.json",      "UI/menu_rival_list.json",       "UI/dialog_battle_log.json",
    "UI/dialog_battle_reward.json",  "UI/dialog_battle_medal.json",
};

// Layouts are centred when the fixed-height fit changes the screen's width.
constexpr int kLayoutResolution = CAppTool::kResolutionCenter;

void Retain(eng::Ref* object) {
    if (object) object->retain();
}

// Clearing the pointer is what lets Terminate run twice, once from the owner and again from the
// destructor, without releasing an object a second time.
template <class T>
void Release(T*& object) {
    if (object) object->release();
    object = nullptr;
}

// The long tap of a filled row button (and of its filled sub-buttons) only plays the select sound.
void EnableRowLongTap(eng::ui::Widget* button, const std::vector<tUIScrollButtonItemData>& subItems,
                      eng::Ref* target, eng::SEL_CallFuncO handler) {
    if (!button) return;
    button->setLongTapEnabled(true);
    button->setLongTapThreshold(CUIScrollButtonList::kLongTapSeconds);
    button->addLongTapEvent(target, handler);
    // Records count from 0 and button names from 1, so subItems[0] belongs to "button_sub_1". A
    // record whose widget is absent or is no button is passed over, and the recursion gives nested
    // sub-items the same treatment.
    for (size_t i = 0; i < subItems.size(); ++i) {
        eng::ui::Widget* sub =
            button->getChildByName(CUIScrollItemUtil::SubButtonName(static_cast<int>(i) + 1));
        if (eng::ui::WidgetAs<eng::ui::Button>(sub))
            EnableRowLongTap(sub, subItems[i].mSubItems, target, handler);
    }
}

// Clears the touch listeners of a row's buttons and their long taps, but not the icons' long taps,
// which go to the records' receivers.
void ForgetRowListeners(eng::ui::Widget* widget) {
    // Goes through all descendants, because sub-buttons and icons lie deeper than the row's direct
    // children. An icon button still loses its touch listener here; only its long tap stays.
    for (eng::ui::Widget* child : widget->getWidgetChildren()) {
        child->addTouchEventListener(nullptr, nullptr);
        if (child->getName() != CUIScrollButtonList::kIconButtonName)
            child->addLongTapEvent(nullptr, nullptr);
        ForgetRowListeners(child);
    }
}

}  // namespace

// Init depends on the null for an out-of-range type, which it logs before any widget is made.
const char* CUIScrollButtonList::LayoutFile(int type) {
    return type >= 0 && type < kListTypeCount ? kLayoutFiles[type] : nullptr;
}

// A null card clears the widget, the long-tap flag, the receiver and the handler together, so the
// record never holds a handler without its receiver. The receiver is the card itself and is not
// retained by the record.
void tUIScrollButtonItemData::SetIconCard(CCard* card) {
    mpIconWidget = card;
    mIconWidgetKind = kIconCard;
    mIsIconLongTap = card != nullptr;
    mpLongTapTarget = card;
    mLongTapHandler = card ? eng::CallFuncOSelector(&CCard::longTapEvent) : nullptr;
}

void tUIScrollButtonItemData::SetIconPart(CPart* part) {
    mpIconWidget = part;
    mIconWidgetKind = kIconPart;
    mIsIconLongTap = part != nullptr;
    mpLongTapTarget = part;
    mLongTapHandler = part ? eng::CallFuncOSelector(&CPart::longTapEvent) : nullptr;
}

CUIScrollButtonList* CUIScrollButtonList::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate,
                                                 nListType type) {
    // The new object starts with one reference. On failure release destroys it, and the
    // destructor's Terminate copes with a half-built list because it checks each pointer; on
    // success autorelease gives that reference up, so the owner has to retain the list.
    auto* list = new CUIScrollButtonList;
    if (!list->Init(layer, delegate, type)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

CUIScrollButtonList_ShipParts* CUIScrollButtonList_ShipParts::create(eng::ui::TouchGroup* layer,
                                                                     CUIDelegate* delegate, nListType type) {
    // Repeats the base create because the object must be constructed as the derived class for its
    // CullingChangeVisible to be the one that culling calls.
    auto* list = new CUIScrollButtonList_ShipParts;
    if (!list->Init(layer, delegate, type)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

CUIScrollButtonList::~CUIScrollButtonList() {
    Terminate();
}

bool CUIScrollButtonList::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, nListType type) {
    mpDelegate = delegate;
    const char* file = LayoutFile(type);
    if (!file) {
        eng::LogError("CUIScrollButtonList: no list type %d", static_cast<int>(type));
        return false;
    }
    if (!layer) {
        eng::LogError("CUIScrollButtonList: no layer for %s", file);
        return false;
    }
    eng::ui::Widget* tree = CAppTool::pWidget(file, kLayoutResolution);
    if (!tree) {
        eng::LogError("CUIScrollButtonList: the layout %s does not load", file);
        return false;
    }
    layer->addWidget(tree);
    // Bound within its own tree: the layer may hold other lists' roots.
    Initialize(tree, kRootName);
    // Falls back to the whole tree when Initialize has bound no widget, so the searches below have
    // a valid starting point.
    eng::ui::Widget* root = GetWidget() ? static_cast<eng::ui::Widget*>(GetWidget()) : tree;

    mScrollView = eng::ui::WidgetAs<eng::ui::ScrollView>(root->getChildByName(kScrollViewName));
    if (!mScrollView) {
        // The fixed buttons still work; the adders answer false.
        eng::LogError("CUIScrollButtonList: %s has no scroll view \"%s\"", file, kScrollViewName);
    } else {
        // Retained because Terminate still walks the rows of this view, and the owner may have
        // dropped the layer's tree by then.
        Retain(mScrollView);
        KeepTemplate(mScrollView, kTitlePanelName, kTitleImageName, &mTitleRow, &mTitleImage);
        KeepTemplate(mScrollView, kCategoryPanelName, kCategoryImageName, &mCategoryRow, &mCategoryImage);
        KeepTemplate(mScrollView, kItemPanelName, kItemButtonName, &mItemRow, &mItemButton);
        // Must come after the three KeepTemplate calls: they retain the template rows, which this
        // removal takes out of the view. The list then starts empty.
        mScrollView->removeAllChildrenWithCleanup(true);
        if (auto* bar = eng::ui::WidgetAs<eng::ui::Slider>(root->getChildByName(kScrollBarName))) {
            mSlider = CAppScrollViewSlider::create(bar, mScrollView);
            Retain(mSlider);
            mSlider->AddEventListenerScrollView(
                this, eng::ui::ScrollViewEventSelector(&CUIScrollButtonList::CallbackScroll));
        }
    }
    mBackButton =
        BindFixed(root, kBackButtonName, eng::CallFuncOSelector(&CUIScrollButtonList::CallbackBack));
    mCloseButton =
        BindFixed(root, kCloseButtonName, eng::CallFuncOSelector(&CUIScrollButtonList::CallbackClose));
    mSortButton =
        BindFixed(root, kSortButtonName, eng::CallFuncOSelector(&CUIScrollButtonList::CallbackSort));
    return true;
}

// On any failure the output pointers stay null, and the matching adder then answers false. A
// layout without the row is a normal case and is not logged, while a row of the wrong kind or
// without its child is.
bool CUIScrollButtonList::KeepTemplate(eng::ui::Widget* root, const char* rowName, const char* childName,
                                       eng::ui::Panel** row, eng::ui::Widget** child) {
    eng::ui::Widget* found = root->getChildByName(rowName);
    if (!found) return false;  // the layout has no such rows
    auto* panel = eng::ui::WidgetAs<eng::ui::Panel>(found);
    eng::ui::Widget* inner = panel ? panel->getChildByName(childName) : nullptr;
    if (!panel || !inner) {
        eng::LogError("CUIScrollButtonList: the template \"%s\" is no panel holding \"%s\"", rowName,
                      childName);
        return false;
    }
    if (inner->getTag() < 0) {
        eng::LogError("CUIScrollButtonList: \"%s\" in \"%s\" has no tag; its clones are searched by name",
                      childName, rowName);
    }
    Retain(panel);
    Retain(inner);
    *row = panel;
    *child = inner;
    return true;
}

// These buttons are optional, so a missing one gives null without a log entry. The pointer is not
// retained, yet Terminate uses it again to clear the release event, so the button must still exist
// at that time.
eng::ui::Button* CUIScrollButtonList::BindFixed(eng::ui::Widget* root, const char* name,
                                                eng::SEL_CallFuncO handler) {
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(name));
    if (!button) return nullptr;
    button->setTouchEnabled(true);
    button->addReleaseEvent(this, handler);
    return button;
}

void CUIScrollButtonList::Terminate() {
    // The rows stay in the owner's layer until it goes; their buttons must not call a list that is gone.
    if (mScrollView) {
        for (eng::ui::Widget* row : mScrollView->getWidgetChildren()) ForgetRowListeners(row);
    }
    // The listener is removed before the reference is dropped, because the link object lives on if
    // anything else retains it and would then call a list that is gone.
    if (mSlider) mSlider->AddEventListenerScrollView(nullptr, nullptr);
    Release(mSlider);
    Release(mTitleRow);
    Release(mTitleImage);
    Release(mCategoryRow);
    Release(mCategoryImage);
    Release(mItemRow);
    Release(mItemButton);
    Release(mScrollView);
    // The buttons belong to the layer's tree; they must not call a list that is gone.
    for (eng::ui::Button* button : {mBackButton, mCloseButton, mSortButton}) {
        if (button) button->addReleaseEvent(nullptr, nullptr);
    }
    mBackButton = mCloseButton = mSortButton = nullptr;
}

eng::ui::Widget* CUIScrollButtonList::CloneRow(eng::ui::Panel* row, eng::ui::Widget* child,
                                               const char* what) {
    if (!mScrollView || !row || !child) return nullptr;
    eng::ui::Widget* clone = row->clone();
    if (!clone) {
        eng::LogError("CUIScrollButtonList: the %s row could not be cloned", what);
        return nullptr;
    }
    // The template's own child pointer is of no use for writing, since the copy inside the clone
    // is a different widget. Tag 0 counts as a valid tag; only a negative one leads to the search
    // by name.
    eng::ui::Widget* inner = child->getTag() >= 0 ? clone->findChildByTag(child->getTag())
                                                  : clone->getChildByName(child->getName());
    mScrollView->addChild(clone);
    return inner;
}

bool CUIScrollButtonList::AddTitleItem(const tUIScrollTitleItemData& data) {
    if (!mTitleRow) return false;
    eng::ui::Widget* image = CloneRow(mTitleRow, mTitleImage, "title");
    if (!image) return false;
    CUIScrollItemUtil::SetTitleData(image, data);
    return true;
}

bool CUIScrollButtonList::AddCategoryItem(const tUIScrollCategoryItemData& data) {
    if (!mCategoryRow) return false;
    eng::ui::Widget* image = CloneRow(mCategoryRow, mCategoryImage, "category");
    // The category image itself gets no long tap; only its sub-buttons do, together with their own
    // nested sub-buttons.
    if (!image) return false;
    // Before the writing, which renames the sub-buttons after their records.
    for (size_t i = 0; i < data.mSubItems.size(); ++i) {
        eng::ui::Widget* sub =
            image->getChildByName(CUIScrollItemUtil::SubButtonName(static_cast<int>(i) + 1));
        if (eng::ui::WidgetAs<eng::ui::Button>(sub)) {
            EnableRowLongTap(sub, data.mSubItems[i].mSubItems, this,
                             eng::CallFuncOSelector(&CUIScrollButtonList::CallbackItemLongTap));
        }
    }
    CUIScrollItemUtil::SetCategoryData(image, data, this,
                                       eng::ui::TouchEventSelector(&CUIScrollButtonList::CallbackItem));
    return true;
}

bool CUIScrollButtonList::AddButtonItem(const tUIScrollButtonItemData& data) {
    if (!mItemRow) return false;
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(CloneRow(mItemRow, mItemButton, "item"));
    if (!button) {
        eng::LogError("CUIScrollButtonList: the item row's \"%s\" is no button", kItemButtonName);
        return false;
    }
    // Before the writing, which renames the sub-buttons after their records.
    EnableRowLongTap(button, data.mSubItems, this,
                     eng::CallFuncOSelector(&CUIScrollButtonList::CallbackItemLongTap));
    CUIScrollItemUtil::SetButtonData(button, data, this,
                                     eng::ui::TouchEventSelector(&CUIScrollButtonList::CallbackItem));
    return true;
}

void CUIScrollButtonList::AllReleaseItem() {
    if (!mScrollView) return;
    mScrollView->removeAllChildrenWithCleanup(true);
    // Forgets the range of the removed rows, so that it is not taken for the range of rows added
    // later. The templates are kept, and the list can be filled again at once.
    mCullingFirst = mCullingLast = -1;
}

std::vector<eng::ui::Panel*> CUIScrollButtonList::GetRows() const {
    std::vector<eng::ui::Panel*> rows;
    if (!mScrollView) return rows;
    // Children that are not panels are left out, so the culling indices count positions in this
    // vector and not among all the view's children.
    for (eng::ui::Widget* child : mScrollView->getWidgetChildren()) {
        if (auto* row = eng::ui::WidgetAs<eng::ui::Panel>(child)) rows.push_back(row);
    }
    return rows;
}

void CUIScrollButtonList::Adjustment() {
    if (!mScrollView) return;
    // The order matters: the rows get their positions first, the scroll bar then follows the new
    // content, and culling comes last because it reads both row and content positions.
    CAppUIUtil::Ajustment(mScrollView);
    if (mSlider) mSlider->Ajustment();
    CullingCardPanel(true);
}

void CUIScrollButtonList::ResetScrollPos() {
    if (!mScrollView) return;
    // Stops a scroll still in motion, which would otherwise carry the content away from the
    // position set next.
    mScrollView->stopAutoScrollChildren();
    if (mScrollView->getDirection() == eng::ui::ScrollDirection::Horizontal) {
        mScrollView->jumpToLeft();
    } else {
        mScrollView->jumpToTop();
    }
    if (mSlider) mSlider->Ajustment();
    CullingCardPanel(true);
}

void CUIScrollButtonList::SetScrollPosByItemName(const char* name) {
    if (!mScrollView || !name) return;
    eng::ui::Widget* found = mScrollView->getChildByName(name);
    if (!found) return;
    // The name is that of a widget directly inside a row, such as the row button named after its
    // record, so the parent is the row. If the parent is the view or its inner container, the
    // match was itself a row or lies outside the rows, and nothing moves.
    auto* row = dynamic_cast<eng::ui::Widget*>(found->getParent());
    if (!row || row == mScrollView || row == mScrollView->getInnerContainer()) return;
    if (mScrollView->getDirection() == eng::ui::ScrollDirection::Vertical) {
        const float viewHeight = mScrollView->getSize().height;
        const float contentHeight = mScrollView->getInnerContainerSize().height;
        // Positions count upwards from the content's bottom. With a view of 400, content of 1000
        // and a row at 700 that is 100 high, rowTop is 800, offset 400 and y -400, which puts the
        // row's top at the view's upper edge. A row at 100 gives 200, which is clamped to 0, the
        // end of the content.
        const float rowTop = row->getPositionY() + row->getSize().height;
        const float offset = rowTop - viewHeight;
        // Kept within the content: its end when the row lies in the last view height, its top at most.
        const float lowest = std::min(0.0f, viewHeight - contentHeight);
        const float y = std::clamp(-offset, lowest, 0.0f);
        mScrollView->stopAutoScrollChildren();
        mScrollView->setInnerContainerPosition(eng::Point(0.0f, y));
    }
    if (mSlider) mSlider->Ajustment();
    CullingCardPanel(true);
}

void CUIScrollButtonList::CheckScrollEnable() {
    if (!mScrollView) return;
    const eng::Size view = mScrollView->getSize();
    const eng::Size inner = mScrollView->getInnerContainerSize();
    // One larger dimension is enough, whatever the scroll direction; content exactly as large as
    // the view turns touches off.
    mScrollView->setTouchEnabled(inner.width > view.width || inner.height > view.height);
}

void CUIScrollButtonList::CullingCardPanel(bool force) {
    if (!mSlider || !mScrollView) return;
    if (mScrollView->getDirection() != eng::ui::ScrollDirection::Vertical) return;
    // Has two effects: the search for the last row starts at row 0, and the early return below
    // cannot happen because first is at least 0. A forced pass therefore sets the visibility of
    // all rows, which freshly added ones need.
    if (force) mCullingFirst = -1;
    const std::vector<eng::ui::Panel*> rows = GetRows();
    const float viewHeight = mScrollView->getSize().height;
    const float contentY = mScrollView->getInnerContainerPosition().y;
    const float contentHeight = mScrollView->getInnerContainerSize().height;
    // The window in content coordinates. With a view of 400, content of 1000 and contentY -300,
    // top is 700 and bottom 300. Ten rows of 100 stacked from the top have their lower edges at
    // 900, 800 and so on down to 0, which gives first 2 and last 7.
    const float top = std::clamp(viewHeight - contentY, viewHeight, contentHeight + viewHeight);
    const float bottom = std::clamp(top - viewHeight, 0.0f, contentHeight);
    const int count = static_cast<int>(rows.size());
    int first = 0;
    // Relies on rows running from the highest position to the lowest, as Adjustment stacks them:
    // the first one whose lower edge is not above the window begins the range.
    for (int i = 0; i < count; ++i) {
        if (rows[i]->getPositionY() <= top) {
            first = i;
            break;
        }
    }
    int last = count - 1;
    // The range ends with the first row lying wholly below the window, so one row beyond the edge
    // stays visible. If there is none, the last row of the list ends it.
    for (int i = mCullingFirst + 1; i < count; ++i) {
        if (rows[i]->getPositionY() + rows[i]->getSize().height <= bottom) {
            last = i;
            break;
        }
    }
    // Scroll events arrive often, and most small moves leave the range as it was; returning here
    // saves writing to every row each time.
    if (first == mCullingFirst && last == mCullingLast) return;
    mCullingFirst = first;
    mCullingLast = last;
    for (int i = 0; i < count; ++i) CullingChangeVisible(rows[i], first <= i && i <= last);
}

// Called for each row whenever the range changes, including rows whose state stays the same, so an
// override must accept the same value repeatedly.
void CUIScrollButtonList::CullingChangeVisible(eng::ui::Panel* row, bool visible) {
    if (row) row->setVisible(visible);
}

void CUIScrollButtonList::CallbackItem(eng::Ref* sender, eng::ui::TouchEventType type) {
    // Only a touch that ends on the button counts as a press; its other touch events are ignored.
    // The name and tag sent are those written from the row's record.
    if (type != eng::ui::TouchEventType::Ended) return;
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (mpDelegate && button)
        mpDelegate->callbackScrollButtonList(button->getName().c_str(), button->getTag());
    CAppSound::PlaySE(kSoundSelect, false);
}

void CUIScrollButtonList::CallbackItemLongTap(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
}

void CUIScrollButtonList::SendFixed(const char* command) {
    if (!mpDelegate) return;
    // No member is used after this call, and the sound that follows is a static one, so keep it
    // that way in case the owner drops the list in its answer.
    mpDelegate->callbackScrollButtonList(command, 0);
    CAppSound::PlaySE(kSoundCancel, false);
}

void CUIScrollButtonList::CallbackBack(eng::Ref* sender) {
    // The word sent is "backbutton", not the widget's name "button_back", while the close and sort
    // words equal their widget names. Owners should compare with the command constants.
    SendFixed(kBackCommand);
}

void CUIScrollButtonList::CallbackClose(eng::Ref* sender) {
    SendFixed(kCloseCommand);
}

void CUIScrollButtonList::CallbackSort(eng::Ref* sender) {
    SendFixed(kSortCommand);
}

void CUIScrollButtonList::CallbackScroll(eng::Ref* sender, eng::ui::ScrollViewEventType type) {
    // Unforced, so that a scroll event which leaves the range unchanged costs only the search.
    CullingCardPanel(false);
}
