/*
 * Lets the player page through the ship decks and tells a delegate which deck, button or main deck
 * request was chosen. The deck can change by arrow, by check box or by swiping the index view; all
 * three set mCurrentDeck, send the same word to the delegate and then call
 * CurrentDeckOptimization, which brings boxes, arrows, label and ship in line. Pages are clones of
 * one template, made once, and a ship is built for the current page alone. The main deck is
 * separate: the panel reports the request, and SetMainDeckNo has to be called to mark it.
 */
#include "ui/ship/CUIShipDeckSelect.h"

#include <algorithm>
#include <cstdio>

#include "app/CAppActionUtil.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/UIIndexView.h"
#include "battle/CBattlePlayerShip.h"
#include "constract/CConstractRoot.h"
#include "data/tUserShip.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/Widget.h"
#include "ui/CMenuTexts.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUIShipDeckSelect";

}  // namespace

// Starts from an empty record, so a null page or a missing child leaves null pointers and nothing
// from before. The missing ship layout is logged because the page then shows neither ship nor
// values.
void CUIShipDeckSelect::tDeckOne::Initialize(CUIShipDeckSelect*, eng::ui::Widget* page, int index) {
    *this = tDeckOne{};
    if (!page) return;
    mShipLayout = page->getChildByName("panel_shiplayout");
    mMainLabel = page->getChildByName("text_main");
    mElement = page->getChildByName("image_element");
    mParam = page->getChildByName("text_param");
    if (!mShipLayout) eng::LogTagged(eng::LogLevel::Error, kLogTag, "page %d lacks panel_shiplayout", index);
}

