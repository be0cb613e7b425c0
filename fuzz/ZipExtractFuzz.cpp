// Arbitrary bytes as a zip archive: reading and extracting must fail cleanly and never write outside
// the target directory.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "FuzzQuiet.h"
#include "engine/io/ZipArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SilenceLogOnce();
    // The process id in the name keeps parallel fuzzing processes out of each other's files, and
    // the path is worked out once for the run.
    static const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("brivel-zip-fuzz-" + std::to_string(getpid()));
    std::filesystem::create_directories(root);
    const std::filesystem::path archivePath = root / "input.zip";
    const std::filesystem::path target = root / "out";
    if (FILE* file = std::fopen(archivePath.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
    eng::ZipArchive archive;
    if (archive.open(archivePath.string())) {
        // The cap of 16 bounds the single reads for an archive that declares a great many entries;
        // extractTo is still given the whole archive.
        for (size_t i = 0; i < archive.getEntryCount() && i < 16; ++i) {
            size_t length = 0;
            archive.readEntry(i, &length);
        }
        archive.extractTo(target.string());
    }
    std::error_code error;
    // The error_code form reports a failure instead of throwing, which would end the run. Without
    // this step one input's output would still be there for the next.
    std::filesystem::remove_all(target, error);
    return 0;
}
