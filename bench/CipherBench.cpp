// Throughput of the request cipher (published Blowfish, ECB with padding) and of the file cipher in both
// byte orders, beside OpenSSL's Blowfish in ECB mode on the same data and key. Read bytes_per_second.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <benchmark/benchmark.h>
#include <openssl/blowfish.h>

#include <cstdint>
#include <vector>

#include "data/CBlowfish.h"
#include "data/netBlowFish.h"

namespace {

// A large server reply, and a typical downloaded texture.
constexpr size_t kReplyBytes = 64 * 1024;
constexpr size_t kFileBytes = 1024 * 1024;
const uint8_t kKey[8] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};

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
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_RequestCipherEncrypt);

void BM_RequestCipherDecrypt(benchmark::State& state) {
    const netBlowFish::BLOWFISH cipher(kKey, sizeof(kKey));
    const auto plain = Data(kReplyBytes);
    size_t n = 0;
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
    auto data = Data(kFileBytes);
    CBlowfish cipher;
    cipher.Initialize(kKey, sizeof(kKey), false);
    for (auto _ : state) {
        cipher.Decode(data.data(), data.data(), data.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * data.size()));
}
BENCHMARK(BM_FileCipherDecode);

void BM_FileCipherEncodeStandardOrder(benchmark::State& state) {
    auto data = Data(kFileBytes);
    CBlowfish cipher;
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

}  // namespace
