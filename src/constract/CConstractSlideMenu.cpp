/*
 * Runs the sliding parts palette: four scroll lists, one per category, filled from the parts the
 * player owns. Setup takes a row and a list out of the layout as templates, clones the list for
 * each category and later the row for each part. Open and Close both go through Slide, which sets
 * a waiting state and runs a move whose finish callback settles state, position and touch areas.
 * Rows outside the visible stretch of the current list are hidden as it scrolls. The root must
 * call LoadUserPartsData before InitPushEventAll.
 */
#include "constract/CConstractSlideMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "constract/CConstractRoot.h"
#include "constract/tShipParts.h"
#include "data/CUserData.h"
#include "data/tPartsParam.h"
#include "effect/CPart.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionEase.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIPanel.h"

namespace {

constexpr const char* kLogTag = "CConstractSlideMenu";
constexpr const char* kSeSelect = "Sound/se/SE_SELECT.mp3";
constexpr const char* kCategoryNames[] = {"partsbutton01", "partsbutton02", "partsbutton03", "partsbutton04"};
// Rows past the whole ones that fit: one more when the last shows less than this much of itself.
constexpr float kCullingSpare = 1.9f;

}  // namespace

void CConstractSlideMenu::tOneCategoryParts::Reset() {
    mScrollView = nullptr;
    mHome = eng::Point();
    mButtons.clear();
    mElements.clear();
    mParts.clear();
}

CConstractSlideMenu* CConstractSlideMenu::create(CConstractRoot* root) {
    auto* menu = new CConstractSlideMenu();
    if (!menu->Initialize(root)) {
        menu->release();
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

CConstractSlideMenu::~CConstractSlideMenu() {
    Terminate();
}

// Runs from the root's teardown and again from the destructor, so the pointer is cleared to make
// the second call do nothing.
void CConstractSlideMenu::Terminate() {
    if (mRowTemplate) mRowTemplate->release();
    mRowTemplate = nullptr;
}

void CConstractSlideMenu::SetState(State state) {
    mStateIndex = 0;
    mStates[0] = state;
    mState = state;
}

bool CConstractSlideMenu::Initialize(CConstractRoot* root) {
    mRoot = root;
    if (!root) return false;
    mBlocker = eng::ui::Panel::create();
    mBlocker->setAnchorPoint(eng::Point());
    mBlocker->setPosition(eng::Point());
    mBlocker->setTouchEnabled(false);
    mBlocker->setSize(eng::Director::instance().getWinSize());
    root->addWidget(mBlocker);
    if (!BuildOnLayer(root, kLayoutFile, kLayoutAlignRight, kLogTag)) return false;
    if (!InitializeWidget()) return false;
    SetState(&CConstractSlideMenu::StateClose);
    return true;
}

bool CConstractSlideMenu::InitializeWidget() {
    eng::ui::Panel* root = GetWidget();
    mDragBg = root->getChildByName("drag_bg");
    mSlideButton = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName("partsbutton"));
    mWindow0 = root->getChildByName("01win_0");
    mWindow1 = root->getChildByName("02win_1");
    if (!mDragBg || !mSlideButton || !mWindow0 || !mWindow1) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the palette layout lacks its window widgets");
        return false;
    }
    mDragBg->setTouchEnabled(true);
    // Enabled only once the opening move has ended; a release on it then closes the palette.
    mDragBg->setEnabled(false);
    mDragBg->addReleaseEvent(this, eng::CallFuncOSelector(&CConstractSlideMenu::CallbackReleaseButton_Slide));
    mSlideButton->setTouchEnabled(true);
    mSlideButton->addReleaseEvent(this,
                                  eng::CallFuncOSelector(&CConstractSlideMenu::CallbackReleaseButton_Slide));
    for (int i = 0; i < kCategoryNum; ++i) {
        mCategoryButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(root->getChildByName(kCategoryNames[i]));
        if (!mCategoryButtons[i]) continue;
        mCategoryButtons[i]->setTouchEnabled(true);
        mCategoryButtons[i]->addReleaseEvent(
            this, eng::CallFuncOSelector(&CConstractSlideMenu::CallbackReleaseButton_Category));
    }
    mWindow1->setTouchEnabled(true);

    auto* list = eng::ui::WidgetAs<eng::ui::ScrollView>(mWindow0->getChildByName("scrollview"));
    eng::ui::Widget* row = list ? list->getChildByName("panel_item") : nullptr;
    if (!list || !row) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag,
                       "the palette layout lacks \"scrollview\" or \"panel_item\"");
        return false;
    }
    mRowTemplate = row;
    // Retained before the removal, which gives up the parent's reference. The row must be out of
    // the list before the list is cloned, or every category would start with a blank row.
    mRowTemplate->retain();
    list->removeChild(row, true);
    list->retain();
    mWindow0->removeChild(list, true);
    for (tOneCategoryParts& category : mCategories) {
        category.Reset();
        auto* view = static_cast<eng::ui::ScrollView*>(list->clone());
        view->addEventListenerScrollView(
            this, eng::ui::ScrollViewEventSelector(&CConstractSlideMenu::CallbackScrolling));
        category.mScrollView = view;
        // Kept because ShowScrollView shifts hidden lists aside and puts them back from this
        // position.
        category.mHome = view->getPosition();
        mWindow0->addChild(view);
        view->scheduleUpdate();
    }
    list->release();

    CalcMoveVec();
    const eng::Size screen = eng::Director::instance().getWinSize();
    // The x that a dragged finger has to reach is the screen width less the slide distance: a
    // width of 640 and a slide of 310 give 330.
    mAddThreshold = eng::Point(screen.width - std::fabs(mOpenPos.x - mClosePos.x), screen.height);
    ShowScrollView(0);
    InitializeCullingData();
    mDragBg->setEnabled(false);
    MenuVisible(false);
    return true;
}

