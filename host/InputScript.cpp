/*
 * Turns a script's text into a list of steps, one for each command line, and checks separately
 * that the run's options can carry them out. Each line is trimmed, split into a command word and
 * the rest, and read by that command's branch, which fills a fresh step or ends the reading with a
 * message. Parsing stops at the first bad line, and the steps read before it stay in the caller's
 * list. The check looks only at the kinds of the finished steps, so it has to run after a
 * successful parse.
 */
#include "InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {
namespace {

// 2^30 fits an int, so a count that passes this limit can be cast from long without loss.
constexpr long kLongestWait = 1L << 30;
// Bytes of a bad line's message kept: enough for any command, short for a binary file read as a script.
constexpr size_t kLongestMessage = 160;

// Splits `text` at blanks.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

// Takes the whole word or nothing: "12.5" gives 12.5, while "12.5px" fails because strtod stops at
// the "p" and leaves `end` short of the terminator. `out` is untouched on failure.
bool ParseNumber(const std::string& text, float& out) {
    char* end = nullptr;
    // The strto functions set errno on a range error but do not clear it on success, so an old
    // value would make a good number look bad.
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    // An empty text has to be refused by name: strtod converts nothing there and leaves `end` at
    // the terminator, as after a full read. The isfinite test is for the words "inf" and "nan",
    // which strtod accepts.
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

// Zero is refused because a step's count of 0 means that the script gave none; a written count
// must be at least 1.
bool ParseFrames(const std::string& text, int& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || value < 1 || value > kLongestWait) return false;
    out = static_cast<int>(value);
    return true;
}

// Length of the valid UTF-8 sequence of two or more bytes at `at`, or 0.
size_t Utf8SequenceLength(const std::string& text, size_t at) {
    // char may be signed, so bytes from 0x80 up would compare as negative without this cast.
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(at);
    // C0 and C1 are left out since they could only begin overlong two-byte forms, and F5 upward
    // would pass the end of Unicode. ASCII and stray continuation bytes also give 0.
    size_t length = lead >= 0xC2 && lead <= 0xDF   ? 2
                    : lead >= 0xE0 && lead <= 0xEF ? 3
                    : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                   : 0;
    // A sequence cut off by the end of the text counts as invalid, which also keeps the reads
    // below inside the string.
    if (length == 0 || at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return 0;
    }
    // No overlong three- or four-byte forms, no surrogates, nothing past U+10FFFF.
    unsigned char second = byte(at + 1);
    // The lead byte narrows the range of the second: E0 80 80 would be an overlong form, ED A0 80
    // is the surrogate U+D800, and F4 90 80 80 would be U+110000.
    if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
        (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F)) {
        return 0;
    }
    return length;
}

// Carriage returns go too, so a script with CRLF line ends reads the same as one with plain
// newlines. A text of blanks alone becomes empty.
std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

std::string PrintableText(const std::string& text, size_t longest) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    size_t at = 0;
    // `longest` counts bytes of the input, not of the output, where one escaped byte takes four
    // characters. A sequence that starts below the limit is kept whole: with a limit of 60, a
    // three-byte character at byte 59 ends the loop at 62.
    while (at < text.size() && at < longest) {
        auto byte = static_cast<unsigned char>(text[at]);
        if (byte >= 0x20 && byte < 0x7F) {
            out += static_cast<char>(byte);
            ++at;
        } else if (size_t length = Utf8SequenceLength(text, at); length > 0) {
            out.append(text, at, length);
            at += length;
        } else {
            out += "\\x";
            // The high half of the byte comes first: 0x1B gives "1" and then "b", so the message
            // shows \x1b.
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
            ++at;
        }
    }
    if (at < text.size()) out += "...";
    return out;
}