// Returns null when the layout cannot be built. Otherwise the panel is autoreleased, so the caller
// has to add it to a node or retain it to keep it.
CUIShipDeckSelect* CUIShipDeckSelect::create(int deck, eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIShipDeckSelect();
    if (!panel->Init(deck, layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

// Keeps deck numbers usable as array indices: -1 becomes 0, and kDeckNum becomes kDeckNum - 1.
int CUIShipDeckSelect::ClampDeck(int deck) {
    return std::clamp(deck, 0, kDeckNum - 1);
}

// The order matters: the template and boxes are looked up first, the index view is sized from the
// template, the pages go into the view, and the final refresh works on those pages. A missing root
// fails the panel; a missing template or check box is logged and the rest goes on.
bool CUIShipDeckSelect::Init(int deck, eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mLayer = layer;
    mDelegate = delegate;
    mCurrentDeck = ClampDeck(deck);
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    CAppUIUtil::SetButtonsInitialize(mButtons.data(), const_cast<const char**>(kButtonNames), kButtonNum,
                                     mRoot, this,
                                     eng::CallFuncOSelector(&CUIShipDeckSelect::CallbackReleaseButton));
    CAppActionUtil::CursorLRMove(mButtons[kButtonLeft], true);
    CAppActionUtil::CursorLRMove(mButtons[kButtonRight], false);
    mPageTemplate = mRoot->getChildByName("panel_deck");
    if (mPageTemplate) {
        // The template itself is switched off; CreateDeckInstance switches each clone on again.
        mPageTemplate->setEnabled(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks panel_deck", kLayoutFile);
    }
    mDeckLabel = mRoot->getChildByName("text_deck");
    for (int page = 0; page < kDeckNum; ++page) {
        mCheckBoxes[page] =
            eng::ui::WidgetAs<eng::ui::CheckBox>(mRoot->getChildByName(kDeckCheckBoxNames[page]));
        if (!mCheckBoxes[page]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile,
                           kDeckCheckBoxNames[page]);
            continue;
        }
        // The tag carries the deck number back to CallbackReleaseCheckBox.
        mCheckBoxes[page]->setTag(page);
        // The selected-state event comes after the box's own toggle, which the handler then overrides.
        mCheckBoxes[page]->addEventListenerCheckBox(
            this, eng::ui::CheckBoxEventSelector(&CUIShipDeckSelect::CallbackSelectCheckBox));
    }
    CreateIndexView();
    CreateDeckInstance();
    CurrentDeckOptimization();
    return true;
}

// The view and its listener are made once, while the size is set on each call. The scroll area is
// as wide as all pages side by side, so pages 600 wide make it kDeckNum times 600.
void CUIShipDeckSelect::CreateIndexView() {
    if (!mPageTemplate) return;
    if (!mIndexView) {
        mIndexView = UIIndexView::create();
        if (!mIndexView) return;
        mIndexView->setDirection(eng::ui::ScrollDirection::Horizontal);
        mIndexView->setPosition(mPageTemplate->getPosition());
        mRoot->addChild(mIndexView);
        mIndexView->mFixMove = true;
        mIndexView->addEventListenerIndexMoveStart(
            this, eng::CallFuncOSelector(&CUIShipDeckSelect::CallbackIndexMoveStart));
    }
    const eng::Size page = mPageTemplate->getSize();
    mIndexView->SetViewSize(eng::Size(page.width * kDeckNum, page.height), page, page, eng::Size(0.0f, 0.0f));
}

void CUIShipDeckSelect::CreateDeckInstance() {
    if (!mIndexView || !mPageTemplate) return;
    // The view counts every page it was given: the pages are made once per panel.
    const bool made = mIndexView->GetIndexCount() > 0;
    for (int page = 0; page < kDeckNum && !made; ++page) {
        eng::ui::Widget* clone = mPageTemplate->clone();
        if (!clone) continue;
        clone->setEnabled(true);
        // The clone inherits the template's position, which the index view has already taken over;
        // kept here it would be applied twice.
        clone->setPosition(eng::Point(0.0f, 0.0f));
        mPages[page].Initialize(this, clone, page);
        mIndexView->AddIndex(clone);
    }
    SetCurrentDeckNo(mCurrentDeck);
}

// Sets the view's starting index and does not scroll; ChangeDeck is the one that moves a view
// already on screen.
void CUIShipDeckSelect::SetCurrentDeckNo(int deck) {
    if (mIndexView) mIndexView->mInitIndex = ClampDeck(deck);
}

// Rebuilds the ship and the values of the current page. It is run on each refresh, so the old ship
// is removed first, or the two would lie on top of each other.
void CUIShipDeckSelect::SetCurrentShipView() {
    tDeckOne& page = mPages[mCurrentDeck];
    if (!page.mShipLayout) return;
    RemoveOtherShipView(mCurrentDeck);
    if (CBattlePlayerShip* ship = CBattlePlayerShip::create(mCurrentDeck)) {
        page.mShipLayout->addRenderer(ship, 0);
        // A plain pointer to a ship held by the layout, kept so that RemoveOtherShipView can find
        // it.
        page.mShip = ship;
        const eng::Rect rect = ship->CalcRect();
        const eng::Size holder = page.mShipLayout->getSize();
        // An empty rectangle would divide by zero, so such a ship keeps its scale. Otherwise the
        // smaller ratio wins: a ship of 400 by 200 in a holder of 200 by 150 gives 0.5 and 0.75,
        // and at 0.5 it fits as 200 by 100.
        if (rect.size.width > 0.0f && rect.size.height > 0.0f)
            ship->setScale(std::min(holder.width / rect.size.width, holder.height / rect.size.height));
        // The ship's own origin lies inside its pictures: lifted so that its bottom meets the holder's
        // (at the holder's bottom edge the hull would hang out of its page).
        ship->setPosition(eng::Point(holder.width / 2.0f, -rect.origin.y * ship->getScale()));
    }
    if (!page.mParam || !page.mElement) return;
    int32_t hp = 0;
    int32_t hard = 0;
    int32_t element = 0;
    // A deck never built has no record: nothing, shown as zeros.
    if (const tUserShip* ships = tUserShip::Instance(); ships && ships->Find(mCurrentDeck))
        ships->Culc(mCurrentDeck, &hp, &hard, &element);
    char text[64];
    std::snprintf(text, sizeof text, gShipMenu_Deck_ParamText, static_cast<int>(hp), static_cast<int>(hard));
    CAppUIUtil::SetText(page.mParam, text);
    if (auto* image = eng::ui::WidgetAs<eng::ui::ImageView>(page.mElement)) {
        // The element is used as an index into the icon names, so it is held within them.
        const int icon = std::clamp<int32_t>(element, 0, CConstractRoot::kElementIconCount - 1);
        CAppUIUtil::SetTextureWithPList(image, CConstractRoot::gShipElementIconNames[icon],
                                        CConstractRoot::kPartsAtlas);
    }
}

// Removes the ship of the page it is given, the current one included. Clearing the pointer makes a
// second call harmless.
void CUIShipDeckSelect::RemoveOtherShipView(int page) {
    tDeckOne& one = mPages[ClampDeck(page)];
    if (!one.mShip) return;
    one.mShip->removeFromParentAndCleanup(true);
    one.mShip = nullptr;
}

// Must follow each change of mCurrentDeck. It is safe to repeat, as it derives everything from
// mCurrentDeck and mMainDeck.
void CUIShipDeckSelect::CurrentDeckOptimization() {
    for (int page = 0; page < kDeckNum; ++page) {
        if (eng::ui::CheckBox* box = mCheckBoxes[page]) {
            box->setSelectedState(page == mCurrentDeck);
            // The box of the current deck takes no touches, so a tap cannot uncheck it and leave
            // no deck marked.
            box->setTouchEnabled(page != mCurrentDeck);
        }
        if (page == mCurrentDeck) {
            SetCurrentShipView();
        } else {
            RemoveOtherShipView(page);
        }
    }
    // There is no wrap-around: the left arrow is off on the first deck and the right one on the
    // last.
    if (mButtons[kButtonLeft]) mButtons[kButtonLeft]->setEnabled(mCurrentDeck > 0);
    if (mButtons[kButtonRight]) mButtons[kButtonRight]->setEnabled(mCurrentDeck < kDeckNum - 1);
    // Decks count from 0 inside and from 1 on screen.
    if (mDeckLabel) CAppUIUtil::SetText(mDeckLabel, "", mCurrentDeck + 1);
    SetMainButtonEnable(mCurrentDeck == mMainDeck);
}

// Dimmed and untouchable while the shown deck is already the main one.
void CUIShipDeckSelect::SetMainButtonEnable(bool main) {
    eng::ui::Button* button = mButtons[kButtonMain];
    if (!button) return;
    CAppUIUtil::SetButtonBright(button, !main);
    button->setTouchEnabled(!main);
}

// Marks the one page that is the main deck, then updates the button, since the shown deck may have
// become the main one or ceased to be it.
void CUIShipDeckSelect::SetMainDeckNo(int deck) {
    mMainDeck = ClampDeck(deck);
    for (int page = 0; page < kDeckNum; ++page) {
        if (eng::ui::Widget* label = mPages[page].mMainLabel) label->setEnabled(page == mMainDeck);
    }
    SetMainButtonEnable(mCurrentDeck == mMainDeck);
}

// mCurrentDeck is set before the view moves, so that CallbackIndexMoveStart, finding the view's
// index equal to it, returns without telling the delegate a second time. The caller still has to
// run CurrentDeckOptimization.
void CUIShipDeckSelect::ChangeDeck(int deck) {
    mCurrentDeck = ClampDeck(deck);
    if (mIndexView) mIndexView->MoveToIndex(mCurrentDeck, true, true);
    if (mDelegate) mDelegate->callbackMenu(kWordDeckChange);
}

void CUIShipDeckSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    if (button == mButtons[kButtonClose]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordClose);
        return;
    }
    if (button == mButtons[kButtonOK]) {
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordOK);
        return;
    }
    // Reports the request and leaves mMainDeck alone; the mark moves when SetMainDeckNo is called.
    if (button == mButtons[kButtonMain]) {
        CAppSound::PlaySE(kSoundSelect, false);
        if (mDelegate) mDelegate->callbackMenu(kWordMain);
        return;
    }
    CAppSound::PlaySE(kSoundSelect, false);
    // The range is tested again here, although the arrows are switched off at the ends, so a late
    // press cannot send a deck change that changes nothing.
    if (button == mButtons[kButtonLeft] && mCurrentDeck > 0) {
        ChangeDeck(mCurrentDeck - 1);
    } else if (button == mButtons[kButtonRight] && mCurrentDeck < kDeckNum - 1) {
        ChangeDeck(mCurrentDeck + 1);
    }
    CurrentDeckOptimization();
}