// Finds the two rest positions, which differ in x only. The open one brings the right edge of
// mWindow1, taken as its centre plus half its width, to the right edge of the screen. With a
// screen of 640, the centre at 800 and a width of 300, the edge is at 950 and the layout moves by
// 640 - 950 = -310. It must run while the layout is still in its closed place.
void CConstractSlideMenu::CalcMoveVec() {
    eng::ui::Panel* root = GetWidget();
    mClosePos = root->getPosition();
    const eng::Size screen = eng::Director::instance().getWinSize();
    const eng::Point windowAt = mWindow1->getParent()->convertToWorldSpace(mWindow1->getPosition());
    mOpenPos =
        eng::Point(mClosePos.x - windowAt.x - mWindow1->getSize().width / 2.0f + screen.width, mClosePos.y);
}

// Works out how many rows to keep shown at once; the lists are clones of one list, so the first
// speaks for all. If rows were 100 high, a view of 250 would give r = 2.5, mFitRows = 2 +
// floor(0.5 + 1.9) = 4 and mRemainder = 50. A fraction below 0.1 adds one row instead of two.
void CConstractSlideMenu::InitializeCullingData() {
    const eng::ui::ScrollView* view = mCategories[0].mScrollView;
    if (!view) return;
    const float r = view->getSize().height / kRowHeight;
    const float whole = std::floor(r);
    const float fraction = r - whole;
    mFitRows = static_cast<unsigned>(whole) + static_cast<unsigned>(std::floor(fraction + kCullingSpare));
    mRemainder = kRowHeight * fraction;
}

// Appends a row for each owned part, then adjusts and rewinds the lists once the rows are in.
// Nothing is cleared first, so a second call would double the rows.
void CConstractSlideMenu::LoadUserPartsData(int) {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    if (user) {
        for (const tUserPartsOne& owned : user->mPartsList) AddParts(owned.mPartsId.c_str());
    }
    for (tOneCategoryParts& category : mCategories) {
        if (!category.mScrollView) continue;
        CAppUIUtil::Ajustment(category.mScrollView);
        category.mScrollView->jumpToTop();
    }
    CullingPanel(true);
}

void CConstractSlideMenu::AddParts(const char* partsId) {
    if (!mRowTemplate) return;
    const tPartsParam* record = partsId ? tPartsParam::Find(partsId) : nullptr;
    // The category becomes an index into mCategories, so one past the last list must stop here.
    if (!record || record->Category() >= static_cast<unsigned>(kCategoryNum)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "part %s has no master row or no palette category",
                       partsId ? partsId : "(null)");
        return;
    }
    tOneCategoryParts& category = mCategories[record->Category()];
    eng::ui::Widget* row = mRowTemplate->clone();
    eng::ui::Widget* icon = row->getChildByName("panel_icon");
    CPart::tInitData data;
    data.mPartsId = record->Id();
    data.mIsAsync = true;
    CPart* part = CPart::create(data);
    if (icon && part) {
        part->setPosition(eng::Point(icon->getSize().width * 0.5f, icon->getSize().height * 0.5f));
        icon->addChild(part);
        part->ShowSize(icon->getSize());
    }
    // Pushed even when null, like the element and the button below, so that one index finds all
    // three for the same row.
    category.mParts.push_back(part);
    CAppUIUtil::SetText(row->getChildByName("text_title"), record->Name());
    CAppUIUtil::SetText(row->getChildByName("text_skill"), record->SkillText().c_str());
    CAppUIUtil::SetText(row->getChildByName("text_hp"), std::to_string(record->Hp()).c_str());
    CAppUIUtil::SetText(row->getChildByName("text_def"), std::to_string(record->Hardness()).c_str());
    auto* element = eng::ui::WidgetAs<eng::ui::ImageView>(row->getChildByName("image_attribute"));
    const int e = static_cast<int>(record->Element());
    if (element && e >= 0 && e < CConstractRoot::kElementIconCount)
        CAppUIUtil::SetTextureWithPList(element, CConstractRoot::gShipElementIconNames[e],
                                        CConstractRoot::kPartsAtlas);
    category.mElements.push_back(element);
    if (category.mScrollView) category.mScrollView->addChild(row);
    auto* button = eng::ui::WidgetAs<eng::ui::Button>(row->getChildByName("image_iconback"));
    // The root adds the dragged part by this name, and SetButtonEnable searches for it.
    if (button) button->setName(record->Id());
    category.mButtons.push_back(button);
    row->setEnabled(true);
    row->setVisible(true);
}

