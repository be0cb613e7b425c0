// The bit-set half of CAppTool, the debug flags, the silent debug printers and the assertion.
#include <bit>
#include <cstdarg>

#include "app/CAppAssert.h"
#include "app/CAppTool.h"

namespace {

constexpr int kWordBits = 32;

// Entry n has its low n bits set. A table also covers n = 32, where shifting a 32-bit 1 by 32
// would be undefined.
constexpr uint32_t kFillBit[kWordBits + 1] = {
    0x00000000, 0x00000001, 0x00000003, 0x00000007, 0x0000000F, 0x0000001F, 0x0000003F,
    0x0000007F, 0x000000FF, 0x000001FF, 0x000003FF, 0x000007FF, 0x00000FFF, 0x00001FFF,
    0x00003FFF, 0x00007FFF, 0x0000FFFF, 0x0001FFFF, 0x0003FFFF, 0x0007FFFF, 0x000FFFFF,
    0x001FFFFF, 0x003FFFFF, 0x007FFFFF, 0x00FFFFFF, 0x01FFFFFF, 0x03FFFFFF, 0x07FFFFFF,
    0x0FFFFFFF, 0x1FFFFFFF, 0x3FFFFFFF, 0x7FFFFFFF, 0xFFFFFFFF};

constexpr uint32_t kInitialDebugFlags = 3;
uint32_t gDebugFlags = kInitialDebugFlags;

}  // namespace

uint32_t CAppTool::FillBit(int n) {
    // Held in range to stay inside the table: -3 reads entry 0 and 40 reads entry 32.
    return kFillBit[n < 0 ? 0 : (n > kWordBits ? kWordBits : n)];
}

int CAppTool::NumBit(uint32_t x) {
    return std::popcount(x);
}

bool CAppTool::IsBit(const uint32_t* set, unsigned i, unsigned size) {
    // Bit 37 is bit 5 of word 1.
    return (set[i / kWordBits] >> (i % kWordBits)) & 1u;
}

void CAppTool::OnBit(uint32_t* set, unsigned i, unsigned size) {
    // The unsigned 1 lets the shift reach bit 31 without touching a sign bit.
    set[i / kWordBits] |= 1u << (i % kWordBits);
}

void CAppTool::OffBit(uint32_t* set, unsigned i, unsigned size) {
    set[i / kWordBits] &= ~(1u << (i % kWordBits));
}

void CAppTool::SetBit(uint32_t* set, unsigned i, bool on, unsigned size) {
    if (on) {
        OnBit(set, i, size);
    } else {
        OffBit(set, i, size);
    }
}

int CAppTool::OnBitIndex(uint32_t x, int k) {
    if (k < 0) return -1;
    for (int bit = 0; bit < kWordBits; ++bit) {
        if ((x >> bit) & 1u) {
            // k counts down over the set bits passed. For x = 22 (bits 1, 2 and 4), k = 1 gives 2
            // and k = 3 finds none.
            if (k == 0) return bit;
            --k;
        }
    }
    return -1;
}

uint32_t CAppTool::FillMask(uint32_t x) {
    uint32_t out = 0;
    for (int shift = 0; shift < kWordBits; shift += 8) {
        const uint32_t n = (x >> shift) & 7u;
        // n is at most 7, so a mask is at most 0x7F and cannot spill into the next byte.
        // 0x08030201 becomes 0x00070301: the top byte's low 3 bits are 0.
        out |= ((1u << n) - 1u) << shift;
    }
    return out;
}

bool CAppTool::IsDebug(uint32_t flag) {
    return (gDebugFlags & flag) != 0;
}

uint32_t CAppTool::IsDebug(uint32_t flag, bool on) {
    if (on) {
        gDebugFlags |= flag;
    } else {
        gDebugFlags &= ~flag;
    }
    // From flags 3, clearing 1 returns 2.
    return gDebugFlags;
}

void CAppTool::Print(const char*, const eng::Rect&) {}
void CAppTool::Print(const char*, const eng::Size&) {}
void CAppTool::Print(const char*, bool) {}
void CAppTool::PrintS(const char*, const eng::Rect&) {}
void CAppTool::PrintS(const char*, const eng::Size&) {}
void CAppTool::PrintBin(const char*, const uint8_t*, size_t) {}

void CAppTool::Assert(bool condition, const char* file, int line, const char* format, ...) {
    // Returns before touching the arguments, so a condition that holds costs no formatting. After
    // a failed one the caller runs on and must cope with the bad state itself.
    if (condition) return;
    va_list args;
    va_start(args, format);
    CAppAssert::ComposeV(file, line, format, args);
    va_end(args);
}
