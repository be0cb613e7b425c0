/*
 * Sets up a menu whose buttons all share one release handler, which forwards the pressed widget's
 * own name to the delegate. Init builds the layout, hooks up the buttons, links the slider to the
 * scroll view and then fills in the campaign texts once. The time passed to Init is stored and
 * used for those texts, so they do not count down by themselves.
 */
#include "ui/card/CUICharacterTop.h"

#include <vector>

#include "app/CAppScrollViewSlider.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "app/CAppUIUtil.h"
#include "data/tCurveParam.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIScrollView.h"
#include "ui/CUIDelegate.h"

namespace {
constexpr const char* kLogTag = "CUICharacterTop";
}  // namespace

CUICharacterTop* CUICharacterTop::create(eng::ui::TouchGroup* layer, CUIDelegate* delegate, time_t now) {
    auto* top = new CUICharacterTop();
    if (!top->Init(layer, delegate, now)) {
        top->release();
        return nullptr;
    }
    top->autorelease();
    return top;
}

CUICharacterTop::~CUICharacterTop() {
    Terminate();
}

bool CUICharacterTop::Init(eng::ui::TouchGroup* layer, CUIDelegate* delegate, time_t now) {
    mDelegate = delegate;
    mNow = now;
    mRoot = BuildOnLayer(layer, kLayoutFile, kResolutionType, kLogTag);
    if (!mRoot) return false;
    for (int i = 0; i < kButtonNum; ++i) {
        mButtons[i] = eng::ui::WidgetAs<eng::ui::Button>(mRoot->getChildByName(kButtonName[i]));
        // A missing button is logged and its slot stays null, but the panel is still built with
        // the others.
        if (!mButtons[i]) {
            eng::LogTagged(eng::LogLevel::Error, kLogTag, "%s lacks %s", kLayoutFile, kButtonName[i]);
            continue;
        }
        mButtons[i]->setTouchEnabled(true);
        mButtons[i]->addReleaseEvent(this, eng::CallFuncOSelector(&CUICharacterTop::CallbackReleaseButton));
    }
    mScrollLink = CAppScrollViewSlider::create(
        eng::ui::WidgetAs<eng::ui::Slider>(mRoot->getChildByName("scrollbar")),
        eng::ui::WidgetAs<eng::ui::ScrollView>(mRoot->getChildByName("scrollview")));
    // The panel holds its own reference to the link, which Terminate gives back.
    if (mScrollLink) mScrollLink->retain();
    CheckCompositeBonus();
    return true;
}

void CUICharacterTop::Terminate() {
    if (mScrollLink) mScrollLink->release();
    // Nulling the pointer keeps a second call, such as the one from the destructor, from releasing
    // the link twice.
    mScrollLink = nullptr;
}

void CUICharacterTop::CheckCompositeBonus() {
    std::vector<const tCompositeParam*> running;
    tCompositeParam::Find(mNow, running);
    // Index 1 is "button_powerup" in kButtonName, so reordering that table would move the campaign
    // texts to another button.
    if (running.empty() || !running.back() || !mButtons[1]) return;
    const tCompositeParam* campaign = running.back();
    if (eng::ui::Widget* notice = mButtons[1]->getChildByName("text_attention"))
        CAppUIUtil::SetText(notice, campaign->Notice() ? campaign->Notice() : "");
    if (eng::ui::Widget* rest = mButtons[1]->getChildByName("text_3")) {
        // A campaign without a term gets an empty text here, which clears the layout's
        // placeholder.
        const std::string text =
            campaign->IsTermEnable()
                ? CAppTool::RemainingTimeBySecond(campaign->GetRemainingTime(mNow), CAppTool::kTimeWords)
                : std::string();
        CAppUIUtil::SetText(rest, text.c_str());
    }
}

void CUICharacterTop::CallbackReleaseButton(eng::Ref* sender) {
    CAppSound::PlaySE(kSoundSelect, false);
    auto* button = dynamic_cast<eng::ui::Button*>(sender);
    // The words sent are the layout names, such as "button_sale", so renaming a widget changes
    // what the delegate receives.
    if (mDelegate && button) mDelegate->callbackMenu(button->getName().c_str());
}
