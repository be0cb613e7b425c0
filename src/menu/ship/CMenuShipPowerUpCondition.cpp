/*
 * Opens a notice and picks its text by whether a further base record exists. init fills the title,
 * then hands over to one of two initialisers that set both text lines; the OK callback pops the
 * scene through ship_notice. The dialog must be open before either initialiser runs, as they
 * return without it.
 */
#include "menu/ship/CMenuShipPowerUpCondition.h"

#include <cstdio>

#include "app/CAppModalUI2.h"
#include "data/tQuestParam.h"
#include "data/tShipbaseParam.h"
#include "engine/base/Log.h"
#include "menu/ship/CMenuShipNotice.h"
#include "ui/CMenuTexts.h"

namespace {
constexpr const char* kLogTag = "CMenuShipPowerUpCondition";
}  // namespace

CMenuShipPowerUpCondition::~CMenuShipPowerUpCondition() {
    Terminate();
}

bool CMenuShipPowerUpCondition::init() {
    if (!eng::Node::init()) return false;
    mDialog =
        ship_notice::Open(kDialogType, this,
                          eng::CallFuncOSelector(&CMenuShipPowerUpCondition::CallbackReleaseButton), kLogTag);
    if (!mDialog) return false;
    mDialog->SetLabelText(CAppModalUI2::kLabelTitle, gShipMenu_PowerUp_Title);
    if (const tShipbaseParam* next = tShipbaseParam::NextRelease()) {
        InitializeToNextOpen(next);
    } else {
        InitializeToFullOpen();
    }
    return true;
}

void CMenuShipPowerUpCondition::InitializeToNextOpen(const tShipbaseParam* next) {
    if (!mDialog || !next) return;
    mDialog->SetLabelText(CAppModalUI2::kLabel1, gShipMenu_PowerUp_Next_Text01);
    // The quest name is looked up through the id in the base record. If that quest is missing, the
    // first line stays and the second is blanked, so the notice still opens and can be left with
    // OK.
    const tQuestParam* quest = tQuestParam::Find(next->NeedQuestId());
    if (!quest) {
        eng::LogTagged(eng::LogLevel::Error, kLogTag, "the quest %s that opens %s has no record",
                       next->NeedQuestId() ? next->NeedQuestId() : "", next->Id());
        mDialog->SetLabelText(CAppModalUI2::kLabel2, "");
        return;
    }
    char text[256];
    std::snprintf(text, sizeof text, gShipMenu_PowerUp_Next_Text02, quest->Name());
    mDialog->SetLabelText(CAppModalUI2::kLabel2, text);
}

// The first line is cleared and the message goes into the second, the one that otherwise names the
// quest.
void CMenuShipPowerUpCondition::InitializeToFullOpen() {
    if (!mDialog) return;
    mDialog->SetLabelText(CAppModalUI2::kLabel1, "");
    mDialog->SetLabelText(CAppModalUI2::kLabel2, gShipMenu_PowerUp_Next_LvMax);
}

void CMenuShipPowerUpCondition::CallbackReleaseButton(eng::Ref*) {
    ship_notice::OkAndPop(this);
}

void CMenuShipPowerUpCondition::Terminate() {
    ship_notice::Destroy(mDialog);
}
