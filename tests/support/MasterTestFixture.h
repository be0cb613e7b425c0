// Shared fixture of the master-data tests: a live holder whose tables are built from JSON rows in the
// test, and local times for the term rules (the suite runs with TZ pinned).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "data/CResourceData.h"
#include "masterdata/MasterTableBuilder.h"

namespace master_test {

// Local time of a date and time.
inline time_t LocalTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    std::tm fields{};
    fields.tm_year = year - 1900;
    fields.tm_mon = month - 1;
    fields.tm_mday = day;
    fields.tm_hour = hour;
    fields.tm_min = minute;
    fields.tm_sec = second;
    fields.tm_isdst = 0;
    return std::mktime(&fields);
}

inline eng::FileBytes Bytes(const std::vector<uint8_t>& image) {
    eng::FileBytes bytes(new uint8_t[image.size()]);
    std::copy(image.begin(), image.end(), bytes.get());
    return bytes;
}

// Replaces a table of `data` by the rows of a JSON array (a test failure when they do not build or load).
inline void LoadRows(CResourceData& data, eMasterTable table, const std::string& rows, bool sorted = false) {
    std::string error;
    std::vector<uint8_t> image = masterdata::BuildTable(
        GetMasterTableLayout(table),
        std::string("{\"sorted\": ") + (sorted ? "true" : "false") + ", \"rows\": " + rows + "}", &error);
    ASSERT_FALSE(image.empty()) << error;
    ASSERT_TRUE(data.LoadTable(table, Bytes(image), image.size()));
}

class MasterDataTest : public ::testing::Test {
protected:
    // Replaces a table by the rows of a JSON array.
    void Load(eMasterTable table, const std::string& rows, bool sorted = false) {
        LoadRows(mData, table, rows, sorted);
    }

    CResourceData mData;
};

}  // namespace master_test