bool CheckScriptNeeds(const std::vector<ScriptStep>& steps, const HostOptions& options, std::string& error) {
    // The steps are tried in script order, so the error names the earliest line that cannot run.
    // Kinds not listed here need nothing of the options.
    for (const ScriptStep& step : steps) {
        const char* need = nullptr;
        if (step.kind == ScriptStep::Kind::Screenshot && options.renderer != "gles2") {
            need = "screenshot needs --renderer gles2";
        } else if (step.kind == ScriptStep::Kind::WebCall && !options.jvm) {
            need = "webcall needs --jvm";
        } else if (step.kind == ScriptStep::Kind::JavaSet && !options.jvm) {
            need = "java-set needs --jvm";
        } else if (step.kind == ScriptStep::Kind::ContextLost && options.scene != "game") {
            need = "context-lost needs the game (--scene game)";
        }
        if (need) {
            error = "line " + std::to_string(step.line) + ": " + need;
            return false;
        }
    }
    return true;
}

bool ParseInputScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream lines(source);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        // Counted before blank and comment lines are skipped, so that messages give the line as an
        // editor shows it.
        ++number;
        std::string line = Trim(raw);
        // A "#" opens a comment only as the first character of the trimmed line; further on it
        // belongs to the argument.
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find_first_of(" \t");
        // Without a blank, `space` is npos and substr takes the whole line as the command.
        std::string command = line.substr(0, space);
        std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        // Our own words are printable; what the line said may be any bytes.
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + PrintableText(why, kLongestMessage);
            return false;
        };

        ScriptStep step;
        step.line = number;
        if (command == "wait") {
            char* end = nullptr;
            errno = 0;
            long frames = std::strtol(rest.c_str(), &end, 10);
            // Unlike the other frame counts, a plain wait may be 0, but the number cannot be left
            // out.
            if (rest.empty() || errno != 0 || *end != '\0' || frames < 0 || frames > kLongestWait) {
                return fail("wait wants a whole number of frames, not \"" + rest + "\"");
            }
            step.kind = ScriptStep::Kind::Wait;
            step.frames = static_cast<int>(frames);
        } else if (command == "wait-scene" || command == "wait-widget") {
            const bool scene = command == "wait-scene";
            const std::string what = scene ? "a scene key" : "a widget name";
            size_t gap = rest.find_first_of(" \t");
            step.kind = scene ? ScriptStep::Kind::WaitScene : ScriptStep::Kind::WaitWidget;
            // `rest` is trimmed, so it never starts with a blank, and the name is empty only when
            // nothing followed the command.
            step.text = rest.substr(0, gap);
            step.frames = kDefaultSceneWaitFrames;
            if (step.text.empty()) return fail(command + " wants " + what);
            if (gap != std::string::npos) {
                // Never empty: a gap inside trimmed text has something after it. That is why the
                // test below needs no check for an empty count.
                std::string count = Trim(rest.substr(gap));
                char* end = nullptr;
                errno = 0;
                long frames = std::strtol(count.c_str(), &end, 10);
                if (errno != 0 || *end != '\0' || frames < 1 || frames > kLongestWait) {
                    return fail(command + " wants " + what + " and at most how many frames, not \"" + rest +
                                "\"");
                }
                step.frames = static_cast<int>(frames);
            }
        } else if (command == "tap" || command == "longtap") {
            std::vector<std::string> words = Words(rest);
            bool isLong = command == "longtap";
            bool shapeOk = words.size() == 2 || (isLong && words.size() == 3);
            // The word count is tested first, and the short circuit keeps words[0] and words[1]
            // from being read when they do not exist. "longtap 100 200 45" sets x, y and 45
            // frames; without the 45, frames stays 0.
            if (!shapeOk || !ParseNumber(words[0], step.x) || !ParseNumber(words[1], step.y) ||
                (words.size() == 3 && !ParseFrames(words[2], step.frames))) {
                return fail(command + (isLong ? " wants X Y [FRAMES]" : " wants X Y") + ", not \"" + rest +
                            "\"");
            }
            step.kind = isLong ? ScriptStep::Kind::LongTap : ScriptStep::Kind::Tap;
        } else if (command == "tap-widget") {
            if (rest.empty() || rest.find_first_of(" \t") != std::string::npos) {
                return fail("tap-widget wants one widget name, not \"" + rest + "\"");
            }
            step.kind = ScriptStep::Kind::TapWidget;
            step.text = rest;
        } else if (command == "type") {
            size_t gap = rest.find_first_of(" \t");
            if (rest.empty()) return fail("type wants a widget name and a text");
            step.kind = ScriptStep::Kind::Type;
            step.text = rest.substr(0, gap);
            // Blanks inside the typed text are kept, those around it are lost. A name alone is
            // allowed and gives an empty text.
            step.value = gap == std::string::npos ? std::string() : Trim(rest.substr(gap));
        } else if (command == "drag") {
            std::vector<std::string> words = Words(rest);
            // As with the taps, the size test guards the indexing. The fifth word is optional, and
            // frames stays 0 without it.
            if ((words.size() != 4 && words.size() != 5) || !ParseNumber(words[0], step.x) ||
                !ParseNumber(words[1], step.y) || !ParseNumber(words[2], step.toX) ||
                !ParseNumber(words[3], step.toY) ||
                (words.size() == 5 && !ParseFrames(words[4], step.frames))) {
                return fail("drag wants X1 Y1 X2 Y2 [FRAMES], not \"" + rest + "\"");
            }
            step.kind = ScriptStep::Kind::Drag;
        } else if (command == "push") {
            if (rest.empty() || rest.find(' ') != std::string::npos) return fail("push takes one scene key");
            step.kind = ScriptStep::Kind::PushScene;
            step.text = rest;
        } else if (command == "back") {
            if (!rest.empty()) return fail("back takes nothing after it");
            step.kind = ScriptStep::Kind::Back;
        } else if (command == "context-lost") {
            if (!rest.empty()) return fail("context-lost takes nothing after it");
            step.kind = ScriptStep::Kind::ContextLost;
        } else if (command == "background" || command == "foreground") {
            if (!rest.empty()) return fail(command + " takes nothing after it");
            step.kind = command == "background" ? ScriptStep::Kind::Background : ScriptStep::Kind::Foreground;
        } else if (command == "wait-aim") {
            step.kind = ScriptStep::Kind::WaitAim;
            // Set first, so that the default holds when the command stands alone.
            step.frames = kDefaultSceneWaitFrames;
            if (!rest.empty()) {
                char* end = nullptr;
                errno = 0;
                long frames = std::strtol(rest.c_str(), &end, 10);
                if (errno != 0 || *end != '\0' || frames < 1 || frames > kLongestWait) {
                    return fail("wait-aim wants at most how many frames, not \"" + rest + "\"");
                }
                step.frames = static_cast<int>(frames);
            }
        } else if (command == "pull") {
            std::vector<std::string> words = Words(rest);
            // x holds the angle and may be any finite number; y holds the length, where zero or
            // less would give no pull.
            if (words.size() != 2 || !ParseNumber(words[0], step.x) || !ParseNumber(words[1], step.y) ||
                step.y <= 0.0f) {
                return fail("pull wants an angle in degrees and a length above 0");
            }
            step.kind = ScriptStep::Kind::Pull;
        } else if (command == "screenshot") {
            if (rest.empty()) return fail("screenshot wants a file name");
            step.kind = ScriptStep::Kind::Screenshot;
            // The whole rest is the name, so it may contain blanks.
            step.text = rest;
        } else if (command == "webcall") {
            step.kind = ScriptStep::Kind::WebCall;
            step.text = rest;
        } else if (command == "java-set") {
            size_t gap = rest.find_first_of(" \t");
            // The key ends at the first blank. A gap in trimmed text means that a value follows,
            // so the value is never empty.
            if (rest.empty() || gap == std::string::npos) return fail("java-set wants a key and a value");
            step.kind = ScriptStep::Kind::JavaSet;
            step.text = rest.substr(0, gap);
            step.value = Trim(rest.substr(gap));
        } else if (command == "print") {
            step.kind = ScriptStep::Kind::Print;
            step.text = rest;
        } else {
            return fail("unknown command \"" + command + "\"");
        }
        // Reached only by a line read in full, since each failure returns above.
        steps.push_back(step);
    }
    // A script of blank lines and comments also succeeds, with no steps.
    return true;
}

}  // namespace host
