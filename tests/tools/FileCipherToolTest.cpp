/*
 * Runs the built filecipher program on small files in a temporary folder and judges it by its exit
 * status and the bytes it writes. One test deciphers the tool's output with the game's own cipher
 * class, one compares the outputs of different options with each other, and one feeds it bad
 * calls. Each test writes its inputs, runs the tool and reads the results back, in that order.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CBlowfish.h"
#include "support/TestSupport.h"

namespace {

// A file that cannot be opened gives an empty list, so comparing two results means something only
// once the tool's exit status has been checked.
std::vector<uint8_t> Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::string& path, const std::vector<uint8_t>& data) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the tool starts.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data.data()), data.size());
}

int RunTool(const std::string& args) {
    // The test program runs from <build>/tests; the tool is built into <build>/tools.
    static const std::string tool =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "tools" / "filecipher")
            .string();
    // The command goes through the shell without quotes, so the paths must hold no spaces. The
    // result is 0 only when the tool itself ended with 0.
    return std::system((tool + " " + args + " 2>/dev/null").c_str());
}

TEST(FileCipherToolTest, EnciphersAsTheGameDeciphersAndBack) {
    testing_support::TempDir dir;
    const std::vector<uint8_t> plain = {'{', '"', 'a', '"', ':', '1', '}', '\n', 'x', 'y', 'z'};
    Write(dir.File("plain"), plain);
    ASSERT_EQ(RunTool("encode " + dir.File("plain") + " " + dir.File("plain.e")), 0);
    std::vector<uint8_t> coded = Read(dir.File("plain.e"));
    // Blowfish works on blocks of 8 bytes, so 11 bytes of text grow to two blocks.
    ASSERT_EQ(coded.size(), 16u);

    // The game's read path: the resource key, little-endian order, in place over the file's length.
    CBlowfish cipher;
    const std::string& key = CAppSettings::Instance().mResourceFileKey;
    cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), false);
    cipher.Decode(coded.data(), coded.data(), coded.size());
    // Compares the first 11 bytes only; the padding is left unchecked.
    EXPECT_EQ(std::vector<uint8_t>(coded.begin(), coded.begin() + plain.size()), plain);

    ASSERT_EQ(RunTool("decode " + dir.File("plain.e") + " " + dir.File("back")), 0);
    // `coded` was deciphered in place above, so it now holds the plain text with its padding. The
    // tool keeps that padding as well: 16 bytes come back, not 11.
    EXPECT_EQ(Read(dir.File("back")), coded);
}

TEST(FileCipherToolTest, StandardOrderKeyAndTablesOptions) {
    testing_support::TempDir dir;
    Write(dir.File("id"), std::vector<uint8_t>(16, 'n'));
    ASSERT_EQ(RunTool("encode --standard " + dir.File("id") + " " + dir.File("a")), 0);
    // Naming this key must give the same bytes as naming none, so the text has to stay equal to
    // the tool's default key.
    ASSERT_EQ(RunTool("encode --standard --key pomeritulvanshek " + dir.File("id") + " " + dir.File("b")), 0);
    EXPECT_EQ(Read(dir.File("a")), Read(dir.File("b")));
    ASSERT_EQ(RunTool("encode --standard --key otherkey " + dir.File("id") + " " + dir.File("c")), 0);
    EXPECT_NE(Read(dir.File("a")), Read(dir.File("c")));

    // The built-in tables handed over as a file must change nothing; one byte fewer must be
    // refused.
    std::vector<uint8_t> tables(CAppSettings::kDefaultFileCipherTables,
                                CAppSettings::kDefaultFileCipherTables + CAppSettings::kFileCipherTableBytes);
    Write(dir.File("tables"), tables);
    ASSERT_EQ(RunTool("encode --standard --tables " + dir.File("tables") + " " + dir.File("id") + " " +
                      dir.File("d")),
              0);
    EXPECT_EQ(Read(dir.File("a")), Read(dir.File("d")));
    tables.pop_back();
    Write(dir.File("short"), tables);
    EXPECT_NE(RunTool("encode --tables " + dir.File("short") + " " + dir.File("id") + " " + dir.File("e")),
              0);
}

TEST(FileCipherToolTest, RefusesBadUsageAndKeys) {
    testing_support::TempDir dir;
    Write(dir.File("in"), {1, 2, 3});
    // In turn: no arguments, an unknown command, no output path, a key of 3 bytes where Blowfish
    // starts at 4, and an input that does not exist.
    EXPECT_NE(RunTool(""), 0);
    EXPECT_NE(RunTool("scramble " + dir.File("in") + " " + dir.File("out")), 0);
    EXPECT_NE(RunTool("encode " + dir.File("in")), 0);
    EXPECT_NE(RunTool("encode --standard --key abc " + dir.File("in") + " " + dir.File("out")), 0);
    EXPECT_NE(RunTool("encode " + dir.File("missing") + " " + dir.File("out")), 0);
}

}  // namespace
