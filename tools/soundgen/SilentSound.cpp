// Silent MPEG audio frames and the sound manifest (see the header).
#include "soundgen/SilentSound.h"

#include <fstream>
#include <set>
#include <sstream>

namespace soundgen {

namespace {

// Sync word (11 bits set), MPEG-1 (11), Layer III (01), no checksum (1).
constexpr uint8_t kHeader0 = 0xFF;
// In bits 111 11 01 1: the last three sync bits, then the three fields.
constexpr uint8_t kHeader1 = 0xFB;
// Bit-rate index 1 (32 kbit/s) in the high nibble, sampling-rate index 1 (48 kHz), no padding.
constexpr uint8_t kHeader2 = 0x14;
// Channel mode 3 (mono), no mode extension, not copyrighted, a copy, no emphasis.
constexpr uint8_t kHeader3 = 0xC0;

// Dropping "\r" lets manifests with Windows line ends parse alike. A blank line comes back empty.
std::string Trim(const std::string& line) {
    const size_t first = line.find_first_not_of(" \t\r");
    if (first == std::string::npos) return std::string();
    const size_t last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

// Why `name` cannot be a content path, or empty when it can.
std::string NameProblem(const std::string& name) {
    // The name must not be empty, since front() and back() are used below; ParseManifest skips
    // empty lines first. Reading bytes as unsigned lets non-ASCII UTF-8 bytes pass, which as
    // negative values would count as control characters.
    for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) return "a control character";
        if (c == '\\') return "a backslash";
    }
    if (name.front() == '/') return "an absolute path";
    std::stringstream parts(name);
    std::string part;
    while (std::getline(parts, part, '/')) {
        if (part.empty() || part == "." || part == "..") return "an empty, \".\" or \"..\" folder";
    }
    // getline yields no empty part after a final slash: "a/" gives only "a", so the loop above
    // misses this case.
    if (name.back() == '/') return "no file name";
    const std::string extension = kSoundExtension;
    // The name must be longer than the extension, so ".mp3" alone is refused.
    if (name.size() <= extension.size() ||
        name.compare(name.size() - extension.size(), extension.size(), extension) != 0) {
        return "no \".mp3\" ending";
    }
    return std::string();
}

}  // namespace

// The zero bytes after the header mean no coded spectrum data, which decodes to silence. The
// header implies 144 * 32000 / 48000 = 96 bytes a frame, and kFrameBytes has to agree with it or
// decoders lose sync.
std::vector<uint8_t> SilentFrame() {
    std::vector<uint8_t> frame(kFrameBytes, 0);
    frame[0] = kHeader0;
    frame[1] = kHeader1;
    frame[2] = kHeader2;
    frame[3] = kHeader3;
    return frame;
}

std::vector<uint8_t> SilentFile() {
    const std::vector<uint8_t> frame = SilentFrame();
    std::vector<uint8_t> file;
    file.reserve(frame.size() * kFramesPerFile);
    // Frames can simply be repeated, as none refers to data in an earlier one.
    for (size_t i = 0; i < kFramesPerFile; ++i) file.insert(file.end(), frame.begin(), frame.end());
    return file;
}

// `names` is emptied at the start and again on failure, so the caller never gets a partial list.
bool ParseManifest(const std::string& text, std::vector<std::string>* names, std::string* problem) {
    names->clear();
    std::set<std::string> seen;
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counts skipped lines too, so the number matches the text file.
        ++number;
        const std::string name = Trim(line);
        if (name.empty() || name.front() == '#') continue;
        std::string why = NameProblem(name);
        // Only names that passed the other checks are remembered, and they are compared after
        // trimming.
        if (why.empty() && !seen.insert(name).second) why = "a name listed before";
        if (!why.empty()) {
            *problem = "line " + std::to_string(number) + ": \"" + name + "\" has " + why;
            names->clear();
            return false;
        }
        names->push_back(name);
    }
    return true;
}

bool WriteSounds(const std::filesystem::path& contentRoot, const std::vector<std::string>& names,
                 std::string* problem) {
    const std::vector<uint8_t> bytes = SilentFile();
    for (const std::string& name : names) {
        const std::filesystem::path file = contentRoot / name;
        std::error_code error;
        // A failure here is left to show up when the file is opened.
        std::filesystem::create_directories(file.parent_path(), error);
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Closing writes out the buffer, so the test below also catches errors that appear only
        // then.
        out.close();
        if (!out) {
            *problem = "cannot write " + file.string();
            return false;
        }
    }
    return true;
}

}  // namespace soundgen
