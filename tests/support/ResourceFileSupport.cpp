/*
 * Builds enciphered resource files and file lists in memory, returning their bytes as strings for
 * the test to store or serve. Failures are reported through non-fatal expectations, so bytes come
 * back even then.
 */
#include "support/ResourceFileSupport.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "app/CAppSettings.h"
#include "data/CBlowfish.h"
#include "tableimage/TableImageWriter.h"

namespace testing_support {

std::string EncipherResourceFile(const std::string& plain) {
    std::string bytes = plain;
    // The cipher works on whole blocks: 13 bytes grow to 16 with three zeros, which remain after
    // deciphering.
    bytes.resize(CBlowfish::GetAlignSize(bytes.size()), '\0');
    CBlowfish cipher;
    const std::string key = CAppSettings::kDefaultResourceFileKey;
    EXPECT_EQ(cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), false), 0);
    cipher.Encode(reinterpret_cast<uint8_t*>(bytes.data()), reinterpret_cast<uint8_t*>(bytes.data()),
                  bytes.size());
    return bytes;
}

std::string ResourceFileListImage(const std::vector<std::string>& names) {
    tableimage::TableImageWriter writer;
    writer.SetSorted(true);
    for (const std::string& name : names) writer.Add("tFL", tableimage::RecordBuilder().Text(name));
    std::string error;
    std::vector<uint8_t> image = writer.Build(&error);
    EXPECT_TRUE(error.empty()) << error;
    return std::string(image.begin(), image.end());
}

}  // namespace testing_support
