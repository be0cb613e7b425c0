// Feeds arbitrary bytes to the save file's reader as if they were "sv.bin", then reads every field
// family back.
#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "data/CSaveData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    CSaveData save;
    if (!save.Read(data, size)) return 0;
    tSaveData& record = save.Data();
    for (int n = -1; n <= 65; ++n) (void)record.IsTutorialFlag(n);
    for (int n = -1; n <= 33; ++n) (void)record.IsOptionFlag(n);
    for (uint32_t serial = 1020; serial <= 1025; ++serial) (void)record.IsLookCardList(serial);
    (void)record.GetResourceVersion();
    (void)record.GetUserId();
    (void)record.PvPDefenseTime();
    return 0;
}
