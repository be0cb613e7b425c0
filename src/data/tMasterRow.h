// Common base of every master record: a read-only view of one row inside a table buffer held by the
// master-data holder, with field readers at byte offsets, and the id-number rule shared by the records.
// Rows are never constructed or copied; texts resolve from the field's own address (0 = null).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <ctime>

#include "app/CGameTool.h"
#include "data/RParserImage.h"

// The number of an id: 0 when `id` does not contain `prefix`; else the leading decimal digits of the
// text after the last character of `id` that is one of the prefix's letters (0 when there are none).
unsigned MasterIdToInt(const char* id, const char* prefix);

// A curve or formula value cut toward zero to an unsigned number; negative values give 0 and values
// beyond the unsigned range the largest one (the plain conversion is undefined there).
unsigned MasterTruncate(float value);

// Element of a card, bullet, enemy or part: 0 none, 1 to 5 the five elements, 6 to 10 their full forms.
enum nElement : int32_t {
    kElementNone = 0,
    kElementFirst = 1,
    kElementLast = 5,
    kElementFullFirst = 6,
    kElementFullLast = 10,
};
// Rarity of a card: the row index of the rarity table.
using nRare = uint32_t;

template <size_t kSize>
class tMasterRow {
public:
    static constexpr size_t kRowSize = kSize;

    tMasterRow() = delete;
    tMasterRow(const tMasterRow&) = delete;
    tMasterRow& operator=(const tMasterRow&) = delete;

    // The key text of the row (its first field).
    const char* Key() const { return Text(0); }
    // Start of the row's bytes inside the table buffer.
    const unsigned char* Bytes() const { return mBytes; }

protected:
    const char* Text(size_t offset) const { return RParserImage::ResolveText(mBytes + offset); }
    uint32_t U32(size_t offset) const { return Load<uint32_t>(offset); }
    int32_t I32(size_t offset) const { return Load<int32_t>(offset); }
    float F32(size_t offset) const { return Load<float>(offset); }
    uint16_t U16(size_t offset) const { return Load<uint16_t>(offset); }
    int16_t I16(size_t offset) const { return Load<int16_t>(offset); }
    uint8_t U8(size_t offset) const { return mBytes[offset]; }
    int8_t I8(size_t offset) const { return static_cast<int8_t>(mBytes[offset]); }

    // The term rules on the start and end texts at two offsets.
    bool TermEnable(size_t start, size_t end) const {
        return CGameTool::ResourceData::IsTermEnable(Text(start), Text(end));
    }
    bool TermTime(size_t start, size_t end, time_t now) const {
        return CGameTool::ResourceData::IsTermTime(Text(start), Text(end), now);
    }
    // Seconds left in the term; 0 for a row without a term.
    time_t TermRemaining(size_t start, size_t end, time_t now) const {
        return TermEnable(start, end) ? CGameTool::ResourceData::GetLimitSec(Text(end), now) : 0;
    }
    // Open under the list rule: no term, or a term that covers now.
    bool TermOpen(size_t start, size_t end, time_t now) const {
        return !TermEnable(start, end) || TermTime(start, end, now);
    }

private:
    template <typename V>
    V Load(size_t offset) const {
        V value;
        std::memcpy(&value, mBytes + offset, sizeof(value));
        return value;
    }

    unsigned char mBytes[kSize];
};
