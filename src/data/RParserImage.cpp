#include "data/RParserImage.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

static_assert(std::endian::native == std::endian::little, "prepared images are little-endian in memory");

namespace {

constexpr uint8_t kTagWritten = '#';
constexpr uint8_t kTagPrepared = '%';
// Marks a buffer whose preparation failed half-way, so that nobody reads it as an image again.
constexpr uint8_t kTagRejected = 0;
constexpr uint8_t kLittleEndian = 1;
constexpr size_t kWordAlignment = 4;

uint32_t Load32(const unsigned char* p) {
    uint32_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}
uint16_t Load16(const unsigned char* p) {
    uint16_t value;
    std::memcpy(&value, p, sizeof(value));
    return value;
}
void Store32(unsigned char* p, uint32_t value) {
    std::memcpy(p, &value, sizeof(value));
}
void Store16(unsigned char* p, uint16_t value) {
    std::memcpy(p, &value, sizeof(value));
}

uint32_t Read32(const unsigned char* p, bool swap) {
    uint32_t value = Load32(p);
    return swap ? __builtin_bswap32(value) : value;
}
uint16_t Read16(const unsigned char* p, bool swap) {
    uint16_t value = Load16(p);
    return swap ? __builtin_bswap16(value) : value;
}
void Swap32At(unsigned char* p) {
    Store32(p, __builtin_bswap32(Load32(p)));
}
void Swap16At(unsigned char* p) {
    Store16(p, __builtin_bswap16(Load16(p)));
}

size_t FieldCount(const unsigned char* layout) {
    return layout[0] | (static_cast<size_t>(layout[1]) << 8);
}

// Bytes of the struct that a layout descriptor describes, or false when the descriptor runs past `end`.
bool LayoutSize(const unsigned char* layout, const unsigned char* end, size_t* size) {
    if (end - layout < 2) return false;
    size_t fields = FieldCount(layout);
    size_t codeBytes = (fields + 3) / 4;
    if (static_cast<size_t>(end - layout - 2) < codeBytes) return false;
    // Each code byte holds four fields of (code + 1) bytes; a partial last byte counts its low codes.
    size_t total = fields;
    for (size_t i = 0; i < fields / 4; ++i) {
        const unsigned byte = layout[2 + i];
        total += (byte & 3) + ((byte >> 2) & 3) + ((byte >> 4) & 3) + (byte >> 6);
    }
    for (size_t i = fields / 4 * 4; i < fields; ++i) total += (layout[2 + i / 4] >> (2 * (i % 4))) & 3;
    *size = total;
    return true;
}

// One layout descriptor decoded once: the struct's size and the fields that swap, with runs of
// back-to-back 4-byte fields kept together.
struct SwapPlan {
    struct Step {
        uint32_t mOffset;
        uint32_t mWords;  // 4-byte fields in a row; 0 for one 2-byte field
    };
    size_t mLayout = SIZE_MAX;  // the descriptor's offset in the image; SIZE_MAX when none is held
    size_t mLayoutBytes = 0;    // the descriptor's own length, count and codes
    size_t mSize = 0;
    bool mFits = false;  // false when the descriptor runs past the image
    std::vector<Step> mSteps;

    void Decode(const unsigned char* base, size_t layout, const unsigned char* end) {
        mLayout = layout;
        mSteps.clear();
        mFits = LayoutSize(base + layout, end, &mSize);
        if (!mFits) return;
        const unsigned char* codes = base + layout + 2;
        const size_t fields = FieldCount(base + layout);
        mLayoutBytes = 2 + (fields + 3) / 4;
        uint32_t offset = 0;
        for (size_t i = 0; i < fields; ++i) {
            const uint32_t bytes = ((codes[i / 4] >> (2 * (i % 4))) & 3) + 1;
            if (bytes == 4) {
                if (!mSteps.empty() && mSteps.back().mWords != 0 &&
                    mSteps.back().mOffset + 4 * mSteps.back().mWords == offset) {
                    ++mSteps.back().mWords;
                } else {
                    mSteps.push_back({offset, 1});
                }
            } else if (bytes == 2) {
                mSteps.push_back({offset, 0});
            }
            offset += bytes;
        }
    }
    void Apply(unsigned char* data) const {
        for (const Step& step : mSteps) {
            unsigned char* p = data + step.mOffset;
            const uint32_t words = step.mWords;
            if (words == 0) {
                Swap16At(p);
                continue;
            }
            uint32_t w = 0;
#if defined(__SSE2__)
            // Four words at a time: swap the bytes of each 16-bit lane, then the two lanes of each word.
            for (; w + 4 <= words; w += 4, p += 16) {
                __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                v = _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));
                v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xb1), 0xb1);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v);
            }
