#include "ui/card/CUICharaSaleSelect.h"

#include <algorithm>
#include <string>

#include "app/CAppSound.h"
#include "app/CAppUIUtil.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "data/tUserStatus.h"
#include "effect/CCard.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "ui/CUIDelegate.h"

namespace {

constexpr const char* kLogTag = "CUICharaSaleSelect";

eng::ui::Widget* Find(eng::ui::Widget* root, const char* name) {
    eng::ui::Widget* widget = root ? root->getChildByName(name) : nullptr;
    if (!widget)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", CUICharaSaleSelect::kLayoutFile, name);
    return widget;
}

void EnableWidget(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setEnabled(on);
}

void SetNumber(eng::ui::Widget* label, uint64_t n) {
    CAppUIUtil::SetText(label, std::to_string(n).c_str());
}

}  // namespace

void CUICharaSaleSelect::tFoodWidgets::Find(eng::ui::Widget* root) {
    mPanel = ::Find(root, "panel_select");
    mNoPanel = ::Find(root, "panel_noselect");
    mTemplate = ::Find(root, "panel_item");
    mIcon = ::Find(mTemplate, "image_icon");
    mButton = eng::ui::WidgetAs<eng::ui::Button>(::Find(root, "button_1"));
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = ::Find(root, kLabelNames[i]);
    if (mPanel && mTemplate &&
        (mPanel->getWidgetChildren().empty() || mPanel->getWidgetChildren()[0] != mTemplate))
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "panel_item is not the first child of panel_select");
}

void CUICharaSaleSelect::tFoodWidgets::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

void CUICharaSaleSelect::tFoodWidgets::AllPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, on);
}

CUICharaSaleSelect* CUICharaSaleSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUICharaSaleSelect();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CUICharaSaleSelect::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    CUICharaBase::Init(layer, delegate);
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (const char* name : {kButtonNames[0], "button_1"}) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(Find(mRoot, name));
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharaSaleSelect::CallbackReleaseButton));
    }
    mFood.Find(mRoot);
    mFood.AllPanelEnabel(false);
    if (mFood.mTemplate) {
        mFood.mTemplate->setEnabled(false);
        mFood.mTemplate->setVisible(false);
    }
    ResetSelectSlot();
    RefreshSaleParameter();
    SetStateFoodSelectWait();
    return true;
}

void CUICharaSaleSelect::AddCard(CCard* card, unsigned icon) {
    if (!card || !mState) return;
    mCardInHand = card;
    card->retain();
    card->SetLeftTopIcon(static_cast<int>(icon));
    (this->*mState)(card);
    mCardInHand = nullptr;
    card->release();
}

std::vector<eng::ui::Widget*> CUICharaSaleSelect::FoodPanels() const {
    std::vector<eng::ui::Widget*> panels;
    if (!mFood.mPanel) return panels;
    for (eng::ui::Widget* child : mFood.mPanel->getWidgetChildren()) {
        if (child != mFood.mTemplate) panels.push_back(child);
    }
    return panels;
}

int CUICharaSaleSelect::GetFoodCardNum() const {
    return static_cast<int>(FoodPanels().size());
}

int CUICharaSaleSelect::GetFoodSerial(int i) const {
    const std::vector<eng::ui::Widget*> panels = FoodPanels();
    if (i < 0 || i >= static_cast<int>(panels.size())) return kNoSlot;
    const auto found = mFoodSerials.find(panels[static_cast<size_t>(i)]);
    return found != mFoodSerials.end() ? found->second : kNoSlot;
}

eng::ui::Widget* CUICharaSaleSelect::FindFoodPanel(int serial) const {
    for (const auto& [panel, owned] : mFoodSerials) {
        if (owned == serial) return panel;
    }
    return nullptr;
}

void CUICharaSaleSelect::SeekSerialCards() {
    if (!mDelegate) return;
    for (int i = 0; i < GetFoodCardNum(); ++i)
        mDelegate->callbackCharaCardSerial("serial", i, GetFoodSerial(i));
}

