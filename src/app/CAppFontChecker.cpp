/*
 * Splits UTF-8 text into characters by their lead bytes, packs each one into a number and searches
 * for it in a sorted table of the font's characters. The table builder and Fix split text with the
 * same helper, so their keys are comparable. The table is built on the first lookup and only read
 * afterwards.
 */
#include "app/CAppFontChecker.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr unsigned char kUtf8Bom[] = {0xEF, 0xBB, 0xBF};
constexpr std::string_view kIdeographicSpace = "\xE3\x80\x80";
constexpr size_t kMaxKeyBytes = 4;
constexpr const char* kReplacement = "*";

// Up to four bytes of one character as one number, with the length in the top bits so that a prefix
// of a longer character never equals a shorter one.
uint64_t Key(std::string_view bytes) {
    // The bytes E3 80 80 start from the length 3 and become 0x3E3, 0x3E380 and finally 0x3E38080.
    uint64_t key = bytes.size();
    for (unsigned char b : bytes) key = (key << 8) | b;
    return key;
}

size_t CharBytes(unsigned char lead) {
    int ones = 0;
    while (ones < 8 && (lead & (0x80 >> ones))) ++ones;
    // 0xE3 has three leading one bits and gives 3. ASCII has none and a stray continuation byte
    // has one; both give 1, so a caller's loop always advances.
    return ones < 2 ? 1 : static_cast<size_t>(ones);
}

// The font list as sorted keys, built once (thread-safe static initialisation).
const std::vector<uint64_t>& FontKeys() {
    static const std::vector<uint64_t> keys = [] {
        std::vector<uint64_t> out;
        const std::string_view all(CAppFontChecker::kFontCharacters);
        for (size_t at = 0; at < all.size();) {
            // The cap keeps a character cut off at the end of the text within its bounds.
            const size_t n = std::min(CharBytes(static_cast<unsigned char>(all[at])), all.size() - at);
            out.push_back(Key(all.substr(at, n)));
            at += n;
        }
        // binary_search in IsTrueStringBytes needs this order.
        std::sort(out.begin(), out.end());
        return out;
    }();
    return keys;
}

}  // namespace

bool CAppFontChecker::IsTrueStringBytes(std::string_view bytes) {
    // A malformed lead byte such as 0xFF claims 8 bytes; it is refused here, and Fix turns the
    // whole run into one "*".
    if (bytes.empty() || bytes.size() > kMaxKeyBytes) return false;
    const std::vector<uint64_t>& keys = FontKeys();
    return std::binary_search(keys.begin(), keys.end(), Key(bytes));
}

std::string CAppFontChecker::Fix(const char* text) {
    std::string fixed;
    if (!text) return fixed;
    std::string_view rest(text);
    if (rest.size() >= sizeof(kUtf8Bom) && std::memcmp(rest.data(), kUtf8Bom, sizeof(kUtf8Bom)) == 0) {
        rest.remove_prefix(sizeof(kUtf8Bom));
    }
    while (!rest.empty()) {
        const size_t n = std::min(CharBytes(static_cast<unsigned char>(rest[0])), rest.size());
        const std::string_view one = rest.substr(0, n);
        if (n == 1 || IsTrueStringBytes(one)) {
            fixed.append(one);
        } else {
            fixed.append(kReplacement);
        }
        rest.remove_prefix(n);
    }
    return fixed;
}

void CAppFontChecker::ConvertOKText() {}

bool CAppFontChecker::IsSpaceOnlyWord(const char* text) {
    if (!text) return false;
    std::string_view rest(text);
    if (rest.empty()) return true;
    while (!rest.empty()) {
        if (rest[0] == ' ') {
            rest.remove_prefix(1);
        } else if (rest.substr(0, kIdeographicSpace.size()) == kIdeographicSpace) {
            rest.remove_prefix(kIdeographicSpace.size());
        } else {
            return true;
        }
    }
    return false;
}
