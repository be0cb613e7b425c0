/*
 * Fills the deck editing panel from its layout: one template page is cloned into a paged view once
 * per deck, and the widgets of each clone are kept in mPages, so cards, labels, stars and frames
 * are reached by page and slot number. The navigation hangs on mShownPage, which the arrows and
 * check boxes change through ChangePage and a swipe through CallbackIndexMoveStart;
 * SetCurrentDeckCheckOn then redraws boxes, arrows and main deck widgets from it. The delegate
 * hears of taps and page changes as words, after the selection or page number has been updated, so
 * it can read the new state inside the call.
 */
#include "ui/card/CUICharaDeckEdit.h"

#include <algorithm>
#include <cstring>

#include "app/CAppActionUtil.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/UIIndexView.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaDeckEdit";
// Indexes into mButtons, so the order has to stay that of kButtonNames.
enum : int { kBack = 0, kLeft = 1, kRight = 2, kMain = 3 };

}  // namespace

// Collects the slot widgets of one cloned page and hooks the card buttons up to the owner. The
// slot is reset first, so a panel missing from the layout leaves null pointers, which the card,
// label and frame methods test for before use; the remaining slots are still set up.
void CUICharaDeckEdit::tDeckOne::Initialize(CUICharaDeckEdit* owner, eng::ui::Widget* page, int pageNo) {
    for (int slot = 0; slot < kSlotNum; ++slot) {
        tSlot& one = mSlots[slot];
        one = tSlot{};
        one.mPanel = page ? page->getChildByName(kCardPanelNames[slot]) : nullptr;
        if (!one.mPanel) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "page %d lacks %s", pageNo, kCardPanelNames[slot]);
            continue;
        }
        one.mButton = eng::ui::WidgetAs<eng::ui::Button>(one.mPanel->getChildByName("button_icon"));
        one.mFrame = one.mPanel->getChildByName("image_select");
        one.mLabel = one.mPanel->getChildByName("text_1");
        one.mStar = one.mPanel->getChildByName("image_star");
        if (one.mButton) {
            one.mButton->setTouchEnabled(true);
            one.mButton->setLongTapEnabled(true);
            one.mButton->setLongTapThreshold(kLongTapSeconds);
            // The tag is how the callbacks find the slot again: slot 3 of page 7 gets ((7 / 10) <<
            // 8) | 3 = 3. The page cannot be read back from it, so the callbacks take the page
            // from mShownPage.
            one.mButton->setTag(MakeButtonTagBit(pageNo, slot));
            one.mButton->addReleaseEvent(
                owner, eng::CallFuncOSelector(&CUICharaDeckEdit::CallbackReleaseCardButton));
            one.mButton->addLongTapEvent(
                owner, eng::CallFuncOSelector(&CUICharaDeckEdit::CallbackLongTapCardButton));
        }
        if (one.mFrame) one.mFrame->setEnabled(false);
        if (one.mStar) one.mStar->setVisible(false);
        // An empty slot shows no value until SetCard or SetCardLabel writes one.
        if (one.mLabel) CAppUIUtil::SetText(one.mLabel, "");
    }
}

