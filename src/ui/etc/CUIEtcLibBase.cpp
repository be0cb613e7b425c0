/*
 * Builds a scrolling book of entries by cloning one template cell per entry. Initialize opens the
 * dialog, keeps the template, empties the grid and works out how many rows to keep shown. The
 * caller then fills the grid with AddItem, may reorder it with ExchangeItem, and calls
 * ListAjustment, which stores the row and column counts that CullingPanel needs. Scroll events
 * lead back to CullingPanel, which hands cells to the subclass's CullingChangeVisible. Sort and
 * close presses are only passed to the delegate as words.
 */
#include "ui/etc/CUIEtcLibBase.h"

#include <algorithm>
#include <cmath>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIEtcLib";

template <class T>
T* MakeBook(CUIDelegate* delegate) {
    // The new object's own reference is given up on either path: released at once on failure,
    // which runs the destructor on a half-built book, or left to the autorelease pool on success,
    // so a caller that keeps the book must retain it.
    auto* book = new T();
    if (!book->Initialize(delegate)) {
        book->release();
        return nullptr;
    }
    book->autorelease();
    return book;
}

}  // namespace

CUIEtcLibBase::~CUIEtcLibBase() {
    Terminate();
}

bool CUIEtcLibBase::Initialize(CUIDelegate* delegate) {
    mDelegate = delegate;
    mDialog = CAppModalUIManager::Open(kDialogType, kLogTag);
    if (!mDialog) return false;
    CWidgetBase::Initialize(mDialog->GetUILayer(), "root");
    mSortButton = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName("button_sort"));
    if (mSortButton) {
        mSortButton->setTouchEnabled(true);
        mSortButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcLibBase::CallbackSort));
    }
    mSortLabel = mDialog->GetWidgetByName("text_sort");
    mGrid = eng::ui::WidgetAs<eng::ui::ScrollView>(mDialog->GetWidgetByName("scrollview"));
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mDialog->GetWidgetByName("scrollbar")), mGrid);
    // This retain is paired with the release in Terminate.
    if (mScrollLink) {
        mScrollLink->retain();
        mScrollLink->AddEventListenerScrollView(
            this, eng::ui::ScrollViewEventSelector(&CUIEtcLibBase::CallbackScrolling));
    }
    mCollectedLabel = mDialog->GetWidgetByName("text_number_0");
    mTotalLabel = mDialog->GetWidgetByName("text_number_1");
    mTemplate = mDialog->GetWidgetByName("panel_item");
    mTemplateButton =
        mTemplate ? eng::ui::WidgetAs<eng::ui::Button>(mTemplate->getChildByName("button_icon")) : nullptr;
    // Retained before the grid is emptied below, so the template survives even if it sits inside
    // the grid; CloneCell needs it for as long as entries are added.
    if (mTemplate) mTemplate->retain();
    if (mTemplateButton) mTemplateButton->retain();
    // Only logged: the dialog stays open with its close button bound, and the other methods check
    // these pointers before using them.
    if (!mGrid || !mTemplate || !mTemplateButton) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d lacks its grid or its cell template",
                       kDialogType);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUIEtcLibBase::CallbackClose));
    InitializeBaseItemTag();

    const float viewHeight = mGrid ? mGrid->getSize().height : 0.0f;
    const float cellHeight = mTemplate ? mTemplate->getSize().height : 0.0f;
    const float rows = cellHeight > 0.0f ? viewHeight / cellHeight : 0.0f;
    const float whole = std::trunc(rows);
    // The fraction decides the spare rows. A 250-high view with 100-high cells gives 2.5 rows: 2
    // whole, plus trunc(0.5 + 1.9) = 2, so 4 rows. With 205 the fraction is 0.05 and trunc(1.95)
    // adds 1, so 3 rows.
    const float fraction = rows - whole;
    mVisibleRows =
        static_cast<unsigned>(whole) + static_cast<unsigned>(std::trunc(fraction + kExtraRowRoundUp));
    // Height of the partly seen row, 50 in the 250 by 100 case; CullingPanel takes it off the
    // scroll position.
    mOffset = cellHeight * fraction;
    if (mGrid) {
        mGrid->removeAllChildrenWithCleanup(true);
        mGrid->jumpToTop();
    }
    return true;
}

