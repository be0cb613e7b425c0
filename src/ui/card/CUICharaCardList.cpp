/*
 * Fills a scroll view with clones of one template panel, which Init takes from the layout, tags,
 * retains and then removes from the view. SetCard adds a panel under a serial, and two maps link
 * serials and panels in both directions without owning them. The marks shown on a panel follow a
 * flag word held as the tag of its card button, which the touch handler also reads to refuse
 * blocked cards. After panels are added or reordered, CardListAjustment must run, because culling
 * works from the row and column counts it stores. Update drives one blink phase shared by the
 * queued marks.
 */
#include "ui/card/CUICharaCardList.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Sprite.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaCardList";

// Ties a flag bit to the widget that shows it. The name finds the widget once in the layout; after
// that the tag is used, in the template and in its clones alike.
struct tMark {
    int bit;
    int tag;
    const char* name;
    // When true, SetSelectType queues the cloned mark for blinking and takes it out of the queue
    // again before removing it.
    bool blinks;
};
// In the order the marks are set.
constexpr tMark kMarks[] = {
    {CUICharaCardList::kBitSelect, CUICharaCardList::kTagSelect, "image_select", true},
    {CUICharaCardList::kBitDeck, CUICharaCardList::kTagDeck, "image_deck", true},
    {CUICharaCardList::kBitBase, CUICharaCardList::kTagBase, "image_base", true},
    {CUICharaCardList::kBitOrder, CUICharaCardList::kTagOrder, "image_order", false},
    {CUICharaCardList::kBitStar, CUICharaCardList::kTagStar, "image_star", false},
    {CUICharaCardList::kBitNew, CUICharaCardList::kTagNew, "image_new", false},
    {CUICharaCardList::kBitValue, CUICharaCardList::kTagValue, "text_1", false},
};

// A mark directly in the panel (the card widget's own buttons sit deeper and are never matched).
eng::ui::Widget* DirectChildByTag(const eng::ui::Widget* panel, int tag) {
    if (!panel) return nullptr;
    for (eng::ui::Widget* child : panel->getWidgetChildren()) {
        if (child->getTag() == tag) return child;
    }
    return nullptr;
}

// Does nothing for a widget that is not an ImageView or has no renderer yet.
void SetAdditive(eng::ui::Widget* frame) {
    auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(frame);
    if (image && image->getImageRenderer())
        image->getImageRenderer()->setBlendFunc(eng::BlendFunc::additive());
}

}  // namespace

// A failed Init ends in release, and so in the destructor and Terminate, which therefore has to
// cope with a half-built list.
CUICharaCardList* CUICharaCardList::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* list = new CUICharaCardList();
    if (!list->Init(layer, delegate)) {
        list->release();
        return nullptr;
    }
    list->autorelease();
    return list;
}

CUICharaCardList::~CUICharaCardList() {
    Terminate();
}

