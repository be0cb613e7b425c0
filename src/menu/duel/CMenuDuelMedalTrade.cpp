/*
 * Runs the shop where medals are traded for cards, parts and items, one category at a time.
 * SetLimitDate loads the medal count and the running events, and SetItem builds the rows from
 * them, so they are called in that order. Each row puts one entry in mEntries, and its button's
 * tag is the index of that entry. A press fills the confirmation and stores the chosen ids in
 * tUserMedelList; OK then opens the request, and its success callback announces the trade.
 */
#include "menu/duel/CMenuDuelMedalTrade.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "app/CGameTool.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tCardParam.h"
#include "data/tDuelReachParam.h"
#include "data/tItemParam.h"
#include "data/tPartsParam.h"
#include "effect/CCard.h"
#include "effect/CPart.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "network/CNetworkSceneAllowTheError.h"
#include "ui/common/CUICommonDialog.h"
#include "ui/common/CUIInformation.h"
#include "ui/common/CUIScrollButtonList.h"
#include "ui/duel/CUIConfirmMedalTrade.h"

namespace {

constexpr const char* kLogTag = "CMenuDuelMedalTrade";
// The term-end text's year and separator, left off on the screen.
constexpr size_t kTermYearLength = 5;

// Adds the offers of one event's group to the caller's vector, using the table that belongs to the
// category. A category other than the first three falls to the jewel table.
void FindOffers(int category, const char* group, std::vector<const tMedalItemBaseParam*>& offers) {
    switch (category) {
        case CMenuDuelMedalTrade::kCategoryChara:
            return tMedalItemChara::Find(group, offers);
        case CMenuDuelMedalTrade::kCategoryParts:
            return tMedalItemParts::Find(group, offers);
        case CMenuDuelMedalTrade::kCategoryMaterial:
            return tMedalItemMaterial::Find(group, offers);
        default:
            return tMedalItemJewel::Find(group, offers);
    }
}

// Building a std::string from a null pointer is undefined, so a missing text becomes an empty one
// here. The ids and names from the master records go through this before they are stored or
// compared.
std::string Text(const char* text) {
    return text ? text : "";
}

}  // namespace

// Picks the price step to show for an offer already traded count times. Normally step equals
// count, so the first trade uses step 0. Past the end of the table the last step is kept, and an
// offer whose limit is reached keeps its final price: with a limit of 3 and 3 trades done, step 2
// is shown.
int CMenuDuelMedalTrade::StepOf(const tMedalItemBaseParam& offer, int count) {
    int step = count;
    if (count >= tMedalItemBaseParam::kStepCount) {
        step = tMedalItemBaseParam::kStepCount - 1;
    } else if (offer.IsLimit(count)) {
        step = offer.Limit() - 1;
    }
    // A limit of 0 (or below -1) leaves the ten: such an offer shows its first price.
    return std::clamp(step, 0, tMedalItemBaseParam::kStepCount - 1);
}

CMenuDuelMedalTrade::~CMenuDuelMedalTrade() {
    Terminate();
}

bool CMenuDuelMedalTrade::init() {
    if (!eng::Node::init()) return false;
    mDialog = CAppModalUIManager::CreateShownEmptyModalUI(CAppModalUI2::kZorderNormal);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made");
        return false;
    }
    mLayer = mDialog->GetUILayer();
    mConfirm = CUIConfirmMedalTrade::create(this);
    mInformation = CUIInformation::create(this);
    if (!mConfirm || !mInformation) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the confirmation or the notice could not be made");
        return false;
    }
    // Both dialogs are made once and kept disabled; they are switched on when a trade is pressed
    // and when a trade has succeeded.
    mConfirm->retain();
    mConfirm->SetEnabled(false);
    mInformation->retain();
    mInformation->SetEnabled(false);
    CreateScrollList();
    // This has to come before SetItem, which walks mEvents and compares each price with mMedals.
    SetLimitDate();
    SetItem();
    return true;
}