// The three retained pointers are nulled after their release, so the destructor's call after an
// explicit one does not release them twice. The grid is borrowed from the dialog, so it is dropped
// without a release; AddItem, SeekPanel and CullingPanel then return early.
void CUIEtcLibBase::Terminate() {
    if (mTemplate) mTemplate->release();
    if (mTemplateButton) mTemplateButton->release();
    if (mScrollLink) mScrollLink->release();
    mTemplate = nullptr;
    mTemplateButton = nullptr;
    mScrollLink = nullptr;
    mGrid = nullptr;
    CAppModalUIManager::Close(mDialog);
}

// Must run before the first clone: ExchangeItem finds a cell's label by the tag set here, and the
// two marks are taken off the template so that the cells are cloned without them.
void CUIEtcLibBase::InitializeBaseItemTag() {
    if (!mTemplate) return;
    if (mTemplateButton) mTemplateButton->setTag(kTagTemplateButton);
    if (eng::ui::Widget* label = mTemplate->getChildByName("text_1")) label->setTag(kTagTemplateLabel);
    for (const char* mark : {"image_new", "image_star"}) {
        if (eng::ui::Widget* widget = mTemplate->getChildByName(mark)) widget->removeFromParent();
    }
}

void CUIEtcLibBase::AddItem(int number, eng::ui::Widget* widget) {
    if (!widget || !mGrid) return;
    // CullingChangeVisible finds the entry again under the cell's button by this tag.
    widget->setTag(kTagEntry);
    // Number 5 gives 0xAA0005. Numbers must stay below 0x20000: that bit is already set in
    // kTagCell, so 0x20000 would get the same tag as 0.
    const int tag = kTagCell | number;
    // The old cell goes before the new one is made, so if CreatePanel then returns null the number
    // is left without a cell.
    if (eng::ui::Widget* old = SeekPanel(number)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                       "%s: two entries have collection number %d; the last stays", GetClassName(), number);
        mGrid->removeChild(old, true);
    }
    if (eng::ui::Widget* cell = CreatePanel(tag, widget)) mGrid->addChild(cell);
}

// Swaps rather than inserts, so the displaced cell takes the slot this one leaves. Calling it for
// positions 0, 1, 2 in turn builds an order: from A B C, C to 0 gives C B A, then A to 1 gives C A
// B. Call ListAjustment afterwards to place the cells. A position past the end moves nothing, but
// the text is still set.
void CUIEtcLibBase::ExchangeItem(int number, unsigned position, const char* text) {
    eng::ui::Widget* cell = SeekPanel(number);
    if (!cell || !mGrid) return;
    cell->setPosition(eng::Point(0.0f, 0.0f));
    const std::vector<eng::ui::Widget*> cells = mGrid->getWidgetChildren();
    if (position < cells.size() && cells[position] != cell)
        mGrid->getInnerContainer()->swapChildren(cell, cells[position]);
    if (!text) return;
    for (eng::ui::Widget* child : cell->getWidgetChildren()) {
        if (child->getTag() == kTagTemplateLabel) CAppUIUtil::SetText(child, text);
    }
}

// Walks the cells in order, and AddItem does so for each entry, so the cost of filling a book
// grows with the square of its size.
eng::ui::Widget* CUIEtcLibBase::SeekPanel(int number) const {
    if (!mGrid) return nullptr;
    const int tag = kTagCell | number;
    for (eng::ui::Widget* cell : mGrid->getWidgetChildren()) {
        if (cell->getTag() == tag) return cell;
    }
    return nullptr;
}

void CUIEtcLibBase::SetListNum(unsigned collected, unsigned total) {
    CAppUIUtil::SetText(mCollectedLabel, "", collected);
    CAppUIUtil::SetText(mTotalLabel, "", total);
}

void CUIEtcLibBase::SetSortTypeLabel(const char* text) {
    if (text && mSortLabel) CAppUIUtil::SetText(mSortLabel, text);
}

