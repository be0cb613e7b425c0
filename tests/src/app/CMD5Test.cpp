/*
 * Checks the MD5 class through its one-shot calls, Digest and HexDigest, and through an object fed
 * by Update and closed by Final. Fixed texts with known digests pin the result, and the piecewise
 * path is then compared with the one-shot path.
 */
#include "app/CMD5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CMD5Test, RfcTestSuite) {
    // The 62-character text fits one block but its padding does not, and the 80 digits already
    // fill more than one block.
    const std::pair<const char*, const char*> suite[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : suite) EXPECT_EQ(CMD5::HexDigest(text), digest) << text;
}

TEST(CMD5Test, PiecewiseUpdatesMatchOneShotAcrossBlockEdges) {
    // Lengths around the 56- and 64-byte edges where the padding spills into a second block.
    for (size_t n : {55u, 56u, 57u, 63u, 64u, 65u, 200u}) {
        const std::string text(n, 'q');
        CMD5 md5;
        // Pieces of 7 never line up with 64, so longer texts cross a block edge inside a piece.
        // The last piece is cut to the rest: 1 byte for n = 57.
        for (size_t i = 0; i < n; i += 7) md5.Update(text.data() + i, std::min<size_t>(7, n - i));
        EXPECT_EQ(md5.Final(), CMD5::Digest(text.data(), n)) << n;
    }
    // After Final the object starts over.
    CMD5 md5;
    md5.Update("junk", 4);
    md5.Final();
    md5.Update("abc", 3);
    EXPECT_EQ(md5.Final(), CMD5::Digest("abc", 3));
}

TEST(CMD5Test, FileNamePathsAreLowerCaseHex) {
    const std::string path = CMD5::HexDigest("filelist1.xtb");
    EXPECT_EQ(path.size(), 32u);
    EXPECT_EQ(path.find_first_not_of("0123456789abcdef"), std::string::npos);
}

}  // namespace