void CUICharaSaleSelect::SetCardLeftTopIconType(unsigned icon) {
    for (eng::ui::Widget* panel : FoodPanels()) {
        if (CCard* card = CardOf(panel->getChildByName("image_icon")))
            card->SetLeftTopIcon(static_cast<int>(icon));
    }
}

void CUICharaSaleSelect::AllCardReject() {
    for (eng::ui::Widget* panel : FoodPanels()) panel->removeFromParent();
    mFoodSerials.clear();
    if (mFood.mPanel) CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshSaleParameter();
}

void CUICharaSaleSelect::SetStateFoodSelectWait() {
    mFood.CardPanelEnabel(false);
    AllCardReject();
    mState = &CUICharaSaleSelect::StateFoodSelectWait;
}

void CUICharaSaleSelect::PurgeAllCard() {
    AllCardReject();
    SetStateFoodSelectWait();
}

void CUICharaSaleSelect::StateFoodSelectWait(CCard* card) {
    const tUserCardOne* owned = card->GetUserCard();
    if (!owned || !mFood.mPanel || !mFood.mTemplate) return;
    const int serial = owned->mSerial;
    if (eng::ui::Widget* panel = FindFoodPanel(serial)) {
        mFoodSerials.erase(panel);
        panel->removeFromParent();
    } else if (IsFoodCardMax()) {
        if (mDelegate) mDelegate->callbackMenu(kWordFoodMax);
        return;
    } else {
        eng::ui::Widget* panel = mFood.mTemplate->clone();
        if (!panel) return;
        panel->setTag(kFoodTagBits | (serial & 0xFFFF));
        panel->setEnabled(true);
        panel->setVisible(true);
        panel->setTouchEnabled(false);
        if (eng::ui::Widget* icon = panel->getChildByName("image_icon")) {
            icon->addChild(card);
            FitCard(card, icon);
            card->setTouchEnables(false, false, false);
        }
        mFood.mPanel->addChild(panel);
        mFoodSerials[panel] = serial;
    }
    mFood.CardPanelEnabel(GetFoodCardNum() != 0);
    CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshSaleParameter();
}

void CUICharaSaleSelect::RefreshSaleParameter() {
    uint64_t gain = 0;
    unsigned count = 0;
    for (eng::ui::Widget* panel : FoodPanels()) {
        CCard* card = CardOf(panel->getChildByName("image_icon"));
        const tUserCardOne* owned = card ? card->GetUserCard() : nullptr;
        if (card && card->GetParam() && owned)
            gain += card->GetParam()->SellGainMoney(static_cast<unsigned>(std::max(owned->mLevel, 0)));
        ++count;
    }
    const unsigned gained = static_cast<unsigned>(std::min<uint64_t>(gain, UINT32_MAX));
    const tUserStatus* status = tUserStatus::Instance();
    const unsigned gold = status ? static_cast<unsigned>(std::max(status->mMoney, 0)) : 0u;
    SetNumber(mFood.mLabels[tFoodWidgets::kCount], count);
    SetNumber(mFood.mLabels[tFoodWidgets::kLimit], static_cast<unsigned>(kFoodMax));
    SetNumber(mFood.mLabels[tFoodWidgets::kPay], gained);
    SetNumber(mFood.mLabels[tFoodWidgets::kGold], gold);
    if (mFood.mButton) {
        mFood.mButton->setTouchEnabled(gained != 0);
        CAppUIUtil::SetButtonBright(mFood.mButton, gained != 0);
    }
    CAppUIUtil::SetWidgetColor(mFood.mLabels[tFoodWidgets::kPay],
                               gained != 0 ? CAppUIUtil::kColorYellow : CAppUIUtil::kColorButtonBright);
    mGainMoney = gained;
}

void CUICharaSaleSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (name == "button_1") {
        if (mGainMoney == 0) return;
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordSale);
    }
}
