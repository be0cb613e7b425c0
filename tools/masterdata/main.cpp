// The content tool of the master data: builds every table image "txp/<name>.xtb" from its readable
// source "<name>.json". Usage: masterdata <source dir> <output dir>. Fails on the first bad source.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "masterdata/MasterTableBuilder.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: masterdata <source dir> <output dir>\n");
        return 2;
    }
    const std::filesystem::path sources = argv[1];
    const std::filesystem::path output = argv[2];
    std::error_code code;
    // The error-code overload keeps this call from throwing. If the folder cannot be made, the
    // first table's write below fails and ends the run.
    std::filesystem::create_directories(output, code);
    for (const tMasterTableLayout& layout : master_layout::kTables) {
        const std::string name = masterdata::BaseName(layout);
        const std::filesystem::path source = sources / (name + ".json");
        std::ifstream in(source, std::ios::binary);
        if (!in) {
            std::fprintf(stderr, "masterdata: %s is missing\n", source.c_str());
            return 1;
        }
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        std::vector<uint8_t> image = masterdata::BuildTable(layout, text.str(), &error);
        // BuildTable signals a bad source only by an empty image, so this test must come before
        // the target is opened: opening truncates, and a bad source then leaves the old table file
        // untouched. Tables written earlier in the loop stay in place.
        if (image.empty()) {
            std::fprintf(stderr, "masterdata: %s: %s\n", source.c_str(), error.c_str());
            return 1;
        }
        const std::filesystem::path target = output / (name + ".xtb");
        std::ofstream out(target, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
        // Flushing before the test brings out errors on bytes still in the buffer, which the
        // destructor would swallow. A failed open shows here too.
        if (!out.flush()) {
            std::fprintf(stderr, "masterdata: cannot write %s\n", target.c_str());
            return 1;
        }
    }
    return 0;
}
