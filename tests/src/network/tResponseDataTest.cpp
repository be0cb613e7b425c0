// The texts shown for each response code, and the predicates the request scenes sort codes by.
#include "network/tResponseData.h"

#include <gtest/gtest.h>

namespace {

// The code picks the text. For -5 and 1013 the server's message is shown with [BR] as a line
// break; 0 gives an empty text; codes without a text of their own get the general one with the
// number added, as 1012 shows.
TEST(tResponseDataTest, ErrorMessageByCode) {
    struct Case {
        int32_t code;
        const char* serverMessage;
        std::string shown;
    };
    const Case cases[] = {
        {0, "x", ""},
        {-1, "x", "通信エラーが発生しました。"},
        {-2, "netwark cancel by client.", "通信エラーが発生しました。"},
        {-6, "", "通信エラーが発生しました。"},
        {-3, "", "アプリバージョンアップが必要です。"},
        {-4, "", "更新データがあります。\nタイトルへ戻ります。"},
        {-5, "a[BR]b", "a\nb"},
        {1013, "retry[BR]later", "retry\nlater"},
        {-8, "", "入力したコードが正しくありません"},
        {-9, "", "入力したコードの期限が切れています"},
        {1000, "", "スタミナが足りませんでした。"},
        {1004, "", "これ以上友達登録できません\n※相手の友達数が上限に達しています"},
        {1010, "", "コードが入力済みか、すでに使われたコードです"},
        {1014, "", "クエストを受ける条件を満たしていません"},
        {1012, "", "通信エラーが発生しました。\nエラー番号:1012"},
        {1015, "", "通信エラーが発生しました。\nエラー番号:1015"},
        {-7, "", "通信エラーが発生しました。\nエラー番号:-7"},
        {-10, "", "通信エラーが発生しました。\nエラー番号:-10"},
    };
    for (const Case& c : cases) {
        tResponseData response;
        response.mErrorCode = c.code;
        response.mErrorMessage = c.serverMessage;
        // This overwrites mErrorMessage, which is also its input, so the server's text is gone
        // afterwards.
        response.CreateErrorMessage();
        EXPECT_EQ(response.mErrorMessage, c.shown) << c.code;
    }
}

TEST(tResponseDataTest, Predicates) {
    tResponseData response;
    EXPECT_FALSE(response.IsError());
    EXPECT_TRUE(response.mErrorMessage.empty() && response.mAskId.empty());
    // These three codes form the critical group; the time-out -2, checked below, is an error
    // outside it.
    const int32_t critical[] = {-5, -4, -3};
    for (int32_t code : critical) {
        response.mErrorCode = code;
        EXPECT_TRUE(response.IsCriticalError()) << code;
    }
    response.mErrorCode = -4;
    EXPECT_TRUE(response.IsResourceUpdate());
    response.mErrorCode = -2;
    EXPECT_TRUE(response.IsTimeOutError());
    EXPECT_FALSE(response.IsCriticalError());
    response.mErrorCode = 1013;
    EXPECT_TRUE(response.IsCriticalRetryError());
    response.mErrorCode = 1015;
    EXPECT_TRUE(response.IsDoAskError());
    response.mAskId = "a";
    // The code 1015 and the id set just above give reset something to clear.
    response.reset();
    EXPECT_EQ(response.mErrorCode, 0);
    EXPECT_TRUE(response.mAskId.empty());
}

}  // namespace
