// Feeds arbitrary bytes to the system file's reader as if they were "sy.bin".
#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "data/CSystemData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    CSystemData system;
    if (system.Read(data, size)) (void)system.Data().NetworkId();
    return 0;
}
