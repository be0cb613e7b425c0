/*
 * Turns JSON texts into trees of engine objects through CCJson and checks the kinds, values, order
 * and lifetime of what comes back. Members are fetched as base objects and go through the
 * fixture's As cast before their values are read. The tree belongs to the autorelease pool, which
 * the fixture drains after each test; the lifetime tests drain it early to see what a retained
 * object keeps. The remaining cases pin the edges: nulls, trailing bytes, repeated names and texts
 * whose root is no object.
 */
#include "data/CCJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace {

class CCJsonTest : public ::testing::Test {
protected:
    // Runs after the test body, so pointers into a tree stay valid through the body unless it
    // drains the pool itself.
    ~CCJsonTest() override { eng::AutoreleasePool::current().drain(); }

    // The dynamic_cast gives null for an object of another type, so comparing the result with
    // nullptr is a check of the object's kind.
    template <class T>
    static T* As(eng::Ref* object) {
        return dynamic_cast<T*>(object);
    }
};

TEST_F(CCJsonTest, ConvertsEveryKindAndKeepsMemberOrder) {
    eng::Dictionary* dict = CCJson::JSONObjectWithString(
        R"({"z":"last?","a":1.5,"t":true,"f":false,"n":null,"o":{"k":"v"},"l":[1,"2",[]],"e":""})");
    ASSERT_NE(dict, nullptr);
    // The keys come in the order of the text, not sorted, and "n" is missing because a null member
    // is not stored.
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"z", "a", "t", "f", "o", "l", "e"}));
    EXPECT_EQ(As<eng::String>(dict->objectForKey("z"))->getString(), "last?");
    EXPECT_EQ(As<eng::Float>(dict->objectForKey("a"))->getValue(), 1.5f);
    EXPECT_TRUE(As<eng::Bool>(dict->objectForKey("t"))->getValue());
    EXPECT_FALSE(As<eng::Bool>(dict->objectForKey("f"))->getValue());
    EXPECT_FALSE(dict->hasKey("n"));
    EXPECT_EQ(As<eng::String>(As<eng::Dictionary>(dict->objectForKey("o"))->objectForKey("k"))->getString(),
              "v");
    eng::Array* list = As<eng::Array>(dict->objectForKey("l"));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3u);
    // An unquoted 1 becomes a Float while the quoted "2" stays a String.
    EXPECT_NE(As<eng::Float>(list->objectAtIndex(0)), nullptr);
    EXPECT_NE(As<eng::String>(list->objectAtIndex(1)), nullptr);
    EXPECT_EQ(As<eng::Array>(list->objectAtIndex(2))->count(), 0u);
    EXPECT_EQ(As<eng::String>(dict->objectForKey("e"))->getString(), "");
}

TEST_F(CCJsonTest, NumbersPassThroughSinglePrecision) {
    eng::Dictionary* dict = CCJson::JSONObjectWithString(R"({"big":16777217,"neg":-2.5e3,"frac":0.1})");
    ASSERT_NE(dict, nullptr);
    // 16777217 is 2^24 + 1, the first whole number a float cannot hold; it rounds to 16777216.
    EXPECT_EQ(As<eng::Float>(dict->objectForKey("big"))->getValue(), 16777216.0f);
    EXPECT_EQ(As<eng::Float>(dict->objectForKey("neg"))->getValue(), -2500.0f);
    EXPECT_EQ(As<eng::Float>(dict->objectForKey("frac"))->getValue(), 0.1f);
}

TEST_F(CCJsonTest, NullElementsAreDroppedAndLaterOnesMoveUp) {
    eng::Dictionary* dict = CCJson::JSONObjectWithString(R"({"l":["a",null,"c"]})");
    ASSERT_NE(dict, nullptr);
    eng::Array* list = As<eng::Array>(dict->objectForKey("l"));
    // Three elements go in and two come out, so "c", third in the text, is read at index 1.
    ASSERT_EQ(list->count(), 2u);
    EXPECT_EQ(As<eng::String>(list->objectAtIndex(1))->getString(), "c");
}

