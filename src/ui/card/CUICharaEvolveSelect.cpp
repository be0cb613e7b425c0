#include "ui/card/CUICharaEvolveSelect.h"

#include <algorithm>
#include <cstdio>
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

constexpr const char* kLogTag = "CUICharaEvolveSelect";
constexpr const char* kLevelPrefix = "Lv.";
constexpr const char* kLevelMax = "Lv.MAX";

eng::ui::Widget* Find(eng::ui::Widget* root, const char* name) {
    eng::ui::Widget* widget = root ? root->getChildByName(name) : nullptr;
    if (!widget)
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", CUICharaEvolveSelect::kLayoutFile, name);
    return widget;
}

void EnableWidget(eng::ui::Widget* widget, bool on) {
    if (widget) widget->setEnabled(on);
}

}  // namespace

void CUICharaEvolveSelect::tBaseWidgets::Find(eng::ui::Widget* root) {
    mPanel = ::Find(root, "panel_base");
    mNoPanel = ::Find(root, "panel_nobase");
    mBaseButton = eng::ui::WidgetAs<eng::ui::Button>(::Find(mPanel, "button_icon_0"));
    mEvolvedButton = eng::ui::WidgetAs<eng::ui::Button>(::Find(mPanel, "button_icon_1"));
    for (int i = 0; i < kLabelNum; ++i) mLabels[i] = ::Find(root, kLabelNames[i]);
}

void CUICharaEvolveSelect::tBaseWidgets::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

void CUICharaEvolveSelect::tBaseWidgets::SetLevelText(int label, const char* text, unsigned number) {
    if (label < 0 || label >= kLabelNum) return;
    std::string shown;
    if (!text) {
        shown = std::to_string(number);
    } else if (number == 0) {
        shown = text;
    } else {
        shown = std::string(text) + std::to_string(number);
    }
    CAppUIUtil::SetText(mLabels[static_cast<size_t>(label)], shown.c_str());
}

void CUICharaEvolveSelect::tFoodWidgets::Find(eng::ui::Widget* root) {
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

void CUICharaEvolveSelect::tFoodWidgets::CardPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, !on);
}

void CUICharaEvolveSelect::tFoodWidgets::AllPanelEnabel(bool on) {
    EnableWidget(mPanel, on);
    EnableWidget(mNoPanel, on);
}

void CUICharaEvolveSelect::tFoodWidgets::SetNumberText(int label, unsigned number) {
    if (label < 0 || label >= kLabelNum) return;
    CAppUIUtil::SetText(mLabels[static_cast<size_t>(label)], std::to_string(number).c_str());
}

CUICharaEvolveSelect* CUICharaEvolveSelect::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    auto* panel = new CUICharaEvolveSelect();
    if (!panel->Init(layer, delegate)) {
        panel->release();
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

bool CUICharaEvolveSelect::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate) {
    CUICharaBase::Init(layer, delegate);
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (const char* name : {kButtonNames[0], "button_1"}) {
        auto* button = eng::ui::WidgetAs<eng::ui::Button>(Find(mRoot, name));
        if (!button) continue;
        button->setTouchEnabled(true);
        button->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharaEvolveSelect::CallbackReleaseButton));
    }
    mImageBase = Find(mRoot, "image_base");
    mImageNoBase = Find(mRoot, "image_nobase");
    mImageSelect = Find(mRoot, "image_select");
    mBase.Find(mRoot);
    mBase.CardPanelEnabel(false);
    mFood.Find(mRoot);
    mFood.AllPanelEnabel(false);
    if (mFood.mTemplate) {
        mFood.mTemplate->setEnabled(false);
        mFood.mTemplate->setVisible(false);
    }
    ResetSelectSlot();
    RefreshEvolveParameter();
    SetStateBaseSelectWait();
    return true;
}

void CUICharaEvolveSelect::AddCard(CCard* card, unsigned icon) {
    if (!card || !mState) return;
    mCardInHand = card;
    card->retain();
    card->SetLeftTopIcon(static_cast<int>(icon));
    mIconKind = icon;
    (this->*mState)(card);
    mCardInHand = nullptr;
    card->release();
}

CCard* CUICharaEvolveSelect::GetBaseCard() const {
    if (!mBase.mPanel || !mBase.mPanel->isEnabled()) return nullptr;
    return CardOf(mBase.mBaseButton);
}

