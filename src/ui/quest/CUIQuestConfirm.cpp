/*
 * Builds the panel shown before a quest or duel starts, where the player pages through card decks
 * and ship decks and confirms or closes. Init makes the dialog, looks up its widgets by name, then
 * creates the paged views, clones one page per deck, fills the pages with cards and the ship, and
 * places the helper's card last. Swipes, arrows and check boxes end in the same two members,
 * mCardDeck and mShipDeck, and the SetCurrent...DeckCheckOn methods redraw ticks, arrows and
 * numbers from them. The choice stays inside the panel until OK stores it. SetInfoDataToQuest or
 * SetInfoDataToDuel fills in the heading and needs the dialog that Init makes.
 */
#include "ui/quest/CUIQuestConfirm.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/CAppActionUtil.h"
#include "app/CAppModalUI2.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CommonText.h"
#include "app/UIIndexView.h"
#include "battle/CBattlePlayerShip.h"
#include "data/tCardParam.h"
#include "data/tFriendListData.h"
#include "data/tMapParam.h"
#include "data/tQuestGameData.h"
#include "data/tQuestParam.h"
#include "data/tUserCard.h"
#include "data/tUserShip.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/Widget.h"
#include "menu/card/CAppCharaCardDeckUtil.h"
#include "menu/quest/CMenuQuestListBase.h"
#include "ui/CMenuTexts.h"
#include "ui/CUIDelegate.h"
#include "ui/common/CUICommonDialog.h"

const char* const gQuest_Confirm_Stamina = "消費スタミナ: ";
// A printf format: the %s takes the name of the substitute card, and RefreshDeckToConvert puts the
// element's name in front of the sentence.
const char* const gDuel_DeckSelect_ConvText = "属性以外は %s になります";

