/*
 * Defines the strings of the menu panels, with external linkage through the extern declarations of
 * the header. Several are printf formats: the type, number and order of their placeholders are a
 * contract with the code that fills them in, while the words around them can change freely. Line
 * breaks are set by hand inside the texts.
 */
#include "ui/CMenuTexts.h"

const char* const gEtcMenu_Browser = "ウェブブラウザを起動します。";
const char* const gShipMenu_ConstractWin_Reset_Yes = "はい";
const char* const gShipMenu_ConstractWin_Reset_No = "いいえ";
// The position is the difficulty index, so index 0 gives "ノーマル" and index 3 "超絶ハード". Reordering
// the entries would mislabel the ranks.
const char* const gRankList_Text_Level[kRankListLevelNum] = {"ノーマル",   "ハード", "超ハード",
                                                             "超絶ハード", "ヘル",   "超ヘル"};

const char* const gShipMenu_ConstractWin_Reset_Title = "最初の状態に戻しますか?";
const char* const gShipMenu_ConstractWin_Reset_Text = "全てのパーツ配置がリセットされます";
const char* const gShipMenu_ConstractWin_Finish_Title = "配置の保存";
const char* const gShipMenu_ConstractWin_Finish_Text =
    "船を保存します。\n配置を続ける場合はダイアログを閉じてください。";
const char* const gShipMenu_ConstractWin_Finish_Yes = "保存する";
const char* const gShipMenu_ConstractWin_Finish_No = "保存しないで終了";
// Takes two integers, HP first: 1200 and 35 give "HP:1200" above "硬さ:35".
const char* const gShipMenu_Deck_ParamText = "HP:%d\n硬さ:%d";

const char* const gShipMenu_Top_Title = "船メニュー";
const char* const gShipMenu_Top_Next_Text01 = "[使用可能になる条件]";
const char* const gShipMenu_Top_Next_Text02 = "ストーリークエスト\n%s クリア";
const char* const gShipMenu_PowerUp_Title = "船の増築";
const char* const gShipMenu_PowerUp_Next_Text01 = "[増築可能になる条件]";
const char* const gShipMenu_PowerUp_Next_Text02 = "ストーリークエスト\n%s クリア";
const char* const gShipMenu_PowerUp_Next_LvMax = "最大の大きさです";
const char* const gShipMenu_PowerUp_Buy_Text = "必要な費用\n%d ゴールド";
const char* const gShipMenu_PowerUp_Buy_Button1 = "増築する";
const char* const gShipMenu_PowerUp_Buy_Button2 = "増築しない";
const char* const gShipMenu_PowerUp_Success_Title = "船の増築完了";
// Takes the old part count, then the new one: 20 and 25 read "20 → 25". Swapped arguments would
// still compile and show a shrinking ship.
const char* const gShipMenu_PowerUp_Success_Text = "置けるパーツの数\n%d → %d";
const char* const gShipMenu_PowerUp_NewOpen_Title = "船の増築が解放";
const char* const gShipMenu_PowerUp_NewOpen_Text = "船パーツがより多く載せられます";
// The gold name, a line break and the shortage words.
const char* const gShipMenu_Gold_Short_Text = "ゴールド\nが足りません。";

const char* const gShipMenu_PartOrder_Title = "船";
const char* const gShipMenu_PartOrder_Category_None = "受け取れるパーツはありません";
const char* const gShipMenu_PartOrder_Category_Finish = "完成";
const char* const gShipMenu_PartOrder_Category_Build = "建造中";
const char* const gShipMenu_PartOrder_Finish = "パーツが完成しています";
// Means "done in" and has no placeholder, so it reads properly only directly after a time.
const char* const gShipMenu_PartOrder_TimeText2Of2 = "で完成";
const char* const gShipMenu_PartOrder_BuildFinish = "完成";
const char* const gShipMenu_PartOrder_ReceiveOK = "受け取り";
const char* const gShipMenu_PartOrder_ReceiveNG = "すぐに完成";
const char* const gShipMenu_PartOrder_ShortOfTimeComp = "パーツが完成しました";

// Both placeholders are strings, so the compiler cannot notice a swap: the quest's name goes into
// the brackets and the address follows on its own line.
const char* const gSNS_TweetsMessage = "タルブミってアプリをプレイ中～\n[ %s ]\n %s \n #タルブミ";
const char* const gSNS_TweetsSuccess = "%s への投稿しました。\n(スタミナが全回復しました)";
const char* const gSNS_TweetsFailed = "%s への投稿に\n失敗しました。";
