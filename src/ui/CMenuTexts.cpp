#include "ui/CMenuTexts.h"

const char* const gEtcMenu_Browser = "ウェブブラウザを起動します。";
const char* const gShipMenu_ConstractWin_Reset_Yes = "はい";
const char* const gShipMenu_ConstractWin_Reset_No = "いいえ";
const char* const gRankList_Text_Level[kRankListLevelNum] = {"ノーマル",   "ハード", "超ハード",
                                                             "超絶ハード", "ヘル",   "超ヘル"};
