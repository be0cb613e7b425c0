// The random half of CAppTool: every draw comes from lrand48 through Rand(), in the order the game relies on.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <utility>

#include "app/CAppTool.h"

namespace {
// lrand48 returns 31 random bits.
constexpr float kRandScale = 1.0f / 2147483648.0f;
constexpr float kPercent = 100.0f;
constexpr int kSwapRoundsPerElement = 10;

// Swaps i and j, or i and its successor when they fall together, as both shuffles do.
template <class T>
void SwapDrawn(T* items, unsigned count, unsigned i, unsigned j) {
    if (i == j) {
        std::swap(items[i], items[(i + 1) % count]);
    } else {
        std::swap(items[i], items[j]);
    }
}
// Main thread only, as every draw is.
uint64_t gRandCount = 0;
}  // namespace

float CAppTool::Rand() {
    ++gRandCount;
    return static_cast<float>(lrand48()) * kRandScale;
}

uint64_t CAppTool::RandCount() {
    return gRandCount;
}

void CAppTool::ResetRandCount() {
    gRandCount = 0;
}

float CAppTool::RandArea(float a, float b) {
    return a + Rand() * (b - a);
}

float CAppTool::RandSize(float a, float size) {
    return a + Rand() * size;
}

int CAppTool::RandAreaI(int a, int b) {
    // Truncate and clamp in double: the float can reach 2^31, which no int holds.
    const double v = std::trunc(static_cast<double>(RandArea(static_cast<float>(a), static_cast<float>(b))));
    if (v < a) return a;
    if (v > b) return b;
    return static_cast<int>(v);
}

bool CAppTool::RandRate100(float x) {
    return Rand() * kPercent < x;
}

bool CAppTool::RandRate100i(int p) {
    if (p >= 100) return true;
    if (p <= 0) return false;
    return RandRate100(static_cast<float>(p));
}

void CAppTool::RandArray(uint8_t* bytes, unsigned length, unsigned n) {
    if (bytes == nullptr || length < 2) return;
    const float fLength = static_cast<float>(length);
    for (unsigned round = 0; round < n; ++round) {
        const unsigned i = static_cast<unsigned>(Rand() * fLength) % length;
        const unsigned j = static_cast<unsigned>(fLength * Rand()) % length;
        SwapDrawn(bytes, length, i, j);
    }
}

std::vector<int> CAppTool::createRandTable(int a, int n, int b, int c) {
    const int m = std::max(a, n);
    // An empty run has nothing to shuffle: no draws either.
    if (m <= 0) return {};
    std::vector<int> run(static_cast<size_t>(m));
    std::iota(run.begin(), run.end(), c);
    const int k = std::min(kSwapRoundsPerElement * m, b);
    if (k >= 0) {
        const float span = static_cast<float>(m - 1);
        for (int round = 0; round <= k; ++round) {
            const unsigned i = static_cast<unsigned>(Rand() * span);
            const unsigned j = static_cast<unsigned>(span * Rand());
            SwapDrawn(run.data(), static_cast<unsigned>(m), i, j);
        }
    }
    run.resize(static_cast<size_t>(std::max(n, 0)));
    return run;
}

int CAppTool::RandBitIndex(uint32_t word, int n) {
    const int count = NumBit(word & FillBit(n));
    if (count == 0) return -1;
    return OnBitIndex(word, static_cast<int>(static_cast<unsigned>(static_cast<float>(count - 1) * Rand())));
}
