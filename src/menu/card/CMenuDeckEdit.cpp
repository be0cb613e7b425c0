/*
 * Lets the player rearrange decks by pairing two selections, one in the deck panel and one in the
 * card grid, or two in the deck panel. Taps arrive as command words, from the deck panel in
 * callbackMenuByUnique and from the grid in callbackScrollCardListByUnique. A completed pair is
 * written to mDeckUtil first, then drawn, then both the selection and the grid's marks are brought
 * up to date. SetChanged flags the card box after each such edit.
 */
#include "menu/card/CMenuDeckEdit.h"

#include <cstring>

#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "ui/card/CUICharaCardList.h"
#include "ui/card/CUICharaDeckEdit.h"

CMenuDeckEdit::~CMenuDeckEdit() {
    if (mDeckEdit) {
        mDeckEdit->Terminate();
        mDeckEdit->release();
        mDeckEdit = nullptr;
    }
}

bool CMenuDeckEdit::init() {
    if (!CMenuCharaCardSelectBase::init()) return false;
    // Stays true while no deck slot waits for a partner; the first deck slot picked turns it off,
    // and a swap, a cancel or a page change turns it on again.
    mCardList->SetNotSelectPanel(true);
    SetMarkRules(kRuleCurrentDeck | kRuleLock | kRuleNew);
    mCardList->SetTouchBlockMask(kTouchBlockMask);
    CreateDeckEdit();
    if (!mDeckEdit) {
        eng::LogError("CMenuDeckEdit: the deck panel could not be made");
        return false;
    }
    RefreshCard();
    RefreshCardMark();
    return true;
}

void CMenuDeckEdit::CreateDeckEdit() {
    // Needs the layer and deck utility used here, so init calls it only after the base init has
    // succeeded.
    mDeckEdit =
        CUICharaDeckEdit::create(mLayer, this, mDeckUtil->GetCurrentDeckNo(), mDeckUtil->GetMainDeckNo());
    if (mDeckEdit) mDeckEdit->retain();
}

void CMenuDeckEdit::update(float dt) {
    CMenuCharaCardSelectBase::update(dt);
    ProgressBlink();
}

void CMenuDeckEdit::ProgressBlink() {
    // The deck's blink copies the grid's frame alpha after the base update, so the two pulse in
    // step.
    if (mDeckEdit && mCardList) mDeckEdit->SetBlinkOpacity(mCardList->GetFrameAlpha());
}

void CMenuDeckEdit::SynchronizeCardList() {
    CMenuCharaCardSelectBase::SynchronizeCardList(kGreyMask, kKeepBrightMask);
}

void CMenuDeckEdit::RefreshSelectUI() {
    tUserCard* box = tUserCard::Instance();
    if (!mDeckEdit || !box) return;
    for (tUserCardOne& card : box->mCardList) {
        for (int deck = 0; deck < CUICharaDeckEdit::kDeckNum; ++deck) {
            // The value is the card's position inside that deck, not a deck number. A card placed
            // in decks 0 and 3 gets a separate widget for each, and a slot that no card claims
            // gets no SetCard call.
            const int position = card.GetDeckNo(deck);
            if (position == tUserCardOne::kNotInDeck) continue;
            if (CCard* widget = CCard::create(&card, false, false))
                mDeckEdit->SetCard(deck, position, widget);
        }
    }
}

void CMenuDeckEdit::RefreshCardMark() {
    if (mDeckEdit) mDeckEdit->RefreshCardMark(GetSortCardLabel(), GetSortLeftTopIconType());
    SynchronizeCardList();
}

bool CMenuDeckEdit::IsDoubleSelected() const {
    return mCardList && mDeckEdit && mCardList->GetSelectSlot() != CUICharaBase::kNoSlot &&
           mDeckEdit->GetSelectSlot() != CUICharaBase::kNoSlot;
}

