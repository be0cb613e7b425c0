#include "engine/io/JsonValue.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

using eng::JsonValue;

JsonValue ParseOrFail(std::string_view text) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(JsonValue::Parse(text, value, &error)) << text << ": " << error;
    return value;
}

TEST(JsonValueTest, ObjectMembersKeepTheirTextOrder) {
    const JsonValue root =
        ParseOrFail(R"({"zeta":1,"alpha":{"y":true,"b":null,"a":false},"mid":[3,"x"],"alpha":2})");
    ASSERT_TRUE(root.IsObject());
    ASSERT_EQ(root.GetSize(), 4u);
    EXPECT_EQ(root.GetName(0), "zeta");
    EXPECT_EQ(root.GetName(1), "alpha");
    EXPECT_EQ(root.GetName(2), "mid");
    EXPECT_EQ(root.GetName(3), "alpha") << "a repeated name stays where it stands";
    const JsonValue& inner = root.GetAt(1);
    ASSERT_EQ(inner.GetSize(), 3u);
    EXPECT_EQ(inner.GetName(0), "y");
    EXPECT_EQ(inner.GetName(1), "b");
    EXPECT_EQ(inner.GetName(2), "a");
    EXPECT_TRUE(inner.GetAt(0).GetBool());
    EXPECT_TRUE(inner.GetAt(1).IsNull()) << "null members stay in the tree; the game drops them";
    EXPECT_TRUE(inner.GetAt(2).IsBool());
    EXPECT_FALSE(inner.GetAt(2).GetBool());
    ASSERT_NE(root.Find("alpha"), nullptr);
    EXPECT_TRUE(root.Find("alpha")->IsObject()) << "Find gives the first of repeated names";
    EXPECT_EQ(root.Find("none"), nullptr);
    const JsonValue& array = root.GetAt(2);
    ASSERT_TRUE(array.IsArray());
    EXPECT_EQ(array.GetName(0), "");
    EXPECT_EQ(array.GetAt(1).GetString(), "x");
    EXPECT_TRUE(array.GetAt(7).IsNull());
}

TEST(JsonValueTest, OnlyTheFirstCompleteValueIsRead) {
    const struct {
        const char* text;
        JsonValue::Type type;
        size_t size;
    } cases[] = {
        {R"({"a":1} trailing garbage {)", JsonValue::Type::Object, 1},
        {"[1,2]]]", JsonValue::Type::Array, 2},
        {"  \n{\"a\":[]}{\"b\":2}", JsonValue::Type::Object, 1},
        {"true false", JsonValue::Type::True, 0},
        {"\"s\"x", JsonValue::Type::String, 0},
    };
    for (const auto& c : cases) {
        const JsonValue value = ParseOrFail(c.text);
        EXPECT_EQ(value.GetType(), c.type) << c.text;
        EXPECT_EQ(value.GetSize(), c.size) << c.text;
    }
}

TEST(JsonValueTest, MalformedTextIsRejectedWithAReason) {
    const char* const cases[] = {"",    "   ",    "{",       R"({"a":})", "[1,]", R"({"a" 1})",
                                 "nul", "\"open", "{'a':1}", "[1 2]",     "NaN",  "-"};
    for (const char* text : cases) {
        testing_support::LogCapture log;
        JsonValue value(JsonValue::Type::Array);
        std::string error;
        EXPECT_FALSE(JsonValue::Parse(text, value, &error)) << text;
        EXPECT_TRUE(value.IsNull()) << text;
        EXPECT_NE(error.find("at offset"), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(log.HasErrors()) << text;
    }
}

TEST(JsonValueTest, NumbersAreTheParsersDoubles) {
    const JsonValue root =
        ParseOrFail("[16777217, -5, 1.5e3, 0.1, 18446744073709551615, -9223372036854775808]");
    ASSERT_EQ(root.GetSize(), 6u);
    EXPECT_EQ(root.GetAt(0).GetNumber(), 16777217.0);
    EXPECT_EQ(static_cast<float>(root.GetAt(0).GetNumber()), 16777216.0f) << "the game takes them as float";
    EXPECT_EQ(root.GetAt(1).GetNumber(), -5.0);
    EXPECT_EQ(root.GetAt(2).GetNumber(), 1500.0);
    EXPECT_EQ(root.GetAt(3).GetNumber(), 0.1);
    EXPECT_EQ(root.GetAt(4).GetNumber(), 18446744073709551615.0);
    EXPECT_EQ(root.GetAt(5).GetNumber(), -9223372036854775808.0);
    EXPECT_TRUE(root.GetAt(1).IsNumber());
    EXPECT_EQ(root.GetAt(1).GetString(), "");
}

TEST(JsonValueTest, StringsKeepEscapesAndNulBytes) {
    const JsonValue root = ParseOrFail(R"(["caf\u00e9 \u6d77", "a\u0000b", "tab\t\"q\"\/"])");
    EXPECT_EQ(root.GetAt(0).GetString(), "caf\xC3\xA9 \xE6\xB5\xB7");
    EXPECT_EQ(root.GetAt(1).GetString(), std::string("a\0b", 3));
    EXPECT_EQ(root.GetAt(2).GetString(), "tab\t\"q\"/");
}

TEST(JsonValueTest, NestingIsBounded) {
    const size_t allowed = JsonValue::kMaxDepth;
    const JsonValue deep = ParseOrFail(std::string(allowed, '[') + std::string(allowed, ']'));
    EXPECT_TRUE(deep.IsArray());

    testing_support::LogCapture log;
    JsonValue value;
    std::string error;
    EXPECT_FALSE(JsonValue::Parse(std::string(100000, '['), value, &error));
    EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
}

}  // namespace