#endif
            // Two words at a time: reversing eight bytes and rotating by 32 bits reverses each half.
            for (; w + 2 <= words; w += 2, p += 8) {
                uint64_t pair;
                std::memcpy(&pair, p, sizeof(pair));
                pair = std::rotr(__builtin_bswap64(pair), 32);
                std::memcpy(p, &pair, sizeof(pair));
            }
            if (w < words) Swap32At(p);
        }
    }
    // True when [from, from + size) changes none of the descriptor's bytes.
    bool Untouched(size_t from, size_t size) const {
        return from >= mLayout + mLayoutBytes || from + size <= mLayout;
    }
};

// The 64-bit form of adding the image's address to an offset word: the word's offset to its target.
void ToSelfRelative(unsigned char* word, const unsigned char* base) {
    int64_t own = word - base;
    int64_t target = Load32(word);
    Store32(word, static_cast<uint32_t>(static_cast<int32_t>(target - own)));
}

// Answers "does a NUL-terminated text start at this offset" for one image from the last NUL byte of
// the image, found once, rather than by searching from every text. The buffer may change while it is
// asked (swaps, relocations): a remembered NUL that is no longer there, or an offset past it, is asked
// of the buffer itself.
class TextCheck {
public:
    TextCheck(const unsigned char* base, size_t length) : mBase(base), mLength(length) { Find(); }

    bool HasText(size_t offset) {
        if (offset >= mLength) return false;
        if (mHasNul && offset <= mLastNul && mBase[mLastNul] == 0) return true;
        if (std::memchr(mBase + offset, 0, mLength - offset) == nullptr) return false;
        Find();
        return true;
    }

    // True when the image's last NUL byte, as first found, lies at or after `offset`.
    bool LastNulFrom(size_t offset) const { return mHasNul && mLastNul >= offset; }

private:
    void Find() {
        const void* last = memrchr(mBase, 0, mLength);
        mHasNul = last != nullptr;
        mLastNul = mHasNul ? static_cast<size_t>(static_cast<const unsigned char*>(last) - mBase) : 0;
    }

    const unsigned char* mBase;
    size_t mLength;
    size_t mLastNul = 0;
    bool mHasNul = false;
};

// Self-relative form of the image offset `target` for a word at image offset `own`, as ToSelfRelative
// writes it, and back.
uint32_t SelfRelative(uint32_t target, size_t own) {
    return static_cast<uint32_t>(
        static_cast<int32_t>(static_cast<int64_t>(target) - static_cast<int64_t>(own)));
}
uint32_t Absolute(uint32_t selfRelative, size_t own) {
    return selfRelative + static_cast<uint32_t>(own);
}

// How the one-pass route left an image.
enum class OnePass { kChecked, kRejected, kNotTaken };

