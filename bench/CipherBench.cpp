// Throughput of the request cipher (published Blowfish, ECB with padding) and of the file cipher in both
// byte orders, beside OpenSSL's Blowfish in ECB mode on the same data and key. Read bytes_per_second.
// The table's rows set each against OpenSSL's EVP Blowfish ECB (the legacy provider) interleaved.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "PairedRows.h"
#include "data/CBlowfish.h"
#include "data/netBlowFish.h"

namespace {

// A large server reply, and a typical downloaded texture.
constexpr size_t kReplyBytes = 64 * 1024;
// A whole number of 8-byte Blowfish blocks (131,072), so the loops below that step by 8 end
// exactly at the buffer's end and the unpadded EVP row has no partial block left over.
constexpr size_t kFileBytes = 1024 * 1024;
// Shared by both sides of every comparison. It is shorter than the 16 bytes that OpenSSL's BF-ECB
// takes by default, so the EVP side has to set the length explicitly.
const uint8_t kKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

// Repeatable filler, cut to a byte: indexes 0, 1 and 2 give 7, 138 and 13 (269 - 256). As 131 is
// odd, each run of 256 bytes holds every value once.
std::vector<uint8_t> Data(size_t n) {
    std::vector<uint8_t> data(n);
    for (size_t i = 0; i < n; ++i) data[i] = static_cast<uint8_t>(i * 131 + 7);
    return data;
}

void BM_RequestCipherEncrypt(benchmark::State& state) {
    const auto data = Data(kReplyBytes);
    const netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
    for (auto _ : state) {
        size_t n = 0;
        auto out = cipher.Encrypt_ECB(data.data(), data.size(), n);
        benchmark::DoNotOptimize(out.get());
    }
    // The rate counts plaintext bytes, not the padded output.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RequestCipherEncrypt);

void BM_RequestCipherDecrypt(benchmark::State& state) {
    const netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
    const auto plain = Data(kReplyBytes);
    size_t n = 0;
    // Enciphered once, outside the timed loop. The length it leaves in n is the ciphertext's,
    // which both the decipher call and the rate use.
    auto coded = cipher.Encrypt_ECB(plain.data(), plain.size(), n);
    for (auto _ : state) {
        size_t back = 0;
        auto out = cipher.Decrypt_ECB(coded.get(), n, back);
        benchmark::DoNotOptimize(out.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * n));
}
BENCHMARK(BM_RequestCipherDecrypt);

// The read path of downloaded files: little-endian order, deciphered in place.
void BM_FileCipherDecode(benchmark::State& state) {
    // Not const, because each pass deciphers what the pass before left behind. The contents drift
    // from the pattern, but Blowfish runs the same rounds for any block value, so the timing stays
    // comparable.
    auto data = Data(kFileBytes);
    CBlowfish cipher;
    cipher.Initialize(kKey, sizeof(kKey), false);
    for (auto _ : state) {
        cipher.Decode(data.data(), data.data(), data.size());
        // Makes the compiler treat the buffer's writes as observed, so they cannot be dropped
        // between passes.
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FileCipherDecode);

void BM_FileCipherEncodeStandardOrder(benchmark::State& state) {
    auto data = Data(kFileBytes);
    CBlowfish cipher;
    // The last argument picks the byte order: true for the standard order here, false for the
    // little-endian order in the decode benchmark.
    cipher.Initialize(kKey, sizeof(kKey), true);
    for (auto _ : state) {
        cipher.Encode(data.data(), data.data(), data.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FileCipherEncodeStandardOrder);

void BM_OpenSSLBlowfishEcbEncrypt(benchmark::State& state) {
    auto data = Data(kFileBytes);
    BF_KEY key;
    BF_set_key(&key, sizeof(kKey), kKey);
    for (auto _ : state) {
        // BF_ecb_encrypt handles exactly one 8-byte block a call, so ECB over the buffer is this
        // loop, working in place.
        for (size_t i = 0; i < data.size(); i += 8) BF_ecb_encrypt(&data[i], &data[i], &key, BF_ENCRYPT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_OpenSSLBlowfishEcbEncrypt);

void BM_OpenSSLBlowfishEcbDecrypt(benchmark::State& state) {
    auto data = Data(kFileBytes);
    BF_KEY key;
    BF_set_key(&key, sizeof(kKey), kKey);
    for (auto _ : state) {
        // The same key schedule serves both directions; only the flag differs from the encrypting
        // loop.
        for (size_t i = 0; i < data.size(); i += 8) BF_ecb_encrypt(&data[i], &data[i], &key, BF_DECRYPT);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_OpenSSLBlowfishEcbDecrypt);

// Keying cost: the server client keys one cipher per request.
void BM_RequestCipherKeySchedule(benchmark::State& state) {
    for (auto _ : state) {
        netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
        // Lets the address escape, so that building an otherwise unused cipher is not optimized
        // away.
        benchmark::DoNotOptimize(&cipher);
    }
}
BENCHMARK(BM_RequestCipherKeySchedule);

void BM_OpenSSLBlowfishKeySchedule(benchmark::State& state) {
    for (auto _ : state) {
        BF_KEY key;
        BF_set_key(&key, sizeof(kKey), kKey);
        benchmark::DoNotOptimize(&key);
    }
}
BENCHMARK(BM_OpenSSLBlowfishKeySchedule);

// OpenSSL's Blowfish through EVP: since OpenSSL 3 it lives in the legacy provider.
class EvpBlowfish {
public:
    // Keyed once here for one direction, with PKCS padding when `pad` (as the request cipher pads).
    EvpBlowfish(bool encrypt, bool pad) {
        mLegacy = OSSL_PROVIDER_load(nullptr, "legacy");
        // Loading a provider explicitly turns off OpenSSL's automatic loading of the default one,
        // so it is loaded by hand beside the legacy one.
        mDefault = OSSL_PROVIDER_load(nullptr, "default");
        mCipher = EVP_CIPHER_fetch(nullptr, "BF-ECB", nullptr);
        mContext = EVP_CIPHER_CTX_new();
        // The order matters: the first init picks the cipher without a key, then the length is set
        // to 8, and only then is the key handed over. Keyed in the first call, OpenSSL would read
        // 16 bytes from the 8-byte array. The chain stops at the first failure.
        mReady = mLegacy && mCipher && mContext &&
                 EVP_CipherInit_ex2(mContext, mCipher, nullptr, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
                 EVP_CIPHER_CTX_set_key_length(mContext, sizeof(kKey)) == 1 &&
                 EVP_CipherInit_ex2(mContext, nullptr, kKey, nullptr, encrypt ? 1 : 0, nullptr) == 1 &&
                 EVP_CIPHER_CTX_set_padding(mContext, pad ? 1 : 0) == 1;
        if (!mReady) std::fprintf(stderr, "OpenSSL: no legacy Blowfish\n");
    }
    ~EvpBlowfish() {
        // Released in reverse order of use: context, cipher, then the providers that implement it.
        // The two free calls accept null, so a partly built object can be destroyed too.
        EVP_CIPHER_CTX_free(mContext);
        EVP_CIPHER_free(mCipher);
        if (mDefault) OSSL_PROVIDER_unload(mDefault);
        if (mLegacy) OSSL_PROVIDER_unload(mLegacy);
    }
    bool Ready() const { return mReady; }
    // One whole message under the key already set.
    size_t Run(const uint8_t* in, size_t length, uint8_t* out) {
        int n = 0;
        int last = 0;
        // Null cipher and key with direction -1 keep the current settings and only restart the
        // context, which cannot take another message after its final call until it is initialized
        // again.
        EVP_CipherInit_ex2(mContext, nullptr, nullptr, nullptr, -1, nullptr);
        EVP_CipherUpdate(mContext, out, &n, in, static_cast<int>(length));
        // With padding, enciphering 65,536 bytes gives n = 65,536 and a last block of 8, so 65,544
        // in all. Deciphering those holds the last block back until this call, which checks and
        // strips the padding. Without padding it adds nothing.
        EVP_CipherFinal_ex(mContext, out + n, &last);
        return static_cast<size_t>(n + last);
    }

private:
    OSSL_PROVIDER* mLegacy = nullptr;
    OSSL_PROVIDER* mDefault = nullptr;
    EVP_CIPHER* mCipher = nullptr;
    EVP_CIPHER_CTX* mContext = nullptr;
    bool mReady = false;
};

// Both sides key their cipher once outside the timing, as the request cipher keys once per request.
void RequestEncrypt(benchmark::State& state) {
    EvpBlowfish evp(true, true);
    if (!evp.Ready()) state.SkipWithError("no OpenSSL Blowfish");
    const auto data = Data(kReplyBytes);
    // Room for the whole block of padding that PKCS adds even when the input already fills its
    // blocks.
    std::vector<uint8_t> out(data.size() + 8);
    const netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
    bench::RunRow(
        state,
        {13, "request cipher, encipher 64 KB", "OpenSSL EVP BF-ECB with padding", "GB/s",
         static_cast<double>(kReplyBytes), "band", 1.10, 0.90},
        [&] {
            return bench::TimeIt([&] {
                size_t n = 0;
                // The result object is created and destroyed inside the timed call, while the EVP
                // side writes to a buffer allocated beforehand.
                auto result = cipher.Encrypt_ECB(data.data(), data.size(), n);
                benchmark::DoNotOptimize(result.get());
            });
        },
        [&] {
            return bench::TimeIt(
                [&] { benchmark::DoNotOptimize(evp.Run(data.data(), data.size(), out.data())); });
        });
}
BENCH_ROW(RequestEncrypt);

void RequestDecrypt(benchmark::State& state) {
    EvpBlowfish evp(false, true);
    if (!evp.Ready()) state.SkipWithError("no OpenSSL Blowfish");
    const netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
    const auto plain = Data(kReplyBytes);
    size_t n = 0;
    // Both sides decipher this one ciphertext, so EVP must accept the request cipher's padding.
    auto coded = cipher.Encrypt_ECB(plain.data(), plain.size(), n);
    std::vector<uint8_t> out(n + 8);
    bench::RunRow(
        state,
        {14, "request cipher, decipher 64 KB", "OpenSSL EVP BF-ECB with padding", "GB/s",
         static_cast<double>(n), "band", 1.10, 0.90},
        [&] {
            return bench::TimeIt([&] {
                size_t back = 0;
                auto result = cipher.Decrypt_ECB(coded.get(), n, back);
                benchmark::DoNotOptimize(result.get());
            });
        },
        [&] {
            return bench::TimeIt([&] { benchmark::DoNotOptimize(evp.Run(coded.get(), n, out.data())); });
        });
}
BENCH_ROW(RequestDecrypt);

void FileDecode(benchmark::State& state) {
    // Padding is off because the file cipher keeps the length, and a final padding check would
    // fail on this arbitrary data.
    EvpBlowfish evp(false, false);
    if (!evp.Ready()) state.SkipWithError("no OpenSSL Blowfish");
    auto data = Data(kFileBytes);
    CBlowfish cipher;
    cipher.Initialize(kKey, sizeof(kKey), false);
    bench::RunRow(
        state,
        {15, "file cipher, decipher 1 MB in place", "OpenSSL EVP BF-ECB, no padding", "GB/s",
         static_cast<double>(kFileBytes), "band", 1.10, 0.90},
        [&] {
            return bench::TimeIt([&] {
                cipher.Decode(data.data(), data.data(), data.size());
                benchmark::ClobberMemory();
            });
        },
        [&] {
            return bench::TimeIt([&] {
                // Both sides work in place on the same buffer, each starting from what the other
                // left. Their byte orders differ, so only speed is compared, not output.
                evp.Run(data.data(), data.size(), data.data());
                benchmark::ClobberMemory();
            });
        });
}
BENCH_ROW(FileDecode);

}  // namespace