namespace {

constexpr const char* kLogTag = "CUIQuestConfirm";
constexpr const char* kLevelMaxText = "Lv.MAX";

// Brings any deck number into 0..9, so the result can index the per-deck arrays: -1 becomes 0 and
// 12 becomes 9.
int ClampDeck(int deck) {
    return std::clamp(deck, 0, CUIQuestConfirm::kDeckNum - 1);
}

// The arguments go straight into a C variadic call, so pass c_str() rather than a std::string, and
// match each argument's type to its format specifier.
template <class... Args>
std::string Format(const char* format, Args... args) {
    // snprintf never writes past the buffer and ends the text itself: a result longer than 255
    // bytes is cut.
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

// Finds the card by type, because the button's child list is not assumed to hold cards alone.
// SetCard clears the button before it adds a card, so the first match is the slot's current card.
CCard* CardOf(const eng::ui::Widget* button) {
    if (!button) return nullptr;
    for (eng::Node* child : button->getChildren()) {
        if (auto* card = dynamic_cast<CCard*>(child)) return card;
    }
    return nullptr;
}

// The name of a check box of that side and deck ("checkbox_character_1" for deck 0).
std::string CheckBoxName(const char* side, int deck) {
    return Format("checkbox_%s_%d", side, deck + 1);
}

}  // namespace

CUIQuestConfirm* CUIQuestConfirm::create(CUIDelegate* delegate, int element) {
    auto* panel = new CUIQuestConfirm();
    // When Init fails, the release drops the reference that new gave, so the destructor runs and
    // Terminate with it. Init must therefore leave the members in a state Terminate can handle at
    // whatever point it returns false.
    if (!panel->Init(delegate, element)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIQuestConfirm::CUIQuestConfirm() = default;

CUIQuestConfirm::~CUIQuestConfirm() {
    Terminate();
}

// Returns false only when the dialog cannot be made. A missing check box or button is logged and
// its pointer stays null, which is why the later code tests these pointers before use. The order
// of the steps matters: widgets, current deck numbers, views, pages, then the contents of the
// pages.
bool CUIQuestConfirm::Init(CUIDelegate* delegate, int element) {
    mDelegate = delegate;
    // 0 means no conversion, and 1 to 5 choose the element the decks are converted to. The clamp
    // also bounds the later index into gCommonText_Element.
    mElement = std::clamp(element, 0, kElementMax);
    mDialog = CUICommonDialog::Create(kDialogType, kLogTag);
    if (!mDialog) return false;
    mDialog->Show(true, false);
    mAlert = mDialog->GetWidgetByName("text_alert");
    for (int deck = 0; deck < kDeckNum; ++deck) {
        mCardCheck[deck] = eng::ui::WidgetAs<eng::ui::CheckBox>(
            mDialog->GetWidgetByName(CheckBoxName("character", deck).c_str()));
        mShipCheck[deck] = eng::ui::WidgetAs<eng::ui::CheckBox>(
            mDialog->GetWidgetByName(CheckBoxName("ship", deck).c_str()));
        // Both boxes of a deck share the same two handlers, so the tag must tell them apart: the
        // base gives the side and the offset gives the deck. The ship box of deck 3 gets 0xA200 +
        // 3 = 0xA203. The bases lie 0x100 apart, so ten decks a side cannot overlap.
        for (auto [box, tag] :
             {std::pair{mCardCheck[deck], kCardCheckTag}, std::pair{mShipCheck[deck], kShipCheckTag}}) {
            if (!box) {
                eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout lacks a check box of deck %d",
                               deck + 1);
                continue;
            }
            box->setTag(tag + deck);
            box->addReleaseEvent(this, eng::CallFuncOSelector(&CUIQuestConfirm::CallbackReleaseCheckBox));
            box->addEventListenerCheckBox(
                this, eng::ui::CheckBoxEventSelector(&CUIQuestConfirm::CallbackCheckBoxToggled));
        }
    }
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName(kButtonNames[i]));
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the layout lacks %s", kButtonNames[i]);
            continue;
        }
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUIQuestConfirm::CallbackReleaseButton));
    }
    CAppActionUtil::CursorLRMove(mButtons[kButtonCardLeft], true);
    CAppActionUtil::CursorLRMove(mButtons[kButtonCardRight], false);
    CAppActionUtil::CursorLRMove(mButtons[kButtonShipLeft], true);
    CAppActionUtil::CursorLRMove(mButtons[kButtonShipRight], false);
    Initialize(mDialog->GetWidgetByName("root"), "root");
    mCardTemplate = mDialog->GetWidgetByName("panel_character");
    mShipTemplate = mDialog->GetWidgetByName("panel_ship");
    // The sample pictures are switched off on the templates themselves, before CreateDeckInstance
    // clones them, so it is done once here and not page by page.
    if (mCardTemplate) {
        if (eng::ui::Widget* picture = mCardTemplate->getChildByName("image_character"))
            picture->setEnabled(false);
    }
    if (mShipTemplate) {
        if (eng::ui::Widget* picture = mShipTemplate->getChildByName("image_ship"))
            picture->setEnabled(false);
    }

    // Must exist before RefreshCurrentDeck, which reads the deck contents through it and otherwise
    // leaves the card slots as they are.
    mDeckUtil = std::make_unique<CAppCharaCardDeckUtil>(tUserCard::Instance());
    // Both deck numbers are read before the pages are made, because CreateDeckInstance hands them
    // to the views as the index to start on. The clamp guards against a stored number outside the
    // ten decks.
    mCardDeck = ClampDeck(mDeckUtil->GetCurrentDeckNo());
    mShipDeck = ClampDeck(CGameTool::MenuData::UseShipDeck());
    mCardNumber = mDialog->GetWidgetByName("text_character");
    mShipNumber = mDialog->GetWidgetByName("text_ship");
    if (mCardNumber) CAppUIUtil::SetText(mCardNumber, "", mCardDeck + 1);
    if (mShipNumber) CAppUIUtil::SetText(mShipNumber, "", mShipDeck + 1);

    CreateIndexView();
    CreateDeckInstance();
    RefreshCurrentDeck();
    SetCurrentShipDeckCheckOn();

    const tQuestGameData* quest = tQuestGameData::Instance();
    const tFriendListData* friends = tFriendListData::Instance();
    // The helper comes after the deck cards, since both ways of filling his slot need the pages
    // made above. If the quest data, the friend list or the friend's entry is absent, the slot
    // shows the no-helper picture instead.
    const tFriendListOne* helper = quest && friends ? friends->Find(quest->mHelperId) : nullptr;
    if (helper) {
        SetCard(*helper);
    } else {
        SetNoHelper();
    }

    // The arrows stay above the pages they step through.
    for (auto [view, left, right] : {std::tuple{mCardView, kButtonCardLeft, kButtonCardRight},
                                     std::tuple{mShipView, kButtonShipLeft, kButtonShipRight}}) {
        if (!view) continue;
        for (eButton arrow : {left, right}) {
            if (mButtons[arrow]) mButtons[arrow]->setZOrder(view->getZOrder() + 1);
        }
    }
    mDialog->Anime_In(nullptr);
    return true;
}

