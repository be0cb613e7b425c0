/*
 * Checks how the system record with the network id travels to and from disk: eight tag bytes, then
 * a 16-byte slot enciphered with Blowfish. The expected slot is computed here apart from the class
 * under test, so an error that cancels out between Write and Read still shows. Reading is all or
 * nothing: a refused file leaves the id in memory as it was.
 */
#include "data/CSystemData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CAppSettings.h"
#include "data/CBlowfish.h"
#include "engine/io/FileUtils.h"
#include "support/ScratchWritableFolder.h"
#include "support/TestSupport.h"

namespace {

// Gives an empty string when the file cannot be opened.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// The slot as the standard-order file cipher enciphers a zero-filled id under the built-in key.
std::string EncipheredSlot(const std::string& id) {
    // The zero fill pads short ids. An id longer than 16 bytes would overrun the slot, so callers
    // must keep within that.
    uint8_t slot[16] = {};
    std::memcpy(slot, id.data(), id.size());
    Blowfish cipher;
    const std::string key = CAppSettings::kDefaultSystemFileKey;
    EXPECT_EQ(cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size()), 0);
    // Enciphers in place; 16 bytes are two whole Blowfish blocks, so no further padding is needed.
    cipher.Encrypt(slot, slot, sizeof(slot));
    return std::string(reinterpret_cast<char*>(slot), sizeof(slot));
}

class CSystemDataTest : public ::testing::Test {
protected:
    // Puts the settings back before each test, so that one test's changes cannot affect the slot
    // another expects.
    void SetUp() override { CAppSettings::Instance().ResetToDefaults(); }
    std::string Path() const { return mDir.File("sy.bin"); }

    testing_support::ScratchWritableFolder mDir;
};

// The inner scope destroys the first object, which also clears mpInstance. The second one starts
// without the id and can only get it from the file.
TEST_F(CSystemDataTest, NetworkIdRoundTripsEnciphered) {
    {
        CSystemData data;
        EXPECT_EQ(CSystemData::mpInstance, &data);
        data.Data().SetNetworkId("n0123abc");
        EXPECT_EQ(data.Data().NetworkId(), "n0123abc");
        EXPECT_FALSE(data.Data().IsFirst());
        ASSERT_TRUE(data.Write());
    }
    EXPECT_EQ(CSystemData::mpInstance, nullptr);
    const std::string file = ReadFile(Path());
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ(file.substr(0, 8), std::string("140522\0\0", 8));
    EXPECT_EQ(file.substr(8), EncipheredSlot("n0123abc"));

    CSystemData again;
    ASSERT_TRUE(again.Read());
    EXPECT_EQ(again.Data().NetworkId(), "n0123abc");
}

// Of the 20 letters the first 16 stay, up to "p". Such an id fills the slot and leaves no room for
// a closing NUL, so its length must come from the slot size.
TEST_F(CSystemDataTest, IdsAreCutToSixteenBytes) {
    tSystemData data;
    data.SetNetworkId("abcdefghijklmnopqrst");
    EXPECT_EQ(data.NetworkId(), "abcdefghijklmnop");
    // Null is accepted and empties the id, which makes the record count as first again.
    data.SetNetworkId(nullptr);
    EXPECT_TRUE(data.IsFirst());
}

TEST_F(CSystemDataTest, ClearWritesAnEncipheredEmptyId) {
    CSystemData data;
    data.Data().SetNetworkId("old");
    ASSERT_TRUE(data.Clear());
    EXPECT_TRUE(data.Data().IsFirst());
    const std::string file = ReadFile(Path());
    ASSERT_EQ(file.size(), 24u);
    EXPECT_EQ(file.substr(8), EncipheredSlot(""));
    // An empty id is enciphered like any other, so the slot does not appear on disk as plain
    // zeros.
    EXPECT_NE(file.substr(8), std::string(16, '\0'));
}

// The length must match exactly, so even one byte less is refused, whereas the save record accepts
// a short file.
TEST_F(CSystemDataTest, RefusesAnythingButTheTaggedTwentyFourBytes) {
    const std::string good = std::string("140522\0\0", 8) + EncipheredSlot("kept");
    struct Case {
        const char* what;
        std::string bytes;
    };
    const Case cases[] = {
        {"25 bytes", good + "x"},
        {"23 bytes", good.substr(0, 23)},
        {"empty", ""},
        {"wrong digit", "140523" + good.substr(6)},
        {"no NUL after the tag", "1405229" + good.substr(7)},
    };
    // Set up before the first Read, so the log search at the end covers the refused files and the
    // accepted one.
    testing_support::LogCapture log;
    for (const Case& c : cases) {
        WriteFile(Path(), c.bytes);
        CSystemData data;
        data.Data().SetNetworkId("mine");
        EXPECT_FALSE(data.Read()) << c.what;
        EXPECT_EQ(data.Data().NetworkId(), "mine") << c.what;
    }
    std::filesystem::remove(Path());
    CSystemData data;
    EXPECT_FALSE(data.Read());
    // The unaltered bytes load, which shows that the refusals above came from the single change in
    // each case.
    WriteFile(Path(), good);
    EXPECT_TRUE(data.Read());
    EXPECT_EQ(data.Data().NetworkId(), "kept");
    // The id never reaches the log.
    for (const std::string& line : log.GetLines()) EXPECT_EQ(line.find("kept"), std::string::npos) << line;
}

TEST_F(CSystemDataTest, FailedWriteIsReported) {
    testing_support::LogCapture log;
    // Points at a folder that was not created, so the file cannot be opened for writing. Clear and
    // Write must both pass that failure on to the caller.
    eng::FileUtils::instance()->setWritablePath(mDir.File("missing"));
    CSystemData data;
    EXPECT_FALSE(data.Clear());
    EXPECT_FALSE(data.Write());
}

}  // namespace
