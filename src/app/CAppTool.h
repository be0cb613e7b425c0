// Static tool functions that every subsystem uses; no instances, no state beyond the debug flags.
// Implemented by concern: CAppTool_Random.cpp (random draws from lrand48), CAppTool_Geometry.cpp (angles,
// vectors, rectangles), CAppTool_Node.cpp (node-space conversions, sprite scaling), CAppTool_Bits.cpp (bit
// sets, bit words, debug flags, the silent debug printers and the assertion), CAppTool_File.cpp (package and
// writable-directory files), CAppTool_Text.cpp (time, number and UTF-8 texts, dates, wildcards, the
// search by name), CAppTool_Screen.cpp (textures, layouts and their shift, window and frame sizes),
// CAppTool_Touch.cpp (the touch dispatcher's multi- and single-touch modes). The draws of the random
// functions and their order are game behaviour: change neither.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/io/FileUtils.h"

namespace eng {
class Node;
class Texture2D;
namespace ui {
class Widget;
}
}  // namespace eng

class CAppTool {
public:
    CAppTool() = delete;

    // Random draws, all from Rand().

    // lrand48() as a float times 2^-31: [0, 1], 1.0 only when the largest draws round up.
    static float Rand();
    // Draws Rand() has taken since the process started or the last ResetRandCount: what a replay
    // compares to see that the random stream stayed in step.
    static uint64_t RandCount();
    static void ResetRandCount();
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

    // Files. Names below the writable directory are relative to the engine's writable path.

    // The whole file the engine's search (package and search paths) finds, read "rb"; `size` (when
    // given) receives its length, 0 when missing. Null when missing or unreadable.
    static eng::FileBytes pData(const char* file, size_t* size = nullptr);
    // The same for writable path + name.
    static eng::FileBytes pReadStrage(const char* name, size_t* size = nullptr);
    // Replaces writable path + name with `length` bytes, mode 0600. The bytes go to a temporary file in
    // the same directory, flushed to disk, then renamed over the old one, so a failed write leaves the
    // old file whole. False (logged) on any failure.
    static bool WriteStrage(const char* name, const void* bytes, size_t length);
    // Deletes the temporaries WriteStrage left beside writable path + name when it was stopped before
    // its rename (name + ".tmp." + six letters or digits, regular files only); returns how many went.
    // Only while no WriteStrage of that name can be running (start-up).
    static int RemoveStaleTemporaries(const char* name);
    // Copies the package file `name` into the writable directory under the same name.
    static bool MoveStrage(const char* name);
    // Kept for its callers; writes nothing.
    static void WriteResource(const char* name, const void* bytes, size_t length);
    // Deletes writable path + name; true when it is gone.
    static bool UnlinkStrage(const char* name);
    // Whether the engine's file search finds the file.
    static bool IsFileExist(const char* name);
    // Creates the directory writable path + name (0755); true when it exists afterwards.
    static bool CreateDirectry(const char* name);

    // Texts.

    // printf into a string, as long as the text needs.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    // nTimeStringType: 0 "hh:mm:ss", 1 "total minutes:ss", 2 "ss", 3 the largest non-zero unit in words.
    enum nTimeStringType { kTimeHMS = 0, kTimeMS = 1, kTimeS = 2, kTimeWords = 3 };
    // Seconds as a remaining-time text; "" above kMaxRemainingSeconds.
    static std::string RemainingTimeBySecond(int64_t seconds, int type);
    // RemainingTimeBySecond(time - now, type), now from the engine clock.
    static std::string RemainingTimeByUnixTime(int64_t time, int type);
    static constexpr int64_t kMaxRemainingSeconds = 1893423599;
    // Number of UTF-8 characters (a leading byte-order mark skipped; a lead byte's leading 1 bits give
    // the character's byte count). With n > 0 and `out`, *out becomes the byte offset after character n
    // (unchanged when there are fewer).
    static int StringLenByUtf8(const char* text, int n = 0, int* out = nullptr);
    // Cuts the text to its first n UTF-8 characters; null, n = 0 or a short enough text stay.
    static void StringClamp(std::string* text, int n);
    // Replaces every "[BR]" by a line break; null ignored.
    static void StringConvertByBR(std::string* text);
    // Decimal text of value with "," between groups of three digits; null ignored.
    static void StringConvertByComma(unsigned value, std::string* out);
    // Lower-case hexadecimal, two characters a byte.
    static std::string HashToString(const void* bytes, size_t n);
    // MD5 digest of the text's bytes in lower-case hexadecimal.
    static std::string md5string(const char* text);
    // Local time of "year/month/day hour:minute:second" (the ":" parts optional, 0 when missing);
    // `fallback` for null or when a "/" or the " " is missing. dateOnly gives midnight of the day.
    static time_t str2time_t(const char* text, time_t fallback, bool dateOnly);
    // The non-empty pieces between delimiters. After a delimiter the search goes on one character after
    // its first character, so the rest of a longer delimiter starts the next piece.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiter);
    // Wildcard match of the whole text: "*" any run (also empty), "?" any one character.
    static bool StrMatch(const char* pattern, const char* text);
    // Binary search over `last` + 1 records of `recordSize` bytes sorted by strcmp of the name that each
    // record's first field (a prepared table-image text field, see RParserImage) names; the index or -1.
    // An empty table (last = -1) reads no record; a null name field sorts first.
    static int TwoWaySearchByName(const char* name, const void* table, size_t recordSize, int last);
    // The same search over any list: nameOf(i) gives the name of element i (0 .. last).
    template <class NameOf>
    static int TwoWaySearchByName(const char* name, int last, NameOf nameOf);

