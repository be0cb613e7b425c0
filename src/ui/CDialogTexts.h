// On-screen texts of the shared dialogs (gem spending and shortage, stamina refill, announcements, the
// inquiry, the card limit, parting gifts, the small modals and the web view), UTF-8.
#pragma once

extern const char* const gUseGemConfirm_ShipParts_Title;
extern const char* const gUseGemConfirm_ShipParts_Button;
extern const char* const gUseGemConfirm_ShipParts_Text;
extern const char* const gUseGemConfirm_StaminaRecovery_Title;
extern const char* const gUseGemConfirm_StaminaRecovery_Text;
extern const char* const gUseGemConfirm_StaminaRecovery_Text_Ticket;
extern const char* const gDuel_BpRecovery_Title;
extern const char* const gDuel_BpRecovery_Text;
extern const char* const gCommonText_ApRecovery;
extern const char* const gCommonText_OK;
extern const char* const gCommonText_Buy;
extern const char* const gCommonGemBuyDialog_Title;
extern const char* const gCommonGemBuyDialog_Text;
extern const char* const gBattleTitleShortageGem;
extern const char* const gBattleShortageGem;

// Announcement texts by index: the ship menu, the map of player ships, the duel.
inline constexpr int kCommonAnnounceNum = 3;
extern const char* const gCommonAnnounce_Title[kCommonAnnounceNum];
extern const char* const gCommonAnnounce_Text[kCommonAnnounceNum];

extern const char* const gFatalErrorAskMessage;
extern const char* const gFatalErrorAskButton;

extern const char* const gExcessCharaCard_Title;
extern const char* const gExcessCharaCard_Text;
extern const char* const gExcessCharaCard_Button1;
extern const char* const gExcessCharaCard_Button2;
extern const char* const gExcessCharaCard_Button3;

extern const char* const gCharaMenu_PartingGift_Title;
extern const char* const gCharaMenu_PartingGift_Multi;

extern const char* const gEtcMenu_SerialCode_Success;
