/*
 * Parses small texts and checks the resulting tree: member order, number and string values,
 * copies, and how bad input fails. Lookups that cannot succeed give a null value, an empty string
 * or a null pointer instead of failing, and several tests rely on this. Other tests destroy or
 * overwrite the source text or tree before reading, to show that values own their data.
 */
#include "engine/io/JsonValue.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

namespace {

using eng::JsonValue;

// Uses EXPECT because ASSERT needs a void function. After a failed parse the caller still gets a
// value, so callers check type or size with ASSERT before going deeper.
JsonValue ParseOrFail(std::string_view text) {
    JsonValue value;
    std::string error;
    EXPECT_TRUE(JsonValue::parse(text, value, &error)) << text << ": " << error;
    return value;
}

TEST(JsonValueTest, ObjectMembersKeepTheirTextOrder) {
    const JsonValue root =
        ParseOrFail(R"({"zeta":1,"alpha":{"y":true,"b":null,"a":false},"mid":[3,"x"],"alpha":2})");
    ASSERT_TRUE(root.isObject());
    // The repeated name counts as a member of its own: three distinct names, four members.
    ASSERT_EQ(root.getSize(), 4u);
    EXPECT_EQ(root.getName(0), "zeta");
    EXPECT_EQ(root.getName(1), "alpha");
    EXPECT_EQ(root.getName(2), "mid");
    EXPECT_EQ(root.getName(3), "alpha") << "a repeated name stays where it stands";
    const JsonValue& inner = root.getAt(1);
    ASSERT_EQ(inner.getSize(), 3u);
    EXPECT_EQ(inner.getName(0), "y");
    EXPECT_EQ(inner.getName(1), "b");
    EXPECT_EQ(inner.getName(2), "a");
    EXPECT_TRUE(inner.getAt(0).getBool());
    EXPECT_TRUE(inner.getAt(1).isNull()) << "null members stay in the tree; the game drops them";
    EXPECT_TRUE(inner.getAt(2).isBool());
    EXPECT_FALSE(inner.getAt(2).getBool());
    ASSERT_NE(root.find("alpha"), nullptr);
    EXPECT_TRUE(root.find("alpha")->isObject()) << "Find gives the first of repeated names";
    EXPECT_EQ(root.find("none"), nullptr);
    const JsonValue& array = root.getAt(2);
    ASSERT_TRUE(array.isArray());
    // Array elements have no names, and asking for one gives an empty string.
    EXPECT_EQ(array.getName(0), "");
    EXPECT_EQ(array.getAt(1).getString(), "x");
    // Index 7 is past the two elements and gives a null value, so a caller can read on without a
    // bounds check.
    EXPECT_TRUE(array.getAt(7).isNull());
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
    // Reading stops where the first value is complete, whatever follows: "[1,2]]]" gives an array
    // of 2 and the extra brackets are not an error. Scalars report size 0.
    for (const auto& c : cases) {
        const JsonValue value = ParseOrFail(c.text);
        EXPECT_EQ(value.getType(), c.type) << c.text;
        EXPECT_EQ(value.getSize(), c.size) << c.text;
    }
}

TEST(JsonValueTest, MalformedTextIsRejectedWithAReason) {
    // Covers text that is empty or cut short, a trailing comma, missing separators, wrong quotes,
    // unknown words and a lone minus sign.
    const char* const cases[] = {"",    "   ",    "{",       R"({"a":})", "[1,]", R"({"a" 1})",
                                 "nul", "\"open", "{'a':1}", "[1 2]",     "NaN",  "-"};
    for (const char* text : cases) {
        // A new capture for each text, so an error logged for one cannot satisfy the check for the
        // next.
        testing_support::LogCapture log;
        // Starts as an array, so the null check below proves that a failed parse clears the
        // caller's old value.
        JsonValue value(JsonValue::Type::Array);
        std::string error;
        EXPECT_FALSE(JsonValue::parse(text, value, &error)) << text;
        EXPECT_TRUE(value.isNull()) << text;
        EXPECT_NE(error.find("at offset"), std::string::npos) << text << ": " << error;
        EXPECT_TRUE(log.HasErrors()) << text;
    }
}

TEST(JsonValueTest, NumbersAreTheParsersDoubles) {
    const JsonValue root =
        ParseOrFail("[16777217, -5, 1.5e3, 0.1, 18446744073709551615, -9223372036854775808]");
    ASSERT_EQ(root.getSize(), 6u);
    EXPECT_EQ(root.getAt(0).getNumber(), 16777217.0);
    // 16777217 is 2^24 + 1, one more than a float can hold exactly. The double keeps it and the
    // cast rounds to 16777216.
    EXPECT_EQ(static_cast<float>(root.getAt(0).getNumber()), 16777216.0f) << "the game takes them as float";
    EXPECT_EQ(root.getAt(1).getNumber(), -5.0);
    EXPECT_EQ(root.getAt(2).getNumber(), 1500.0);
    EXPECT_EQ(root.getAt(3).getNumber(), 0.1);
    // 2^64 - 1 has no exact double; the literal and the parsed text both round to 2^64, so they
    // compare equal.
    EXPECT_EQ(root.getAt(4).getNumber(), 18446744073709551615.0);
    EXPECT_EQ(root.getAt(5).getNumber(), -9223372036854775808.0);
    EXPECT_TRUE(root.getAt(1).isNumber());
    // Asking a number for its text gives an empty string, not a conversion.
    EXPECT_EQ(root.getAt(1).getString(), "");
}

TEST(JsonValueTest, StringsKeepEscapesAndNulBytes) {
    const JsonValue root = ParseOrFail(R"(["caf\u00e9 \u6d77", "a\u0000b", "tab\t\"q\"\/"])");
    EXPECT_EQ(root.getAt(0).getString(), "caf\xC3\xA9 \xE6\xB5\xB7");
    // The length 3 is needed: built from the bare literal, the expected string would stop at the
    // NUL and hold just "a".
    EXPECT_EQ(root.getAt(1).getString(), std::string("a\0b", 3));
    EXPECT_EQ(root.getAt(2).getString(), "tab\t\"q\"/");
}