// The usual image keeps its tables before everything else: records, descriptors and texts all lie after
// the relocation table, and the last NUL byte too. Then checking an entry, swapping it and relocating its
// words can go in one pass, since no write falls on what a later check reads; a rejected image has every
// write undone, so it is left exactly as the separate passes leave it. On kChecked the directory and
// relocation table are little-endian and the directory relocated, the header swapped and the records
// swapped; on kNotTaken the buffer is as it was.
OnePass CheckAndMoveTables(unsigned char* base, size_t avail, size_t count, size_t relocations, bool swap,
                           TextCheck& texts, size_t* furthestText, const char** reason) {
    const size_t directoryEnd = RParserImage::kHeaderSize + count * RParserImage::kEntrySize;
    const size_t relocationEnd = directoryEnd + relocations * 4;
    if (!texts.LastNulFrom(relocationEnd)) return OnePass::kNotTaken;
    const unsigned char* end = base + avail;
    unsigned char* directory = base + RParserImage::kHeaderSize;
    auto undoEntries = [&](size_t done) {
        for (size_t i = done; i-- > 0;) {
            unsigned char* entry = directory + i * RParserImage::kEntrySize;
            const size_t own = static_cast<size_t>(entry - base);
            Store32(entry, Absolute(Load32(entry), own));
            Store32(entry + 4, Absolute(Load32(entry + 4), own + 4));
            Store32(entry + 12, Absolute(Load32(entry + 12), own + 12));
            if (swap) {
                for (size_t w = 0; w < RParserImage::kEntrySize; w += 4) Swap32At(entry + w);
            }
        }
    };
    auto fail = [&](size_t done, const char* why) {
        undoEntries(done);
        *reason = why;
        return OnePass::kRejected;
    };
    size_t furthest = 0;
    size_t sizedLayout = SIZE_MAX;
    size_t layoutSize = 0;
    bool layoutFits = false;
    for (size_t i = 0; i < count; ++i) {
        unsigned char* entry = directory + i * RParserImage::kEntrySize;
        const uint32_t name = Read32(entry, swap);
        const uint32_t data = Read32(entry + 4, swap);
        const uint32_t layout = Read32(entry + 12, swap);
        // Records and descriptors over the tables would be read back after a write: the general route.
        if (swap && (data < relocationEnd || layout < relocationEnd)) {
            undoEntries(i);
            return OnePass::kNotTaken;
        }
        if (!texts.HasText(name)) return fail(i, "struct name outside the image");
        furthest = std::max<size_t>(furthest, name);
        if (data > avail || data % kWordAlignment != 0) return fail(i, "struct data misplaced");
        if (layout > avail) return fail(i, "layout descriptor outside the image");
        if (swap) {
            if (layout != sizedLayout) {
                sizedLayout = layout;
                layoutFits = LayoutSize(base + layout, end, &layoutSize);
            }
            if (!layoutFits || avail - data < layoutSize) return fail(i, "struct runs past the end");
            Swap32At(entry + 8);
        }
        const size_t own = static_cast<size_t>(entry - base);
        Store32(entry, SelfRelative(name, own));
        Store32(entry + 4, SelfRelative(data, own + 4));
        Store32(entry + 12, SelfRelative(layout, own + 12));
    }
    unsigned char* table = base + directoryEnd;
    for (size_t i = 0; i < relocations; ++i) {
        const size_t word = Read32(table + i * 4, swap);
        if (word % kWordAlignment != 0 || word > avail - 4) {
            if (swap) {
                for (size_t k = 0; k < i; ++k) Swap32At(table + k * 4);
            }
            return fail(count, "relocation outside the image");
        }
        if (swap) Swap32At(table + i * 4);
    }
    if (swap) {
        Store16(base + 8, Read16(base + 8, true));
        Store16(base + 10, Read16(base + 10, true));
        Store32(base + 12, Read32(base + 12, true));
        base[5] = kLittleEndian;
        // Rows share their descriptor, so it is decoded once; a swap that rewrites the descriptor's own
        // bytes makes the next entry decode it again from what is there now.
        SwapPlan plan;
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* entry = directory + i * RParserImage::kEntrySize;
            const size_t own = static_cast<size_t>(entry - base);
            const size_t data = Absolute(Load32(entry + 4), own + 4);
            const size_t layout = Absolute(Load32(entry + 12), own + 12);
            if (layout != plan.mLayout) plan.Decode(base, layout, end);
            if (!plan.mFits || avail - data < plan.mSize) continue;
            plan.Apply(base + data);
            if (!plan.Untouched(data, plan.mSize)) plan.mLayout = SIZE_MAX;
        }
    }
    *furthestText = furthest;
    return OnePass::kChecked;
}
}  // namespace

