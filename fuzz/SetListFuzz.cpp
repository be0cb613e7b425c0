// Feeds arbitrary bytes to the set-list cutter of the resource updater and checks what it returns: no
// name holds a line end or a NUL, and the names never add up to more than the text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzQuiet.h"
#include "data/CResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    const std::vector<std::string> names =
        CResourceManager::SplitLines(reinterpret_cast<const char*>(data), size);
    size_t used = 0;
    for (const std::string& name : names) {
        if (name.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) __builtin_trap();
        used += name.size() + 1;  // each name but the last ends in at least one byte
    }
    if (!names.empty() && used - 1 > size) __builtin_trap();
    return 0;
}