TEST_F(CCJsonTest, BytesAfterTheFirstValueAreIgnored) {
    // Deciphered replies may carry padding bytes after the object.
    const std::string text = std::string(R"({"a":"1"})") + "\xB1\xB1\xB1garbage{";
    eng::Dictionary* dict = CCJson::JSONObjectWithString(text);
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->count(), 1u);
    eng::String* boxed = eng::String::create(R"({"b":2} {"c":3})");
    // This goes through the eng::String overload. A second complete object counts as trailing
    // bytes too, so only "b" is found.
    eng::Dictionary* second = CCJson::JSONObjectWithString(boxed);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->allKeys(), std::vector<std::string>{"b"});
}

TEST_F(CCJsonTest, TextsThatAreNotAnObjectGiveNull) {
    testing_support::LogCapture log;
    // The last three are valid JSON, but their root is an array, a number or null, and only an
    // object is accepted.
    for (const char* text : {"", "{", "{\"a\":}", "nonsense", "[1,2]", "42", "null"}) {
        EXPECT_EQ(CCJson::JSONObjectWithString(text), nullptr) << text;
    }
    // The cast picks the overload; a bare nullptr would fit both pointer types equally.
    EXPECT_EQ(CCJson::JSONObjectWithString(static_cast<const char*>(nullptr)), nullptr);
    EXPECT_EQ(CCJson::JSONObjectWithString(static_cast<const eng::String*>(nullptr)), nullptr);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(CCJsonTest, NamedNodeWrapsItsValue) {
    eng::JsonValue node;
    ASSERT_TRUE(eng::JsonValue::parse(R"({"x":[1],"y":null})", node));
    // The name is copied into a std::string to get a zero-terminated text; that temporary lives
    // until the end of the full expression, so past the call.
    auto* wrapped =
        As<eng::Dictionary>(CCJson::dictionaryWithJson(node.getAt(0), std::string(node.getName(0)).c_str()));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(As<eng::Array>(wrapped->objectForKey("x"))->count(), 1u);
    // A null under a name still gives a dictionary, only without the member. The same node passed
    // without a name gives nullptr.
    auto* empty =
        As<eng::Dictionary>(CCJson::dictionaryWithJson(node.getAt(1), std::string(node.getName(1)).c_str()));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->count(), 0u);
    EXPECT_EQ(CCJson::dictionaryWithJson(node.getAt(1)), nullptr);
}

TEST_F(CCJsonTest, ARepeatedNameKeepsItsFirstPlaceAndTheLastValue) {
    eng::Dictionary* dict =
        CCJson::JSONObjectWithString(R"({"a":1,"long name":"x","b":2,"a":3,"long name":{}})");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->allKeys(), (std::vector<std::string>{"a", "long name", "b"}));
    EXPECT_EQ(As<eng::Float>(dict->objectForKey("a"))->getValue(), 3.0f);
    // The later value replaces the kind as well: the String "x" has given way to a Dictionary.
    EXPECT_NE(As<eng::Dictionary>(dict->objectForKey("long name")), nullptr);
}