void RParserImageHeader::Init() {
    std::memcpy(mTag, "#bin", 4);
    mReserved = 1;
    mByteOrder = kLittleEndian;
    mFlags = 0;
    mCountHigh = 0;
    mCountLow = 0;
    mRelocationCount = 0;
    mNextOffset = 0;
}

void RX_ENDIAN_SWAP4(void* value) {
    RX_EX_ENDIAN_SWAP4(value);
}
void RX_ENDIAN_SWAP2(void* value) {
    RX_EX_ENDIAN_SWAP2(value);
}

void RX_EX_ENDIAN_SWAP4(void* value) {
    Swap32At(static_cast<unsigned char*>(value));
}

void RX_EX_ENDIAN_SWAP2(void* value) {
    Swap16At(static_cast<unsigned char*>(value));
}

unsigned RX_GET_ENDIAN_SWAP4(unsigned value) {
    return __builtin_bswap32(value);
}

unsigned short RX_GET_ENDIAN_SWAP2(unsigned short value) {
    return __builtin_bswap16(value);
}

void RX_ADDOFFSET_PTR(void* word, void* base) {
    ToSelfRelative(static_cast<unsigned char*>(word), static_cast<unsigned char*>(base));
}

const unsigned char* RParserImage::Resolve(const void* field) {
    auto* p = static_cast<const unsigned char*>(field);
    int32_t offset = static_cast<int32_t>(Load32(p));
    return offset == 0 ? nullptr : p + offset;
}

bool RParserImage::IsParser(const unsigned char* buffer, size_t length) {
    if (!buffer || length < 4) return false;
    if (buffer[0] != kTagWritten && buffer[0] != kTagPrepared) return false;
    return std::memcmp(buffer + 1, "bin", 3) == 0 || std::memcmp(buffer + 1, "txt", 3) == 0;
}

bool RParserImage::IsValid(const unsigned char* buffer, size_t length) {
    return buffer && length >= 1 && buffer[0] == kTagPrepared;
}

bool RParserImage::IsBin(const unsigned char* buffer, size_t length) {
    return buffer && length >= 4 && std::memcmp(buffer + 1, "bin", 3) == 0;
}

bool RParserImage::IsSort(const unsigned char* buffer, size_t length) {
    return buffer && length > 6 && (buffer[6] & kFlagSorted) != 0;
}

bool RParserImage::SwapStruct(unsigned char* data, const unsigned char* layout, const unsigned char* end) {
    if (layout > end || data > end) return false;
    // The plan is decoded before anything moves: the struct may overlap its own descriptor.
    SwapPlan plan;
    plan.Decode(layout, 0, end);
    if (!plan.mFits || static_cast<size_t>(end - data) < plan.mSize) return false;
    plan.Apply(data);
    return true;
}

bool RParserImage::Init(unsigned char* buffer, size_t length) {
    mBuffer = buffer;
    mLength = buffer ? length : 0;
    mPrepared = false;
    return Validate();
}

bool RParserImage::Reject(const char* reason, size_t imageOffset) {
    eng::LogError("table image rejected: %s (image at byte %zu of %zu)", reason, imageOffset, mLength);
    mPrepared = false;
    return false;
}

bool RParserImage::Validate() {
    if (mPrepared) return true;
    if (!mBuffer) return Reject("no buffer", 0);
    if (!IsParser(mBuffer, mLength)) return Reject("not a table image", 0);
    const bool written = mBuffer[0] == kTagWritten;
    // Where each image of the chain starts, as walked while preparing.
    std::vector<size_t> images;
    for (size_t image = 0;;) {
        if (!PrepareImage(image)) {
            // A half-prepared buffer must never be read as an image again.
            if (written) mBuffer[0] = kTagRejected;
            return false;
        }
        images.push_back(image);
        image = NextImage(image);
        if (image == 0) break;
    }
    // A later image lies inside every earlier one, which runs to the buffer's end: preparing it may have
    // rewritten what an earlier image's checks passed (a text's closing NUL, an offset word).
    for (size_t i = 0; i + 1 < images.size(); ++i) {
        if (!CheckPreparedImage(images[i])) {
            if (written) mBuffer[0] = kTagRejected;
            return Reject("an image changed by the one chained after it", images[i]);
        }
    }
    mPrepared = true;
    return true;
}

