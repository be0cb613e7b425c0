// filecipher: enciphers or deciphers files with the game's file cipher, exactly as the game reads them.
// The content build uses it to produce the enciphered downloads; keys and tables default to the settings'
// built-in values.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/CAppSettings.h"
#include "data/CBlowfish.h"

namespace {

// A wrong command line exits with 2 and a failed file, table or key with 1, so a calling script
// can tell the two apart.
constexpr int kExitOk = 0;
constexpr int kExitFailed = 1;
constexpr int kExitUsage = 2;

void PrintUsage() {
    std::fprintf(stderr,
                 "usage: filecipher encode|decode [--standard] [--key TEXT] [--tables FILE] INPUT OUTPUT\n"
                 "  default: the resource-file order and key; --standard: the system-file order and key\n"
                 "  --tables FILE: %zu bytes of initial tables instead of the built-in ones\n",
                 CAppSettings::kFileCipherTableBytes);
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const uint8_t* data, size_t length) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(length));
    // The stream is closed before its state is read, since buffered bytes may reach the file only
    // at the close and an error there would otherwise go unseen.
    out.close();
    return !out.fail();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        PrintUsage();
        return kExitUsage;
    }
    const std::string mode = argv[1];
    if (mode != "encode" && mode != "decode") {
        PrintUsage();
        return kExitUsage;
    }
    bool standardOrder = false;
    bool haveKey = false;
    std::string key;
    std::string tablesPath;
    std::vector<std::string> files;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--standard") {
            standardOrder = true;
        } else if ((arg == "--key" || arg == "--tables") && i + 1 < argc) {
            (arg == "--key" ? key : tablesPath) = argv[++i];
            // A flag of its own, not a test for an empty key, records that the option was given,
            // so whatever text follows --key is used as it stands.
            if (arg == "--key") haveKey = true;
        } else if (!arg.empty() && arg[0] == '-') {
            // An option that needs a value but comes last also ends here: the test for i + 1 <
            // argc fails, and the argument still starts with '-'.
            PrintUsage();
            return kExitUsage;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        PrintUsage();
        return kExitUsage;
    }

    CAppSettings& settings = CAppSettings::Instance();
    if (!tablesPath.empty()) {
        std::vector<uint8_t> tables;
        if (!ReadFile(tablesPath, tables) || tables.size() != CAppSettings::kFileCipherTableBytes) {
            std::fprintf(stderr, "filecipher: %s: not a table file of %zu bytes\n", tablesPath.c_str(),
                         CAppSettings::kFileCipherTableBytes);
            return kExitFailed;
        }
        std::memcpy(settings.mFileCipherTables.data(), tables.data(), tables.size());
    }
    // The default key depends on the order chosen, so it is picked after the loop; --standard may
    // stand anywhere among the arguments.
    if (!haveKey) key = standardOrder ? settings.mSystemFileKey : settings.mResourceFileKey;

    std::vector<uint8_t> data;
    // The whole input is in memory before the output is opened, so INPUT and OUTPUT may name the
    // same file.
    if (!ReadFile(files[0], data)) {
        std::fprintf(stderr, "filecipher: cannot read %s\n", files[0].c_str());
        return kExitFailed;
    }
    CBlowfish cipher;
    if (cipher.Initialize(reinterpret_cast<const uint8_t*>(key.data()), key.size(), standardOrder) != 0) {
        std::fprintf(stderr, "filecipher: the key has a length this cipher refuses\n");
        return kExitFailed;
    }
    size_t length = data.size();
    if (mode == "encode") {
        // The buffer grows with zero bytes to the aligned size while length still holds the
        // input's own size, and Encode returns the count to write. Decoding leaves length at the
        // input's size, so padding added here stays at the end of a file that is later decoded.
        data.resize(CBlowfish::GetAlignSize(length), 0);
        length = cipher.Encode(data.data(), data.data(), length);
    } else {
        cipher.Decode(data.data(), data.data(), length);
    }
    cipher.Terminate();
    if (!WriteFile(files[1], data.data(), length)) {
        std::fprintf(stderr, "filecipher: cannot write %s\n", files[1].c_str());
        return kExitFailed;
    }
    return kExitOk;
}
