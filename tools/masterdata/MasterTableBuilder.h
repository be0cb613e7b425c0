// Builds master-data table images from their readable JSON sources: one object per row, fields named
// as in the table's row layout, unnamed bytes left 0. Used by the content tool and by tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "data/MasterTableLayout.h"

namespace masterdata {

// The layout whose file is "txp/<baseName>.xtb"; null when there is none.
const tMasterTableLayout* FindLayout(const std::string& baseName);
// "card_list" for "txp/card_list.xtb".
std::string BaseName(const tMasterTableLayout& layout);

// The image of one table from a source text {"sorted": bool, "rows": [{...}, ...]} (comments and
// trailing commas allowed). Empty, with `error` naming the row and field, when the source is wrong.
std::vector<uint8_t> BuildTable(const tMasterTableLayout& layout, const std::string& source,
                                std::string* error);

}  // namespace masterdata