CUICharaDeckEdit* CUICharaDeckEdit::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, int currentDeck,
                                           int mainDeck) {
    auto* panel = new CUICharaDeckEdit();
    if (!panel->Init(layer, delegate, currentDeck, mainDeck)) {
        // The new object holds one reference, so a failed Init is undone with release; on success
        // autorelease hands that reference to the pool, and a caller who wants to keep the panel
        // must retain it.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUICharaDeckEdit::~CUICharaDeckEdit() {
    Terminate();
}

// Brings a page into 0..9, so 10 becomes 9 and -1 becomes 0. The arrow steps rely on this at both
// ends.
int CUICharaDeckEdit::ClampPage(int page) {
    return std::clamp(page, 0, kDeckNum - 1);
}

int CUICharaDeckEdit::ClampSlot(int slot) {
    return std::clamp(slot, 0, kSlotNum - 1);
}

// Builds the panel in a fixed order: widgets, page numbers, view, pages, selection. Only a missing
// layout or panel_deck makes it fail; a missing button is logged and a missing check box is passed
// over, and both stay null in their arrays.
bool CUICharaDeckEdit::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, int currentDeck,
                            int mainDeck) {
    CUICharaBase::Init(layer, delegate);
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    mLayer = layer;
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(kButtonNames[i]));
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kButtonNames[i]);
            continue;
        }
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharaDeckEdit::CallbackReleaseButton));
    }
    CAppActionUtil::CursorLRMove(mButtons[kLeft], true);
    CAppActionUtil::CursorLRMove(mButtons[kRight], false);
    mPageTemplate = mRoot->getChildByName("panel_deck");
    if (!mPageTemplate) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks panel_deck", kLayoutFile);
        return false;
    }
    // The template is only a pattern to clone from and must not show behind the pages.
    mPageTemplate->setEnabled(false);
    mPageLabel = mRoot->getChildByName("text_deck");
    mMainLabel = mRoot->getChildByName("text_main");
    // Both numbers have to be set before SetCurrentDeckCheckOn and CreateDeckInstance below, which
    // read them to draw the navigation and choose the starting page.
    mShownPage = ClampPage(currentDeck);
    mMainDeck = ClampPage(mainDeck);
    for (int page = 0; page < kDeckNum; ++page) {
        mCheckBoxes[page] =
            eng::ui::WidgetAs<eng::ui::CheckBox>(mRoot->getChildByName(kDeckCheckBoxNames[page]));
        if (!mCheckBoxes[page]) continue;
        mCheckBoxes[page]->setTag(page);
        mCheckBoxes[page]->addReleaseEvent(
            this, eng::CallFuncOSelector(&CUICharaDeckEdit::CallbackReleaseCheckBox));
        // A box toggles itself after its release: put the shown page's tick back.
        mCheckBoxes[page]->addEventListenerCheckBox(
            this, eng::ui::CheckBoxEventSelector(&CUICharaDeckEdit::CallbackSelectCheckBox));
    }
    SetCurrentDeckCheckOn();
    CreateIndexView();
    CreateDeckInstance();
    // Comes last because it switches off the selection frames, which are known only once the pages
    // have been initialized.
    ResetSelectSlot();
    return true;
}

// Drops the pointers without removing the widgets, as the view is a child of mRoot. With the
// template null, CreateIndexView and CreateDeckInstance do nothing from here on.
void CUICharaDeckEdit::Terminate() {
    mIndexView = nullptr;
    mPageTemplate = nullptr;
}

// Creates the view on the first call, in the template's place; a later call keeps it and only sets
// the sizes again.
void CUICharaDeckEdit::CreateIndexView() {
    if (!mPageTemplate) return;
    if (!mIndexView) {
        mIndexView = UIIndexView::create();
        if (!mIndexView) return;
        mIndexView->setDirection(eng::ui::ScrollDirection::Horizontal);
        mIndexView->setPosition(mPageTemplate->getPosition());
        mRoot->addChild(mIndexView);
        mIndexView->addEventListenerIndexMoveStart(
            this, eng::CallFuncOSelector(&CUICharaDeckEdit::CallbackIndexMoveStart));
    }
    // The content is one page wide per deck: a template 600 wide gives 600 * 10 = 6000, at the
    // height of a single page.
    const eng::Size page = mPageTemplate->getSize();
    mIndexView->SetViewSize(eng::Size(page.width * kDeckNum, page.height), page, page, eng::Size(0.0f, 0.0f));
}

void CUICharaDeckEdit::CreateDeckInstance() {
    if (!mIndexView || !mPageTemplate) return;
    // Built once per panel: the pages are never made again (the view counts what it was given).
    if (mIndexView->GetIndexCount() == 0) {
        for (int page = 0; page < kDeckNum; ++page) {
            eng::ui::Widget* clone = mPageTemplate->clone();
            if (!clone) continue;
            // The template was disabled in Init, so the copy has to be enabled to be seen and
            // touched.
            clone->setEnabled(true);
            clone->setPosition(eng::Point(0.0f, 0.0f));
            mPages[page].Initialize(this, clone, page);
            mIndexView->AddIndex(clone);
        }
    }
    SetCurrentDeckNo(mShownPage);
}

