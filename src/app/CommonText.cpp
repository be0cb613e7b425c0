/*
 * Defines the shared Japanese texts; including the header matters, since its extern declarations
 * give these const pointers external linkage, which C++ would otherwise make internal.
 */
#include "app/CommonText.h"

const char* const gCommonText_Time_Day = "あと %d日";
const char* const gCommonText_Time_Hour = "あと %d時間";
const char* const gCommonText_Time_Minutes = "あと %d分";
const char* const gCommonText_Time_Second = "あと %d秒";

// The position is the element number: 0 gives 無, 5 gives 闇.
const char* const gCommonText_Element[kCommonText_ElementCount] = {"無",     "グー", "パー",
                                                                   "チョキ", "光",   "闇"};
const char* const gCommonText_WDay[kCommonText_WDayCount] = {"日", "月", "火", "水", "木", "金", "土"};
const char* const gCommonText_Num = "%d個";
const char* const gCommonText_NumGold = "%dゴールド";
const char* const gCommonText_NumSheet = "%d枚";
const char* const gCommonText_Cancel = "キャンセル";
const char* const gCommonText_BpRecovery = "BPを回復しました";
const char* const gUseGemConfirm_StaminaRecovery_Button = "回復";