void CMenuDuelMedalTrade::Terminate() {
    if (mList) {
        mList->Terminate();
        mList->release();
        mList = nullptr;
    }
    if (mConfirm) {
        mConfirm->Terminate();
        mConfirm->release();
        mConfirm = nullptr;
    }
    if (mInformation) {
        mInformation->Terminate();
        mInformation->release();
        mInformation = nullptr;
    }
    // The labels, panels and buttons were looked up on the dialog's layer and never retained here,
    // so they are only forgotten, before the dialog that owns the layer is destroyed.
    mTermLabel = mMedalLabel = nullptr;
    std::fill(std::begin(mPanels), std::end(mPanels), nullptr);
    std::fill(std::begin(mCategoryButtons), std::end(mCategoryButtons), nullptr);
    mLayer = nullptr;
    CUICommonDialog::Destroy(mDialog);
}

void CMenuDuelMedalTrade::CreateScrollList() {
    // An existing list is emptied and kept. The widget setup below is therefore reached only for a
    // newly made list, which keeps the release events from being added to the same buttons twice.
    if (mList) {
        AllReleaseScrollItem();
        return;
    }
    mList = CUIScrollButtonList::create(mLayer, this, CUIScrollButtonList::kListBattleMedal);
    if (!mList) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the trade list cannot be built");
        return;
    }
    mList->retain();
    mList->SetEnabled(true);
    InitializeUniqueWidget();
}

void CMenuDuelMedalTrade::InitializeUniqueWidget() {
    if (!mLayer) return;
    for (int i = 0; i < kCategoryNum; ++i) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(mLayer->getWidgetByName(mpButtonNames[i]));
        // A button missing from the layout is stored as null; SetItem skips such entries when it
        // updates the category buttons.
        mCategoryButtons[i] = button;
        if (button) {
            button->addReleaseEvent(this, eng::CallFuncOSelector(&CMenuDuelMedalTrade::CallbackCategory));
        } else {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "the list has no %s", mpButtonNames[i]);
        }
    }
    if (auto* close = eng::ui::WidgetAs<eng::ui::Button>(
            mLayer->getWidgetByName(CUIScrollButtonList::kCloseButtonName))) {
        close->addReleaseEvent(this, eng::CallFuncOSelector(&CMenuDuelMedalTrade::CallbackClose));
    }
    mTermLabel = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mLayer->getWidgetByName(mpTextNames[0]));
    mMedalLabel = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mLayer->getWidgetByName(mpTextNames[1]));
    for (int i = 0; i < 2; ++i) mPanels[i] = mLayer->getWidgetByName(mpPanelNames[i]);
}

void CMenuDuelMedalTrade::SetLimitDate() {
    const tUserItem* items = tUserItem::Instance();
    // Without item data the player counts as having 0 medals, so an offer with a price above 0
    // cannot be traded.
    mMedals = items ? items->ItemNum(kMedalItemId) : 0;
    if (mMedalLabel) CAppUIUtil::SetText(mMedalLabel, "", mMedals);
    const time_t now = CGameTool::MenuData::GameTime();
    mEvents.clear();
    tMedalEventParam::Find(now, mEvents);
    eng::ui::Widget* termName = mLayer ? mLayer->getWidgetByName(kTermNameLabel) : nullptr;
    // With no event running, both the term's caption and its value are hidden. The medal count has
    // already been set above and stays visible.
    if (mEvents.empty()) {
        if (termName) termName->setVisible(false);
        if (mTermLabel) mTermLabel->setVisible(false);
        return;
    }
    if (termName) termName->setVisible(true);
    if (mTermLabel) mTermLabel->setVisible(true);
    const tMedalEventParam* chosen = mEvents.front();
    time_t chosenLeft = CGameTool::ResourceData::GetLimitSec(chosen->TermEnd(), now);
    // The label has room for one term, so the event with less time left replaces the current
    // choice: with 500, 200 and 300 seconds left, the second event's end is shown.
    for (size_t i = 1; i < mEvents.size(); ++i) {
        const time_t left = CGameTool::ResourceData::GetLimitSec(mEvents[i]->TermEnd(), now);
        if (left < chosenLeft || chosenLeft == 0) {
            chosen = mEvents[i];
            chosenLeft = left;
        }
    }
    const char* end = chosen->TermEnd();
    // The length is tested before the offset is applied, so the pointer cannot move beyond the
    // text. An end of 5 characters or fewer shows as empty; one of 11 shows its last 6.
    const bool shown = end && std::strlen(end) > kTermYearLength;
    if (mTermLabel) CAppUIUtil::SetText(mTermLabel, shown ? end + kTermYearLength : "");
}

