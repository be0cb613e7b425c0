/*
 * Opens a dialog with a randomly drawn tip and manages it until Terminate. During init the dialog
 * is created and shown, a tap area is laid over it, the text is set and the pop-in may start.
 * mReady holds taps back until PopInDone, or is set at once when nothing pops in. The zero-opacity
 * switch belongs to the shared dialog manager, so init turning it on must be matched by Terminate
 * turning it off.
 */
#include "ui/common/CUITips.h"

#include <vector>

#include "app/CAppModalUIManager.h"
#include "app/CAppSound.h"
#include "app/CAppTool.h"
#include "data/tCurveParam.h"
#include "data/tMapListData.h"
#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionMotion.h"
#include "engine/base/Log.h"
#include "engine/ui/TouchGroup.h"
#include "engine/ui/UIPanel.h"

namespace {

// The tip may show: enabled, and its quest is none or cleared.
bool Qualifies(const tTipsParam& tip) {
    if (!tip.IsShown()) return false;
    const char* quest = tip.QuestId();
    if (!quest || !*quest) return true;
    const tMapListData* maps = tMapListData::Instance();
    // Without map data the quest can't be confirmed as cleared, so a tip tied to one is held back.
    return maps && maps->IsClearMap(quest);
}

}  // namespace

// A failed init drops the only reference, which deletes the object. A successful one is
// autoreleased, so the caller must retain it or add it to a parent to keep it.
CUITips* CUITips::create(uint32_t options) {
    auto* tips = new CUITips;
    if (!tips->init(options)) {
        tips->release();
        return nullptr;
    }
    tips->autorelease();
    return tips;
}

CUITips::~CUITips() {
    Terminate();
}

std::string CUITips::ChooseTipText() {
    std::vector<const tTipsParam*> candidates;
    for (int attempt = 0; attempt < kSearchAttempts; ++attempt) {
        tTipsParam::Find(kTipsPerAttempt, candidates);
        // An empty draw ends the search early and leads straight to the default tip.
        if (candidates.empty()) break;
        // The first tip that may show decides the attempt: taken with a text, else the next attempt.
        for (const tTipsParam* tip : candidates) {
            if (!tip || !Qualifies(*tip)) continue;
            const char* text = tip->Tip();
            if (!text || !*text) break;
            std::string chosen = text;
            CAppTool::StringConvertByBR(&chosen);
            return chosen;
        }
    }
    std::string fallback;
    // The default tip skips the Qualifies check. If it or its text is missing, the result is an
    // empty string, never a null.
    if (const tTipsParam* tip = tTipsParam::Find(kDefaultTipId)) fallback = tip->Tip() ? tip->Tip() : "";
    CAppTool::StringConvertByBR(&fallback);
    return fallback;
}

bool CUITips::init(uint32_t options) {
    if (!eng::Node::init()) return false;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    if (!dialogs) {
        eng::LogError("CUITips: no dialog manager");
        return false;
    }
    const auto z = (options & kOptionTopmost) ? CAppModalUI2::kZorderTopmost : CAppModalUI2::kZorderNormal;
    mDialog =
        dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType), z, false, nullptr);
    // Failing here leaves mDialog null, so the destructor's Terminate returns at once and doesn't
    // touch the opacity switch, which is not yet set.
    if (!mDialog) {
        eng::LogError("CUITips: the tips dialog could not be made");
        return false;
    }
    dialogs->forceZeroOpacity(true);
    dialogs->show(mDialog, true, true);

    if (eng::ui::TouchGroup* layer = mDialog->GetUILayer()) {
        eng::ui::Panel* area = eng::ui::Panel::create();
        if (area) {
            area->setSize(CAppTool::WinSize());
            area->setPosition(0.0f, 0.0f);
            // The area is added whatever the options are; only kOptionTap makes it take touches.
            // Without that option the dialog's modal touch is also turned off below.
            area->setTouchEnabled((options & kOptionTap) != 0);
            area->addTouchEventListener(this, eng::ui::TouchEventSelector(&CUITips::CallbackTap));
            layer->addWidget(area);
            mTapArea = area;
        }
    }
    mDialog->SetLabelText(CAppModalUI2::kLabel1, ChooseTipText().c_str());

    // If the layout has no such window, the pop-in is skipped and the tips are ready at once, so
    // taps are not blocked forever.
    eng::ui::Widget* window = (options & kOptionPopIn) ? mDialog->GetWidgetByName(kWindowName) : nullptr;
    if (window) {
        window->setScale(0.0f);
        window->runAction(eng::ScaleTo::create(kPopInSeconds, 1.0f));
        // Timed on this node: the window's action goes with the dialog, this call with the tips.
        runAction(eng::Sequence::createWithTwoActions(eng::DelayTime::create(kPopInSeconds),
                                                      eng::CallFunc::create([this] { PopInDone(); })));
    } else {
        mReady = true;
    }
    if (!(options & kOptionTap)) mDialog->setModalTouch(false);
    return true;
}

// The scaling and this call run on different nodes, so the scale is set to exactly 1 here in case
// the action has not made its last step. The dialog may already be gone if Terminate came first.
void CUITips::PopInDone() {
    if (mDialog) {
        if (eng::ui::Widget* window = mDialog->GetWidgetByName(kWindowName)) window->setScale(1.0f);
    }
    mReady = true;
}

void CUITips::SetTapCallback(eng::Ref* target, eng::SEL_CallFuncO selector) {
    mTapTarget = target;
    mTapSelector = selector;
}

void CUITips::CallbackTap(eng::Ref* sender, eng::ui::TouchEventType type) {
    // Only the lifting of the finger counts, and taps during the 0.2 second pop-in are dropped,
    // not queued.
    if (type != eng::ui::TouchEventType::Ended || !mReady) return;
    // The owner may terminate the tips from its callback.
    retain();
    if (mTapTarget && mTapSelector) (mTapTarget->*mTapSelector)(this);
    CAppSound::PlaySE(kSoundOK, false);
    release();
}

void CUITips::Terminate() {
    if (!mDialog) return;
    // With the manager gone there is nothing to ask for the destruction, so the pointers are
    // simply dropped.
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) {
        dialogs->forceZeroOpacity(false);
        dialogs->DestroyModalUI(mDialog);
    }
    mDialog = nullptr;
    mTapArea = nullptr;
}
