/*
 * Defines the dialog strings that the header declares extern. The include is needed for linking: a
 * const pointer at namespace scope is private to its source file unless an extern declaration is
 * seen first. Texts with %d are printf formats, so their placeholders must keep matching the
 * arguments passed.
 */
#include "ui/CDialogTexts.h"

const char* const gUseGemConfirm_ShipParts_Title = "パーツを完成";
const char* const gUseGemConfirm_ShipParts_Button = "完成させる";
const char* const gUseGemConfirm_ShipParts_Text = "秘宝石%d個ですぐにパーツを完成させることが\nできます。";
const char* const gUseGemConfirm_StaminaRecovery_Title = "スタミナがたりません";
const char* const gUseGemConfirm_StaminaRecovery_Text = "秘宝石%d個でスタミナを満タンまで回復でき\nます。";
const char* const gUseGemConfirm_StaminaRecovery_Text_Ticket =
    "スタミナ回復薬%d個で\nスタミナを満タンまで回復できます。";
const char* const gDuel_BpRecovery_Title = "BPがたりません";
const char* const gDuel_BpRecovery_Text = "秘宝石%d個でBPを満タンまで回復できます。";
const char* const gCommonText_ApRecovery = "スタミナを回復しました";
const char* const gCommonText_OK = "OK";
const char* const gCommonText_Buy = "購入";
const char* const gCommonGemBuyDialog_Title = "秘宝石不足";
// The number is the gems held, not the price, so 3 gems end the text with "秘宝石所持数：3個".
const char* const gCommonGemBuyDialog_Text = "秘宝石が足りません。\n\n秘宝石所持数：%d個";
const char* const gBattleTitleShortageGem = "秘宝石不足";
const char* const gBattleShortageGem = "秘宝石が足りません\n秘宝石所持数：%d個";

// Title and text are paired by index, so both arrays need the same order. A missing entry would
// compile and leave a null pointer.
const char* const gCommonAnnounce_Title[kCommonAnnounceNum] = {"船メニューが解放", "闘う海賊たちの地図が解放",
                                                               "バトルが解放"};
const char* const gCommonAnnounce_Text[kCommonAnnounceNum] = {
    "船パーツが配置できます", "全国プレイヤーの船が敵として登場", "バトルができます"};

const char* const gFatalErrorAskMessage = "お問い合わせをしてください。";
const char* const gFatalErrorAskButton = "お問い合わせ";

const char* const gExcessCharaCard_Title = "キャラオーバー";
const char* const gExcessCharaCard_Text = "キャラ数がオーバーしています!\n合成・売却・拡張を行ってください。";
const char* const gExcessCharaCard_Button1 = "拡張";
const char* const gExcessCharaCard_Button2 = "売却";
const char* const gExcessCharaCard_Button3 = "合成";

const char* const gCharaMenu_PartingGift_Title = "船員の置き土産";
const char* const gCharaMenu_PartingGift_Multi = "×";

const char* const gEtcMenu_SerialCode_Success = "プレゼントにアイテムを送りました。";