void CMenuDuelMedalTrade::SetItem() {
    // Clearing first also sets mRows back to 0, so the tags of the new rows match the new entries
    // from the start.
    AllReleaseScrollItem();
    if (mList) {
        for (const tMedalEventParam* event : mEvents) {
            if (!event || !event->IsEnabled()) continue;
            std::vector<const tMedalItemBaseParam*> offers;
            FindOffers(mCategory, event->OfferGroup(), offers);
            for (const tMedalItemBaseParam* offer : offers) {
                tUIScrollButtonItemData row;
                // Only an offer that SetButtonData accepts becomes a row; a refused one leaves
                // neither an entry nor a gap in the tags.
                if (SetButtonData(event->Id(), row, offer)) mList->AddButtonItem(row);
            }
        }
        // An empty category still shows one row with a message. It carries one sub item, as a
        // trade row does, but that button is invisible and cannot be touched, and no entry is made
        // for it.
        if (mRows == 0) {
            tUIScrollButtonItemData empty;
            empty.mText[0] = kNoItems;
            empty.mIsTouchEnable = false;
            empty.mIsIconVisible = false;
            tUIScrollButtonItemData hidden;
            hidden.mName = "button";
            hidden.mIsVisible = false;
            hidden.mIsTouchEnable = false;
            empty.mSubItems.push_back(std::move(hidden));
            mList->AddButtonItem(empty);
        }
    }
    EndAddItem();
    for (int i = 0; i < kCategoryNum; ++i) {
        auto* button = dynamic_cast<eng::ui::Button*>(mCategoryButtons[i]);
        if (!button) continue;
        const bool current = i == mCategory;
        // The button of the category on display is dimmed and untouchable, so only the other
        // categories can be selected.
        CAppUIUtil::SetButtonBright(button, !current);
        button->setTouchEnabled(!current);
    }
}

// Tells whether the master table of the current category knows the offer's target. Characters and
// materials are both cards and share one table. The offer must not be null; SetButtonData checks
// that beforehand.
bool CMenuDuelMedalTrade::HasTarget(const tMedalItemBaseParam* offer) const {
    const char* target = offer->CountKey();
    switch (mCategory) {
        case kCategoryChara:
        case kCategoryMaterial:
            return tCardParam::Find(target) != nullptr;
        case kCategoryParts:
            return tPartsParam::Find(target) != nullptr;
        default:
            return tItemParam::Find(target) != nullptr;
    }
}

void CMenuDuelMedalTrade::AddCategory(const tMedalItemBaseParam* offer) {
    // Only offers marked as banners get a picture line; the others add nothing.
    if (!mList || !offer || !offer->IsBanner()) return;
    tUIScrollCategoryItemData category;
    category.mName = kCategoryRowName;
    category.mTag = 0;
    category.mHasPicture = true;
    category.mIsAtlas = false;
    category.mPicture = CAppTool::Format("notice/%s.png", offer->Banner());
    mList->AddCategoryItem(category);
}