eng::Size CUIEtcLibBase::GetItemSize() const {
    return mTemplateButton ? mTemplateButton->getSize() : eng::Size(0.0f, 0.0f);
}

// Call after adding or reordering cells. The counts are stored first because CullingPanel reads
// them, and the pass is forced because different cells may now stand at an unchanged first index.
// Until this has run mRows is 0 and CullingPanel treats the book as fitting, showing every cell.
void CUIEtcLibBase::ListAjustment() {
    const auto [rows, columns] = CAppUIUtil::AjustmentParagraph(mGrid);
    mRows = rows;
    mColumns = columns;
    if (mScrollLink) mScrollLink->Ajustment();
    CullingPanel(true);
}

void CUIEtcLibBase::CullingPanel(bool force) {
    if (!mGrid || !mTemplate) return;
    const float y = mGrid->getInnerContainerPosition().y;
    const float h = mTemplate->getSize().height;
    const std::vector<eng::ui::Widget*> cells = mGrid->getWidgetChildren();
    const auto n = static_cast<unsigned>(cells.size());
    // Converted to float before the subtraction, so zero rows gives -1 row instead of an unsigned
    // wrap.
    const float rowsBelow = h * (static_cast<float>(mRows) - 1.0f);
    // Index of the first cell of the window. With 100-high cells, 10 rows, 3 columns and an offset
    // of 50, y = -500 gives |-500 - 50 + 900 - 100| / 100 = 2.5, cut to row 2, so k = 6. The
    // absolute value keeps a negative distance from being converted to unsigned.
    const unsigned k =
        mColumns * (h > 0.0f ? static_cast<unsigned>(std::fabs(y - mOffset + rowsBelow - h) / h) : 0u);
    const unsigned window = mVisibleRows * mColumns;
    // Unsigned on purpose: with fewer cells than the window the difference wraps and the row start wins.
    const unsigned first = std::min(k, n - window);
    // With 30 cells and a window of 12, k = 6 shows cells 6 to 17. At k = 21 the start is pulled
    // back to 18 and the end capped at 30, so a full window remains at the end of the list.
    const unsigned end = std::min(n, k + window);
    // Scroll events within the same row stop here, without touching the cells.
    if (first == mFirstShown && !force) return;
    mFirstShown = first;
    if (n == 0) return;
    const bool windowed = mVisibleRows < mRows;
    for (unsigned i = 0; i < n; ++i) CullingChangeVisible(cells[i], !windowed || (first <= i && i < end));
}

void CUIEtcLibBase::CallbackScrolling(eng::Ref*, eng::ui::ScrollViewEventType event) {
    const int kind = static_cast<int>(event);
    // A range test on the enum's order: an event declared between these two values triggers a pass
    // as well.
    if (kind >= static_cast<int>(eng::ui::ScrollViewEventType::Scrolling) &&
        kind <= static_cast<int>(eng::ui::ScrollViewEventType::BounceRight))
        CullingPanel(false);
}

void CUIEtcLibBase::CallbackSort(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    if (mDelegate) mDelegate->callbackMenu(kWordSort);
}

void CUIEtcLibBase::CallbackClose(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    if (mDelegate) mDelegate->callbackMenu(kWordClose);
}

// Looks the button up by name, since CloneCell resets its tag to 0. A null cell gives null, so the
// subclasses can pass on CloneCell's result unchecked.
eng::ui::Button* CUIEtcLibBase::CellButton(eng::ui::Widget* cell) const {
    if (!cell || !mTemplateButton) return nullptr;
    return eng::ui::WidgetAs<eng::ui::Button>(cell->getChildByName(mTemplateButton->getName()));
}

eng::ui::Widget* CUIEtcLibBase::CloneCell(int tag, eng::ui::Widget* widget) const {
    if (!mTemplate || !widget) return nullptr;
    eng::ui::Widget* cell = mTemplate->clone();
    if (!cell) return nullptr;
    cell->setEnabled(true);
    cell->setVisible(true);
    cell->setTag(tag);
    // If the clone has no such button, the cell is returned without the entry attached.
    if (eng::ui::Button* button = CellButton(cell)) {
        button->addChild(widget);
        button->setTag(0);
    }
    return cell;
}

