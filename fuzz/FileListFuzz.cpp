// Feeds arbitrary bytes to the downloaded file list's reader, then searches the accepted list.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "FuzzQuiet.h"
#include "data/CResourceManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    eng::FileBytes bytes(new uint8_t[size > 0 ? size : 1]);
    std::copy(data, data + size, bytes.get());
    CResourceManager manager;
    if (!manager.InitializeFileList(std::move(bytes), size)) return 0;
    (void)manager.IsExistFileList("card_list.xtb");
    (void)manager.IsExistFileList("");
    return 0;
}