// The views, ships and widgets are borrowed pointers into the dialog's node tree, so they are only
// cleared here and not released. They are cleared before the dialog is destroyed, so these members
// do not outlive the nodes they point to.
void CUIQuestConfirm::Terminate() {
    mDeckUtil.reset();
    for (tShipDeckOne& page : mShipPages) page.mShip = nullptr;
    mCardView = nullptr;
    mShipView = nullptr;
    CUICommonDialog::Destroy(mDialog);
}

void CUIQuestConfirm::Show(bool show) {
    CWidgetBase::Show(show);
    if (mDialog) mDialog->Show(show, true);
}

// Works from the ids held in the quest game data, so those must be set before the call. If the map
// or the quest has no record, it logs the ids and leaves the dialog's texts and pictures as they
// were.
void CUIQuestConfirm::SetInfoDataToQuest() {
    if (!mDialog) return;
    const tQuestGameData* game = tQuestGameData::Instance();
    const tMapParam* map = game ? tMapParam::Find(game->mMapId.c_str()) : nullptr;
    const tQuestParam* quest = game ? tQuestParam::Find(game->mQuestId.c_str()) : nullptr;
    if (!map || !quest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "no record of the quest \"%s\" or its map \"%s\"",
                       game ? game->mQuestId.c_str() : "", game ? game->mMapId.c_str() : "");
        return;
    }
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, quest->Name() ? quest->Name() : "");
    // The stamina cost depends on the chosen rank and on the highest rank the map has for this
    // quest, so both records are needed.
    const unsigned cost = quest->Ap(game->mRank, static_cast<int>(map->MaxRank(quest->Id())));
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gQuest_Confirm_Stamina, cost);
    if (auto* icon = eng::ui::WidgetAs<eng::ui::ImageView>(mDialog->GetWidgetByName("image_icon")))
        icon->loadTexture(kIconFrame, eng::ui::TextureResType::Plist);
    if (auto* attribute =
            eng::ui::WidgetAs<eng::ui::ImageView>(mDialog->GetWidgetByName("image_attribute"))) {
        const int kind = map->AttributeKind();
        // A kind outside the icon table gives an empty name, which hides the attribute picture
        // below instead of indexing past the table.
        const char* picture = kind >= 0 && kind < CMenuQuestListBase::kAttributeIconNum
                                  ? CMenuQuestListBase::kAttributeIconNames[static_cast<size_t>(kind)]
                                  : "";
        if (*picture) {
            attribute->loadTexture(picture, eng::ui::TextureResType::Plist);
        } else {
            attribute->setVisible(false);
        }
    }
}

void CUIQuestConfirm::SetInfoDataToDuel(const char* title, const char* text) {
    if (!mDialog) return;
    if (title) mDialog->SetLabelText(CAppModalUI2::kLabelTitle, title);
    if (text) mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
    if (auto* icon = eng::ui::WidgetAs<eng::ui::ImageView>(mDialog->GetWidgetByName("image_icon")))
        icon->loadTexture(kIconFrame, eng::ui::TextureResType::Plist);
    if (eng::ui::Widget* attribute = mDialog->GetWidgetByName("image_attribute"))
        attribute->setVisible(false);
}

// Builds the paged view for one side, on the spot where its page template lies. Returns null when
// the template, the window or the view is missing; the callers store that null, and the code that
// uses the views tests for it.
UIIndexView* CUIQuestConfirm::MakeIndexView(eng::ui::Widget* pageTemplate, eng::SEL_CallFuncO handler) {
    eng::ui::Widget* window = mDialog ? mDialog->GetWidgetByName("image_window") : nullptr;
    if (!pageTemplate || !window) return nullptr;
    UIIndexView* view = UIIndexView::create();
    if (!view) return nullptr;
    view->setDirection(eng::ui::ScrollDirection::Horizontal);
    view->mFixMove = true;
    eng::Node* parent = pageTemplate->getParent();
    // The template and the window may have different parents, so the position goes through world
    // space. With neither scaled nor rotated, a template at (20, 30) under a parent at (100, 50)
    // is at (120, 80) in the world, and in a window whose origin is (60, 40) that becomes (60,
    // 40).
    const eng::Point world =
        parent ? parent->convertToWorldSpace(pageTemplate->getPosition()) : pageTemplate->getPosition();
    view->setPosition(window->convertToNodeSpace(world));
    window->addChild(view);
    // The handler runs when the view starts to move to another page, so ticks and numbers change
    // at the start of a swipe and not at its end.
    view->addEventListenerIndexMoveStart(this, handler);
    const eng::Size page = pageTemplate->getSize();
    // The content is ten pages wide and one page high: pages 600 wide give a content width of
    // 6000. The page size itself is passed twice, with no gap between pages.
    view->SetViewSize(eng::Size(page.width * kDeckNum, page.height), page, page, eng::Size(0.0f, 0.0f));
    return view;
}