CCard* CUICharaEvolveSelect::GetEvolvedCard() const {
    return CardOf(mBase.mEvolvedButton);
}

int CUICharaEvolveSelect::GetBaseCardSlotId() const {
    return GetBaseCard() ? mBaseSerial : kNoSlot;
}

std::vector<eng::ui::Widget*> CUICharaEvolveSelect::FoodPanels() const {
    std::vector<eng::ui::Widget*> panels;
    if (!mFood.mPanel) return panels;
    for (eng::ui::Widget* child : mFood.mPanel->getWidgetChildren()) {
        if (child != mFood.mTemplate) panels.push_back(child);
    }
    return panels;
}

std::vector<CCard*> CUICharaEvolveSelect::GetFoodCards() const {
    std::vector<CCard*> cards;
    for (eng::ui::Widget* panel : FoodPanels()) {
        CCard* card = CardOf(panel->getChildByName("image_icon"));
        if (!card) break;
        cards.push_back(card);
    }
    return cards;
}

void CUICharaEvolveSelect::SetCardLeftTopIconType(unsigned icon) {
    CCard* base = GetBaseCard();
    if (!base) return;
    base->SetLeftTopIcon(static_cast<int>(icon));
    if (CCard* evolved = GetEvolvedCard()) evolved->SetLeftTopIcon(static_cast<int>(icon));
    for (CCard* card : GetFoodCards()) card->SetLeftTopIcon(static_cast<int>(icon));
}

void CUICharaEvolveSelect::SetCardToBasePenel(bool evolved, CCard* card) {
    eng::ui::Button* button = evolved ? mBase.mEvolvedButton : mBase.mBaseButton;
    if (!button || !card) return;
    if (CCard* old = CardOf(button)) old->removeFromParent();
    button->addChild(card);
    FitCard(card, button);
}

void CUICharaEvolveSelect::CreateEvolveCard(CCard* base) {
    if (CCard* old = GetEvolvedCard()) old->removeFromParent();
    const tCardParam* param = base ? base->GetParam() : nullptr;
    if (!param || !param->IsEvolution()) return;
    CCard* evolved = CCard::createFromCardId(param->EvolutionId(), 1, false, false, false);
    if (!evolved) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s evolves into %s, which has no master record",
                       param->Id(), param->EvolutionId());
        return;
    }
    SetCardToBasePenel(true, evolved);
    evolved->setTouchEnables(false, false, false);
    if (mBase.mEvolvedButton) mBase.mEvolvedButton->setTouchEnabled(false);
    evolved->SetLeftTopIcon(static_cast<int>(mIconKind));
}

void CUICharaEvolveSelect::RefreshEvolveParameter() {
    unsigned found = 0;
    unsigned required = 0;
    for (CCard* card : GetFoodCards()) {
        if (card->GetUserCard()) ++found;
        ++required;
    }
    mFoodOk = found >= required;
    const tUserStatus* status = tUserStatus::Instance();
    const unsigned gold = status ? static_cast<unsigned>(std::max(status->mMoney, 0)) : 0u;
    eng::ui::Widget* baseLevel = mBase.mLabels[tBaseWidgets::kLevelBase];
    CCard* base = GetBaseCard();
    if (base) {
        const unsigned level = base->GetLevel();
        const unsigned max = base->GetMaxLevel();
        mCost = tCardParam::CompositePrice(max, found);
        mEvolvedLevelShown = !base->GetParam() || !base->GetParam()->IsItemCard();
        mGoldOk = mCost != 0 && gold >= mCost;
        mLevelOk = level >= max;
        if (mLevelOk) {
            mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelMax, 0);
        } else {
            mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelPrefix, level);
        }
        CAppUIUtil::SetWidgetColor(baseLevel,
                                   mLevelOk ? CAppUIUtil::kColorButtonBright : CAppUIUtil::kColorYellow);
    } else {
        mCost = 0;
        mEvolvedLevelShown = true;
        mGoldOk = false;
        mLevelOk = true;
        mBase.SetLevelText(tBaseWidgets::kLevelBase, kLevelMax, 0);
        CAppUIUtil::SetWidgetColor(baseLevel, CAppUIUtil::kColorButtonBright);
    }
    if (mEvolvedLevelShown) {
        mBase.SetLevelText(tBaseWidgets::kLevelEvolved, kLevelPrefix, 1);
    } else {
        mBase.SetLevelText(tBaseWidgets::kLevelEvolved, kLevelMax, 0);
    }
    mFood.SetNumberText(tFoodWidgets::kFound, found);
    mFood.SetNumberText(tFoodWidgets::kRequired, required);
    mFood.SetNumberText(tFoodWidgets::kPay, mCost);
    mFood.SetNumberText(tFoodWidgets::kGold, gold);
    const bool ready = mLevelOk && mFoodOk && mGoldOk;
    if (mFood.mButton) {
        mFood.mButton->setTouchEnabled(ready);
        CAppUIUtil::SetButtonBright(mFood.mButton, ready);
    }
    CAppUIUtil::SetWidgetColor(mFood.mLabels[tFoodWidgets::kGold], !mGoldOk && mCost != 0
                                                                       ? CAppUIUtil::kColorYellow
                                                                       : CAppUIUtil::kColorButtonBright);
}

