// Static tool functions that every subsystem uses; no instances, no state beyond the debug flags.
// Implemented by concern: CAppTool_Random.cpp (random draws from lrand48), CAppTool_Geometry.cpp (angles,
// vectors, rectangles), CAppTool_Node.cpp (node-space conversions, sprite scaling), CAppTool_Bits.cpp (bit
// sets, bit words, debug flags and the silent debug printers).
// The draws of the random functions and their order are game behaviour: change neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {
class Node;
}

class CAppTool {
public:
    CAppTool() = delete;

    // Random draws, all from Rand().

    // lrand48() as a float times 2^-31: [0, 1], 1.0 only when the largest draws round up.
    static float Rand();
    // a + Rand() * (b - a).
    static float RandArea(float a, float b);
    // a + Rand() * size.
    static float RandSize(float a, float size);
    // RandArea(a, b) cut toward zero, held within [a, b]: b only when Rand() is 1.0.
    static int RandAreaI(int a, int b);
    // True with x percent chance: Rand() * 100 < x.
    static bool RandRate100(float x);
    // True for p >= 100 and false for p <= 0, both without a draw; else RandRate100(p).
    static bool RandRate100i(int p);
    // Shuffles `bytes` in place by n swaps of two drawn positions; arrays shorter than 2 stay.
    static void RandArray(uint8_t* bytes, unsigned length, unsigned n);
    // n integers from the run c, c + 1, ... (max(a, n) long) after min(10 * max(a, n), b) + 1 swap rounds.
    static std::vector<int> createRandTable(int a, int n, int b, int c);
    // A random set bit among the low n bits of word, -1 when there is none. Never returns the highest of
    // two or more candidates: the drawn rank runs over 0 .. count - 2.
    static int RandBitIndex(uint32_t word, int n);

    // Angles and vectors.

    // Brings an angle in radians into [-pi, pi] by one step of 2 pi.
    static float FixAngle(float x);
    // (x cos t + y sin t, y cos t - x sin t) with t = degrees * pi / 180: clockwise for positive angles.
    static eng::Point Rotate(const eng::Point& v, float degrees);
    // Rotate with the angle in radians.
    static eng::Point RotateD(const eng::Point& v, float radians);
    static float Dot(const eng::Point& a, const eng::Point& b);
    // a.x * b.y - b.x * a.y.
    static float Cross(const eng::Point& a, const eng::Point& b);
    static float Distance(const eng::Point& a, const eng::Point& b);
    // v divided by its length; a zero vector gives non-finite values.
    static eng::Point Normalize(const eng::Point& v);
    // The unit direction of v reflected on the surface normal n (both normalised first).
    static eng::Point Reflect(const eng::Point& v, const eng::Point& n);
    // Distance from p to the segment a-b.
    static float DistanceLsP(const eng::Point& a, const eng::Point& b, const eng::Point& p);
    // Whether the segment a-b touches the circle (end points on the circle count; a line passing at
    // exactly the radius does not); `out`, when given, receives the contact point on a hit only.
    static bool IsHitCircleByLine(const eng::Point& a, const eng::Point& b, const eng::Point& centre,
                                  float radiusSquared, eng::Point* out = nullptr);

    // Node spaces. Rectangles convert their origin only; the size stays. A null node leaves the value as
    // it is (logged).

    static eng::Rect toWorld(const eng::Node* node, const eng::Rect& rect);
    static eng::Rect toLocal(const eng::Node* node, const eng::Rect& rect);
    static eng::Point toWorld(const eng::Node* node, const eng::Point& point);
    static eng::Point toLocal(const eng::Node* node, const eng::Point& point);
    // The node's position converted through its parent to world space.
    static eng::Point toWorld(const eng::Node* node);
    // A point in node's parent space, converted to world space and then into other's space.
    static eng::Point toNode(const eng::Node* node, const eng::Point& point, const eng::Node* other);
    static eng::Rect toNode(const eng::Node* node, const eng::Rect& rect, const eng::Node* other);
    // The node's position in other's space.
    static eng::Point toNode(const eng::Node* node, const eng::Node* other);
    // Scales a sprite so its content shows at w x h; a scale that is not positive takes the other one.
    static void SpriteScale(eng::Node* sprite, float w, float h);

    // Rectangles and sizes.

    // origin + size / 2.
    static eng::Point RectCenter(const eng::Rect& rect);
    // Unit vector from the centre of a to the centre of b.
    static eng::Point RectDir(const eng::Rect& a, const eng::Rect& b);
    // Grows r in place to the bounding box of r and other.
    static void RectMerge(eng::Rect& r, const eng::Rect& other);
    // Multiplies both sides of size by f, in place.
    static void Scale(eng::Size& size, float f);

    // Bit sets (arrays of 32-bit words; bit i is bit i % 32 of word i / 32) and bit words. The set size is
    // not checked: callers keep i below it.

    // (1 << n) - 1 for n = 0 .. 32 (32 gives all bits); n is held within 0 .. 32.
    static uint32_t FillBit(int n);
    // Number of set bits.
    static int NumBit(uint32_t x);
    static bool IsBit(const uint32_t* set, unsigned i, unsigned size);
    static void OnBit(uint32_t* set, unsigned i, unsigned size);
    static void OffBit(uint32_t* set, unsigned i, unsigned size);
    // OnBit when on, else OffBit.
    static void SetBit(uint32_t* set, unsigned i, bool on, unsigned size);
    // Position (0 .. 31) of the k-th set bit of x counting from bit 0 and k = 0; -1 when there is none.
    static int OnBitIndex(uint32_t x, int k);
    // Each byte of x replaced by (1 << n) - 1, n being that byte's low 3 bits.
    static uint32_t FillMask(uint32_t x);

    // Debug flags (3 at start). Whether any of flag's bits is set.
    static bool IsDebug(uint32_t flag);
    // Sets (on) or clears flag's bits; returns the new flags.
    static uint32_t IsDebug(uint32_t flag, bool on);

    // Debug printers kept for their callers; they output nothing.
    static void PrintHierarchy(const eng::Node* node);
    static void Print(const char* text, const eng::Rect& rect);
    static void Print(const char* text, const eng::Size& size);
    static void Print(const char* text, bool value);
    static void PrintS(const char* text, const eng::Rect& rect);
    static void PrintS(const char* text, const eng::Size& size);
    static void PrintBin(const char* text, const uint8_t* bytes, size_t length);
};