// A view that already exists is kept, so a repeated call does not add a second one to the window.
void CUIQuestConfirm::CreateIndexView() {
    if (!mCardView)
        mCardView = MakeIndexView(mCardTemplate,
                                  eng::CallFuncOSelector(&CUIQuestConfirm::CallbackCardIndexMoveStart));
    if (!mShipView)
        mShipView = MakeIndexView(mShipTemplate,
                                  eng::CallFuncOSelector(&CUIQuestConfirm::CallbackShipIndexMoveStart));
    // The templates stay in the layout only to be cloned.
    if (mCardTemplate) mCardTemplate->setEnabled(false);
    if (mShipTemplate) mShipTemplate->setEnabled(false);
}

// Makes the pages afresh and records their widgets by deck and slot, so the contents must be
// filled in again afterwards with RefreshCurrentDeck, the helper's SetCard and
// SetCurrentShipDeckCheckOn. Needs the views from CreateIndexView; a side without a view or
// template is passed over.
void CUIQuestConfirm::CreateDeckInstance() {
    if (mCardView && mCardTemplate) {
        mCardView->removeAllChildren();
        for (int deck = 0; deck < kDeckNum; ++deck) {
            eng::ui::Widget* page = mCardTemplate->clone();
            if (!page) continue;
            // CreateIndexView has switched the template off, so its copy is switched on
            // explicitly.
            page->setEnabled(true);
            page->setPosition(eng::Point(0.0f, 0.0f));
            tCardDeckOne& one = mCardPages[deck];
            // Drops the pointers to the widgets of the former page, which removeAllChildren has
            // just taken out of the view. A slot widget the layout lacks is then null, and SetCard
            // skips it.
            one = tCardDeckOne{};
            for (int slot = 0; slot < kSlotNum; ++slot) {
                one.mIcon[slot] =
                    eng::ui::WidgetAs<eng::ui::Button>(page->getChildByName(kCardIconNames[slot]));
                one.mParam[slot] = page->getChildByName(kCardParamNames[slot]);
                one.mConvMark[slot] = page->getChildByName(Format("image_select_%d", slot));
                if (one.mIcon[slot]) one.mIcon[slot]->setTouchEnabled(true);
                if (one.mParam[slot]) CAppUIUtil::SetText(one.mParam[slot], "");
                if (one.mConvMark[slot]) one.mConvMark[slot]->setVisible(false);
            }
            mCardView->AddIndex(page);
        }
        mCardView->mInitIndex = mCardDeck;
    }
    if (mShipView && mShipTemplate) {
        mShipView->removeAllChildren();
        for (int deck = 0; deck < kDeckNum; ++deck) {
            eng::ui::Widget* page = mShipTemplate->clone();
            if (!page) continue;
            page->setEnabled(true);
            page->setPosition(eng::Point(0.0f, 0.0f));
            tShipDeckOne& one = mShipPages[deck];
            // This also forgets the former page's ship, which left the view together with that
            // page. Without it SetCurrentShipView would try to remove a ship that may be gone.
            one = tShipDeckOne{};
            one.mBase = page->getChildByName("panel_ship_base");
            one.mElement = page->getChildByName("image_element");
            one.mParam = page->getChildByName("text_param");
            mShipView->AddIndex(page);
        }
        mShipView->mInitIndex = mShipDeck;
    }
}

void CUIQuestConfirm::RefreshCurrentDeck() {
    if (mElement == 0) {
        RefreshDeckToOriginal();
    } else {
        RefreshDeckToConvert();
    }
}