bool CMenuDuelMedalTrade::SetButtonData(const char* eventId, tUIScrollButtonItemData& item,
                                        const tMedalItemBaseParam* offer) {
    // What an earlier use may have left in the item is removed first, because the trade button is
    // appended below and has to be the only sub item.
    item.mSubItems.clear();
    item.mAttentionText.clear();
    if (!offer) return false;
    if (!HasTarget(offer)) {
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "offer %s of %s names no master record %s; left out",
                       Text(offer->EventId()).c_str(), Text(eventId).c_str(),
                       Text(offer->CountKey()).c_str());
        return false;
    }
    // The banner goes into the list here, ahead of the row that SetItem adds afterwards, so it
    // stands above its offer. Coming after the target check, it is not added for an offer that is
    // left out.
    AddCategory(offer);
    const tUserMedelList* medals = tUserMedelList::Instance();
    // The number of past trades is looked up by event, offer and target together, so the same
    // target in another event has its own count and price step.
    const int traded = medals ? medals->getExchange(eventId, offer->EventId(), offer->CountKey()) : 0;
    const int step = StepOf(*offer, traded);
    bool atHoldingLimit = false;
    switch (mCategory) {
        case kCategoryChara:
        case kCategoryMaterial:
            atHoldingLimit = setItemCard(eventId, item, step, offer);
            break;
        case kCategoryParts:
            atHoldingLimit = setItemParts(eventId, item, step, offer);
            break;
        default:
            atHoldingLimit = setItemItem(eventId, item, step, offer);
            break;
    }
    const tMedalItemBaseParam::tItemInfo price = offer->Step(step);
    tUIScrollButtonItemData trade;
    trade.mName = kTradeButtonName;
    // The tag is the index of this row's entry. The setItem call above has just added exactly one
    // entry, and mRows grows only at the end, so the two stay equal; an early return between them
    // would shift all later tags.
    trade.mTag = mRows;
    trade.mText[0] = CAppTool::Format("%d", static_cast<int>(price.mCost));
    trade.mIsBright = trade.mIsTouchEnable = true;
    trade.mIsIconVisible = trade.mIsVisible = true;
    const char* reason = nullptr;
    // Only the first matching reason is shown: the trade limit, then the holding limit, then the
    // medals. With 20 medals a price of 30 is refused, while 30 medals are just enough.
    if (offer->IsLimit(traded)) {
        reason = kTradedOut;
    } else if (atHoldingLimit) {
        reason = mCategory == kCategoryParts   ? kPartOwned
                 : mCategory == kCategoryJewel ? kItemFull
                                               : kCardBoxFull;
    } else if (mMedals < static_cast<int64_t>(price.mCost)) {
        reason = kTooFewMedals;
    }
    if (reason) {
        item.mAttentionText = reason;
        trade.mIsBright = trade.mIsTouchEnable = false;
    }
    item.mSubItems.push_back(std::move(trade));
    // The row itself does not react to touch; only its trade button does.
    item.mIsTouchEnable = false;
    ++mRows;
    return true;
}

// Records what the confirmation and the request will need for this row. The strings are copied,
// and count and cost are those of the step on display, so a press later uses the price the player
// saw.
void CMenuDuelMedalTrade::AddEntry(std::string name, const char* eventId, const tMedalItemBaseParam& offer,
                                   int step) {
    const tMedalItemBaseParam::tItemInfo price = offer.Step(step);
    mEntries.push_back({std::move(name), Text(eventId), Text(offer.EventId()), Text(offer.CountKey()),
                        static_cast<int32_t>(price.mCount), static_cast<int32_t>(price.mCost)});
}

