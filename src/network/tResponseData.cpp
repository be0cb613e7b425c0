/*
 * Holds the texts for failed server requests and turns an error code into the message to show.
 * CreateErrorMessage has four ways: code 0 empties the message, -5 and 1013 keep the server's own
 * words, a code in the table takes its text, and the rest get a general text with the number in
 * it. The code must be set before the call.
 */
#include "network/tResponseData.h"

#include <cstdio>

#include "app/CAppFontCode.h"
#include "app/CAppTool.h"
#include "data/CUserData.h"

const char* const gNetworkText_Error_Server_Text = "通信エラーが発生しました。";
const char* const gNetworkText_Error_AppVersion = "アプリバージョンアップが必要です。";
const char* const gNetworkText_Error_ResourceVersion = "更新データがあります。\nタイトルへ戻ります。";
const char* const gNetworkText_Error_Transfer = "入力したコードが正しくありません";
const char* const gNetworkText_Error_Transfer_Timeover = "入力したコードの期限が切れています";
const char* const gNetworkText_Error_APNotEnough = "スタミナが足りませんでした。";
const char* const gNetworkText_Error_APFull = "スタミナが既に全回復しています。";
const char* const gNetworkText_Error_BuildUpParts = "既にパーツが完成しています。";
const char* const gNetworkText_Error_FriendMaxMe = "これ以上友達登録できません\n※友達数が上限に達しました";
const char* const gNetworkText_Error_FriendMaxTarget =
    "これ以上友達登録できません\n※相手の友達数が上限に達しています";
const char* const gNetworkText_Error_TransferCode = "入力したコードが正しくありません";
const char* const gNetworkText_Error_TransferCodeTimeOver = "入力したコードの期限が切れています";
const char* const gNetworkText_Error_NgName = "入力した名前が不適切です";
const char* const gNetworkText_Error_NameLength = "入力した名前が長すぎます";
const char* const gNetworkText_Error_ErrorSerial = "入力したコードが正しくありません";
const char* const gNetworkText_Error_UsedSerial = "コードが入力済みか、すでに使われたコードです";
const char* const gNetworkText_Error_SelfSerial = "自分のコードは入力できません";
const char* const gNetworkText_Error_NoEntryMap = "クエストを受ける条件を満たしていません";
const char* const gNetworkText_Error_Server_Text_And_Code = "通信エラーが発生しました。\nエラー番号:%d";

namespace {

// Game error codes of the server with a text of their own.
struct tCodeText {
    int32_t mCode;
    // The address of the text constant, not its value: those pointers are const but not constexpr,
    // so a constexpr table could not read them.
    const char* const* mText;
};
// Searched from the top for an equal code, so the order is free as long as no code appears twice.
// Codes -1, -2 and -6 share the general text without a number.
constexpr tCodeText kCodeTexts[] = {
    {-1, &gNetworkText_Error_Server_Text},       {-2, &gNetworkText_Error_Server_Text},
    {-6, &gNetworkText_Error_Server_Text},       {-3, &gNetworkText_Error_AppVersion},
    {-4, &gNetworkText_Error_ResourceVersion},   {-8, &gNetworkText_Error_Transfer},
    {-9, &gNetworkText_Error_Transfer_Timeover}, {1000, &gNetworkText_Error_APNotEnough},
    {1001, &gNetworkText_Error_APFull},          {1002, &gNetworkText_Error_BuildUpParts},
    {1003, &gNetworkText_Error_FriendMaxMe},     {1004, &gNetworkText_Error_FriendMaxTarget},
    {1005, &gNetworkText_Error_TransferCode},    {1006, &gNetworkText_Error_TransferCodeTimeOver},
    {1007, &gNetworkText_Error_NgName},          {1008, &gNetworkText_Error_NameLength},
    {1009, &gNetworkText_Error_ErrorSerial},     {1010, &gNetworkText_Error_UsedSerial},
    {1011, &gNetworkText_Error_SelfSerial},      {1014, &gNetworkText_Error_NoEntryMap},
};

}  // namespace

tResponseData* tResponseData::Instance() {
    // The record is a member of the player data and lives only as long as it does, so callers must
    // test for null and must not delete the result.
    CUserData* data = TSingleton<CUserData>::mpInstance;
    return data ? &data->mResponse : nullptr;
}

void tResponseData::reset() {
    // The constructor depends on this assignment, since mErrorCode has no initialiser of its own.
    mErrorCode = kCodeNone;
    mErrorMessage.clear();
    mAskId.clear();
}

void tResponseData::CreateErrorMessage() {
    if (mErrorCode == kCodeNone) {
        mErrorMessage.clear();
        return;
    }
    // The other branches build the message from the code alone. This one reads the stored message,
    // so that must be filled beforehand, and a second call would convert text that is already
    // converted.
    if (mErrorCode == kCodeCritical || mErrorCode == kCodeCriticalRetry) {
        // The server's own message, with its line-break tags turned into line breaks.
        CAppTool::StringConvertByBR(&mErrorMessage);
        mErrorMessage = CAppFontCode::SJis2Utf8(mErrorMessage);
        return;
    }
    for (const tCodeText& entry : kCodeTexts) {
        if (entry.mCode == mErrorCode) {
            mErrorMessage = CAppFontCode::SJis2Utf8(*entry.mText);
            return;
        }
    }
    char text[256];
    // Code 1012, for example, is not in the table, so its text ends in 1012. The longest int32_t
    // takes 11 characters, which leaves the buffer ample room.
    std::snprintf(text, sizeof(text), gNetworkText_Error_Server_Text_And_Code, mErrorCode);
    mErrorMessage = CAppFontCode::SJis2Utf8(text);
}