bool CUICharaCardList::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    CUICharaBase::Init(layer, delegate);
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    mLayer = layer;

    mSortButton = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName("button_sort"));
    mSortLabel = mRoot->getChildByName("text_sort");
    mScrollView = eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview"));
    auto* slider = eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar"));
    mNoSelectPanel = mRoot->getChildByName("panel_noselect");
    mCountLabel = mRoot->getChildByName("text_number_0");
    mLimitLabel = mRoot->getChildByName("text_number_1");
    mTemplatePanel = mScrollView ? mScrollView->getChildByName("panel_item") : nullptr;
    mTemplateButton = mTemplatePanel ? mTemplatePanel->getChildByName("button_icon") : nullptr;
    if (!mScrollView || !mTemplatePanel || !mTemplateButton) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks its scroll view or its template panel",
                       kLayoutFile);
        // Neither pointer has been retained yet. Left set, they would be released by Terminate
        // without a matching retain.
        mTemplatePanel = nullptr;
        mTemplateButton = nullptr;
        return false;
    }
    // The template sits inside the scroll view, which AllCardReset empties further down. These
    // references keep it alive for cloning until Terminate.
    mTemplatePanel->retain();
    mTemplateButton->retain();
    if (mSortButton) {
        mSortButton->setTouchEnabled(true);
        mSortButton->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharaCardList::CallbackReleaseButton));
    }
    mScrollLink = CAppScrollViewSlider::create(slider, mScrollView);
    if (mScrollLink) {
        mScrollLink->retain();
        mScrollLink->AddEventListenerScrollView(
            this, eng::ui::ScrollViewEventSelector(&CUICharaCardList::CallbackScrolling));
    }
    // The cover takes no touches itself. Card taps are refused in CallbackReleaseCardButton by
    // asking whether the cover is enabled, so the sort button keeps working under it.
    if (mNoSelectPanel) mNoSelectPanel->setTouchEnabled(false);

    // Marks are later looked up by tag in cloned panels, so the tags have to be on the template
    // before the first clone is made.
    for (const tMark& mark : kMarks) {
        if (eng::ui::Widget* widget = mTemplatePanel->getChildByName(mark.name)) widget->setTag(mark.tag);
    }
    if (eng::ui::Widget* order = mTemplatePanel->getChildByName("text_order")) order->setTag(kTagOrderLabel);
    mTemplateButton->setTag(kTagTemplateButton);

    const float viewHeight = mScrollView->getSize().height;
    const float panelHeight = mTemplatePanel->getSize().height;
    // Panel heights that fit the view. A view of 450 and a panel of 100 give e = 4.5, so whole is
    // 4, fraction 0.5 and mTopRemainder 50. A panel without height gives 0 rather than a division
    // by zero.
    const float e = panelHeight > 0.0f ? viewHeight / panelHeight : 0.0f;
    const float whole = std::floor(e);
    const float fraction = e - whole;
    mTopRemainder = panelHeight * fraction;
    // Adds one spare row, or two once the partial row reaches a tenth of a panel. For e = 4.05 the
    // second term is floor(1.95) = 1, giving 5 rows; for e = 4.5 it is floor(2.4) = 2, giving 6.
    mVisibleRows = static_cast<unsigned>(whole) + static_cast<unsigned>(std::floor(fraction + kRowRoundUp));

    // Besides clearing the grid this takes the template itself out of the scroll view, so it must
    // come after the retains and after the template's size has been read.
    AllCardReset();
    mBlinkPhase = 0.0f;
    mBlinkSpeed = 1.0f;
    return true;
}

// May run twice, from the owner and again from the destructor. The emptied queue and the nulled
// pointers make the second run do nothing.
void CUICharaCardList::Terminate() {
    ResetBlinkObject();
    mPanels.clear();
    mSerials.clear();
    if (mTemplatePanel) mTemplatePanel->release();
    if (mTemplateButton) mTemplateButton->release();
    if (mScrollLink) mScrollLink->release();
    mTemplatePanel = nullptr;
    mTemplateButton = nullptr;
    mScrollLink = nullptr;
}

void CUICharaCardList::Update(float dt) {
    ProgressBlink(dt);
}

// The frame has to go first, while mSelectSlot still names the card; the base call then clears the
// slots.
void CUICharaCardList::ResetSelectSlot() {
    if (mSelectSlot != kNoSlot) SubSlectType(mSelectSlot, kBitSelect);
    CUICharaBase::ResetSelectSlot();
}

// Searches the retained template, which keeps its full set of marks because only clones are ever
// stripped.
eng::ui::Widget* CUICharaCardList::TemplateMark(int bit) const {
    for (const tMark& mark : kMarks) {
        if (mark.bit == bit) return DirectChildByTag(mTemplatePanel, mark.tag);
    }
    return nullptr;
}

eng::ui::Button* CUICharaCardList::PanelButton(const eng::ui::Widget* panel) {
    return panel ? eng::ui::WidgetAs<eng::ui::Button>(panel->getChildByName("button_icon")) : nullptr;
}

// The scroll view owns the panel and may destroy it in removeChild, so both map entries go first.
// The pointer is copied out because erasing invalidates the iterator.
void CUICharaCardList::RemovePanel(int serial) {
    auto found = mPanels.find(serial);
    if (found == mPanels.end()) return;
    eng::ui::Widget* panel = found->second;
    mSerials.erase(panel);
    mPanels.erase(found);
    if (mScrollView) mScrollView->removeChild(panel, true);
}