bool CMenuDuelMedalTrade::setItemCard(const char* eventId, tUIScrollButtonItemData& item, int step,
                                      const tMedalItemBaseParam* offer) {
    const tCardParam* card = tCardParam::Find(offer->CountKey());
    const tMedalItemBaseParam::tItemInfo price = offer->Step(step);
    const std::string name = Text(card ? card->Name() : nullptr);
    // An offer level of 0 is raised to 1 for the card picture.
    CCard* widget =
        card ? CCard::createFromCardParam(card, std::max(1u, price.mLevel), false, false, false) : nullptr;
    item.SetIconCard(widget);
    item.mText[0] = name;
    AddEntry(name, eventId, *offer, step);
    const tUserStatus* status = tUserStatus::Instance();
    return status && status->mCardMax < status->mCardNum;
}

bool CMenuDuelMedalTrade::setItemParts(const char* eventId, tUIScrollButtonItemData& item, int step,
                                       const tMedalItemBaseParam* offer) {
    const tPartsParam* part = tPartsParam::Find(offer->CountKey());
    const std::string name = Text(part ? part->Name() : nullptr);
    bool owned = false;
    if (const CUserData* user = TSingleton<CUserData>::mpInstance) {
        // Owning one copy is enough to block the trade, and the comparison is by part id. Without
        // user data the part counts as not owned.
        owned = std::any_of(user->mPartsList.begin(), user->mPartsList.end(), [&](const tUserPartsOne& one) {
            return one.mPartsId == Text(offer->CountKey());
        });
    }
    CPart* widget = CPart::create(offer->CountKey());
    item.SetIconPart(widget);
    item.mText[0] = name;
    AddEntry(name, eventId, *offer, step);
    return owned;
}

bool CMenuDuelMedalTrade::setItemItem(const char* eventId, tUIScrollButtonItemData& item, int step,
                                      const tMedalItemBaseParam* offer) {
    const tItemParam* thing = tItemParam::Find(offer->CountKey());
    const tMedalItemBaseParam::tItemInfo price = offer->Step(step);
    const std::string name = Text(thing ? thing->Name() : nullptr);
    // The row shows the amount before the name, such as "5 Name", but the entry made below keeps
    // the plain name. callbackScrollButtonList adds the amount again for the confirmation.
    item.mText[0] = CAppTool::Format("%d %s", static_cast<int>(price.mCount), name.c_str());
    item.mIsIconLongTap = false;
    item.mIsIconAtlas = true;
    item.mIconPicture = Text(thing ? thing->Picture() : nullptr) + ".png";
    AddEntry(name, eventId, *offer, step);
    const tUserItem* items = tUserItem::Instance();
    const tUserItemOne* held = items ? items->Find(offer->CountKey()) : nullptr;
    // The held number is widened to 64 bits before the sum, so large amounts cannot overflow a
    // 32-bit value.
    return held && thing && static_cast<int64_t>(held->mNum) + price.mCount >= thing->Limit();
}

// Rows, entries and the row counter are cleared together, because a button's tag has meaning only
// as an index into the current entries.
void CMenuDuelMedalTrade::AllReleaseScrollItem() {
    if (mList) mList->AllReleaseItem();
    mEntries.clear();
    mRows = 0;
}

void CMenuDuelMedalTrade::EndAddItem() {
    if (!mList) return;
    // The list is laid out once after the last row, and only then is it scrolled back to the start
    // and its scrolling checked.
    mList->Adjustment();
    mList->ResetScrollPos();
    mList->CheckScrollEnable();
}