// Sets only the page the view starts on. mShownPage and the navigation widgets stay as they are;
// ChangePage is the way to move a panel in use.
void CUICharaDeckEdit::SetCurrentDeckNo(int page) {
    if (mIndexView) mIndexView->mInitIndex = ClampPage(page);
}

// Page and slot are clamped here, so slot 7 lands in slot 4, whereas GetCard answers null for the
// same number. A card already in the slot is removed first, which keeps one card to a button.
void CUICharaDeckEdit::SetCard(int page, int slot, CCard* card) {
    if (!card) return;
    tDeckOne::tSlot& one = mPages[ClampPage(page)].mSlots[ClampSlot(slot)];
    if (!one.mButton) return;
    if (CCard* old = CardOf(one.mButton)) one.mButton->removeChild(old, true);
    one.mButton->addChild(card);
    FitCard(card, one.mButton);
    // The button under the card handles tap and long tap, so the card itself takes no touches.
    card->setTouchEnables(false, false, false);
    const tUserCardOne* owned = card->GetUserCard();
    if (one.mStar) one.mStar->setVisible(owned && owned->mIsLock);
    if (one.mLabel)
        CAppUIUtil::SetLevelText(one.mLabel, "Lv.MAX", card->GetLevel(), card->GetMaxLevel(), true);
}

// Looks the card up among the button's children instead of keeping a pointer, so the answer
// follows removals and swaps without further bookkeeping.
CCard* CUICharaDeckEdit::GetCard(int page, int slot) const {
    if (page < 0 || page >= kDeckNum || slot < 0 || slot >= kSlotNum) return nullptr;
    return CardOf(mPages[page].mSlots[slot].mButton);
}

// Chooses the value by kind: 1 is the attack at the card's present level, 2 the passive level
// measured against kPassiveMax, and other kinds the card level. A card without a user record
// counts as passive level 1, one without master data as attack 0. Unsigned arguments let one
// comparison per number reject negative values too.
void CUICharaDeckEdit::SetCardLabel(unsigned kind, const CCard* card, unsigned page, unsigned slot) {
    if (!card || page >= kDeckNum || slot >= kSlotNum) return;
    eng::ui::Widget* label = mPages[page].mSlots[slot].mLabel;
    if (!label) return;
    if (kind == 1) {
        const tCardParam* master = card->GetParam();
        CAppUIUtil::SetText(label, "", master ? master->Attack(card->GetLevel()) : 0u);
    } else if (kind == 2) {
        const tUserCardOne* owned = card->GetUserCard();
        CAppUIUtil::SetLevelText(label, "Lv.MAX", owned ? static_cast<unsigned>(owned->mPassiveLevel) : 1u,
                                 kPassiveMax, true);
    } else {
        CAppUIUtil::SetLevelText(label, "Lv.MAX", card->GetLevel(), card->GetMaxLevel(), true);
    }
}

// Rewrites star, label and icon of the cards on all pages, not just the shown one, so a page
// swiped to later already has the chosen kind. Empty slots are skipped.
void CUICharaDeckEdit::RefreshCardMark(unsigned kind, unsigned icon) {
    for (int page = 0; page < kDeckNum; ++page) {
        for (int slot = 0; slot < kSlotNum; ++slot) {
            CCard* card = GetCard(page, slot);
            if (!card) continue;
            const tUserCardOne* owned = card->GetUserCard();
            if (eng::ui::Widget* star = mPages[page].mSlots[slot].mStar)
                star->setVisible(owned && owned->mIsLock);
            SetCardLabel(kind, card, static_cast<unsigned>(page), static_cast<unsigned>(slot));
            card->SetLeftTopIcon(static_cast<int>(icon));
        }
    }
}