void CUICharaCardList::SetCard(int serial, CCard* card) {
    if (!card || !mTemplatePanel) return;
    // Must be set before the card goes into a panel: GetPanelCard, SetCardColor and
    // CullingChangeVisible find the card by this tag.
    card->setTag(kTagCard);
    if (SeekPanel(serial)) {
        // Clearing the marks takes the blinking ones out of the queue, which would otherwise keep
        // references to marks of a panel that is gone.
        SetSelectType(serial, 0);
        RemovePanel(serial);
    }
    eng::ui::Widget* panel = CreatePanel(serial, card);
    if (!panel) return;
    mScrollView->addChild(panel);
    mPanels[serial] = panel;
    mSerials[panel] = serial;
    // A fresh clone carries the template's marks. Flags of 0 strip them all and leave the card
    // white.
    SetSelectType(serial, 0);
}

eng::ui::Widget* CUICharaCardList::CreatePanel(int tag, CCard* card) {
    if (!mTemplatePanel || !card) return nullptr;
    eng::ui::Widget* panel = mTemplatePanel->clone();
    if (!panel) return nullptr;
    panel->setEnabled(true);
    panel->setVisible(true);
    // Different serials can share a tag: 0 and 0x20000 both give 0xAA0000, since that bit is
    // already set. This is why lookups go through the maps.
    panel->setTag(tag | kPanelTagBits);
    eng::ui::Button* button = PanelButton(panel);
    // Without the button there is nowhere to put the card, so the panel goes back without it.
    if (!button) return panel;
    button->addChild(card);
    const eng::Size size = button->getSize();
    card->SetReductionCardSize(size);
    card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
    // The card's own buttons would take the touch from the panel's button.
    card->setTouchEnables(false, false, false);
    // The tag is the card's flag word from here on, and it starts with no flags.
    button->setTag(0);
    button->setTouchEnabled(true);
    button->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharaCardList::CallbackReleaseCardButton));
    button->setLongTapEnabled(true);
    button->setLongTapThreshold(kLongTapSeconds);
    // The target is the card, not the list, so a long tap bypasses the cover, the block mask and
    // the selection.
    button->addLongTapEvent(card, eng::CallFuncOSelector(&CCard::longTapEvent));
    return panel;
}

eng::ui::Widget* CUICharaCardList::SeekPanel(int serial) const {
    auto found = mPanels.find(serial);
    return found != mPanels.end() ? found->second : nullptr;
}

int CUICharaCardList::GetPanelSerial(const eng::ui::Widget* panel) const {
    auto found = mSerials.find(panel);
    return found != mSerials.end() ? found->second : kNoSlot;
}

CCard* CUICharaCardList::GetPanelCard(const eng::ui::Widget* panel) const {
    eng::ui::Button* button = PanelButton(panel);
    return button ? dynamic_cast<CCard*>(button->findChildByTag(kTagCard)) : nullptr;
}

// Works by difference: marks that are already right stay untouched, the others are removed or
// cloned from the template. Flags of 0x06 leave the selection frame and the deck mark, and drop
// the rest. Bits without a mark, such as kBitPlain, are just stored in the word.
void CUICharaCardList::SetSelectType(int serial, int flags) {
    eng::ui::Widget* panel = SeekPanel(serial);
    if (!panel) return;
    for (const tMark& mark : kMarks) {
        eng::ui::Widget* widget = DirectChildByTag(panel, mark.tag);
        const bool wanted = (flags & mark.bit) != 0;
        if (widget && !wanted) {
            // Must come before removeChild, while the widget is still certain to exist.
            if (mark.blinks) SubBlinkObject(widget);
            panel->removeChild(widget, true);
        } else if (!widget && wanted) {
            eng::ui::Widget* model = TemplateMark(mark.bit);
            // A mark the layout lacks is skipped, but its bit still ends up in the flag word.
            if (!model) continue;
            eng::ui::Widget* clone = model->clone();
            if (!clone) continue;
            panel->addChild(clone);
            if (mark.blinks) AddBlinkObject(clone);
            if (mark.bit == kBitSelect) SetAdditive(clone);
        }
    }
    SetCardColor(panel, (flags & kBitGray) != 0);
    if (eng::ui::Button* button = PanelButton(panel)) button->setTag(flags);
}

