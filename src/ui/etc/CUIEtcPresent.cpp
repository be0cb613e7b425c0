/*
 * Fills a modal dialog with one cloned row per present, keeps each mark as a visible or hidden
 * widget in its row, and collects the marked ids when the player receives. init opens the dialog,
 * holds the row template and calls setPresent, which empties and refills the grid. A tap on an
 * icon reaches callbackSetMark, which finds the row through RowOf; the all and clear buttons share
 * callbackToAll. These handlers update mMarkCount, from which SetGetButton lights or dims the get
 * button. A row's place in the grid ties it to its entry in mPresentList, so a changed box needs a
 * new setPresent.
 */
#include "ui/etc/CUIEtcPresent.h"

#include <memory>
#include <string>
#include <vector>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/CUserData.h"
#include "data/tItemParam.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "engine/ui/UIText.h"

namespace {
constexpr const char* kLogTag = "CUIEtcPresent";

// Points straight into the player data, without a copy, so callers fetch it anew for each use;
// null when there is no player data.
std::vector<tPresentDataOne>* PresentBox() {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    return user ? &user->mPresentList : nullptr;
}
}  // namespace

CUIEtcPresent* CUIEtcPresent::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUIEtcPresent();
    if (!panel->init(layer, delegate)) {
        // The new panel has one reference, so this release destroys it and the destructor runs
        // Terminate on whatever init had set up by then.
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

CUIEtcPresent::~CUIEtcPresent() {
    Terminate();
}

bool CUIEtcPresent::init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    mDelegate = delegate;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) return false;
    // The emerge may outlive the panel (closed at once): the follow-up checks that it still stands.
    std::weak_ptr<bool> alive = mAlive;
    auto* opened = eng::CallFunc::create([this, alive] {
        if (!alive.expired()) CallbaclkWindowOpenEnd();
    });
    mDialog = dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                     CAppModalUI2::kZorderNormal, true, opened);
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d cannot be made", kDialogType);
        return false;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClose, this,
                                eng::CallFuncOSelector(&CUIEtcPresent::callbackClose));
    mView = eng::ui::WidgetAs<eng::ui::ScrollView>(mDialog->GetWidgetByName("scrollview"));
    mTemplate = mDialog->GetWidgetByName("panel_item");
    if (mTemplate) {
        // Held by a reference of its own until Terminate, because setPresent clones it after
        // emptying the view, and again on every rebuild.
        mTemplate->retain();
        // Hidden on the template, so that each clone starts without highlight or mark, matching
        // the zero count set by setPresent.
        if (eng::ui::Widget* select = mTemplate->getChildByName("image_select")) select->setVisible(false);
        if (eng::ui::Widget* mark = mTemplate->getChildByName("image_mark")) mark->setVisible(false);
    } else {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "dialog %d lacks panel_item", kDialogType);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonAll, this,
                                eng::CallFuncOSelector(&CUIEtcPresent::callbackToAll));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonClear, this,
                                eng::CallFuncOSelector(&CUIEtcPresent::callbackToAll));
    mDialog->SetReleaseDelegate(CAppModalUI2::kButtonGet, this,
                                eng::CallFuncOSelector(&CUIEtcPresent::callbackToGet));
    mGetButton = mDialog->GetButtonInstance(CAppModalUI2::kButtonGet);
    mMessage = eng::ui::WidgetAs<eng::ui::LabelBMFont>(mDialog->GetWidgetByName("text_1"));
    // Has to follow the lookups of mView, mTemplate and mGetButton: without the view or the
    // template it would return with no rows made.
    setPresent();
    if (mMessage) CAppUIUtil::SetText(mMessage, "");
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mDialog->GetWidgetByName("scrollbar")), mView);
    if (mScrollLink) mScrollLink->retain();
    return true;
}

void CUIEtcPresent::Terminate() {
    // mAlive is the only owner of the flag, so resetting it expires the weak copy in init's
    // callback, and an emerge that ends later no longer touches this panel.
    mAlive.reset();
    if (mScrollLink) mScrollLink->release();
    mScrollLink = nullptr;
    if (mTemplate) mTemplate->release();
    mTemplate = nullptr;
    CAppModalUIManager::Close(mDialog);
}