void CConstractSlideMenu::InitPushEventAll(eng::Ref* target, eng::SEL_CallFuncO push, eng::SEL_CallFuncO move,
                                           eng::SEL_CallFuncO cancel) {
    for (tOneCategoryParts& category : mCategories) {
        for (eng::ui::Button* button : category.mButtons) {
            if (!button) continue;
            button->setTouchEnabled(true);
            // The finger that drags a part out of the list keeps reporting to the root.
            button->setKeepsTouchOnScroll(true);
            button->addPushDownEvent(target, push);
            button->addMoveEvent(target, move);
            button->addCancelEvent(target, cancel);
        }
    }
}

// Stops at the first row with this id, so it counts on one row per part. A disabled row is dimmed
// and takes no touches, which keeps its part from being dragged out again.
void CConstractSlideMenu::SetButtonEnable(const char* partsId, bool enabled, bool) {
    if (!partsId) return;
    for (tOneCategoryParts& category : mCategories) {
        for (size_t i = 0; i < category.mButtons.size(); ++i) {
            eng::ui::Button* button = category.mButtons[i];
            if (!button || button->getName() != partsId) continue;
            button->setTouchEnabled(enabled);
            button->setBright(enabled);
            if (CPart* part = category.mParts[i]) part->setOpacity(enabled ? 255 : kDimOpacity);
            return;
        }
    }
}

// Turns every row on before turning off those in the set, so that a part taken off the ship since
// the last call can be dragged again.
void CConstractSlideMenu::UpdateMenu(const tShipPartsSet& set) {
    for (tOneCategoryParts& category : mCategories) {
        for (size_t i = 0; i < category.mButtons.size(); ++i) {
            if (eng::ui::Button* button = category.mButtons[i]) {
                button->setTouchEnabled(true);
                button->setBright(true);
            }
            if (CPart* part = category.mParts[i]) part->setOpacity(255);
        }
    }
    for (const tShipParts& part : set.mParts) SetButtonEnable(part.mPartsId, false, false);
}

// Starts a move to either rest position. The windows are shown for closing too, so they stay in
// sight until the move ends. stopAllActions drops a move still under way together with its finish
// callback, so turning back halfway ends only in the new state.
void CConstractSlideMenu::Slide(State state, const eng::Point& target) {
    CAppSound::PlaySE(kSeOpen, false);
    SetState(state);
    if (mRoot) UpdateMenu(mRoot->CreateWork(false));
    mDragBg->setEnabled(false);
    MenuVisible(true);
    eng::ui::Panel* root = GetWidget();
    root->stopAllActions();
    auto* move = eng::EaseIn::create(eng::MoveTo::create(kOpenMoveSpeed, target), kOpenEaseRate);
    root->runAction(eng::Sequence::create(
        {move,
         eng::CallFunc::create(this, eng::CallFuncSelector(&CConstractSlideMenu::CallbackFinishOpenMove))}));
}

void CConstractSlideMenu::Open() {
    if (IsOpening()) return;
    Slide(&CConstractSlideMenu::StateOpenWait, mOpenPos);
    if (mRoot) mRoot->SlideOpen();
}

void CConstractSlideMenu::Close() {
    if (mState == &CConstractSlideMenu::StateCloseWait || mState == &CConstractSlideMenu::StateClose) return;
    Slide(&CConstractSlideMenu::StateCloseWait, mClosePos);
}

// Ends both directions and tells them apart by the state that Slide set. The position is set again
// so that the layout rests exactly on its target.
void CConstractSlideMenu::CallbackFinishOpenMove() {
    eng::ui::Panel* root = GetWidget();
    if (!IsOpening()) {
        SetState(&CConstractSlideMenu::StateClose);
        root->setPosition(mClosePos);
        mDragBg->setEnabled(false);
        MenuVisible(false);
        return;
    }
    SetState(&CConstractSlideMenu::StateOpen);
    root->setPosition(mOpenPos);
    mDragBg->setEnabled(true);
    MenuVisible(true);
    ShowScrollView(mCategory);
}