// Leaves the marks and bits that are not named alone, and never adds a second copy of a mark. A
// word of 0x04 with 0x02 added becomes 0x06.
void CUICharaCardList::AddSlectType(int serial, int flags) {
    eng::ui::Widget* panel = SeekPanel(serial);
    if (!panel) return;
    for (const tMark& mark : kMarks) {
        if (!(flags & mark.bit) || DirectChildByTag(panel, mark.tag)) continue;
        eng::ui::Widget* model = TemplateMark(mark.bit);
        if (eng::ui::Widget* clone = model ? model->clone() : nullptr) panel->addChild(clone);
    }
    if (flags & kBitGray) SetCardColor(panel, true);
    if (eng::ui::Button* button = PanelButton(panel)) button->setTag(button->getTag() | flags);
}

// Counterpart of AddSlectType: bits outside the argument stay as they are, so 0x06 less 0x02
// becomes 0x04. The colour returns to white only when kBitGray is among the bits taken away.
void CUICharaCardList::SubSlectType(int serial, int flags) {
    eng::ui::Widget* panel = SeekPanel(serial);
    if (!panel) return;
    for (const tMark& mark : kMarks) {
        if (!(flags & mark.bit)) continue;
        if (eng::ui::Widget* widget = DirectChildByTag(panel, mark.tag)) panel->removeChild(widget, true);
    }
    if (flags & kBitGray) SetCardColor(panel, false);
    if (eng::ui::Button* button = PanelButton(panel)) button->setTag(button->getTag() & ~flags);
}

int CUICharaCardList::GetSelectTypeTag(int serial) const {
    eng::ui::Button* button = PanelButton(SeekPanel(serial));
    return button ? button->getTag() : 0;
}

void CUICharaCardList::SetCardColor(eng::ui::Widget* panel, bool grey) {
    eng::ui::Button* button = PanelButton(panel);
    auto* card = button ? dynamic_cast<CCard*>(button->findChildByTag(kTagCard)) : nullptr;
    if (card) card->SetColor(grey ? CCard::kGray : CCard::kWhite);
}

// Acts on the order bit alone. The label is a child of the order mark, so that mark must be
// switched on before the number is set.
void CUICharaCardList::SetLabelTextByNumber(int serial, int bit, int number) {
    if (!(bit & kBitOrder)) return;
    eng::ui::Widget* order = DirectChildByTag(SeekPanel(serial), kTagOrder);
    eng::ui::Widget* label = order ? order->getChildByName("text_order") : nullptr;
    if (label) CAppUIUtil::SetText(label, "", number);
}

void CUICharaCardList::SetSortCardParam(int serial, unsigned kind, unsigned value, unsigned icon) {
    eng::ui::Widget* panel = SeekPanel(serial);
    CCard* card = GetPanelCard(panel);
    // The label exists only while kBitValue is set. The icon further down is set either way.
    if (eng::ui::Widget* label = DirectChildByTag(panel, kTagValue)) {
        static constexpr unsigned kPassiveMax = 100;
        if (kind == 1) {
            CAppUIUtil::SetText(label, "", value);
        } else if (kind == 2) {
            CAppUIUtil::SetLevelText(label, "Lv.MAX", value, kPassiveMax, true);
        } else {
            // Taken for kind 0 and for kinds above 2. Without a card the maximum becomes value +
            // 1, so the value, say 5 against 6, does not count as the maximum.
            CAppUIUtil::SetLevelText(label, "Lv.MAX", value, card ? card->GetMaxLevel() : value + 1, true);
        }
    }
    if (card) card->SetLeftTopIcon(static_cast<int>(icon));
}

// Puts the panel at a place in the child order by swapping it with the panel there.
// CullingCardPanel counts cells in that same order. An index past the end, or the panel's own
// place, leaves the order alone.
void CUICharaCardList::ExchangeCard(int serial, unsigned index) {
    eng::ui::Widget* panel = SeekPanel(serial);
    if (!panel || !mScrollView) return;
    panel->setPosition(eng::Point(0.0f, 0.0f));
    const std::vector<eng::ui::Widget*> children = mScrollView->getWidgetChildren();
    if (index >= children.size() || children[index] == panel) return;
    mScrollView->getInnerContainer()->swapChildren(panel, children[index]);
}