void CUIEtcPresent::CallbaclkWindowOpenEnd() {
    if (!mDialog) return;
    // Taken from the mark count instead of being switched on outright: with nothing marked, the
    // get button stays dim even though the dialog is now open.
    SetGetButton();
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonAll, true);
    mDialog->SetButtonTouchEnable(CAppModalUI2::kButtonClear, true);
}

void CUIEtcPresent::SetGetButton() {
    if (!mGetButton) return;
    CAppUIUtil::SetButtonBright(mGetButton, mMarkCount > 0);
    mGetButton->setTouchEnabled(mMarkCount > 0);
}

void CUIEtcPresent::setPresent() {
    // The highlight lives inside a row that is about to be removed; forgetting it first keeps the
    // next tap from reaching into a destroyed widget.
    mSelect = nullptr;
    mMarkCount = 0;
    SetGetButton();
    if (!mView) return;
    mView->removeAllChildrenWithCleanup(true);
    mView->jumpToTop();
    const std::vector<tPresentDataOne>* box = PresentBox();
    if (!box || !mTemplate) return;
    for (size_t i = 0; i < box->size(); ++i) {
        const tPresentDataOne& present = (*box)[i];
        eng::ui::Widget* row = mTemplate->clone();
        if (!row) continue;
        // The tag is the present's index plus one, which callbackSetMark undoes: the third present
        // has i = 2 and tag 3, and 3 - 1 gives index 2 again.
        row->setTag(static_cast<int>(i) + 1);
        auto* icon = eng::ui::WidgetAs<eng::ui::Button>(row->getChildByName("button_icon"));
        eng::ui::Widget* count = row->getChildByName("button_text_1");
        if (icon) {
            icon->setTouchEnabled(true);
            icon->addReleaseEvent(this, eng::CallFuncOSelector(&CUIEtcPresent::callbackSetMark));
        }
        // The mark may stand anywhere in the id, not just at its start; such a present is drawn as
        // a card, any other id is looked up as an item.
        if (present.mItemId.find(kCardIdMark) != std::string::npos) {
            CCard* card = CCard::createFromCardId(present.mItemId.c_str(), 1, false, false, false);
            if (card && icon) {
                card->SetCardPosition(icon->getPosition());
                card->SetReductionCardSize(icon->getSize());
                // One step below the button in z order, so the button stays on top and goes on
                // receiving the taps.
                row->addChild(card, icon->getZOrder() - 1);
                // The button keeps its place and handler above the card.
                icon->setOpacity(0);
            } else {
                eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                               "present %s names card \"%s\", which cannot be shown",
                               present.mPresentId.c_str(), present.mItemId.c_str());
            }
            // Cards show no number, whether or not the picture could be made.
            if (count) count->setVisible(false);
        } else {
            const tItemParam* item = tItemParam::Find(present.mItemId.c_str());
            if (item && icon) {
                std::string picture;
                item->TexName(&picture);
                icon->loadTextureNormal(picture, eng::ui::TextureResType::Plist);
                icon->loadTexturePressed(picture, eng::ui::TextureResType::Plist);
            } else if (!item) {
                // An unknown item is only logged: its row is still added, with its count, so it
                // can be marked and received like the others.
                eng::LogTagged(eng::LogLevel::Warning, kLogTag,
                               "present %s names item \"%s\", which the master data lacks",
                               present.mPresentId.c_str(), present.mItemId.c_str());
            }
            CAppUIUtil::SetText(count, std::to_string(present.mNum).c_str());
        }
        mView->addChild(row);
    }
    CAppUIUtil::AjustmentParagraph(mView);
}