// The root's own Close and Open around a drag do not come through here, so they leave mBlocker as
// the last release set it.
void CConstractSlideMenu::CallbackReleaseButton_Slide(eng::Ref*) {
    if (!IsOpening()) {
        mBlocker->setTouchEnabled(true);
        Open();
    } else {
        mBlocker->setTouchEnabled(false);
        Close();
    }
}

void CConstractSlideMenu::MenuVisible(bool visible) {
    mWindow0->setVisible(visible);
    mWindow1->setVisible(visible);
}

void CConstractSlideMenu::ShowScrollView(int category) {
    if (category < 0 || category >= kCategoryNum) return;
    for (int i = 0; i < kCategoryNum; ++i) {
        tOneCategoryParts& list = mCategories[i];
        if (list.mScrollView) {
            const bool shown = i == category;
            list.mScrollView->setVisible(shown);
            list.mScrollView->setTouchEnabled(shown);
            // Worked out from mHome rather than the current position, so repeated calls do not add
            // up the shift.
            list.mScrollView->setPosition(shown ? list.mHome : list.mHome + eng::Point(kHiddenShift, 0.0f));
        }
        if (mCategoryButtons[i]) mCategoryButtons[i]->setHighlighted(i == category);
    }
    mCategory = category;
    CullingPanel(true);
}

void CConstractSlideMenu::ChangeCategory(int category) {
    CAppSound::PlaySE(kSeSelect, false);
    if (category < 0 || category >= kCategoryNum) return;
    if (GetWidget()->isVisible() && mCategoryButtons[category] && mCategoryButtons[category]->isVisible())
        ShowScrollView(category);
}

void CConstractSlideMenu::CallbackReleaseButton_Category(eng::Ref* button) {
    for (int i = 0; i < kCategoryNum; ++i) {
        if (button == mCategoryButtons[i]) ChangeCategory(i);
    }
}

// Shows the rows from first up to, but not including, end. With ten rows 100 high, mRemainder 50,
// mFitRows 4 and the inner container at y = -520, f = floor(|-520 - 50 + 800| / 100) = 2, so rows
// 2 to 5 are shown. At y = 0 f is 7, but n - g holds first at 6, so rows 6 to 9 are shown. The
// test n >= g keeps the unsigned n - g from wrapping round, and fabs keeps the value fit for the
// unsigned cast.
void CConstractSlideMenu::CullingPanel_InScreen(bool force, tOneCategoryParts& list) {
    if (!list.mScrollView) return;
    const std::vector<eng::ui::Widget*> rows = list.mScrollView->getWidgetChildren();
    const unsigned n = static_cast<unsigned>(rows.size());
    const unsigned g = mFitRows;
    const float y = list.mScrollView->getInnerContainerPosition().y;
    const unsigned f = static_cast<unsigned>(
        std::floor(std::fabs(y - mRemainder + kRowHeight * (static_cast<float>(n) - 2.0f)) / kRowHeight));
    const unsigned first = n >= g ? std::min(f, n - g) : 0;
    const unsigned end = std::min(f + g, n);
    // mFirstRow is shared by the four lists, so a change of category has to force the update.
    if (first == mFirstRow && !force) return;
    mFirstRow = first;
    for (unsigned i = 0; i < n; ++i) CullingChangeVisible(rows[i], g >= n || (i >= first && i < end));
}

void CConstractSlideMenu::CullingPanel_AllOff(tOneCategoryParts& list) {
    if (!list.mScrollView) return;
    for (eng::ui::Widget* row : list.mScrollView->getWidgetChildren()) CullingChangeVisible(row, false);
}

void CConstractSlideMenu::CullingChangeVisible(eng::ui::Widget* row, bool visible) {
    if (!row) return;
    row->setVisible(visible);
    if (auto* part = dynamic_cast<CPart*>(row->getChildByName(CPart::kWidgetName)))
        part->SetLoadingTex(!visible);
}

// The other lists are switched off by the forced call that follows a category change, so the
// unforced calls made while scrolling leave them alone.
void CConstractSlideMenu::CullingPanel(bool force) {
    for (int i = 0; i < kCategoryNum; ++i) {
        if (i == mCategory) {
            CullingPanel_InScreen(force, mCategories[i]);
        } else if (force) {
            CullingPanel_AllOff(mCategories[i]);
        }
    }
}

// Compares numbers, so it depends on the scrolling and bouncing events lying between these two
// enumerators.
void CConstractSlideMenu::CallbackScrolling(eng::Ref*, eng::ui::ScrollViewEventType event) {
    const int kind = static_cast<int>(event);
    if (kind >= static_cast<int>(eng::ui::ScrollViewEventType::Scrolling) &&
        kind <= static_cast<int>(eng::ui::ScrollViewEventType::BounceRight))
        CullingPanel(false);
}