void CUICharaCardList::SetNotSelectPanel(bool on) {
    if (mNoSelectPanel) mNoSelectPanel->setEnabled(on);
}

// A layout without the cover never blocks taps.
bool CUICharaCardList::IsNotSelectPanel() const {
    return mNoSelectPanel && mNoSelectPanel->isEnabled();
}

void CUICharaCardList::SetCardListNum(unsigned count, unsigned limit) {
    if (mCountLabel) CAppUIUtil::SetText(mCountLabel, "", count);
    if (mLimitLabel) CAppUIUtil::SetText(mLimitLabel, "", limit);
}

void CUICharaCardList::SetSortTypeLabel(const char* text) {
    if (text && mSortLabel) CAppUIUtil::SetText(mSortLabel, text);
}

// The order matters: the row and column counts must be fresh before culling uses them. Culling is
// forced because the first visible index may be unchanged although the panels are not.
void CUICharaCardList::CardListAjustment() {
    const auto [rows, columns] = CAppUIUtil::AjustmentParagraph(mScrollView);
    mRowCount = rows;
    mColumnCount = columns;
    if (mScrollLink) mScrollLink->Ajustment();
    CullingCardPanel(true);
}

void CUICharaCardList::CullingCardPanel(bool force) {
    if (!mScrollView || !mTemplatePanel) return;
    const float y = mScrollView->getInnerContainerPosition().y;
    const float h = mTemplatePanel->getSize().height;
    const std::vector<eng::ui::Widget*> panels = mScrollView->getWidgetChildren();
    const unsigned n = static_cast<unsigned>(panels.size());
    const float rowsBelow = h * (static_cast<float>(mRowCount) - 1.0f);
    // The absolute value keeps a negative distance from being converted to unsigned, which is
    // undefined for a float.
    const unsigned k =
        h > 0.0f ? static_cast<unsigned>(std::fabs(y - mTopRemainder + rowsBelow - h) / h) : 0u;
    const unsigned cells = mColumnCount * mVisibleRows;
    // Unsigned on purpose: with fewer panels than cells the difference wraps and the row start wins.
    const unsigned first = std::min(mColumnCount * k, n - cells);
    // The window runs from first up to but not including last. With 40 panels, 4 columns, 6
    // visible rows and k = 3, cells is 24 and panels 12 to 35 are shown. With k = 9, first is held
    // at 16, so the last 24 panels stay visible.
    const unsigned last = std::min(n, mColumnCount * k + cells);
    // Scrolling within one row changes nothing, so most scroll events can end here. A forced pass
    // goes on regardless.
    if (first == mFirstVisible && !force) return;
    mFirstVisible = first;
    if (n == 0) return;
    // When the rows fit the window, every panel is shown and the range is ignored.
    const bool windowed = mRowCount > mVisibleRows;
    for (unsigned i = 0; i < n; ++i) {
        const bool visible = !windowed || (first <= i && i < last);
        // A panel that keeps its state would only be given the same picture again.
        if (!force && panels[i]->isVisible() == visible) continue;
        CullingChangeVisible(panels[i], visible);
    }
}

void CUICharaCardList::CullingChangeVisible(eng::ui::Widget* panel, bool visible) {
    if (!panel) return;
    panel->setVisible(visible);
    eng::ui::Button* button = PanelButton(panel);
    auto* card = button ? dynamic_cast<CCard*>(button->findChildByTag(kTagCard)) : nullptr;
    if (!card) return;
    // Passes false only when the panel is being shown and the card widget is itself visible; a
    // hidden card widget gets true whatever the panel does.
    card->setLoadingTex(card->isVisible() ? !visible : true);
}

void CUICharaCardList::AllCardReset() {
    // The queue holds its own references to marks, so it is emptied along with the panels.
    ResetBlinkObject();
    mPanels.clear();
    mSerials.clear();
    if (!mScrollView) return;
    for (eng::ui::Widget* panel : mScrollView->getWidgetChildren()) mScrollView->removeChild(panel, true);
    mScrollView->jumpToTop();
}