// Shows the decks as the user built them. A deck without data gets null for its cards, which
// empties the slots. The loop runs over the deck's own positions, not over kSlotNum, because the
// helper's slot is filled separately.
void CUIQuestConfirm::RefreshDeckToOriginal() {
    if (mDeckUtil) {
        for (int deck = 0; deck < kDeckNum; ++deck) {
            const CAppCharaCardDeckUtil::tDeckOne* cards = mDeckUtil->GetDeckData(deck);
            for (int slot = 0; slot < CAppCharaCardDeckUtil::kPositionNum; ++slot)
                SetCard(deck, slot, cards ? cards->mCard[slot] : nullptr);
        }
    }
    SetCurrentCardDeckCheckOn();
    if (mAlert) mAlert->setVisible(false);
}

// Shows what the decks become when cards outside the element are replaced. Only the display
// changes: the converted deck is a local copy, and slots that were not replaced show the user's
// own card. RefreshCurrentDeck calls this for elements 1 to 5.
void CUIQuestConfirm::RefreshDeckToConvert() {
    const auto element = static_cast<nElement>(mElement);
    if (mDeckUtil) {
        for (int deck = 0; deck < kDeckNum; ++deck) {
            const CAppCharaCardDeckUtil::tDeckOne* cards = mDeckUtil->GetDeckData(deck);
            if (!cards) continue;
            const CAppCharaCardDeckUtil::tConvertDeck converted =
                CAppCharaCardDeckUtil::ConvertDeckByElement(*cards, element, nullptr, nullptr);
            for (int slot = 0; slot < CAppCharaCardDeckUtil::kPositionNum; ++slot) {
                // The lower bound of 1 is applied before the cast, since a negative level turned
                // into unsigned would be huge: -1 would become 4294967295 in 32 bits. A replaced
                // slot goes through the overload that takes a card id, because a substitute is
                // made from its id and not from a card the user owns.
                if (converted.mReplaced[slot]) {
                    SetCard(deck, slot, converted.mCard[slot].mCardId.c_str(),
                            static_cast<unsigned>(std::max(converted.mCard[slot].mLevel, 1)));
                } else {
                    SetCard(deck, slot, cards->mCard[slot]);
                }
            }
        }
    }
    SetCurrentCardDeckCheckOn();
    if (mAlert) {
        const tCardParam* substitute = CAppCharaCardDeckUtil::ConvertCardByElement(element);
        // A null pointer must not reach %s, so a missing substitute or name leaves an empty place
        // in the sentence.
        const std::string sentence =
            Format(gDuel_DeckSelect_ConvText, substitute && substitute->Name() ? substitute->Name() : "");
        CAppUIUtil::SetText(mAlert, (std::string(gCommonText_Element[mElement]) + sentence).c_str());
        mAlert->setVisible(true);
    }
}

// The other card overloads end here. The slot is emptied first, so a second call replaces the card
// instead of stacking another on top, and a null card leaves the slot blank with no level text.
void CUIQuestConfirm::SetCard(int deck, int slot, CCard* card, unsigned level, bool converted) {
    if (slot < 0 || slot >= kSlotNum) return;
    tCardDeckOne& page = mCardPages[ClampDeck(deck)];
    eng::ui::Button* icon = page.mIcon[slot];
    if (!icon) return;
    icon->removeAllChildren();
    if (eng::ui::Widget* mark = page.mConvMark[slot]) {
        // A blink left from an earlier conversion is stopped first. Otherwise it would run on
        // beside the new one, or go on changing a mark that has just been hidden.
        mark->stopAllActions();
        mark->setVisible(card && converted);
        if (card && converted) CAppActionUtil::CardConvBlink(mark);
    }
    if (!card) {
        if (page.mParam[slot]) CAppUIUtil::SetText(page.mParam[slot], "");
        return;
    }
    icon->addChild(card);
    const eng::Size size = icon->getSize();
    // The card is fitted to the button and centred on it: a button of 100 by 120 puts the card at
    // (50, 60).
    card->SetReductionCardSize(size);
    card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
    card->setTouchEnables(true, true, true);
    if (page.mParam[slot]) {
        // SetNoHelper switches this text off, so it is switched on again for a card that arrives
        // later.
        page.mParam[slot]->setEnabled(true);
        CAppUIUtil::SetLevelText(page.mParam[slot], kLevelMaxText, level, card->GetMaxLevel(), true);
    }
}

