/*
 * Runs the 16-round Feistel network in both directions and derives its round keys and S-boxes from
 * a key. Initialize has to come first, as mP and mS hold nothing usable before it; Encipher and
 * Decipher then only read them.
 */
#include "data/CBlowfishCore.h"

#include <cstring>

void CBlowfishCore::Initialize(const uint32_t* initial, const uint8_t* key, size_t keyLength) {
    std::memcpy(mP, initial, sizeof(mP));
    std::memcpy(mS, initial + kPArrayWords, sizeof(mS));

    // The key repeats cyclically over the 18 words: with a 5-byte key the second word takes bytes
    // 4, 0, 1, 2.
    size_t k = 0;
    for (uint32_t& p : mP) {
        uint32_t word = 0;
        for (int b = 0; b < 4; ++b) {
            word = (word << 8) | key[k];
            k = (k + 1) % keyLength;
        }
        p ^= word;
    }

    // Each result feeds the next encryption, which already uses the entries just replaced, so this
    // order determines the final tables.
    uint32_t left = 0;
    uint32_t right = 0;
    for (size_t i = 0; i < kPArrayWords; i += 2) {
        Encipher(left, right);
        mP[i] = left;
        mP[i + 1] = right;
    }
    for (auto& box : mS) {
        for (size_t i = 0; i < kSBoxWords; i += 2) {
            Encipher(left, right);
            box[i] = left;
            box[i + 1] = right;
        }
    }
}

void CBlowfishCore::Encipher(uint32_t& left, uint32_t& right) const {
    uint32_t l = left;
    uint32_t r = right;
    // Fully unrolled: the round keys then sit at fixed offsets.
#pragma GCC unroll 8
    for (int i = 0; i < kRounds; i += 2) {
        l ^= mP[i];
        r ^= F(l);
        r ^= mP[i + 1];
        l ^= F(r);
    }
    left = r ^ mP[kRounds + 1];
    right = l ^ mP[kRounds];
}

void CBlowfishCore::Decipher(uint32_t& left, uint32_t& right) const {
    uint32_t l = left;
    uint32_t r = right;
#pragma GCC unroll 8
    // The same rounds with the P-array walked backwards, from 17 down to 2, leaving 0 and 1 for
    // the end.
    for (int i = kRounds + 1; i > 1; i -= 2) {
        l ^= mP[i];
        r ^= F(l);
        r ^= mP[i - 1];
        l ^= F(r);
    }
    left = r ^ mP[0];
    right = l ^ mP[1];
}
