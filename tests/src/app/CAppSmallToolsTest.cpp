/*
 * Exercises small helpers: the list of characters the font can draw and the text repair built on
 * it, the unpacking of zip archives, and the identifiers obtained from the device. The font tests
 * are pure text checks. The zip tests write real archives into a temporary directory and look at
 * the files that come out. The identifier tests run without a Java side and, for the device
 * identifier, also with a recorder that gives a prepared answer.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CAppDeviceId.h"
#include "app/CAppFontChecker.h"
#include "app/CAppFontCode.h"
#include "app/CAppPushNotificationId.h"
#include "app/CAppTool.h"
#include "app/CAppZip.h"
#include "bridge/Palvex.h"
#include "engine/jni/JavaRecorder.h"
#include "support/TestSupport.h"
#include "support/ZipWriter.h"

namespace {

namespace fs = std::filesystem;

// The two lengths pin down the whole list. At three bytes each, 6941 characters would take 20823
// bytes, so the 20698 show that some, such as the two-byte α, are shorter.
TEST(CAppFontCheckerTest, ListHoldsJisAndHalfWidthKatakanaOnly) {
    EXPECT_EQ(std::strlen(CAppFontChecker::kFontCharacters), 20698u);
    EXPECT_EQ(CAppTool::StringLenByUtf8(CAppFontChecker::kFontCharacters), 6941);
    EXPECT_EQ(std::string(CAppFontChecker::kFontCharacters, 9), "\u3000、。");
    struct Case {
        const char* character;
        bool inFont;
    };
    // Lookalikes are told apart by code point: U+2225 is listed, U+2016 is not. The last case
    // holds the first two bytes of U+3000, so a plain substring search of the list would wrongly
    // find it.
    const Case cases[] = {
        {"\u3000", true},      {"漢", true},        {"ア", true},      {"\uFF61", true},  {"\uFF9F", true},
        {"\u2225", true},      {"α", true},         {"\u2016", false}, {"\uFF3C", false}, {"A", false},
        {"\U0001F600", false}, {"\xE3\x80", false},  // a prefix of a listed character
    };
    for (const Case& c : cases)
        EXPECT_EQ(CAppFontChecker::IsTrueStringBytes(c.character), c.inFont) << c.character;
}

// ASCII passes although it is not in the list. An undrawable character becomes one "*" whatever
// its byte length, so the four-byte emoji gives a single star, while a leading byte order mark
// vanishes without one.
TEST(CAppFontCheckerTest, FixReplacesWhatTheFontCannotDraw) {
    EXPECT_EQ(CAppFontChecker::Fix("Plain ASCII 123!"), "Plain ASCII 123!");
    EXPECT_EQ(CAppFontChecker::Fix("a\U0001F600b"), "a*b");
    EXPECT_EQ(CAppFontChecker::Fix("\xEF\xBB\xBF船長\u2016"), "船長*");
    EXPECT_EQ(CAppFontChecker::Fix("x\xE3\x81"), "x*");  // cut-short character at the end
    EXPECT_EQ(CAppFontChecker::Fix(nullptr), "");
}

// The result is the reverse of the name: false when the text holds nothing but ASCII or
// ideographic spaces. The empty text still gives true and null gives false, so callers must treat
// those two separately.
TEST(CAppFontCheckerTest, SpaceOnlyWordIsTrueForRealContent) {
    EXPECT_FALSE(CAppFontChecker::IsSpaceOnlyWord("\u3000\u3000 "));
    EXPECT_TRUE(CAppFontChecker::IsSpaceOnlyWord("a"));
    EXPECT_TRUE(CAppFontChecker::IsSpaceOnlyWord(" \u3000名"));
    EXPECT_TRUE(CAppFontChecker::IsSpaceOnlyWord(""));
    EXPECT_FALSE(CAppFontChecker::IsSpaceOnlyWord(nullptr));
    EXPECT_STREQ(CAppFontCode::SJis2Utf8("船"), "船");
}

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The entry "set/" has no content and must become a directory, so that the file after it has a
// place to go. The test does not create the target directory itself.
TEST(CAppZipTest, FolderEntryThenFileInsideIt) {
    testing_support::TempDir dir;
    const std::string zip = dir.File("a.zip");
    ASSERT_TRUE(testing_support::WriteZip(zip, {{"set/", ""}, {"set/card.png.e", "bytes"}, {"top.e", "t"}}));
    const std::string target = dir.File("out") + "/";
    ASSERT_TRUE(CAppZip::UnzipFileToDir(zip.c_str(), target.c_str()));
    EXPECT_TRUE(fs::is_directory(dir.GetPath() / "out/set"));
    EXPECT_EQ(ReadText(dir.GetPath() / "out/set/card.png.e"), "bytes");
    EXPECT_EQ(ReadText(dir.GetPath() / "out/top.e"), "t");

    size_t size = 0;
    eng::FileBytes entry = CAppZip::getFileDataFromZip(zip.c_str(), "top.e", &size);
    ASSERT_TRUE(entry);
    // The entry is raw bytes, so the string is built from the reported size and not up to a
    // terminator.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(entry.get()), size), "t");
    testing_support::LogCapture log;
    EXPECT_FALSE(CAppZip::getFileDataFromZip(zip.c_str(), "absent", &size));
    // The size was 1 from the entry read before, so a failed read must set it back to 0.
    EXPECT_EQ(size, 0u);
}

// The harmless entry comes first in the archive, yet it must not be written either: one name that
// leaves the target refuses the whole archive.
TEST(CAppZipTest, FailuresAreReported) {
    testing_support::TempDir dir;
    testing_support::LogCapture log;
    const std::string target = dir.File("out") + "/";
    EXPECT_FALSE(CAppZip::UnzipFileToDir(dir.File("missing.zip").c_str(), target.c_str()));
    const std::string evil = dir.File("evil.zip");
    ASSERT_TRUE(testing_support::WriteZip(evil, {{"ok.e", "x"}, {"../escape.e", "x"}}));
    EXPECT_FALSE(CAppZip::UnzipFileToDir(evil.c_str(), target.c_str()));
    EXPECT_FALSE(fs::exists(dir.GetPath() / "escape.e"));
    EXPECT_FALSE(fs::exists(dir.GetPath() / "out/ok.e"));
    EXPECT_FALSE(CAppZip::UnzipToDir("x", 1, target.c_str()));
}

// The identifier is shared state, so it is reset at both ends. "0" means that the device has not
// been asked yet, an empty text that it had no answer.
TEST(CAppPushNotificationIdTest, KeepsWhatTheDeviceGives) {
    Palvex::CPushNotificationId::Reset();
    EXPECT_EQ(CAppPushNotificationId::getId(), "0");
    // Without a Java side the device answers an empty id.
    CAppPushNotificationId::Initialize();
    EXPECT_EQ(CAppPushNotificationId::getId(), "");
    Palvex::CPushNotificationId::Reset();
}

// The recorder is created only after the first check, which needs the Java side to be absent.
TEST(CAppDeviceIdTest, GivesTheDevicesIdentifier) {
    EXPECT_EQ(CAppDeviceId::getId(), "");  // no Java side
    eng::jni::JavaRecorder recorder;
    recorder.setAnswer("getDeviceID", std::string("device-7"));
    EXPECT_EQ(CAppDeviceId::getId(), "device-7");
}

}  // namespace
