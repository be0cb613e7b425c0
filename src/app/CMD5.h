// MD5 message digests (RFC 1321): the request nonce and the resource server's file paths are MD5 texts.
// Plain C++ with no engine state; one object digests one message.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CMD5 {
public:
    static constexpr size_t kDigestBytes = 16;
    using tDigest = std::array<uint8_t, kDigestBytes>;

    CMD5();
    // Adds the next bytes of the message.
    void Update(const void* data, size_t length);
    // Pads, ends the message and returns its digest; the object starts a new message afterwards.
    tDigest Final();

    // Digest of one whole message.
    static tDigest Digest(const void* data, size_t length);
    // Digest of `text`'s bytes as 32 lower-case hexadecimal characters.
    static std::string HexDigest(std::string_view text);

private:
    static constexpr size_t kBlockBytes = 64;

    void Reset();
    void Transform(const uint8_t* block);

    uint32_t mState[4];
    uint64_t mLengthBytes;
    uint8_t mBuffer[kBlockBytes];
    size_t mBuffered;
};