void CUIQuestConfirm::SetCard(int deck, int slot, tUserCardOne* card) {
    CCard* widget = card ? CCard::create(card, false, false) : nullptr;
    if (card && !widget)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "deck %d slot %d: no card widget of \"%s\"", deck + 1,
                       slot, card->mCardId.c_str());
    // The level is read from the widget, so a card whose widget could not be made empties the slot
    // like a null card does.
    SetCard(deck, slot, widget, widget ? widget->GetLevel() : 0u, false);
}

void CUIQuestConfirm::SetCard(int deck, int slot, const char* substituteId, unsigned level) {
    CCard* widget =
        substituteId ? CCard::createFromCardId(substituteId, level, false, false, false) : nullptr;
    // The conversion mark is tied to the widget: when the substitute cannot be made, the slot is
    // empty and has no mark.
    SetCard(deck, slot, widget, level, widget != nullptr);
}

void CUIQuestConfirm::SetCard(const tFriendListOne& helper) {
    const unsigned level = static_cast<unsigned>(std::max(helper.mLeaderCardLevel, 1));
    for (int deck = 0; deck < kDeckNum; ++deck) {
        // A node can have only one parent, so each page needs a card widget of its own. If one
        // cannot be made, SetNoHelper clears the slot on the pages already filled too, and the
        // pages stay alike.
        CCard* widget = CCard::createFromCardId(helper.mLeaderCardId.c_str(), level, false, false, false);
        if (!widget) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the helper's card \"%s\" cannot be shown",
                           helper.mLeaderCardId.c_str());
            SetNoHelper();
            return;
        }
        SetCard(deck, kHelperSlot, widget, level, false);
    }
}

void CUIQuestConfirm::SetNoHelper() {
    for (tCardDeckOne& page : mCardPages) {
        if (eng::ui::Button* icon = page.mIcon[kHelperSlot]) {
            icon->removeAllChildren();
            // The same picture serves for the normal, pressed and disabled states, so switching
            // touch off does not change how the slot looks.
            icon->loadTextures(kNoHelperFrame, kNoHelperFrame, kNoHelperFrame,
                               eng::ui::TextureResType::Plist);
            icon->setOpacity(255);
            icon->setTouchEnabled(false);
        }
        if (page.mParam[kHelperSlot]) page.mParam[kHelperSlot]->setEnabled(false);
        if (page.mConvMark[kHelperSlot]) page.mConvMark[kHelperSlot]->setVisible(false);
    }
}

// Redraws the card side from mCardDeck, so set that first. The page view is not moved here;
// ChangeCardDeck does that.
void CUIQuestConfirm::SetCurrentCardDeckCheckOn() {
    for (int deck = 0; deck < kDeckNum; ++deck) {
        if (!mCardCheck[deck]) continue;
        mCardCheck[deck]->setSelectedState(deck == mCardDeck);
        // The box of the current deck takes no touch, so the player cannot untick it and leave no
        // deck chosen.
        mCardCheck[deck]->setTouchEnabled(deck != mCardDeck);
    }
    // The arrows stop at the ends: at deck 0 the left one is off, at deck 9 the right one. The
    // number shown counts from one, so deck 3 reads 4.
    if (mButtons[kButtonCardLeft]) mButtons[kButtonCardLeft]->setEnabled(mCardDeck > 0);
    if (mButtons[kButtonCardRight]) mButtons[kButtonCardRight]->setEnabled(mCardDeck < kDeckNum - 1);
    if (mCardNumber) CAppUIUtil::SetText(mCardNumber, "", mCardDeck + 1);
}

// Does for mShipDeck what the card side does, and also keeps a ship alive on the current page
// alone. The ships of the other pages are removed, so at most one battle ship exists at a time
// however many decks the player pages through.
void CUIQuestConfirm::SetCurrentShipDeckCheckOn() {
    for (int deck = 0; deck < kDeckNum; ++deck) {
        if (!mShipCheck[deck]) continue;
        mShipCheck[deck]->setSelectedState(deck == mShipDeck);
        mShipCheck[deck]->setTouchEnabled(deck != mShipDeck);
    }
    if (mButtons[kButtonShipLeft]) mButtons[kButtonShipLeft]->setEnabled(mShipDeck > 0);
    if (mButtons[kButtonShipRight]) mButtons[kButtonShipRight]->setEnabled(mShipDeck < kDeckNum - 1);
    if (mShipNumber) CAppUIUtil::SetText(mShipNumber, "", mShipDeck + 1);
    for (int deck = 0; deck < kDeckNum; ++deck) {
        if (deck == mShipDeck) {
            SetCurrentShipView(deck);
        } else if (tShipDeckOne& page = mShipPages[deck]; page.mShip) {
            // The ship is taken out of its parent while the pointer is still held; the pointer is
            // then cleared so that a later call does not remove it twice.
            page.mShip->removeFromParentAndCleanup(true);
            page.mShip = nullptr;
        }
    }
}

