// The dev server's protocol pieces on their own: the action table, form decoding and the key texts.
#include <gtest/gtest.h>

#include <set>

#include "devserver/ActionTable.h"
#include "devserver/FormData.h"
#include "devserver/ReplyKey.h"

namespace devserver {
namespace {

// Calls plain lookup, parsing and key functions and compares their results with values written out
// by hand, so no server has to run. Failure has its own sign in each: a null entry or -1 from the
// action lookups, an empty optional from the form parser. Both key functions give sixteen
// characters, one from numeric constants and the other from a network id.
TEST(ActionTableTest, KindsAndSharedPaths) {
    const std::set<int> startUp = {0, 29, 31, 32, 46, 48, 59};
    const std::set<int> login = {0, 29, 31};
    for (int n = 0; n < kActionCount; ++n) {
        const ActionInfo* info = FindAction(n);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->number, n);
        EXPECT_EQ(info->isStartUp, startUp.count(n) == 1) << n;
        EXPECT_EQ(info->isLogin, login.count(n) == 1) << n;
    }
    EXPECT_EQ(FindAction(-1), nullptr);
    EXPECT_EQ(FindAction(kActionCount), nullptr);
    // A path does not identify one action: user/set belongs to both 1 and 15, and the lookup by
    // path gives 1.
    EXPECT_EQ(FirstActionWithPath("user/set"), 1);
    EXPECT_TRUE(ActionHasPath(15, "user/set"));
    EXPECT_TRUE(ActionHasPath(36, "palvex/snsprepareauth"));
    EXPECT_EQ(FirstActionWithPath("present/recive"), 25);
    EXPECT_EQ(FirstActionWithPath("nothing"), -1);
    EXPECT_EQ(ActionFileStem(57), "debug_develop_resetuser");
}

TEST(FormDataTest, DecodesInOrder) {
    // The body is split before it is decoded, so %3D ends up as an = inside the value. A bare + is
    // a space, the empty piece between && adds no field, and flag without an = gets an empty
    // value.
    std::optional<FormFields> form = ParseForm("uid=10000001&plf=Android&na=%E8%88%B9+a%2Bb%3D&&empty=&flag");
    ASSERT_TRUE(form);
    FormFields expected = {
        {"uid", "10000001"}, {"plf", "Android"}, {"na", "船 a+b="}, {"empty", ""}, {"flag", ""}};
    EXPECT_EQ(*form, expected);
    EXPECT_EQ(*FindField(*form, "na"), "船 a+b=");
    EXPECT_EQ(FindField(*form, "none"), nullptr);
}

TEST(FormDataTest, RefusesBrokenEscapes) {
    for (const char* body : {"a=%", "a=%4", "a=%zz", "%G1=1"}) EXPECT_FALSE(ParseForm(body)) << body;
}

// The key is one digit, then seven and eight digits filled with leading zeros: 1, 0000234 and
// 00000300.
TEST(ReplyKeyTest, SixteenDigitsFromTheConstants) {
    // 3 * 10 = 30, * 10 = 300 ... the product stops at the step limit below the bound.
    EXPECT_EQ(MakeReplyKey({1, 234, 3, 10, 2}), "1000023400000300");
    // It stops as soon as it reaches 100,000,000, and only the last eight digits count.
    EXPECT_EQ(MakeReplyKey({9, 9999999, 99999999, 10, 50}), "9999999999999990");
    std::string key = MakeReplyKey(kDefaultReplyKeyConstants);
    ASSERT_EQ(key.size(), kKeyTextLength);
    EXPECT_EQ(key.find_first_not_of("0123456789"), std::string::npos);
}

TEST(ReplyKeyTest, NetworkIdIsCutOrFilled) {
    EXPECT_EQ(NetworkIdKeyText("0123456789abcdefXYZ"), "0123456789abcdef");
    EXPECT_EQ(NetworkIdKeyText("ab"), std::string("ab") + std::string(14, '\0'));
}

}  // namespace
}  // namespace devserver