// Names of every length up to past the inline ones, sharing prefixes, with an escape, in a small object
// and in one past the flat size: each finds its own value and the order is the text's.
TEST_F(CCJsonTest, NamesOfEveryLengthFindTheirOwnValues) {
    const std::vector<std::string> names = {"",      "a",      "ab",      "abc",      "abcd",
                                            "abcde", "abcdef", "abcdefg", "abcdefgh", "abcdefghi",
                                            "q\"",   "b",      "bc"};
    // The first pass has 13 names, the second 25 with x0 to x11 added.
    for (const int extra : {0, 12}) {
        SCOPED_TRACE(extra);
        std::vector<std::string> keys = names;
        for (int i = 0; i < extra; ++i) keys.push_back("x" + std::to_string(i));
        std::string text = "{";
        for (size_t i = 0; i < keys.size(); ++i) {
            std::string quoted = keys[i] == "q\"" ? "q\\\"" : keys[i];
            // Each value tells its position, so a lookup that lands on the wrong member shows:
            // "abc" at index 3 must read 1003.
            text += (i ? ",\"" : "\"") + quoted + "\":" + std::to_string(1000 + i);
        }
        text += "}";
        eng::Dictionary* dict = CCJson::JSONObjectWithString(text);
        ASSERT_NE(dict, nullptr);
        EXPECT_EQ(dict->allKeys(), keys);
        for (size_t i = 0; i < keys.size(); ++i) {
            auto* value = As<eng::Float>(dict->objectForKey(keys[i]));
            ASSERT_NE(value, nullptr) << keys[i];
            EXPECT_EQ(value->getValue(), 1000.0f + i) << keys[i];
        }
    }
}

// The tree's objects share one block of memory; one kept by a holder outlives the rest, counted as
// any other object.
TEST_F(CCJsonTest, AValueKeptAfterItsTreeStaysWhole) {
    eng::Dictionary* dict = CCJson::JSONObjectWithString(R"({"o":{"k":"a text longer than inline"},"n":2})");
    ASSERT_NE(dict, nullptr);
    EXPECT_EQ(dict->getReferenceCount(), 1u);  // the pool's
    auto* kept = As<eng::Dictionary>(dict->objectForKey("o"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);  // its container's
    // Without this reference the drain below would free the inner dictionary along with its
    // container.
    kept->retain();
    EXPECT_EQ(kept->getReferenceCount(), 2u);
    eng::AutoreleasePool::current().drain();  // the rest of the tree goes
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(As<eng::String>(kept->objectForKey("k"))->getString(), "a text longer than inline");
    kept->release();
}

// Small whole numbers are one shared object a text; each member still reads its own value, and the
// shared one outlives the tree while a holder keeps it.
TEST_F(CCJsonTest, SmallWholeNumbersShareOneObjectAndReadAsTheirOwn) {
    eng::Dictionary* dict = CCJson::JSONObjectWithString(
        R"({"a":-1,"b":-1,"c":255,"d":255.0,"e":256,"f":256,"g":0,"i":-0.0,"j":-2,"k":0.5,"l":[-1,7]})");
    ASSERT_NE(dict, nullptr);
    auto value = [&](const char* key) { return As<eng::Float>(dict->objectForKey(key)); };
    const struct {
        const char* key;
        float expected;
    } cases[] = {{"a", -1.0f}, {"c", 255.0f}, {"d", 255.0f}, {"e", 256.0f},
                 {"g", 0.0f},  {"i", -0.0f},  {"j", -2.0f},  {"k", 0.5f}};
    for (const auto& c : cases) {
        ASSERT_NE(value(c.key), nullptr) << c.key;
        EXPECT_EQ(value(c.key)->getValue(), c.expected) << c.key;
        // -0.0f equals 0.0f in a plain comparison, so only the sign bit shows whether the minus
        // survived.
        EXPECT_EQ(std::signbit(value(c.key)->getValue()), std::signbit(c.expected)) << c.key;
    }
    EXPECT_EQ(value("a"), value("b"));
    // The value decides about sharing, not the spelling: 255 and 255.0 give the same object.
    EXPECT_EQ(value("c"), value("d"));
    EXPECT_EQ(value("a"), As<eng::Array>(dict->objectForKey("l"))->objectAtIndex(0));
    // Outside the shared range, and a negative zero, each member has its own.
    EXPECT_NE(value("e"), value("f"));
    // If these two shared an object, one of them would read with the wrong sign.
    EXPECT_NE(value("g"), value("i"));

    eng::Float* kept = value("a");
    EXPECT_EQ(kept->getReferenceCount(), 3u);  // its three members'
    kept->retain();
    eng::AutoreleasePool::current().drain();
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(kept->getValue(), -1.0f);
    kept->release();
}

}  // namespace
