/*
 * Shows the card that an evolution produced in a modal dialog and returns to the selection when OK
 * is released. init does the whole set-up in one pass: it finds the card through the composite
 * record, makes the dialog, puts the card on its icon button, fills the texts and connects the OK
 * handler. If no dialog can be made it schedules update instead, which pops as soon as the parent
 * scene is on top. Both exits pass a new node to _PopStable, which tells the selection to rebuild.
 */
#include "menu/card/CMenuCharaEvolveComplete.h"

#include <cstdio>
#include <string>

#include "app/CAppModalUI2.h"
#include "app/CAppModalUIManager.h"
#include "app/CAppUIUtil.h"
#include "app/CSceneManager.h"
#include "data/tCardParam.h"
#include "data/tUserCard.h"
#include "effect/CCard.h"
#include "engine/action/ActionInstant.h"
#include "engine/base/Log.h"
#include "engine/ui/UIControls.h"
#include "engine/ui/UIText.h"
#include "ui/CDialogTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuCharaEvolveComplete";

const char* OrEmpty(const char* text) {
    return text ? text : "";
}
}  // namespace

CMenuCharaEvolveComplete::~CMenuCharaEvolveComplete() {
    Terminate();
}

bool CMenuCharaEvolveComplete::init() {
    if (!eng::Node::init()) return false;
    const tCompositeData* record = tCompositeData::Instance();
    tUserCard* box = tUserCard::Instance();
    // The evolve confirm finds the card to be evolved by this same serial, so the serial has to
    // stay the same through the evolution and the record has to stay untouched until this scene
    // has read it.
    tUserCardOne* evolved = record && box ? box->FindCardOne(record->mBaseSerial) : nullptr;
    CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance;
    // The action captures a bare this, so it must not run after the node is gone; the destructor
    // therefore destroys the dialog through Terminate.
    auto* openEnd = eng::CallFunc::create([this] { CallbaclkWindowOpenEnd(); });
    mDialog = dialogs ? dialogs->CreateModalUI(static_cast<CAppModalUI2::eModalWindowUIType>(kDialogType),
                                               CAppModalUI2::kZorderNormal, true, openEnd)
                      : nullptr;
    if (!mDialog) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the dialog could not be made; the scene leaves");
        scheduleUpdate();
        // True keeps the node in its scene so that the scheduled update can run and leave; false
        // would report a failed creation.
        return true;
    }
    dialogs->show(mDialog, true, true);
    mDialog->SetButtonText(CAppModalUI2::kButton1, gCommonText_OK);
    mDialog->SetButtonEnable(CAppModalUI2::kButtonClose, false);
    mCardButton = eng::ui::WidgetAs<eng::ui::Button>(mDialog->GetWidgetByName("button_icon"));
    CCard* card = evolved ? CCard::create(evolved, false, false) : nullptr;
    if (!card) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the evolved card serial %d is not in the card box",
                       record ? static_cast<int>(record->mBaseSerial) : -1);
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, "");
        mDialog->SetLabelText(CAppModalUI2::kLabel1, "");
        mDialog->SetLabelText(CAppModalUI2::kLabelLv0, "");
    } else {
        if (mCardButton) {
            mCardButton->addChild(card);
            // The size serves both to shrink the card and to centre it: a button of 100 by 120
            // puts the card at (50, 60).
            const eng::Size size = mCardButton->getSize();
            card->SetReductionCardSize(size);
            card->SetCardPosition(eng::Point(size.width / 2.0f, size.height / 2.0f));
        }
        mDialog->SetLabelText(CAppModalUI2::kLabelTitle, OrEmpty(card->GetParam()->Name()));
        InitializeStatusText(card);
        CAppUIUtil::SetLevelText(mDialog->GetLabelInstance(CAppModalUI2::kLabelLv0), "MAX", card->GetLevel(),
                                 card->GetMaxLevel(), false);
    }
    mDialog->SetReleaseDelegate(CAppModalUI2::kButton1, this,
                                eng::CallFuncOSelector(&CMenuCharaEvolveComplete::CallbackReleaseButtonOK));
    // Without the scale-in (game speed 0) the open-end action never runs.
    if (!mDialog->IsScalingAnime()) CallbaclkWindowOpenEnd();
    return true;
}

// Fills the four places of kStatusText in order: shot name, base attack, level cap, skill name. An
// attack of 1200 and a cap of 70 give "ATK 1200" and "Lv上限 70". A null name becomes an empty
// string, since %s must not get a null pointer, and snprintf cuts a text longer than the buffer.
void CMenuCharaEvolveComplete::InitializeStatusText(const CCard* card) {
    const tCardParam* param = card ? card->GetParam() : nullptr;
    if (!mDialog || !param) return;
    char text[512];
    std::snprintf(text, sizeof text, kStatusText, OrEmpty(param->ShotName()), param->BaseAttack(),
                  static_cast<int>(card->GetMaxLevel()), OrEmpty(param->SkillName()));
    mDialog->SetLabelText(CAppModalUI2::kLabel1, text);
}

// When init calls this directly, the card has already been added to the button, so it is among the
// children handled here.
void CMenuCharaEvolveComplete::CallbaclkWindowOpenEnd() {
    if (mCardButton) CAppUIUtil::TouchEnableAllChildren(mCardButton, false);
}

void CMenuCharaEvolveComplete::update(float) {
    CSceneManager* scenes = CSceneManager::mpInstance;
    if (!scenes || scenes->GetStack().empty() || scenes->GetStack().back() != getParent()) return;
    unscheduleUpdate();
    scenes->_PopStable(eng::Node::create());
}

void CMenuCharaEvolveComplete::CallbackReleaseButtonOK(eng::Ref*) {
    // The evolve selection refreshes whole.
    if (CSceneManager* scenes = CSceneManager::mpInstance) scenes->_PopStable(eng::Node::create());
}

// Clearing mDialog makes a repeated call harmless, which matters because the destructor calls this
// again after an explicit Terminate.
void CMenuCharaEvolveComplete::Terminate() {
    if (!mDialog) return;
    if (CAppModalUIManager* dialogs = CAppModalUIManager::mpInstance) dialogs->DestroyModalUI(mDialog);
    mDialog = nullptr;
}
