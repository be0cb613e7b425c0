// The common text table: shown texts that several screens and tools share (UTF-8, printf formats).
// Texts of one screen only live with that screen.
#pragma once

// Remaining-time texts in words, each with one %d.
extern const char* const gCommonText_Time_Day;
extern const char* const gCommonText_Time_Hour;
extern const char* const gCommonText_Time_Minutes;
extern const char* const gCommonText_Time_Second;

// Element names for element 0 (none) to 5.
inline constexpr int kCommonText_ElementCount = 6;
extern const char* const gCommonText_Element[kCommonText_ElementCount];
// Weekday names from 0 (Sunday).
inline constexpr int kCommonText_WDayCount = 7;
extern const char* const gCommonText_WDay[kCommonText_WDayCount];
// Count formats, each with one %d: pieces, gold, sheets.
extern const char* const gCommonText_Num;
extern const char* const gCommonText_NumGold;
extern const char* const gCommonText_NumSheet;
// Captions.
extern const char* const gCommonText_Cancel;
extern const char* const gCommonText_BpRecovery;
extern const char* const gUseGemConfirm_StaminaRecovery_Button;