void CMenuDuelMedalTrade::callbackScrollButtonList(const char* command, int tag) {
    if (!command || std::string_view(command) != kTradeButtonName) return;
    // The tag is checked before it is used as an index, so a button without an entry is logged and
    // opens no confirmation.
    if (tag < 0 || static_cast<size_t>(tag) >= mEntries.size()) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "trade button %d has no trade", tag);
        return;
    }
    const tTradeEntry& entry = mEntries[static_cast<size_t>(tag)];
    // mCategory still fits the entries here, because a category change rebuilds them at once
    // through SetItem. Only the jewel category names the amount; a 5-piece offer reads "5 Name".
    const std::string name =
        mCategory == kCategoryJewel
            ? CAppTool::Format("%d %s", static_cast<int>(entry.mCount), entry.mName.c_str())
            : entry.mName;
    if (mConfirm) {
        mConfirm->SetConfirmText(
            CAppTool::Format(kConfirmText, static_cast<int>(entry.mCost), name.c_str()).c_str());
        mConfirm->SetEnabled(true);
    }
    // The choice is left in the shared result record, since the request opened on OK is given only
    // a callback and no ids.
    if (tUserMedelList* medals = tUserMedelList::Instance()) {
        medals->mResult.mEventId = entry.mEventId;
        medals->mResult.mTradeType = entry.mOfferId;
        medals->mResult.mTradeItemId = entry.mTargetId;
    }
}

// Takes the words of the close button, the confirmation and the notice. Cancelling only hides the
// confirmation; OK hides it as well and then opens the request, with callbackNetworkSuccess as the
// one callback supplied.
void CMenuDuelMedalTrade::callbackMenu(const char* command) {
    if (!command) return;
    const std::string_view name = command;
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (name == CUIScrollButtonList::kCloseCommand) {
        if (scenes) scenes->_PopStable(nullptr);
    } else if (name == CUIConfirmMedalTrade::kWordClose) {
        if (mConfirm) mConfirm->SetEnabled(false);
    } else if (name == CUIConfirmMedalTrade::kWordOk) {
        if (mConfirm) mConfirm->SetEnabled(false);
        auto* param = CNetworkSceneAllowTheError::CParam::create(
            nullptr,
            eng::CallFunc::create(this, eng::CallFuncSelector(&CMenuDuelMedalTrade::callbackNetworkSuccess)),
            nullptr, nullptr, nullptr);
        if (scenes) scenes->_State(kRequestScene, param, true);
    } else if (name == CUIInformation::kWordComplete) {
        if (mInformation) mInformation->SetEnabled(false);
    }
}

void CMenuDuelMedalTrade::callbackNetworkSuccess() {
    const tUserMedelList* medals = tUserMedelList::Instance();
    if (!mInformation) return;
    // The request can succeed without a trade having taken place, so the notice appears only when
    // the reply reports a number other than 0. Rows and medal count are not renewed here;
    // ReInitialize does that.
    if (medals && medals->mResult.mExchangeNum != 0) {
        mInformation->SetInformationText(kTraded);
        mInformation->SetEnabled(true);
    } else {
        // The reply held no trade: nothing to announce.
        eng::LogTagged(eng::LogLevel::Warning, kLogTag, "the trade reply reports no trade");
    }
}

// Renews the medals and events before the rows that depend on them. The selected category is kept.
void CMenuDuelMedalTrade::ReInitialize() {
    AllReleaseScrollItem();
    SetLimitDate();
    SetItem();
}

void CMenuDuelMedalTrade::CallbackCategory(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button) return;
    // Medals and events are read again on each category press, so the new rows use current
    // numbers.
    SetLimitDate();
    CAppSound::PlaySE(kSoundSelect, false);
    for (int i = 0; i < kCategoryNum; ++i) {
        // The pressed button is recognised by its widget name. A name that matches none leaves the
        // category as it was, and the same list is built again.
        if (button->getName() == mpButtonNames[i]) mCategory = i;
    }
    SetItem();
}

void CMenuDuelMedalTrade::CallbackClose(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    // A sender that is not the close button is ignored before the sound is played. The close
    // itself goes through callbackMenu, the same path the back key takes.
    if (!button || button->getName() != CUIScrollButtonList::kCloseButtonName) return;
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIScrollButtonList::kCloseCommand);
}

void CMenuDuelMedalTrade::KeyBackClicked() {
    CAppSound::PlaySE(kSoundCancel, false);
    callbackMenu(CUIScrollButtonList::kCloseCommand);
}