// The queue keeps a reference to each widget, given back by SubBlinkObject or ResetBlinkObject.
void CUICharaCardList::AddBlinkObject(eng::ui::Widget* widget) {
    if (!widget) return;
    widget->retain();
    mBlinkQueue.push_back(widget);
}

void CUICharaCardList::SubBlinkObject(eng::ui::Widget* widget) {
    if (!widget) return;
    // Marks that were never queued are ignored, so the release always matches a retain made by
    // AddBlinkObject.
    auto found = std::find(mBlinkQueue.begin(), mBlinkQueue.end(), widget);
    if (found == mBlinkQueue.end()) return;
    mBlinkQueue.erase(found);
    widget->release();
}

void CUICharaCardList::ResetBlinkObject() {
    for (eng::ui::Widget* widget : mBlinkQueue) widget->release();
    mBlinkQueue.clear();
}

// One phase serves the whole queue, so the marks blink in step. Init starts it at 0, inside the
// hidden stretch from -0.5 to 0.5; from there the marks fade in up to 1.5, jump to -1.5 and fade
// out again.
void CUICharaCardList::ProgressBlink(float dt) {
    mBlinkPhase += dt * mBlinkSpeed;
    int alpha = 0;
    if (mBlinkPhase >= kBlinkEnd) {
        // Any overshoot past the end is dropped, so a long frame restarts the cycle instead of
        // leaving alpha above 255.
        mBlinkPhase = -kBlinkEnd;
        alpha = 255;
        mFrameAlpha = kFrameAlphaMax;
    } else if (mBlinkPhase >= -kBlinkHiddenHalf && mBlinkPhase < kBlinkHiddenHalf) {
        alpha = 0;
        mFrameAlpha = kFrameAlphaMin;
    } else {
        // At phase 1.0 this gives 127, and the frame alpha is 31 + 90 = 121. Full alpha of 255
        // gives 63 + 90 = 153, which is kFrameAlphaMax.
        alpha = static_cast<int>(255.0f * (std::fabs(mBlinkPhase) - kBlinkHiddenHalf));
        mFrameAlpha = static_cast<int>(static_cast<float>(alpha) * 0.25f) + kFrameAlphaMin;
    }
    for (eng::ui::Widget* widget : mBlinkQueue) {
        // The selection frame uses the narrower range from 90 to 153, so it pulses without
        // vanishing as the other marks do.
        widget->setOpacity(static_cast<uint8_t>(widget->getTag() == kTagSelect ? mFrameAlpha : alpha));
    }
}

void CUICharaCardList::CallbackReleaseCardButton(eng::Ref* sender) {
    // Checked before the sound, so taps under the cover are silent. A tap refused further down by
    // the block mask has already been heard.
    if (IsNotSelectPanel()) return;
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!mDelegate || !button) return;
    const int serial = GetPanelSerial(dynamic_cast<eng::ui::Widget*>(button->getParent()));
    if (serial == kNoSlot) return;
    // Any flag shared with the mask refuses the tap: with a mask of 0x04, cards whose word has the
    // deck bit cannot be selected.
    if (button->getTag() & mTouchBlockMask) return;
    const int old = mSelectSlot;
    mPrevSelectSlot = old;
    mSelectSlot = serial;
    // Tapping the selected card again removes its frame and adds a new one, and both slots then
    // hold the same serial.
    if (old != kNoSlot) SubSlectType(old, kBitSelect);
    AddSlectType(serial, kBitSelect);
    // Comes last, so the delegate already finds the new selection and the previous one in place.
    mDelegate->callbackScrollCardList(kWordCardPush);
}

void CUICharaCardList::CallbackReleaseButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (button && button == mSortButton && mDelegate) mDelegate->callbackScrollCardList(kWordPushSort);
}

void CUICharaCardList::CallbackScrolling(eng::Ref*, eng::ui::ScrollViewEventType event) {
    if (event == eng::ui::ScrollViewEventType::Scrolling) CullingCardPanel(false);
}
