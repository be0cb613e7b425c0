// ssbawriter: builds one animation file from its readable JSON source.
//   ssbawriter <source.json> <output.ssba>
// The source format is described in docs/content-format.md.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ssbawriter/SSBAWriter.h"

// Reads the whole source into memory and has Build turn it into bytes before the output path is
// touched, so a source that fails to build leaves an existing output file as it was. Returns 2 for
// a wrong argument count, 1 when reading, building or writing fails, and 0 on success.
int main(int argc, char** argv) {
    if (argc != 3) {
        fprintf(stderr, "usage: ssbawriter <source.json> <output.ssba>\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        fprintf(stderr, "ssbawriter: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> bytes;
    std::string problem;
    if (!ssbawriter::Build(source, &bytes, &problem)) {
        fprintf(stderr, "ssbawriter: %s: %s\n", argv[1], problem.c_str());
        return 1;
    }
    const std::filesystem::path output = argv[2];
    std::error_code error;
    // The error is dropped here because a folder that could not be made shows up below as a failed
    // stream.
    if (output.has_parent_path()) std::filesystem::create_directories(output.parent_path(), error);
    std::ofstream out(output, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes buffered bytes, so a late write failure is caught by the test that follows.
    out.close();
    if (!out) {
        fprintf(stderr, "ssbawriter: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
