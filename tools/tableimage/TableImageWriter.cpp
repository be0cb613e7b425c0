/*
 * Collects records as little-endian bytes with a width code per field, then lays them out as one
 * image in a single pass. Build writes the parts in the order header, directory, relocation list,
 * type names and layouts, record data, texts. Offsets are taken from the growing buffer's size, so
 * the front is reserved first and filled in once the later positions are known. Type names, layout
 * descriptors and texts are each stored once and shared by offset.
 */
#include "tableimage/TableImageWriter.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace tableimage {
namespace {

constexpr size_t kHeaderSize = 16;
constexpr size_t kEntrySize = 16;
constexpr size_t kAlignment = 4;
constexpr uint8_t kFlagSorted = 0x02;
constexpr size_t kMaxEntries = 0xffffff;
constexpr size_t kMaxRelocations = 0xffff;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i) {
        int shift = bigEndian ? 8 * (3 - i) : 8 * i;
        out[at + i] = static_cast<uint8_t>(value >> shift);
    }
}

void Put16(std::vector<uint8_t>& out, size_t at, uint16_t value, bool bigEndian) {
    out[at] = static_cast<uint8_t>(bigEndian ? value >> 8 : value);
    out[at + 1] = static_cast<uint8_t>(bigEndian ? value : value >> 8);
}

void AlignTo(std::vector<uint8_t>& out, size_t alignment) {
    while (out.size() % alignment != 0) out.push_back(0);
}

// Packs four 2-bit width codes into each byte, first field in the lowest bits, after a two-byte
// count. Codes 0, 1, 3, 3 give 0x04 + 0x30 + 0xC0 = 0xF4, so the descriptor is 04 00 F4; a fifth
// field would start a new byte.
std::vector<uint8_t> LayoutDescriptor(const std::vector<uint8_t>& codes) {
    // The field count is always low byte first, whatever the image's byte order.
    std::vector<uint8_t> out = {static_cast<uint8_t>(codes.size()), static_cast<uint8_t>(codes.size() >> 8)};
    for (size_t i = 0; i < codes.size(); ++i) {
        if (i % 4 == 0) out.push_back(0);
        out.back() |= static_cast<uint8_t>(codes[i] << (2 * (i % 4)));
    }
    return out;
}

}  // namespace

// Each call must add exactly one code equal to size - 1, because Build steps through the bytes by
// these codes when it swaps them.
void RecordBuilder::Append(const void* data, size_t size, uint8_t code) {
    auto* bytes = static_cast<const uint8_t*>(data);
    mBytes.insert(mBytes.end(), bytes, bytes + size);
    mCodes.push_back(code);
}

RecordBuilder& RecordBuilder::U8(uint8_t value) {
    Append(&value, 1, 0);
    return *this;
}
RecordBuilder& RecordBuilder::I16(int16_t value) {
    Append(&value, 2, 1);
    return *this;
}
RecordBuilder& RecordBuilder::I32(int32_t value) {
    Append(&value, 4, 3);
    return *this;
}
RecordBuilder& RecordBuilder::U32(uint32_t value) {
    Append(&value, 4, 3);
    return *this;
}
RecordBuilder& RecordBuilder::F32(float value) {
    Append(&value, 4, 3);
    return *this;
}

RecordBuilder& RecordBuilder::Text(std::optional<std::string> text) {
    // Empty bytes mean this is the record's first field, the one a sorted table orders by. A first
    // text without a value still counts as text, but a sorted Build rejects it.
    if (mBytes.empty()) {
        mFirstIsText = true;
        mFirstText = text;
    }
    // The offset must be taken before Append grows the bytes. Only present texts are listed, so an
    // absent one stays zero and gets no relocation.
    if (text) mTexts.push_back({mBytes.size(), *text});
    uint32_t zero = 0;
    Append(&zero, 4, 3);
    return *this;
}

RecordBuilder& RecordBuilder::Pad(size_t count) {
    uint8_t zero = 0;
    for (size_t i = 0; i < count; ++i) Append(&zero, 1, 0);
    return *this;
}

void TableImageWriter::Add(const std::string& typeName, const RecordBuilder& record, uint32_t elementCount) {
    mEntries.push_back({typeName, record, elementCount});
}