void CUICharaEvolveSelect::AllCardReject() {
    for (eng::ui::Widget* panel : FoodPanels()) panel->removeFromParent();
    if (mFood.mPanel) CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshEvolveParameter();
}

void CUICharaEvolveSelect::SetStateBaseSelectWait() {
    mBase.CardPanelEnabel(false);
    mFood.AllPanelEnabel(false);
    EnableWidget(mImageBase, false);
    EnableWidget(mImageNoBase, true);
    EnableWidget(mImageSelect, false);
    AllCardReject();
    mState = &CUICharaEvolveSelect::StateBaseSelectWait;
}

void CUICharaEvolveSelect::StateBaseSelectWait(CCard* card) {
    if (!mBase.mBaseButton) return;
    SetCardToBasePenel(false, card);
    CreateEvolveCard(card);
    card->setTouchEnables(false, false, false);
    mBaseSerial = card->GetUserCard() ? card->GetUserCard()->mSerial : kNoSlot;
    mBase.mBaseButton->setTouchEnabled(true);
    mBase.mBaseButton->addReleaseEvent(
        this, eng::CallFuncOSelector(&CUICharaEvolveSelect::CallbackReleaseBaseCardButton));
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    RefreshEvolveParameter();
    SetStateFoodSelectWait();
}

void CUICharaEvolveSelect::SetStateFoodSelectWait() {
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(false);
    EnableWidget(mImageBase, true);
    EnableWidget(mImageNoBase, false);
    EnableWidget(mImageSelect, true);
    AllCardReject();
    mState = &CUICharaEvolveSelect::StateFoodSelectWait;
}

void CUICharaEvolveSelect::StateFoodSelectWait(CCard* card) {
    if (!mFood.mPanel || !mFood.mTemplate) return;
    eng::ui::Widget* panel = mFood.mTemplate->clone();
    if (!panel) return;
    panel->setTag(kFoodTag);
    panel->setEnabled(true);
    panel->setVisible(true);
    panel->setTouchEnabled(false);
    if (eng::ui::Widget* icon = panel->getChildByName("image_icon")) {
        icon->addChild(card);
        FitCard(card, icon);
        card->setTouchEnables(false, false, false);
    }
    mFood.mPanel->addChild(panel);
    mBase.CardPanelEnabel(true);
    mFood.CardPanelEnabel(true);
    CAppUIUtil::AjustmentPile(mFood.mPanel);
    RefreshEvolveParameter();
}

void CUICharaEvolveSelect::CallbackReleaseButton(eng::Ref* sender) {
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    if (!button) return;
    const std::string& name = button->getName();
    if (name == kButtonNames[0]) {
        CAppSound::PlaySE(kSoundCancel, false);
        if (mDelegate) mDelegate->callbackMenu(kWordBack);
    } else if (name == "button_1") {
        if (!(mLevelOk && mFoodOk && mGoldOk)) return;
        CAppSound::PlaySE(kSoundOk, false);
        if (mDelegate) mDelegate->callbackMenu(kWordEvolve);
    }
}

void CUICharaEvolveSelect::CallbackReleaseBaseCardButton(eng::Ref*) {
    CAppSound::PlaySE(kSoundSelect, false);
    SetStateBaseSelectWait();
    if (mDelegate) mDelegate->callbackMenu(kWordCardPush);
}