void CUIShipDeckSelect::CallbackReleaseCheckBox(eng::Ref* sender) {
    auto* box = dynamic_cast<eng::ui::CheckBox*>(sender);
    if (!box) return;
    CAppSound::PlaySE(kSoundSelect, false);
    // Without this, choosing the current deck would move the view and notify the delegate for no
    // change.
    if (box->getTag() == mCurrentDeck) return;
    ChangeDeck(box->getTag());
    CurrentDeckOptimization();
}

// The event type is ignored: checked or unchecked, the tap means this deck, and the refresh sets
// the boxes afterwards.
void CUIShipDeckSelect::CallbackSelectCheckBox(eng::Ref* sender, eng::ui::CheckBoxEventType) {
    CallbackReleaseCheckBox(sender);
}

// The path of a swipe: the view already knows its new page, so its index is taken over and
// MoveToIndex is not called. An index equal to mCurrentDeck means there is nothing new to report.
void CUIShipDeckSelect::CallbackIndexMoveStart(eng::Ref*) {
    if (!mIndexView || mIndexView->GetCurrentIndex() == mCurrentDeck) return;
    mCurrentDeck = ClampDeck(mIndexView->GetCurrentIndex());
    if (mDelegate) mDelegate->callbackMenu(kWordDeckChange);
    CurrentDeckOptimization();
}
