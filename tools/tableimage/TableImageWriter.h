// Writes table images, the container the game reads its master data and file lists from: records
// built field by field, texts pooled and listed for relocation, either byte order.
// Used by the content tools and by tests that need small tables.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tableimage {

// One record: its bytes (little-endian), its layout descriptor codes and its text fields.
class RecordBuilder {
public:
    RecordBuilder& U8(uint8_t value);
    RecordBuilder& I16(int16_t value);
    RecordBuilder& I32(int32_t value);
    RecordBuilder& U32(uint32_t value);
    RecordBuilder& F32(float value);
    // A 4-byte pointer field to a NUL-terminated text; no value writes a null (0, not relocated).
    RecordBuilder& Text(std::optional<std::string> text);
    // `count` padding bytes (listed as 1-byte fields).
    RecordBuilder& Pad(size_t count);

    size_t GetSize() const { return mBytes.size(); }

private:
    friend class TableImageWriter;
    struct TextField {
        size_t mOffset;
        std::string mText;
    };
    void Append(const void* data, size_t size, uint8_t code);

    std::vector<uint8_t> mBytes;
    std::vector<uint8_t> mCodes;  // per field: size - 1
    std::vector<TextField> mTexts;
    std::optional<std::string> mFirstText;
    bool mFirstIsText = false;
};

class TableImageWriter {
public:
    // Records are sorted by their first field (a text) and the sorted flag is set.
    void SetSorted(bool sorted) { mSorted = sorted; }
    // Writes the image in big-endian order (byte-order byte 0), as the reader must swap it.
    void SetBigEndian(bool bigEndian) { mBigEndian = bigEndian; }

    // Adds one directory entry of type `typeName` holding `record`.
    void Add(const std::string& typeName, const RecordBuilder& record, uint32_t elementCount = 1);

    // The whole image; empty with `error` set when the records cannot form one.
    std::vector<uint8_t> Build(std::string* error = nullptr) const;

private:
    struct Entry {
        std::string mType;
        RecordBuilder mRecord;
        uint32_t mElementCount;
    };
    std::vector<Entry> mEntries;
    bool mSorted = false;
    bool mBigEndian = false;
};

}  // namespace tableimage