// Builds the ship anew at each call, even for the same deck, so a changed deck shows up. The old
// ship must leave first, or two would stand on the page.
void CUIQuestConfirm::SetCurrentShipView(int deck) {
    tShipDeckOne& page = mShipPages[ClampDeck(deck)];
    if (!page.mBase) return;
    if (page.mShip) {
        page.mShip->removeFromParentAndCleanup(true);
        page.mShip = nullptr;
    }
    CBattlePlayerShip* ship = CBattlePlayerShip::create(ClampDeck(deck));
    if (ship) {
        page.mBase->addRenderer(ship, 0);
        page.mShip = ship;
        const eng::Rect rect = ship->CalcRect();
        const eng::Size holder = page.mBase->getSize();
        // The smaller ratio makes the whole ship fit without distortion: a holder of 200 by 100
        // and a ship of 400 by 100 give min(0.5, 1) = 0.5. With an origin of -30 the ship is then
        // lifted by 30 * 0.5 = 15. An empty rectangle is left unscaled, which avoids dividing by
        // zero.
        if (rect.size.width > 0.0f && rect.size.height > 0.0f) {
            ship->setScale(std::min(holder.width / rect.size.width, holder.height / rect.size.height));
        }
        // The ship's own origin sits inside its pictures: lift it so that its bottom meets the holder's.
        ship->setPosition(eng::Point(holder.width / 2.0f, -rect.origin.y * ship->getScale()));
    }
    // A deck without a stored ship keeps these zeros, so its text shows 0 for both values and its
    // picture is number 0.
    int32_t hp = 0;
    int32_t hard = 0;
    int32_t element = 0;
    if (const tUserShip* ships = tUserShip::Instance(); ships && ships->Find(ClampDeck(deck)))
        ships->Culc(ClampDeck(deck), &hp, &hard, &element);
    if (page.mParam) CAppUIUtil::SetText(page.mParam, Format(gShipMenu_Deck_ParamText, hp, hard).c_str());
    // The number is padded to two digits: element 3 loads "Card/zk03.png". It is a file of its own
    // and not a frame of a sprite sheet, hence Local where the other pictures use Plist.
    if (auto* picture = eng::ui::WidgetAs<eng::ui::ImageView>(page.mElement))
        picture->loadTexture(Format(kElementFormat, element), eng::ui::TextureResType::Local);
}

eng::ui::CheckBox* CUIQuestConfirm::GetCardCheckBox(int deck) const {
    return deck >= 0 && deck < kDeckNum ? mCardCheck[deck] : nullptr;
}

eng::ui::CheckBox* CUIQuestConfirm::GetShipCheckBox(int deck) const {
    return deck >= 0 && deck < kDeckNum ? mShipCheck[deck] : nullptr;
}

// Clamps instead of failing, since a reference cannot be null: deck 12 gives the page of deck 9.
// GetCard and the check box getters return null for such a number.
const CUIQuestConfirm::tCardDeckOne& CUIQuestConfirm::GetCardPage(int deck) const {
    return mCardPages[ClampDeck(deck)];
}

const CUIQuestConfirm::tShipDeckOne& CUIQuestConfirm::GetShipPage(int deck) const {
    return mShipPages[ClampDeck(deck)];
}

CCard* CUIQuestConfirm::GetCard(int deck, int slot) const {
    if (deck < 0 || deck >= kDeckNum || slot < 0 || slot >= kSlotNum) return nullptr;
    return CardOf(mCardPages[deck].mIcon[slot]);
}

void CUIQuestConfirm::ChangeCardDeck(int deck, bool animated) {
    // The member is set before the view moves. If the view reports the move to
    // CallbackCardIndexMoveStart, the index found there already equals mCardDeck and the callback
    // returns at once.
    mCardDeck = ClampDeck(deck);
    if (mCardView) mCardView->MoveToIndex(mCardDeck, animated, true);
    SetCurrentCardDeckCheckOn();
}