TEST(JsonValueTest, CopiesAndMovesOutliveTheirSource) {
    // Wide enough for a block of its own, with texts too long to sit inside a string object.
    constexpr int kElements = 3000;
    const std::string longText(100, 'q');
    std::string text = R"({"list":[)";
    // The index at the end makes every element different, so a mixed-up element would show; the
    // comma is left out before the first.
    for (int i = 0; i < kElements; ++i) text += (i ? ",\"" : "\"") + longText + std::to_string(i) + "\"";
    text += R"(],"n":7})";

    JsonValue copy;
    JsonValue moved;
    {
        JsonValue source = ParseOrFail(text);
        // The copy must come before the move, which empties the source.
        copy = source;
        moved = std::move(source);
        EXPECT_TRUE(source.isNull()) << "a moved-from value is null";
        JsonValue again = ParseOrFail(text);  // takes the storage the source gives back
        EXPECT_EQ(again.getAt(0).getSize(), static_cast<size_t>(kElements));
    }
    // Both the source and the second tree are gone by now, so anything copy or moved still shared
    // with them without owning it would be read after its release.
    for (const JsonValue* value : {&copy, &moved}) {
        ASSERT_TRUE(value->isObject());
        EXPECT_EQ(value->getName(1), "n");
        EXPECT_EQ(value->find("n")->getNumber(), 7.0);
        const JsonValue& list = value->getAt(0);
        ASSERT_EQ(list.getSize(), static_cast<size_t>(kElements));
        // The last element lies farthest into the block: a hundred q's followed by 2999.
        EXPECT_EQ(list.getAt(kElements - 1).getString(), longText + std::to_string(kElements - 1));
    }
}

TEST(JsonValueTest, TextsOutliveTheParsedTextAndOnlyContainersHaveElements) {
    JsonValue root;
    {
        std::string text = R"({"name":"a \"quoted\" text","list":["x\u00e9",""],"n":1})";
        // The error argument is optional and left out here.
        ASSERT_TRUE(JsonValue::parse(text, root));
        // Overwrites the characters in place before the string dies, so a tree that pointed into
        // the text would show '#' below.
        text.assign(text.size(), '#');  // the tree keeps its own copy
    }
    EXPECT_EQ(root.getName(0), "name");
    EXPECT_EQ(root.find("name")->getString(), "a \"quoted\" text");
    const JsonValue& list = *root.find("list");
    EXPECT_EQ(list.getAt(0).getString(), "x\xC3\xA9");
    EXPECT_EQ(list.getAt(1).getString(), "");
    // A string's length is not a count of elements.
    const JsonValue& name = *root.find("name");
    EXPECT_EQ(name.getSize(), 0u);
    EXPECT_TRUE(name.getAt(0).isNull());
    EXPECT_EQ(name.getName(0), "");
    // A string copied out of the tree, as opposed to the whole tree copied above, keeps its text
    // too.
    const JsonValue copy = name;
    EXPECT_EQ(copy.getString(), "a \"quoted\" text");
}

TEST(JsonValueTest, NestingIsBounded) {
    const size_t allowed = JsonValue::kMaxDepth;
    // The limit itself is still allowed: exactly kMaxDepth nested arrays parse.
    const JsonValue deep = ParseOrFail(std::string(allowed, '[') + std::string(allowed, ']'));
    EXPECT_TRUE(deep.isArray());

    testing_support::LogCapture log;
    JsonValue value;
    std::string error;
    // These brackets are also never closed. The message has to name the nesting, which shows that
    // the depth limit stopped the parse before the end of the text was reached.
    EXPECT_FALSE(JsonValue::parse(std::string(100000, '['), value, &error));
    EXPECT_NE(error.find("nesting deeper than"), std::string::npos) << error;
}

}  // namespace
