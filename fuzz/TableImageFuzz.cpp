// Feeds arbitrary bytes to the table image reader: preparation must reject or accept without reading
// outside the buffer, and every query on an accepted image must stay inside it.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "data/RParserImage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    std::vector<unsigned char> buffer(data, data + size);
    RParserImage reader;
    if (!reader.Init(buffer.data(), buffer.size())) return 0;
    int entries = reader.NumStruct();
    for (int i = 0; i < entries && i < 64; ++i) {
        std::string name;
        unsigned char* rows = nullptr;
        int count = 0;
        if (!reader.View(i, &name, &rows, &count)) continue;
        reader.NumStruct(name.c_str());
        reader.GetStruct(name.c_str(), 1, &count);
    }
    // A second reader re-checks the prepared buffer.
    RParserImage again;
    again.Init(buffer.data(), buffer.size());
    return 0;
}