void CUIQuestConfirm::ChangeShipDeck(int deck, bool animated) {
    // Same order as on the card side, and more costly to get wrong here, as a second pass through
    // SetCurrentShipDeckCheckOn would build the ship again.
    mShipDeck = ClampDeck(deck);
    if (mShipView) mShipView->MoveToIndex(mShipDeck, animated, true);
    SetCurrentShipDeckCheckOn();
}

void CUIQuestConfirm::CallbackReleaseCheckBox(eng::Ref* sender) {
    auto* box = dynamic_cast<eng::ui::CheckBox*>(sender);
    if (!box || !mDelegate) return;
    const int tag = box->getTag();
    // The tag gives back side and deck: 0xA203 lies in the ship range and 0xA203 - 0xA200 = 3. A
    // release on the deck already shown does nothing.
    if (tag >= kShipCheckTag && tag < kShipCheckTag + kDeckNum) {
        if (tag - kShipCheckTag != mShipDeck) ChangeShipDeck(tag - kShipCheckTag, true);
    } else if (tag >= kCardCheckTag && tag < kCardCheckTag + kDeckNum) {
        if (tag - kCardCheckTag != mCardDeck) ChangeCardDeck(tag - kCardCheckTag, true);
    }
}

void CUIQuestConfirm::CallbackCheckBoxToggled(eng::Ref*, eng::ui::CheckBoxEventType) {
    ApplyTicks();
}

// Sets the ticks and nothing else. The full redraw would also rebuild the ship, which a mere
// toggle does not call for.
void CUIQuestConfirm::ApplyTicks() {
    for (int deck = 0; deck < kDeckNum; ++deck) {
        if (mCardCheck[deck]) mCardCheck[deck]->setSelectedState(deck == mCardDeck);
        if (mShipCheck[deck]) mShipCheck[deck]->setSelectedState(deck == mShipDeck);
    }
}

void CUIQuestConfirm::CallbackReleaseButton(eng::Ref* sender) {
    // A button the layout lacks is null in mButtons, so a null sender would match it below; the
    // test here rules that out.
    if (!mDelegate || !sender) return;
    if (sender == mButtons[kButtonOk]) {
        // Both decks are stored before the delegate hears of OK, so it can start the battle from
        // the stored numbers. Close stores nothing, and the paging done in the panel is dropped.
        // The delegate call comes last in both branches, and no member is used after it.
        if (mDeckUtil) mDeckUtil->SetCurrentDeckNo(mCardDeck);
        CGameTool::MenuData::UseShipDeck(mShipDeck);
        CAppSound::PlaySE(kSoundOk, false);
        mDelegate->callbackMenu(kWordOk);
    } else if (sender == mButtons[kButtonClose]) {
        CAppSound::PlaySE(kSoundCancel, false);
        mDelegate->callbackMenu(kWordClose);
    } else if (sender == mButtons[kButtonCardLeft]) {
        // The step may go past the end, as ChangeCardDeck clamps it: from deck 0, -1 becomes 0
        // again.
        ChangeCardDeck(mCardDeck - 1, true);
    } else if (sender == mButtons[kButtonCardRight]) {
        ChangeCardDeck(mCardDeck + 1, true);
    } else if (sender == mButtons[kButtonShipLeft]) {
        ChangeShipDeck(mShipDeck - 1, true);
    } else if (sender == mButtons[kButtonShipRight]) {
        ChangeShipDeck(mShipDeck + 1, true);
    }
}

void CUIQuestConfirm::CallbackCardIndexMoveStart(eng::Ref*) {
    // Handles a move the player made by swiping. The view is already on its way, so only the
    // member and the widgets around it follow, without a call to MoveToIndex.
    if (!mCardView || !mDelegate || mCardView->GetCurrentIndex() == mCardDeck) return;
    mCardDeck = ClampDeck(mCardView->GetCurrentIndex());
    SetCurrentCardDeckCheckOn();
}

void CUIQuestConfirm::CallbackShipIndexMoveStart(eng::Ref*) {
    if (!mShipView || !mDelegate || mShipView->GetCurrentIndex() == mShipDeck) return;
    // The redraw after this also moves the battle ship: the one on the page being left is removed
    // and a new one is built on the page coming in.
    mShipDeck = ClampDeck(mShipView->GetCurrentIndex());
    SetCurrentShipDeckCheckOn();
}