// Swaps two slots of the shown page, widgets only. Either slot may be empty, in which case the
// other card simply moves across. The selection number and frames are left alone.
void CUICharaDeckEdit::ChangeCardInDeckCards(int slotA, int slotB) {
    if (slotA < 0 || slotA >= kSlotNum || slotB < 0 || slotB >= kSlotNum || slotA == slotB) return;
    tDeckOne::tSlot& a = mPages[mShownPage].mSlots[slotA];
    tDeckOne::tSlot& b = mPages[mShownPage].mSlots[slotB];
    if (!a.mButton || !b.mButton) return;
    CCard* cardA = CardOf(a.mButton);
    CCard* cardB = CardOf(b.mButton);
    // Held while they change parents.
    if (cardA) cardA->retain();
    if (cardB) cardB->retain();
    // No cleanup is asked for, since the card is added to the other button right away.
    if (cardA) a.mButton->removeChild(cardA, false);
    if (cardB) b.mButton->removeChild(cardB, false);
    if (cardB) {
        a.mButton->addChild(cardB);
        FitCard(cardB, a.mButton);
    }
    if (cardA) {
        b.mButton->addChild(cardA);
        FitCard(cardA, b.mButton);
    }
    if (cardA) cardA->release();
    if (cardB) cardB->release();
    // The shown texts are exchanged instead of worked out anew, because this method does not know
    // which kind SetCardLabel last wrote. Both texts are copied before either label is changed.
    if (a.mLabel && b.mLabel) {
        auto text = [](eng::ui::Widget* label) {
            auto* bm = eng::ui::WidgetAs<eng::ui::LabelBMFont>(label);
            return bm ? bm->getStringValue() : std::string();
        };
        const std::string textA = text(a.mLabel);
        const std::string textB = text(b.mLabel);
        CAppUIUtil::SetText(a.mLabel, textB.c_str());
        CAppUIUtil::SetText(b.mLabel, textA.c_str());
    }
    if (a.mStar && b.mStar) {
        const bool starA = a.mStar->isVisible();
        a.mStar->setVisible(b.mStar->isVisible());
        b.mStar->setVisible(starA);
    }
}

void CUICharaDeckEdit::SetSelectIconEnable(int slot, bool on) {
    if (eng::ui::Widget* frame = mPages[mShownPage].mSlots[ClampSlot(slot)].mFrame) frame->setEnabled(on);
}

void CUICharaDeckEdit::AllSetSelectIconEnable(bool on) {
    for (tDeckOne& page : mPages) {
        for (tDeckOne::tSlot& slot : page.mSlots) {
            if (slot.mFrame) slot.mFrame->setEnabled(on);
        }
    }
}

// Meant to be called repeatedly with a changing value, which is cut to 0..255 so that it fits the
// byte: 300 gives 255. Nothing happens while no slot of the page is selected.
void CUICharaDeckEdit::SetBlinkOpacity(int alpha) {
    if (mSelectSlot < 0 || mSelectSlot >= kSlotNum) return;
    if (eng::ui::Widget* frame = mPages[mShownPage].mSlots[mSelectSlot].mFrame)
        frame->setOpacity(static_cast<uint8_t>(std::clamp(alpha, 0, 255)));
}

// Frames go off on all pages, because changing page does not put out a frame lit on the earlier
// one.
void CUICharaDeckEdit::ResetSelectSlot() {
    CUICharaBase::ResetSelectSlot();
    AllSetSelectIconEnable(false);
}

void CUICharaDeckEdit::SetMainDeckNo(int page) {
    mMainDeck = ClampPage(page);
    SetMainDeckWidget();
}

// On the main deck's own page the label shows and the button is dimmed and untouchable, as there
// is nothing to choose; on other pages it is the reverse. Needs calling after a change of either
// page number.
void CUICharaDeckEdit::SetMainDeckWidget() {
    const bool isMain = mShownPage == mMainDeck;
    if (mMainLabel) mMainLabel->setEnabled(isMain);
    if (eng::ui::Button* main = mButtons[kMain]) {
        CAppUIUtil::SetButtonBright(main, !isMain);
        main->setTouchEnabled(!isMain);
    }
}