    // Textures, layouts, window and frame (main thread).

    // The texture of `file` from the engine's texture cache, loaded when absent; null when it fails.
    static eng::Texture2D* pTexture(const char* file);
    // Removes the texture from the engine's texture cache and nulls the caller's pointer; null ignored.
    static void ReleaseTexture(eng::Texture2D** texture);
    // nResolutionType (low 3 bits): how a layout is aligned when the fixed-height fit changes the width.
    enum nResolutionType { kResolutionLeft = 0, kResolutionCenter = 1, kResolutionRight = 2 };
    // The fit chosen at launch: 2 show-all (the start value), 3 fixed height.
    static void WidgetResolutionMode(int mode);
    static int WidgetResolutionMode();
    // Horizontal shift of a layout of `type` under the fixed-height fit: centred layouts move by half
    // the width missing from the design width, right-aligned ones by all of it; 0 under other fits.
    static float WidgetResolutionOffsetX(int type);
    // The vertical counterpart for a fixed-width fit, which is never chosen: 0.
    static float WidgetResolutionOffsetY(int type);
    // The widget tree of a GUI-editor layout file (autoreleased), moved right by
    // WidgetResolutionOffsetX(type); null (logged by the reader) when the file cannot be read.
    static eng::ui::Widget* pWidget(const char* file, int type);
    // The director's window size (design units): centre, left and right middle, whole.
    static eng::Point WinCenter();
    static eng::Point WinCenterLeft();
    static eng::Point WinCenterRight();
    static eng::Size WinSize();
    // Half and whole of the frame size (pixels).
    static eng::Point FrameCenter();
    static eng::Size FrameSize();
    // The director's (game-speed scaled) delta time of the current frame.
    static float dt();
    // One nominal frame: 1/60 s.
    static float FrameSec();
    // Debug: hands the frame and window sizes to the silent printers.
    static void SizeSamplePrint();

    // Touch modes (main thread): the dispatcher's mode word is 0 for multi-touch, else the single-touch
    // value (1, or 2 after SingleTouchModeOnce(true)).

    // Writes 0 into the dispatcher's mode word when on, else the single-touch value.
    static void MultiTouch(bool on);
    // True while the dispatcher's mode word is 0.
    static bool MultiTouch();
    // 0 while multi-touch is on, else the single-touch value.
    static int SingleTouchMode();
    // The single-touch value used the next time multi-touch is switched off: 2 when flag, else 1.
    static void SingleTouchModeOnce(bool flag);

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

    // The twin of CAppAssert::Assert: a failed condition composes "file(line):" and the message, which
    // is not output; execution goes on.
    static void Assert(bool condition, const char* file, int line, const char* format, ...)
        __attribute__((format(printf, 4, 5)));
};

template <class NameOf>
int CAppTool::TwoWaySearchByName(const char* name, int last, NameOf nameOf) {
    if (!name) return -1;
    int lo = 0;
    int hi = last;
    while (hi >= lo) {
        const int mid = lo + (hi - lo) / 2;
        const char* midName = nameOf(mid);
        const int order = std::strcmp(midName ? midName : "", name);
        if (order > 0) {
            hi = mid - 1;
        } else if (order < 0) {
            lo = mid + 1;
        } else {
            return mid;
        }
    }
    return -1;
}
