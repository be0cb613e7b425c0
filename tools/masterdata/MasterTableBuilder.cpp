/*
 * Turns the JSON source of one master table into the bytes of a table image. BuildTable parses and
 * checks the source, flattens the field layout into single cells, and has BuildRow fill one record
 * per row, with WriteCell converting each value. Records are filled only by appending, so the
 * offset order of the cells and the padding between them put each value in its place. The first
 * bad row ends the build with a message in `error` and an empty result.
 */
#include "masterdata/MasterTableBuilder.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include "tableimage/TableImageWriter.h"

namespace masterdata {

namespace {

constexpr unsigned kJsonFlags = rapidjson::kParseCommentsFlag | rapidjson::kParseTrailingCommasFlag;
constexpr const char* kTxpPrefix = "txp/";
constexpr const char* kTableSuffix = ".xtb";

// One expanded field: a single value at an offset.
struct Cell {
    size_t mOffset;
    eMasterFieldType mType;
    // Points into the layout's field list, so the layout must outlive the cells.
    const tMasterFieldLayout* mField;
    unsigned mIndex;
};

std::vector<Cell> ExpandCells(const tMasterTableLayout& layout) {
    std::vector<Cell> cells;
    for (const tMasterFieldLayout& field : layout.mFields) {
        for (unsigned k = 0; k < field.mRepeat; ++k) {
            cells.push_back({field.mOffset + static_cast<size_t>(k) * field.mStride, field.mType, &field, k});
        }
    }
    // Fields at offsets 0 and 4, both with stride 8 and two repeats, give cells at 0, 8, 4 and 12.
    // Sorting interleaves them to 0, 4, 8, 12, the order BuildRow needs because it cannot step
    // back.
    std::sort(cells.begin(), cells.end(), [](const Cell& a, const Cell& b) { return a.mOffset < b.mOffset; });
    return cells;
}

template <typename V>
bool ReadInteger(const rapidjson::Value& value, V* out) {
    if (value.IsNull()) {
        *out = 0;
        return true;
    }
    // A number written with a fraction, even 3.0, is parsed as a double and refused.
    if (!value.IsInt64() && !value.IsUint64()) return false;
    // rapidjson marks a non-negative integer as unsigned too, so this branch takes all of those
    // and only negative ones go on below. For a uint8_t target 255 passes and 300 fails here; -1
    // fails below against the minimum of 0.
    if (value.IsUint64()) {
        uint64_t v = value.GetUint64();
        if (v > static_cast<uint64_t>(std::numeric_limits<V>::max())) return false;
        *out = static_cast<V>(v);
        return true;
    }
    int64_t v = value.GetInt64();
    if (v < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
        v > static_cast<int64_t>(std::numeric_limits<V>::max()))
        return false;
    *out = static_cast<V>(v);
    return true;
}

// Writes one cell's value; false when the value has the wrong kind or range.
bool WriteCell(tableimage::RecordBuilder& record, const Cell& cell, const rapidjson::Value* value) {
    // A field absent from the row is treated like an explicit null: no text for kText, zero for
    // the numbers.
    static const rapidjson::Value kNull;
    const rapidjson::Value& v = value ? *value : kNull;
    switch (cell.mType) {
        case eMasterFieldType::kText:
            if (v.IsNull()) {
                record.Text(std::nullopt);
                return true;
            }
            if (!v.IsString()) return false;
            record.Text(std::string(v.GetString(), v.GetStringLength()));
            return true;
        case eMasterFieldType::kF32:
            if (v.IsNull()) {
                record.F32(0.0f);
                return true;
            }
            if (!v.IsNumber()) return false;
            record.F32(static_cast<float>(v.GetDouble()));
            return true;
        case eMasterFieldType::kI32: {
            int32_t x;
            // The comma expression writes only after the read succeeded and then yields true, so a
            // refused value leaves the record untouched and `x` unread.
            return ReadInteger(v, &x) && (record.I32(x), true);
        }
        case eMasterFieldType::kU32: {
            uint32_t x;
            return ReadInteger(v, &x) && (record.U32(x), true);
        }
        case eMasterFieldType::kI16: {
            int16_t x;
            return ReadInteger(v, &x) && (record.I16(x), true);
        }
        case eMasterFieldType::kU16: {
            uint16_t x;
            // The range is checked as uint16_t first; the cast keeps the 16 bits, so 65535 is
            // handed on as -1.
            return ReadInteger(v, &x) && (record.I16(static_cast<int16_t>(x)), true);
        }
        case eMasterFieldType::kI8: {
            int8_t x;
            return ReadInteger(v, &x) && (record.U8(static_cast<uint8_t>(x)), true);
        }
        case eMasterFieldType::kU8: {
            uint8_t x;
            return ReadInteger(v, &x) && (record.U8(x), true);
        }
    }
    return false;
}

bool Fail(std::string* error, const std::string& message) {
    if (error) *error = message;
    return false;
}

bool BuildRow(const tMasterTableLayout& layout, const std::vector<Cell>& cells, const rapidjson::Value& row,
              size_t rowIndex, tableimage::RecordBuilder* record, std::string* error) {
    const std::string where = "row " + std::to_string(rowIndex);
    if (!row.IsObject()) return Fail(error, where + ": a row must be an object");
    // Checks the member names before anything is written, so a misspelt field is an error instead
    // of a silent zero.
    for (auto member = row.MemberBegin(); member != row.MemberEnd(); ++member) {
        const char* name = member->name.GetString();
        auto known =
            std::find_if(layout.mFields.begin(), layout.mFields.end(),
                         [name](const tMasterFieldLayout& f) { return std::strcmp(f.mName, name) == 0; });
        if (known == layout.mFields.end()) return Fail(error, where + ": unknown field \"" + name + "\"");
        if (known->mRepeat > 1) {
            // Shorter arrays are accepted, but a plain null is not. The cell loop relies on this
            // check when it calls Size() on the value.
            if (!member->value.IsArray() || member->value.Size() > known->mRepeat) {
                return Fail(error, where + ": \"" + name + "\" must be an array of at most " +
                                       std::to_string(known->mRepeat) + " values");
            }
        }
    }
    for (const Cell& cell : cells) {
        if (record->GetSize() > cell.mOffset)
            return Fail(error, std::string("fields overlap at \"") + cell.mField->mName + "\"");
        // Bytes the layout skips are padded: with 6 written and the next cell at 8, two are added.
        if (record->GetSize() < cell.mOffset) record->Pad(cell.mOffset - record->GetSize());
        const rapidjson::Value* value = nullptr;
        auto member = row.FindMember(cell.mField->mName);
        if (member != row.MemberEnd()) {
            if (cell.mField->mRepeat > 1) {
                // With four repeats and [7, 8], the first two cells get 7 and 8; the others keep a
                // null value and become zero, or no text.
                if (cell.mIndex < member->value.Size()) value = &member->value[cell.mIndex];
            } else {
                value = &member->value;
            }
        }
        if (!WriteCell(*record, cell, value)) {
            return Fail(error,
                        where + ": \"" + cell.mField->mName + "\" has a value of the wrong kind or range");
        }
    }
    if (record->GetSize() < layout.mRowSize) record->Pad(layout.mRowSize - record->GetSize());
    return true;
}

}  // namespace

const tMasterTableLayout* FindLayout(const std::string& baseName) {
    for (const tMasterTableLayout& layout : master_layout::kTables) {
        if (BaseName(layout) == baseName) return &layout;
    }
    return nullptr;
}

// "txp/item.xtb" becomes "item"; a name without the prefix or the suffix is not shortened at that
// end.
std::string BaseName(const tMasterTableLayout& layout) {
    std::string name = layout.mFile;
    if (name.rfind(kTxpPrefix, 0) == 0) name.erase(0, std::strlen(kTxpPrefix));
    size_t suffix = name.rfind(kTableSuffix);
    if (suffix != std::string::npos) name.erase(suffix);
    return name;
}

std::vector<uint8_t> BuildTable(const tMasterTableLayout& layout, const std::string& source,
                                std::string* error) {
    rapidjson::Document document;
    document.Parse<kJsonFlags>(source.c_str(), source.size());
    if (document.HasParseError()) {
        Fail(error, std::string("JSON error at byte ") + std::to_string(document.GetErrorOffset()) + ": " +
                        rapidjson::GetParseError_En(document.GetParseError()));
        return {};
    }
    if (!document.IsObject() || !document.HasMember("rows") || !document["rows"].IsArray()) {
        Fail(error, "the source must be an object with a \"rows\" array");
        return {};
    }
    // Without the member the writer is told the table is unsorted; the rows are added in source
    // order either way.
    bool sorted = false;
    if (auto member = document.FindMember("sorted"); member != document.MemberEnd()) {
        if (!member->value.IsBool()) {
            Fail(error, "\"sorted\" must be true or false");
            return {};
        }
        sorted = member->value.GetBool();
    }

    const std::vector<Cell> cells = ExpandCells(layout);
    tableimage::TableImageWriter writer;
    writer.SetSorted(sorted);
    const rapidjson::Value& rows = document["rows"];
    for (rapidjson::SizeType i = 0; i < rows.Size(); ++i) {
        tableimage::RecordBuilder record;
        if (!BuildRow(layout, cells, rows[i], i, &record, error)) return {};
        writer.Add(layout.mTypeName, record);
    }
    return writer.Build(error);
}

}  // namespace masterdata
