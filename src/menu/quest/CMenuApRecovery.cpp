/*
 * Passes the shared item-recovery menu its scene keys, item-use record, stamina gem-dialog kind
 * and texts; the flow itself belongs to the base class.
 */
#include "menu/quest/CMenuApRecovery.h"

#include "app/CommonText.h"
#include "ui/CDialogTexts.h"
#include "ui/common/CUIUseGemConfirmDialog.h"

CMenuApRecovery::CMenuApRecovery()
    : CMenuItemRecovery({"CMenuApRecovery", kSceneKey, kRequestScene, kItemUseId,
                         CUIUseGemConfirmDialog::kKindStamina, gUseGemConfirm_StaminaRecovery_Title,
                         gUseGemConfirm_StaminaRecovery_Button, gUseGemConfirm_StaminaRecovery_Text_Ticket,
                         gCommonText_ApRecovery, false}) {}