size_t RParserImage::EntryCount(size_t imageOffset) const {
    const unsigned char* base = mBuffer + imageOffset;
    return (static_cast<size_t>(base[7]) << 16) | Load16(base + 8);
}

size_t RParserImage::NextImage(size_t imageOffset) const {
    uint32_t next = Load32(mBuffer + imageOffset + 12);
    if (next < kHeaderSize) return 0;
    size_t start = imageOffset + next;
    if (start < imageOffset || start > mLength || mLength - start < kHeaderSize) return 0;
    // Only binary images continue a chain; anything else ends it.
    if (!IsParser(mBuffer + start, mLength - start) || !IsBin(mBuffer + start, mLength - start)) return 0;
    return start;
}

bool RParserImage::PrepareImage(size_t imageOffset) {
    unsigned char* base = mBuffer + imageOffset;
    size_t avail = mLength - imageOffset;
    if (avail < kHeaderSize) return Reject("header truncated", imageOffset);
    if (!IsParser(base, avail)) return Reject("not a table image", imageOffset);
    if (!IsBin(base, avail)) return Reject("text images are not read", imageOffset);
    if (base[0] == kTagPrepared) return CheckPreparedImage(imageOffset);

    const bool swap = base[5] != kLittleEndian;
    const size_t count = (static_cast<size_t>(base[7]) << 16) | Read16(base + 8, swap);
    const size_t relocations = Read16(base + 10, swap);
    const size_t directoryEnd = kHeaderSize + count * kEntrySize;
    const size_t relocationEnd = directoryEnd + relocations * 4;
    if (relocationEnd > avail) return Reject("directory or relocation table past the end", imageOffset);
    const unsigned char* end = base + avail;

    TextCheck texts(base, avail);
    // The furthest text start that passed, for the closing check below.
    size_t furthestText = 0;
    // Whether the header, directory and relocation table still hold what was checked and relocated: a
    // struct or relocated word that lies over them changes them behind the checks.
    bool tablesKept = true;
    const char* reason = nullptr;
    const OnePass route =
        CheckAndMoveTables(base, avail, count, relocations, swap, texts, &furthestText, &reason);
    if (route == OnePass::kRejected) return Reject(reason, imageOffset);
    if (route == OnePass::kNotTaken) {
        // Check every entry before anything changes, so that a bad file leaves little behind. The checked
        // offsets are kept: swapping a struct that overlaps the directory must not change what is used.
        struct Checked {
            size_t mData;
            size_t mLayout;
        };
        // Only the swaps read them: a native image keeps no copy of its directory.
        std::vector<Checked> checked(swap ? count : 0);
        // Nothing changes while checking, so a descriptor's size holds for every entry that shares it.
        size_t sizedLayout = SIZE_MAX;
        size_t layoutSize = 0;
        bool layoutFits = false;
        for (size_t i = 0; i < count; ++i) {
            const unsigned char* entry = base + kHeaderSize + i * kEntrySize;
            size_t name = Read32(entry, swap);
            size_t data = Read32(entry + 4, swap);
            size_t layout = Read32(entry + 12, swap);
            if (swap) checked[i] = {data, layout};
            if (!texts.HasText(name)) return Reject("struct name outside the image", imageOffset);
            furthestText = std::max(furthestText, name);
            if (data > avail || data % kWordAlignment != 0)
                return Reject("struct data misplaced", imageOffset);
            if (layout > avail) return Reject("layout descriptor outside the image", imageOffset);
            if (swap) {
                if (layout != sizedLayout) {
                    sizedLayout = layout;
                    layoutFits = LayoutSize(base + layout, end, &layoutSize);
                }
                if (!layoutFits || avail - data < layoutSize)
                    return Reject("struct runs past the end", imageOffset);
            }
        }
        for (size_t i = 0; i < relocations; ++i) {
            size_t word = Read32(base + directoryEnd + i * 4, swap);
            if (word % kWordAlignment != 0 || word > avail - 4)
                return Reject("relocation outside the image", imageOffset);
        }

        if (swap) {
            Store16(base + 8, Read16(base + 8, true));
            Store16(base + 10, Read16(base + 10, true));
            Store32(base + 12, Read32(base + 12, true));
            base[5] = kLittleEndian;
            for (size_t i = 0; i < count * kEntrySize / 4; ++i) Swap32At(base + kHeaderSize + i * 4);
            for (size_t i = 0; i < relocations; ++i) Swap32At(base + directoryEnd + i * 4);
            // Rows share their descriptor, so it is decoded once; a swap that rewrites the descriptor's own
            // bytes makes the next entry decode it again from what is there now.
            SwapPlan plan;
            for (size_t i = 0; i < count; ++i) {
                const Checked& c = checked[i];
                if (c.mLayout != plan.mLayout) plan.Decode(base, c.mLayout, end);
                if (!plan.mFits || avail - c.mData < plan.mSize) continue;
                plan.Apply(base + c.mData);
                if (!plan.Untouched(c.mData, plan.mSize)) plan.mLayout = SIZE_MAX;
                if (c.mData < relocationEnd && plan.mSize != 0) tablesKept = false;
            }
        }
        for (size_t i = 0; i < count; ++i) {
            unsigned char* entry = base + kHeaderSize + i * kEntrySize;
            ToSelfRelative(entry, base);
            ToSelfRelative(entry + 4, base);
            ToSelfRelative(entry + 12, base);
        }
    }
    // Relocated words in ascending order are distinct, so none is relocated twice.
    bool ascending = true;
    size_t previousWord = 0;
    for (size_t i = 0; i < relocations; ++i) {
        size_t word = Load32(base + directoryEnd + i * 4);
        if (word % kWordAlignment != 0 || word > avail - 4)
            return Reject("relocation outside the image", imageOffset);
        size_t target = Load32(base + word);
        // Pointer fields are texts or records of the same image; the target may not be the word itself,
        // whose self-relative form would read as null.
        if (target >= avail || target == word || !texts.HasText(target)) {
            return Reject("relocated word points outside the image", imageOffset);
        }
        ToSelfRelative(base + word, base);
        furthestText = std::max(furthestText, target);
        if (word < relocationEnd) tablesKept = false;
        if (i > 0 && word <= previousWord) ascending = false;
        previousWord = word;
    }
    base[0] = kTagPrepared;
    // Records may overlap the directory or each other; only the finished image tells whether every
    // offset still lands inside it. When no write fell on the tables, no word was relocated twice and
    // every text that passed still ends before the image does, the finished image holds exactly the
    // offsets checked above and the check would find nothing.
    const void* lastNul = memrchr(base, 0, avail);
    const bool textsKept =
        lastNul && furthestText <= static_cast<size_t>(static_cast<const unsigned char*>(lastNul) - base);
    if (tablesKept && ascending && textsKept) return true;
    return CheckPreparedImage(imageOffset);
}

