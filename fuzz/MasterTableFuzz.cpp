// Feeds arbitrary bytes to the master-data holder as one of its tables (the first byte picks which):
// a table is accepted or rejected whole, and every row, key and text of an accepted one lies inside it.
#include <cstdint>
#include <cstring>

#include "FuzzQuiet.h"
#include "data/CResourceData.h"
#include "data/RParserImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    if (size < 1) return 0;
    const auto table = static_cast<eMasterTable>(data[0] % kMasterTableCount);
    eng::FileBytes bytes(new uint8_t[size - 1]);
    std::memcpy(bytes.get(), data + 1, size - 1);
    CResourceData holder;
    if (!holder.LoadTable(table, std::move(bytes), size - 1)) return 0;
    const tMasterTableLayout& layout = GetMasterTableLayout(table);
    size_t sum = 0;
    for (unsigned i = 0; i < holder.NumRows(table); ++i) {
        const unsigned char* row = holder.Row(table, i);
        for (const tMasterFieldLayout& field : layout.mFields) {
            if (field.mType != eMasterFieldType::kText) continue;
            for (unsigned k = 0; k < field.mRepeat; ++k) {
                const char* text = RParserImage::ResolveText(row + field.mOffset + k * field.mStride);
                if (text) sum += std::strlen(text);
            }
        }
        holder.FindRow(table, RParserImage::ResolveText(row));
    }
    return sum == static_cast<size_t>(-1);
}