std::vector<uint8_t> TableImageWriter::Build(std::string* error) const {
    auto fail = [&](const std::string& message) {
        if (error) *error = message;
        return std::vector<uint8_t>();
    };
    // Sorting pointers leaves mEntries in the order of the Add calls.
    std::vector<const Entry*> entries;
    for (const Entry& entry : mEntries) entries.push_back(&entry);
    if (mSorted) {
        for (const Entry* entry : entries) {
            if (!entry->mRecord.mFirstIsText || !entry->mRecord.mFirstText) {
                return fail("a sorted table needs a text id as every record's first field");
            }
        }
        // Compares bytes up to the first NUL; records with equal ids keep the order they were
        // added in.
        std::stable_sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) {
            return std::strcmp(a->mRecord.mFirstText->c_str(), b->mRecord.mFirstText->c_str()) < 0;
        });
    }
    size_t relocationCount = 0;
    for (const Entry* entry : entries) {
        // Records are packed back to back from an aligned start, so a size that is not a multiple
        // of 4 would misalign the ones after it.
        if (entry->mRecord.GetSize() % kAlignment != 0) return fail("record size is not a multiple of 4");
        relocationCount += entry->mRecord.mTexts.size();
    }
    if (entries.size() > kMaxEntries) return fail("too many records");
    if (relocationCount > kMaxRelocations) return fail("too many text fields");

    const size_t directoryEnd = kHeaderSize + entries.size() * kEntrySize;
    // With the front reserved, out.size() is already the final offset of whatever is appended
    // next. Two records with three texts give a directory end of 16 + 32 = 48, and names start at
    // 48 + 12 = 60.
    std::vector<uint8_t> out(directoryEnd + relocationCount * 4, 0);

    std::map<std::string, size_t> names;
    std::map<std::vector<uint8_t>, size_t> layouts;
    std::vector<size_t> nameOffsets, layoutOffsets;
    for (const Entry* entry : entries) {
        // emplace keeps the first offset stored for a type, so a repeated name adds no bytes.
        auto [name, newName] = names.emplace(entry->mType, out.size());
        if (newName)
            out.insert(out.end(), entry->mType.c_str(), entry->mType.c_str() + entry->mType.size() + 1);
        nameOffsets.push_back(name->second);
        std::vector<uint8_t> descriptor = LayoutDescriptor(entry->mRecord.mCodes);
        auto [layout, newLayout] = layouts.emplace(descriptor, out.size());
        if (newLayout) out.insert(out.end(), descriptor.begin(), descriptor.end());
        layoutOffsets.push_back(layout->second);
    }
    AlignTo(out, kAlignment);

    std::vector<size_t> dataOffsets;
    for (const Entry* entry : entries) {
        dataOffsets.push_back(out.size());
        const RecordBuilder& record = entry->mRecord;
        size_t start = out.size();
        out.insert(out.end(), record.mBytes.begin(), record.mBytes.end());
        if (mBigEndian) {
            size_t at = start;
            for (uint8_t code : record.mCodes) {
                size_t size = code + 1u;
                // Text fields are still zero here, so reversing them changes nothing; their
                // offsets are written below in the chosen byte order.
                if (size == 2 || size == 4) std::reverse(out.begin() + at, out.begin() + at + size);
                at += size;
            }
        }
    }

    std::map<std::string, size_t> texts;
    size_t relocation = directoryEnd;
    for (size_t i = 0; i < entries.size(); ++i) {
        for (const auto& field : entries[i]->mRecord.mTexts) {
            // Equal texts from different records share one copy, placed after all record data.
            auto [text, isNew] = texts.emplace(field.mText, out.size());
            if (isNew)
                out.insert(out.end(), field.mText.c_str(), field.mText.c_str() + field.mText.size() + 1);
            size_t word = dataOffsets[i] + field.mOffset;
            Put32(out, word, static_cast<uint32_t>(text->second), mBigEndian);
            // The relocation list holds the position of the field, not of the text it points to.
            Put32(out, relocation, static_cast<uint32_t>(word), mBigEndian);
            relocation += 4;
        }
    }

    std::memcpy(out.data(), "#bin", 4);
    out[4] = 1;
    out[5] = mBigEndian ? 0 : 1;
    out[6] = mSorted ? kFlagSorted : 0;
    // The record count is split: bits 16 to 23 go here and the low 16 bits at offset 8. For 70000
    // (0x11170) this byte is 1 and the other part 0x1170.
    out[7] = static_cast<uint8_t>(entries.size() >> 16);
    Put16(out, 8, static_cast<uint16_t>(entries.size()), mBigEndian);
    Put16(out, 10, static_cast<uint16_t>(relocationCount), mBigEndian);
    Put32(out, 12, 0, mBigEndian);
    for (size_t i = 0; i < entries.size(); ++i) {
        size_t at = kHeaderSize + i * kEntrySize;
        Put32(out, at, static_cast<uint32_t>(nameOffsets[i]), mBigEndian);
        Put32(out, at + 4, static_cast<uint32_t>(dataOffsets[i]), mBigEndian);
        Put32(out, at + 8, entries[i]->mElementCount, mBigEndian);
        Put32(out, at + 12, static_cast<uint32_t>(layoutOffsets[i]), mBigEndian);
    }
    return out;
}

}  // namespace tableimage