bool RParserImage::CheckPreparedImage(size_t imageOffset) const {
    const unsigned char* base = mBuffer + imageOffset;
    size_t avail = mLength - imageOffset;
    if (base[5] != kLittleEndian) {
        eng::LogError("table image rejected: prepared image not little-endian");
        return false;
    }
    size_t count = EntryCount(imageOffset);
    size_t relocations = Load16(base + 10);
    size_t directoryEnd = kHeaderSize + count * kEntrySize;
    if (directoryEnd + relocations * 4 > avail) {
        eng::LogError("table image rejected: prepared directory past the end");
        return false;
    }
    TextCheck texts(base, avail);
    auto inside = [&](size_t wordOffset, size_t* target) {
        int64_t value = static_cast<int32_t>(Load32(base + wordOffset));
        int64_t t = static_cast<int64_t>(wordOffset) + value;
        if (t < 0 || static_cast<uint64_t>(t) > avail) return false;
        *target = static_cast<size_t>(t);
        return true;
    };
    for (size_t i = 0; i < count; ++i) {
        size_t entry = kHeaderSize + i * kEntrySize;
        size_t name = 0, data = 0, layout = 0;
        if (!inside(entry, &name) || !texts.HasText(name) || !inside(entry + 4, &data) ||
            data % kWordAlignment != 0 || !inside(entry + 12, &layout)) {
            eng::LogError("table image rejected: prepared entry %zu outside the image", i);
            return false;
        }
    }
    for (size_t i = 0; i < relocations; ++i) {
        size_t word = Load32(base + directoryEnd + i * 4);
        size_t target = 0;
        if (word % kWordAlignment != 0 || word > avail - 4 || Load32(base + word) == 0 ||
            !inside(word, &target) || !texts.HasText(target)) {
            eng::LogError("table image rejected: prepared relocation %zu outside the image", i);
            return false;
        }
    }
    return true;
}

