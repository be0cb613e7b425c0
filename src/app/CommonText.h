// The common text table: shown texts that several screens and tools share (UTF-8, printf formats).
// Texts of one screen only live with that screen.
#pragma once

// Remaining-time texts in words, each with one %d.
extern const char* const gCommonText_Time_Day;
extern const char* const gCommonText_Time_Hour;
extern const char* const gCommonText_Time_Minutes;
extern const char* const gCommonText_Time_Second;
