/*
 * Fills the shared refill's tSetup by position, so the values must keep the order of the struct's
 * fields.
 */
#include "menu/duel/CMenuDuelBpRecovery.h"

#include "ui/common/CUIUseGemConfirmDialog.h"

CMenuDuelBpRecovery::CMenuDuelBpRecovery()
    : CMenuItemRecovery({"CMenuDuelBpRecovery", kSceneKey, kRequestScene, kItemUseId,
                         CUIUseGemConfirmDialog::kKindBattlePoints, kTicketTitle, kTicketButton, kTicketText,
                         kRecovered, true}) {}