RParserImage::Entry RParserImage::GetEntry(size_t imageOffset, size_t index) const {
    unsigned char* entry = mBuffer + imageOffset + kHeaderSize + index * kEntrySize;
    Entry result;
    // Directory words are never null; a name may even start at its own word.
    result.mName = reinterpret_cast<const char*>(entry + static_cast<int32_t>(Load32(entry)));
    result.mData = entry + 4 + static_cast<int32_t>(Load32(entry + 4));
    result.mCount = static_cast<int>(Load32(entry + 8));
    return result;
}

int RParserImage::NumStruct() const {
    return mPrepared ? static_cast<int>(EntryCount(0)) : 0;
}

int RParserImage::NumStruct(const char* name) const {
    if (!mPrepared || !name) return 0;
    int found = 0;
    for (size_t image = 0;;) {
        size_t count = EntryCount(image);
        for (size_t i = 0; i < count; ++i) {
            if (std::strcmp(GetEntry(image, i).mName, name) == 0) ++found;
        }
        image = NextImage(image);
        if (image == 0) return found;
    }
}

unsigned char* RParserImage::GetStruct(const char* name, int index, int* count) const {
    if (!mPrepared || !name || index < 0) return nullptr;
    int remaining = index;
    for (size_t image = 0;;) {
        size_t entries = EntryCount(image);
        for (size_t i = 0; i < entries; ++i) {
            Entry entry = GetEntry(image, i);
            if (std::strcmp(entry.mName, name) != 0) continue;
            if (remaining-- == 0) {
                if (count) *count = entry.mCount;
                return entry.mData;
            }
        }
        image = NextImage(image);
        if (image == 0) return nullptr;
    }
}

unsigned char* RParserImage::GetStructTop(int* count) const {
    if (!mPrepared || EntryCount(0) == 0) return nullptr;
    Entry entry = GetEntry(0, 0);
    if (count) *count = entry.mCount;
    return entry.mData;
}

bool RParserImage::View(int index, std::string* name, unsigned char** data, int* count) const {
    if (!mPrepared || index < 0 || static_cast<size_t>(index) >= EntryCount(0)) return false;
    Entry entry = GetEntry(0, static_cast<size_t>(index));
    if (name) *name = entry.mName;
    if (data) *data = entry.mData;
    if (count) *count = entry.mCount;
    return true;
}

bool RParserImage::Contains(const void* data, size_t size) const {
    auto* p = static_cast<const unsigned char*>(data);
    if (!mBuffer || p < mBuffer || p > mBuffer + mLength) return false;
    return static_cast<size_t>(mBuffer + mLength - p) >= size;
}