// Redraws the navigation from mShownPage. The shown page's box is ticked and untouchable, the left
// arrow is off on page 0 and the right one on page 9, and the label counts from 1, so page 0 reads
// 1.
void CUICharaDeckEdit::SetCurrentDeckCheckOn() {
    for (int page = 0; page < kDeckNum; ++page) {
        if (!mCheckBoxes[page]) continue;
        mCheckBoxes[page]->setSelectedState(page == mShownPage);
        mCheckBoxes[page]->setTouchEnabled(page != mShownPage);
    }
    if (mButtons[kLeft]) mButtons[kLeft]->setEnabled(mShownPage > 0);
    if (mButtons[kRight]) mButtons[kRight]->setEnabled(mShownPage < kDeckNum - 1);
    if (mPageLabel) CAppUIUtil::SetText(mPageLabel, "", mShownPage + 1);
    SetMainDeckWidget();
}

// Reads the slot from the low byte of the tag and keeps it within 0..4: a tag of 7 gives 4. A
// sender that is no widget gives 0, so the result can index mSlots directly.
int CUICharaDeckEdit::GetButtonNo(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return 0;
    const int slot = button->getTag() & 0xFF;
    return slot > 3 ? 4 : slot;
}

eng::ui::CheckBox* CUICharaDeckEdit::GetCheckBox(int page) const {
    return page >= 0 && page < kDeckNum ? mCheckBoxes[page] : nullptr;
}

const CUICharaDeckEdit::tDeckOne& CUICharaDeckEdit::GetPage(int page) const {
    return mPages[ClampPage(page)];
}

// Remembers the earlier selection before taking the new one, so the delegate can compare the two
// slots, for instance to swap them. The earlier slot's frame is not put out here.
void CUICharaDeckEdit::CallbackReleaseCardButton(eng::Ref* sender) {
    mPrevSelectSlot = mSelectSlot;
    mSelectSlot = GetButtonNo(sender);
    SetSelectIconEnable(mSelectSlot, true);
    if (!mDelegate) return;
    CAppSound::PlaySE(kSoundSelect, false);
    mDelegate->callbackMenu(kWordCardPush);
}

void CUICharaDeckEdit::CallbackLongTapCardButton(eng::Ref* sender) {
    if (CCard* card = GetCard(mShownPage, GetButtonNo(sender))) card->longTapEvent(sender);
}

// mShownPage is set before the view moves and before the delegate is told, so
// CallbackIndexMoveStart can recognise a page that is already shown and the delegate reads the new
// number. The navigation is not redrawn here; the callers do that afterwards.
void CUICharaDeckEdit::ChangePage(int page) {
    mShownPage = ClampPage(page);
    if (mIndexView) mIndexView->MoveToIndex(mShownPage, true, true);
    if (mDelegate) mDelegate->callbackMenu(kWordDeckChange);
}

void CUICharaDeckEdit::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    if (button == mButtons[kBack]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (button == mButtons[kMain]) {
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordMain);
        // Only the request is reported. The main deck changes when SetMainDeckNo is called, so
        // there is nothing to redraw yet.
        return;
    } else if (button == mButtons[kLeft]) {
        ChangePage(mShownPage - 1);
    } else if (button == mButtons[kRight]) {
        ChangePage(mShownPage + 1);
    } else {
        return;
    }
    SetCurrentDeckCheckOn();
}

void CUICharaDeckEdit::CallbackReleaseCheckBox(eng::Ref* sender) {
    auto* box = dynamic_cast<eng::ui::CheckBox*>(sender);
    if (!box) return;
    // Releasing the box of the page already shown must not report a page change, so only the ticks
    // are restored.
    if (box->getTag() == mShownPage) {
        SetCurrentDeckCheckOn();
        return;
    }
    ChangePage(box->getTag());
    SetCurrentDeckCheckOn();
}

void CUICharaDeckEdit::CallbackSelectCheckBox(eng::Ref*, eng::ui::CheckBoxEventType) {
    SetCurrentDeckCheckOn();
}

// Follows a swipe, where the view has moved without ChangePage. If the view's index equals
// mShownPage the change is already known, and returning keeps the delegate from hearing of it
// again.
void CUICharaDeckEdit::CallbackIndexMoveStart(eng::Ref*) {
    if (!mIndexView || mIndexView->GetCurrentIndex() == mShownPage) return;
    mShownPage = ClampPage(mIndexView->GetCurrentIndex());
    if (mDelegate) mDelegate->callbackMenu(kWordDeckChange);
    SetCurrentDeckCheckOn();
}
