#include "data/RParserImage.h"

#include <bit>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"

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
    return swap ? RX_GET_ENDIAN_SWAP4(value) : value;
}
uint16_t Read16(const unsigned char* p, bool swap) {
    uint16_t value = Load16(p);
    return swap ? RX_GET_ENDIAN_SWAP2(value) : value;
}

// Bytes of the struct that a layout descriptor describes, or false when the descriptor runs past `end`.
bool LayoutSize(const unsigned char* layout, const unsigned char* end, size_t* size) {
    if (end - layout < 2) return false;
    size_t fields = layout[0] | (static_cast<size_t>(layout[1]) << 8);
    size_t codeBytes = (fields + 3) / 4;
    if (static_cast<size_t>(end - layout - 2) < codeBytes) return false;
    size_t total = 0;
    for (size_t i = 0; i < fields; ++i) total += ((layout[2 + i / 4] >> (2 * (i % 4))) & 3) + 1;
    *size = total;
    return true;
}

// True when a NUL-terminated text starts at `offset` inside [0, length).
bool HasText(const unsigned char* base, size_t length, size_t offset) {
    return offset < length && std::memchr(base + offset, 0, length - offset) != nullptr;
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
    auto* p = static_cast<unsigned char*>(value);
    std::swap(p[0], p[3]);
    std::swap(p[1], p[2]);
}

void RX_EX_ENDIAN_SWAP2(void* value) {
    auto* p = static_cast<unsigned char*>(value);
    std::swap(p[0], p[1]);
}

unsigned RX_GET_ENDIAN_SWAP4(unsigned value) {
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

unsigned short RX_GET_ENDIAN_SWAP2(unsigned short value) {
    return static_cast<unsigned short>(((value & 0xffu) << 8) | (value >> 8));
}

void RX_ADDOFFSET_PTR(void* word, void* base) {
    auto* w = static_cast<unsigned char*>(word);
    int64_t own = w - static_cast<unsigned char*>(base);
    int64_t target = Load32(w);
    Store32(w, static_cast<uint32_t>(static_cast<int32_t>(target - own)));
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
    size_t size = 0;
    if (!LayoutSize(layout, end, &size) || data > end || static_cast<size_t>(end - data) < size) return false;
    // The field sizes are taken first: the struct may overlap its own descriptor.
    size_t fields = layout[0] | (static_cast<size_t>(layout[1]) << 8);
    std::vector<uint8_t> sizes(fields);
    for (size_t i = 0; i < fields; ++i)
        sizes[i] = static_cast<uint8_t>(((layout[2 + i / 4] >> (2 * (i % 4))) & 3) + 1);
    for (uint8_t bytes : sizes) {
        if (bytes == 4) RX_EX_ENDIAN_SWAP4(data);
        if (bytes == 2) RX_EX_ENDIAN_SWAP2(data);
        data += bytes;
    }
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
    for (size_t image = 0;;) {
        if (!PrepareImage(image)) {
            // A half-prepared buffer must never be read as an image again.
            if (written) mBuffer[0] = kTagRejected;
            return false;
        }
        image = NextImage(image);
        if (image == 0) break;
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

    // Check every entry before anything changes, so that a bad file leaves little behind. The checked
    // offsets are kept: swapping a struct that overlaps the directory must not change what is used.
    struct Checked {
        size_t mData;
        size_t mLayout;
    };
    std::vector<Checked> checked(count);
    for (size_t i = 0; i < count; ++i) {
        const unsigned char* entry = base + kHeaderSize + i * kEntrySize;
        size_t name = Read32(entry, swap);
        size_t data = Read32(entry + 4, swap);
        size_t layout = Read32(entry + 12, swap);
        checked[i] = {data, layout};
        if (!HasText(base, avail, name)) return Reject("struct name outside the image", imageOffset);
        if (data > avail || data % kWordAlignment != 0) return Reject("struct data misplaced", imageOffset);
        if (layout > avail) return Reject("layout descriptor outside the image", imageOffset);
        if (swap) {
            size_t size = 0;
            if (!LayoutSize(base + layout, end, &size) || avail - data < size) {
                return Reject("struct runs past the end", imageOffset);
            }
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
    }
    if (swap) {
        for (size_t i = 0; i < count; ++i) {
            for (int w = 0; w < 4; ++w) RX_EX_ENDIAN_SWAP4(base + kHeaderSize + i * kEntrySize + 4 * w);
        }
        for (size_t i = 0; i < relocations; ++i) RX_EX_ENDIAN_SWAP4(base + directoryEnd + i * 4);
        for (size_t i = 0; i < count; ++i)
            SwapStruct(base + checked[i].mData, base + checked[i].mLayout, end);
    }
    for (size_t i = 0; i < count; ++i) {
        unsigned char* entry = base + kHeaderSize + i * kEntrySize;
        RX_ADDOFFSET_PTR(entry, base);
        RX_ADDOFFSET_PTR(entry + 4, base);
        RX_ADDOFFSET_PTR(entry + 12, base);
    }
    for (size_t i = 0; i < relocations; ++i) {
        size_t word = Load32(base + directoryEnd + i * 4);
        if (word % kWordAlignment != 0 || word > avail - 4)
            return Reject("relocation outside the image", imageOffset);
        size_t target = Load32(base + word);
        // Pointer fields are texts or records of the same image; the target may not be the word itself,
        // whose self-relative form would read as null.
        if (target >= avail || target == word || !HasText(base, avail, target)) {
            return Reject("relocated word points outside the image", imageOffset);
        }
        RX_ADDOFFSET_PTR(base + word, base);
    }
    base[0] = kTagPrepared;
    // Records may overlap the directory or each other; only the finished image tells whether every
    // offset still lands inside it.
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
        if (!inside(entry, &name) || !HasText(base, avail, name) || !inside(entry + 4, &data) ||
            data % kWordAlignment != 0 || !inside(entry + 12, &layout)) {
            eng::LogError("table image rejected: prepared entry %zu outside the image", i);
            return false;
        }
    }
    for (size_t i = 0; i < relocations; ++i) {
        size_t word = Load32(base + directoryEnd + i * 4);
        size_t target = 0;
        if (word % kWordAlignment != 0 || word > avail - 4 || Load32(base + word) == 0 ||
            !inside(word, &target) || !HasText(base, avail, target)) {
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
