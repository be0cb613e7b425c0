// On-screen texts of the menu panels, UTF-8, named after their screen and role. Panels of several menus
// share some (the construction editor's yes and no also answer the browser confirm).
#pragma once

extern const char* const gEtcMenu_Browser;
extern const char* const gShipMenu_ConstractWin_Reset_Yes;
extern const char* const gShipMenu_ConstractWin_Reset_No;

// The difficulty labels of the quest ranks, by difficulty index 0 to 5.
inline constexpr int kRankListLevelNum = 6;
extern const char* const gRankList_Text_Level[kRankListLevelNum];

// The construction editor's reset and finish dialogs.
extern const char* const gShipMenu_ConstractWin_Reset_Title;
extern const char* const gShipMenu_ConstractWin_Reset_Text;
extern const char* const gShipMenu_ConstractWin_Finish_Title;
extern const char* const gShipMenu_ConstractWin_Finish_Text;
extern const char* const gShipMenu_ConstractWin_Finish_Yes;
extern const char* const gShipMenu_ConstractWin_Finish_No;

// A ship deck's HP and hardness (the ship deck selection, the quest confirmation).
extern const char* const gShipMenu_Deck_ParamText;

// The ship menu top's notices, the ship-base extension's conditions, purchase and results.
extern const char* const gShipMenu_Top_Title;
extern const char* const gShipMenu_Top_Next_Text01;
extern const char* const gShipMenu_Top_Next_Text02;
extern const char* const gShipMenu_PowerUp_Title;
extern const char* const gShipMenu_PowerUp_Next_Text01;
extern const char* const gShipMenu_PowerUp_Next_Text02;
extern const char* const gShipMenu_PowerUp_Next_LvMax;
extern const char* const gShipMenu_PowerUp_Buy_Text;
extern const char* const gShipMenu_PowerUp_Buy_Button1;
extern const char* const gShipMenu_PowerUp_Buy_Button2;
extern const char* const gShipMenu_PowerUp_Success_Title;
extern const char* const gShipMenu_PowerUp_Success_Text;
extern const char* const gShipMenu_PowerUp_NewOpen_Title;
extern const char* const gShipMenu_PowerUp_NewOpen_Text;
extern const char* const gShipMenu_Gold_Short_Text;

// The part orders: the order list's title, categories and row texts, the part detail's time and button
// captions, the finish-now completion.
extern const char* const gShipMenu_PartOrder_Title;
extern const char* const gShipMenu_PartOrder_Category_None;
extern const char* const gShipMenu_PartOrder_Category_Finish;
extern const char* const gShipMenu_PartOrder_Category_Build;
extern const char* const gShipMenu_PartOrder_Finish;
extern const char* const gShipMenu_PartOrder_TimeText2Of2;
extern const char* const gShipMenu_PartOrder_BuildFinish;
extern const char* const gShipMenu_PartOrder_ReceiveOK;
extern const char* const gShipMenu_PartOrder_ReceiveNG;
extern const char* const gShipMenu_PartOrder_ShortOfTimeComp;

// The share menu: the share text (the quest's name, then the game page's address) and the outcome of a
// post (the service's name).
extern const char* const gSNS_TweetsMessage;
extern const char* const gSNS_TweetsSuccess;
extern const char* const gSNS_TweetsFailed;
