#include "ui/CMenuTexts.h"

const char* const gEtcMenu_Browser = "ウェブブラウザを起動します。";
const char* const gShipMenu_ConstractWin_Reset_Yes = "はい";
const char* const gShipMenu_ConstractWin_Reset_No = "いいえ";
