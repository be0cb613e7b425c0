#include "ui/CMenuTexts.h"

const char* const gEtcMenu_Browser = "ウェブブラウザを起動します。";
const char* const gShipMenu_ConstractWin_Reset_Yes = "はい";
const char* const gShipMenu_ConstractWin_Reset_No = "いいえ";
const char* const gRankList_Text_Level[kRankListLevelNum] = {"ノーマル",   "ハード", "超ハード",
                                                             "超絶ハード", "ヘル",   "超ヘル"};

const char* const gShipMenu_ConstractWin_Reset_Title = "最初の状態に戻しますか?";
const char* const gShipMenu_ConstractWin_Reset_Text = "全てのパーツ配置がリセットされます";
const char* const gShipMenu_ConstractWin_Finish_Title = "配置の保存";
const char* const gShipMenu_ConstractWin_Finish_Text =
    "船を保存します。\n配置を続ける場合はダイアログを閉じてください。";
const char* const gShipMenu_ConstractWin_Finish_Yes = "保存する";
const char* const gShipMenu_ConstractWin_Finish_No = "保存しないで終了";
const char* const gShipMenu_Deck_ParamText = "HP:%d\n硬さ:%d";