CUIEtcLibChara* CUIEtcLibChara::create(CUIDelegate* delegate) {
    return MakeBook<CUIEtcLibChara>(delegate);
}

bool CUIEtcLibChara::Initialize(CUIDelegate* delegate) {
    if (!CUIEtcLibBase::Initialize(delegate)) return false;
    GetDialog()->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    return true;
}

eng::ui::Widget* CUIEtcLibChara::CreatePanel(int tag, eng::ui::Widget* widget) {
    eng::ui::Widget* cell = CloneCell(tag, widget);
    eng::ui::Button* button = CellButton(cell);
    auto* card = dynamic_cast<CCard*>(widget);
    if (!button || !card) return cell;
    const eng::Size size = button->getSize();
    card->SetReductionCardSize(size);
    card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
    // A hidden card gets a button that takes no presses. For a shown one, tap and long tap both
    // lead to the same card handler.
    const bool shown = card->isVisible();
    button->setTouchEnabled(shown);
    button->setLongTapEnabled(shown);
    if (shown) {
        button->addReleaseEvent(card, eng::CallFuncOSelector(&CCard::longTapEvent));
        button->setLongTapThreshold(kLongTapSeconds);
        button->addLongTapEvent(card, eng::CallFuncOSelector(&CCard::longTapEvent));
    }
    return cell;
}

void CUIEtcLibChara::CullingChangeVisible(eng::ui::Widget* cell, bool shown) {
    if (!cell) return;
    cell->setVisible(shown);
    eng::ui::Button* button = CellButton(cell);
    auto* card = button ? dynamic_cast<CCard*>(button->findChildByTag(kTagEntry)) : nullptr;
    // A hidden card keeps the placeholder even when its cell is in the window.
    if (card) card->setLoadingTex(card->isVisible() ? !shown : true);
}

CUIEtcLibShipParts* CUIEtcLibShipParts::create(CUIDelegate* delegate) {
    return MakeBook<CUIEtcLibShipParts>(delegate);
}

bool CUIEtcLibShipParts::Initialize(CUIDelegate* delegate) {
    if (!CUIEtcLibBase::Initialize(delegate)) return false;
    GetDialog()->SetLabelText(CAppModalUI2::kLabelTitle, kTitle);
    return true;
}

eng::ui::Widget* CUIEtcLibShipParts::CreatePanel(int tag, eng::ui::Widget* widget) {
    eng::ui::Widget* cell = CloneCell(tag, widget);
    eng::ui::Button* button = CellButton(cell);
    auto* part = dynamic_cast<CPart*>(widget);
    if (!button || !part) return cell;
    // Read before ShowSize, which changes the flag.
    const bool shown = part->isVisible();
    button->setOpacity(0);
    const eng::Size size = button->getSize();
    part->ShowSize(size);
    // Showing at a size makes the part visible again: a hidden one stays hidden.
    part->setVisible(shown);
    part->setPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
    // The button beneath takes the press instead of the part.
    part->setTouchEnabled(false);
    button->setTouchEnabled(shown);
    button->setLongTapEnabled(shown);
    if (shown) {
        button->addReleaseEvent(part, eng::CallFuncOSelector(&CPart::longTapEvent));
        button->setLongTapThreshold(kLongTapSeconds);
        button->addLongTapEvent(part, eng::CallFuncOSelector(&CPart::longTapEvent));
    } else {
        button->setOpacity(255);
    }
    return cell;
}

void CUIEtcLibShipParts::CullingChangeVisible(eng::ui::Widget* cell, bool shown) {
    if (!cell) return;
    cell->setVisible(shown);
    eng::ui::Button* button = CellButton(cell);
    auto* part = button ? dynamic_cast<CPart*>(button->findChildByTag(kTagEntry)) : nullptr;
    if (part) part->SetLoadingTex(part->isVisible() ? !shown : true);
}
