#include "app/CommonText.h"

const char* const gCommonText_Time_Day = "あと %d日";
const char* const gCommonText_Time_Hour = "あと %d時間";
const char* const gCommonText_Time_Minutes = "あと %d分";
const char* const gCommonText_Time_Second = "あと %d秒";