// Climbs from a widget to the ancestor that sits directly in the scroll view or its inner
// container. Null when the climb reaches the top of the tree without meeting the view, or when
// `widget` is null.
eng::ui::Widget* CUIEtcPresent::RowOf(eng::ui::Widget* widget) const {
    eng::Node* node = widget;
    while (node && node->getParent() != nullptr) {
        eng::Node* parent = node->getParent();
        if (mView && (parent == mView || parent == mView->getInnerContainer()))
            return dynamic_cast<eng::ui::Widget*>(node);
        node = parent;
    }
    return nullptr;
}

void CUIEtcPresent::callbackSetMark(eng::Ref* sender) {
    eng::ui::Widget* row = RowOf(dynamic_cast<eng::ui::Widget*>(sender));
    if (!row) return;
    // The old highlight goes before the new one is set. On a second tap of the same row it is
    // hidden and shown again, so the highlight stays while the mark flips.
    if (mSelect) mSelect->setVisible(false);
    if (eng::ui::Widget* mark = row->getChildByName("image_mark")) {
        const bool on = !mark->isVisible();
        mark->setVisible(on);
        // Moves by one with each flip, so the count follows the visible marks: marking two rows
        // and unmarking one goes 1, 2, 1, and the get button stays lit.
        mMarkCount += on ? 1 : -1;
        CAppSound::PlaySE(on ? kSoundCancel : kSoundSelect, false);
    }
    mSelect = row->getChildByName("image_select");
    if (mSelect) mSelect->setVisible(true);
    const std::vector<tPresentDataOne>* box = PresentBox();
    const int index = row->getTag() - 1;
    // The bounds check covers a row without a usable tag (tag 0 gives index -1) and a box that has
    // become shorter since the grid was built; the old message then stays.
    if (mMessage && box && index >= 0 && static_cast<size_t>(index) < box->size())
        CAppUIUtil::SetText(mMessage, (*box)[static_cast<size_t>(index)].mText.c_str());
    SetGetButton();
}

// Serves both buttons and tells them apart by widget name; a sender with another name changes
// nothing. The count is set outright instead of being adjusted, since every row gets the same
// state: with 12 rows it becomes 12 for all and 0 for clear.
void CUIEtcPresent::callbackToAll(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (!button || !mView) return;
    const bool all = button->getName() == "button_all";
    if (!all && button->getName() != "button_clear") return;
    int rows = 0;
    for (eng::ui::Widget* row : mView->getWidgetChildren()) {
        if (eng::ui::Widget* mark = row->getChildByName("image_mark")) mark->setVisible(all);
        ++rows;
    }
    mMarkCount = all ? rows : 0;
    CAppSound::PlaySE(all ? kSoundSelect : kSoundCancel, false);
    SetGetButton();
    if (mMessage) CAppUIUtil::SetText(mMessage, "");
}

void CUIEtcPresent::callbackToGet(eng::Ref* sender) {
    CUserData* user = TSingleton<CUserData>::mpInstance;
    if (!user || !mView) return;
    // Starts from an empty list, so ids left from an earlier receive are not sent again.
    user->mPresentReceiveIdList.clear();
    const std::vector<eng::ui::Widget*> rows = mView->getWidgetChildren();
    // Row i is read against present i, and the loop ends with the shorter of the two. Marks on
    // rows 0 and 2 hand over the ids of presents 0 and 2.
    for (size_t i = 0; i < rows.size() && i < user->mPresentList.size(); ++i) {
        eng::ui::Widget* mark = rows[i]->getChildByName("image_mark");
        if (mark && mark->isVisible())
            user->mPresentReceiveIdList.push_back(user->mPresentList[i].mPresentId);
    }
    // With nothing marked there is no request to make, so no scene is entered and no sound played.
    if (user->mPresentReceiveIdList.empty()) return;
    // The ids must be in the player data before this call, as no parameter carries them to the
    // receive scene.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_State(kReceiveScene, nullptr, true);
    CAppSound::PlaySE(kSoundSelect, false);
    if (mMessage) CAppUIUtil::SetText(mMessage, "");
}

// Only leaves the page; the dialog itself is closed in Terminate, which the destructor also runs.
void CUIEtcPresent::callbackClose(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundCancel, false);
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(nullptr);
}