void CMenuDeckEdit::SwapeCardListAndDeck() {
    if (!IsDoubleSelected()) return;
    const int page = mDeckEdit->GetShownPage();
    const int slot = mDeckEdit->GetSelectSlot();
    // The deck data changes first; the card is then read back from it, so the new widget shows
    // what the slot really holds. The grid's selection is used here and may be reset only
    // afterwards.
    mDeckUtil->SetCardInDeckSlot(page, slot, mCardList->GetSelectSlot());
    if (tUserCardOne* card = mDeckUtil->GetDeckCardData(page, slot)) {
        if (CCard* widget = CCard::create(card, false, false)) mDeckEdit->SetCard(page, slot, widget);
    }
    mCardList->ResetSelectSlot();
    mDeckEdit->ResetSelectSlot();
    SynchronizeCardList();
}

void CMenuDeckEdit::SwapeCardInDeck() {
    // The caller has already ruled out equal slots and a missing previous slot. With 3 selected
    // after 1, the data and the panel both exchange slots 3 and 1.
    const int page = mDeckEdit->GetShownPage();
    const int selected = mDeckEdit->GetSelectSlot();
    const int previous = mDeckEdit->GetPrevSelectSlot();
    mDeckUtil->SwapeDeckSlot(page, selected, previous);
    mDeckEdit->ChangeCardInDeckCards(selected, previous);
    mDeckEdit->ResetSelectSlot();
    SynchronizeCardList();
}

void CMenuDeckEdit::SetChanged() {
    if (tUserCard* box = tUserCard::Instance()) box->mIsDeckChanged = true;
}

void CMenuDeckEdit::callbackScrollCardListByUnique(const char* command) {
    if (!command || std::strcmp(command, kWordCardPush) != 0 || !mCardList || !mDeckEdit) return;
    if (IsDoubleSelected()) {
        SwapeCardListAndDeck();
        mCardList->SetNotSelectPanel(true);
        mDeckEdit->RefreshCardMark(GetSortCardLabel(), GetSortLeftTopIconType());
        SetChanged();
    } else if (mCardList->GetSelectSlot() == mCardList->GetPrevSelectSlot()) {
        // Tapping the chosen grid card again cancels it: selected 7 with previous 7 is cleared,
        // while selected 9 with previous 7 stays and waits for a deck slot.
        mCardList->ResetSelectSlot();
    }
}

void CMenuDeckEdit::callbackMenuByUnique(const char* command) {
    if (!command || !mCardList || !mDeckEdit) return;
    if (std::strcmp(command, kWordCardPush) == 0) {
        if (IsDoubleSelected()) {
            SwapeCardListAndDeck();
        } else {
            // Three cases: previous 2 and selected 2 cancels the choice; no previous slot means a
            // first pick, which waits for a partner; previous 2 and selected 4 swaps them. The
            // first two return early, so the box is not marked as changed.
            const int previous = mDeckEdit->GetPrevSelectSlot();
            const int selected = mDeckEdit->GetSelectSlot();
            if (previous == selected) {
                mDeckEdit->ResetSelectSlot();
                mCardList->SetNotSelectPanel(true);
                return;
            }
            if (previous == CUICharaBase::kNoSlot) {
                mCardList->SetNotSelectPanel(false);
                return;
            }
            SwapeCardInDeck();
        }
        mCardList->SetNotSelectPanel(true);
        SetChanged();
    } else if (std::strcmp(command, kWordDeckChange) == 0) {
        // The shown page becomes the current deck, and both selections are dropped so that a pick
        // made on the old page cannot pair with a tap on the new one.
        mDeckUtil->SetCurrentDeckNo(mDeckEdit->GetShownPage());
        RefreshSelectUI();
        mDeckEdit->ResetSelectSlot();
        mCardList->ResetSelectSlot();
        mCardList->SetNotSelectPanel(true);
        SynchronizeCardList();
        SetChanged();
    } else if (std::strcmp(command, kWordMain) == 0) {
        mDeckUtil->SetMainDeckNo(mDeckEdit->GetShownPage());
        mDeckEdit->SetMainDeckNo(mDeckEdit->GetShownPage());
        SetChanged();
    }
}
