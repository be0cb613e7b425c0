/*
 * Computes MD5 digests as RFC 1321 defines them, for data given at once or in pieces. Update
 * gathers bytes in a 64-byte buffer and hands each full one to Transform, which mixes it into the
 * four state words. Final sends the padding and the length through Update as well, then writes the
 * state out and resets the object. Digest and HexDigest run this whole sequence for a single
 * input.
 */
#include "app/CMD5.h"

#include <algorithm>
#include <cstring>

namespace {

// Per-step left rotations and the sine-derived constants of RFC 1321, section 3.4.
constexpr uint32_t kShift[64] = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
constexpr uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
constexpr size_t kLengthFieldBytes = 8;
constexpr uint8_t kFirstPadByte = 0x80;

// n has to be 1 to 31, since 0 would shift right by 32, which is undefined. The values in kShift
// lie between 4 and 23.
uint32_t RotateLeft(uint32_t x, uint32_t n) {
    return (x << n) | (x >> (32 - n));
}

}  // namespace

CMD5::CMD5() {
    Reset();
}

void CMD5::Reset() {
    std::memcpy(mState, kInitialState, sizeof(mState));
    mLengthBytes = 0;
    mBuffered = 0;
}

void CMD5::Transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) {
        // The words are put together byte by byte, lowest first, so the result does not depend on
        // the byte order of the machine or the alignment of the block.
        m[i] = uint32_t(block[4 * i]) | (uint32_t(block[4 * i + 1]) << 8) |
               (uint32_t(block[4 * i + 2]) << 16) | (uint32_t(block[4 * i + 3]) << 24);
    }
    uint32_t a = mState[0], b = mState[1], c = mState[2], d = mState[3];
    // Four rounds of 16 steps, each with its own mixing function f and its own order g of reading
    // the words. Step 17, for example, reads word (5 * 17 + 1) % 16 = 6.
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) {
            f = (b & c) | (~b & d);
            g = i;
        } else if (i < 32) {
            f = (d & b) | (~d & c);
            g = (5 * i + 1) % 16;
        } else if (i < 48) {
            f = b ^ c ^ d;
            g = (3 * i + 5) % 16;
        } else {
            f = c ^ (b | ~d);
            g = (7 * i) % 16;
        }
        const uint32_t next = b + RotateLeft(a + f + kSine[i] + m[g], kShift[i]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The mixed words are added to the state the block started from, not put in its place; this
    // links each block to those before it.
    mState[0] += a;
    mState[1] += b;
    mState[2] += c;
    mState[3] += d;
}

// The digest does not depend on how the input is split. Of 100 bytes given to a fresh object, 64
// are transformed and 36 wait in the buffer. Between calls mBuffered is always below 64.
void CMD5::Update(const void* data, size_t length) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    mLengthBytes += length;
    while (length > 0) {
        const size_t take = std::min(length, kBlockBytes - mBuffered);
        if (take > 0) std::memcpy(mBuffer + mBuffered, bytes, take);
        mBuffered += take;
        bytes += take;
        length -= take;
        if (mBuffered == kBlockBytes) {
            Transform(mBuffer);
            mBuffered = 0;
        }
    }
}

CMD5::tDigest CMD5::Final() {
    // Taken before the padding, because Update adds the padding bytes to mLengthBytes too.
    const uint64_t bits = mLengthBytes * 8;
    const uint8_t first = kFirstPadByte;
    Update(&first, 1);
    // Zeros fill the block up to byte 56, leaving room for the length. A 3-byte input gets 52 of
    // them. With 60 bytes buffered, the first pad byte and 3 zeros complete that block, and 56
    // more zeros start another.
    const uint8_t zero = 0;
    while (mBuffered != kBlockBytes - kLengthFieldBytes) Update(&zero, 1);
    uint8_t lengthField[kLengthFieldBytes];
    for (size_t i = 0; i < kLengthFieldBytes; ++i) lengthField[i] = uint8_t(bits >> (8 * i));
    // These 8 bytes fill the block exactly, so this call runs the last Transform and leaves the
    // buffer empty.
    Update(lengthField, sizeof(lengthField));

    tDigest digest;
    for (int i = 0; i < 4; ++i) {
        for (int k = 0; k < 4; ++k) digest[4 * i + k] = uint8_t(mState[i] >> (8 * k));
    }
    // Makes the object ready for new input. A second Final straight after gives the digest of
    // empty input, not the same digest again.
    Reset();
    return digest;
}

CMD5::tDigest CMD5::Digest(const void* data, size_t length) {
    CMD5 md5;
    md5.Update(data, length);
    return md5.Final();
}

std::string CMD5::HexDigest(std::string_view text) {
    static constexpr char kLowerHex[] = "0123456789abcdef";
    const tDigest digest = Digest(text.data(), text.size());
    std::string out;
    out.reserve(2 * kDigestBytes);
    for (const uint8_t b : digest) {
        // High half first, so a byte of 0x0a becomes "0a" and the text is always 32 characters
        // long.
        out += kLowerHex[b >> 4];
        out += kLowerHex[b & 0x0F];
    }
    return out;
}
