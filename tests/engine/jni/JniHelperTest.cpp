// Text conversion between UTF-8 and the Java side's UTF-16, without a VM.
#include "engine/jni/JniHelper.h"

#include <gtest/gtest.h>

namespace {

using eng::jni::Utf16ToUtf8;
using eng::jni::Utf8ToUtf16;

TEST(JniHelperTest, Utf8AndUtf16RoundTrip) {
    const std::string texts[] = {
        "", "plain", "スタミナが全回復しました！", "～", "\xF0\x9F\x98\x80 smile", std::string("a\0b", 3)};
    for (const std::string& text : texts) {
        std::u16string wide;
        ASSERT_TRUE(Utf8ToUtf16(text, wide)) << text;
        EXPECT_EQ(Utf16ToUtf8(wide), text);
    }
    std::u16string wide;
    ASSERT_TRUE(Utf8ToUtf16("\xF0\x9F\x98\x80", wide));
    EXPECT_EQ(wide, std::u16string(u"\U0001F600"));
    EXPECT_EQ(wide.size(), 2u);
}

TEST(JniHelperTest, MalformedUtf8IsRefused) {
    const std::string bad[] = {
        "\x80",              // a continuation byte first
        "\xC3",              // cut short
        "\xE3\x81",          // cut short
        "\xC0\xAF",          // overlong "/"
        "\xE0\x80\xAF",      // overlong "/"
        "\xED\xA0\x80",      // a surrogate
        "\xF4\x90\x80\x80",  // above U+10FFFF
        "\xFF",
    };
    for (const std::string& text : bad) {
        std::u16string wide;
        EXPECT_FALSE(Utf8ToUtf16(text, wide)) << testing::PrintToString(text);
    }
}

TEST(JniHelperTest, AnUnpairedSurrogateBecomesTheReplacementCharacter) {
    std::u16string lone = u"a";
    lone += static_cast<char16_t>(0xD800);
    lone += u"b";
    EXPECT_EQ(Utf16ToUtf8(lone),
              "a\xEF\xBF\xBD"
              "b");
    std::u16string trailing(1, static_cast<char16_t>(0xDC00));
    EXPECT_EQ(Utf16ToUtf8(trailing), "\xEF\xBF\xBD");
}

}  // namespace
