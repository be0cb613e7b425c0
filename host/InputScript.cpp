#include "InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace host {
namespace {

constexpr long kLongestWait = 1L << 30;

// Splits `text` at blanks.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word) words.push_back(word);
    return words;
}

bool ParseNumber(const std::string& text, float& out) {
    char* end = nullptr;
    errno = 0;
    double value = std::strtod(text.c_str(), &end);
    if (text.empty() || errno != 0 || *end != '\0' || !std::isfinite(value)) return false;
    out = static_cast<float>(value);
    return true;
}

bool ParseFrames(const std::string& text, int& out) {
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || errno != 0 || *end != '\0' || value < 1 || value > kLongestWait) return false;
    out = static_cast<int>(value);
    return true;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

}  // namespace

bool ParseInputScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error) {
    steps.clear();
    std::istringstream lines(source);
    std::string raw;
    int number = 0;
    while (std::getline(lines, raw)) {
        ++number;
        std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        size_t space = line.find_first_of(" \t");
        std::string command = line.substr(0, space);
        std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space));
        auto fail = [&](const std::string& why) {
            error = "line " + std::to_string(number) + ": " + why;
            return false;
        };

        ScriptStep step;
        step.line = number;
        if (command == "wait") {
            char* end = nullptr;
            errno = 0;
            long frames = std::strtol(rest.c_str(), &end, 10);
            if (rest.empty() || errno != 0 || *end != '\0' || frames < 0 || frames > kLongestWait) {
                return fail("wait wants a whole number of frames, not \"" + rest + "\"");
            }
            step.kind = ScriptStep::Kind::Wait;
            step.frames = static_cast<int>(frames);
        } else if (command == "wait-scene") {
            size_t gap = rest.find_first_of(" \t");
            step.kind = ScriptStep::Kind::WaitScene;
            step.text = rest.substr(0, gap);
            step.frames = kDefaultSceneWaitFrames;
            if (step.text.empty()) return fail("wait-scene wants a scene key");
            if (gap != std::string::npos) {
                std::string count = Trim(rest.substr(gap));
                char* end = nullptr;
                errno = 0;
                long frames = std::strtol(count.c_str(), &end, 10);
                if (errno != 0 || *end != '\0' || frames < 1 || frames > kLongestWait) {
                    return fail("wait-scene wants a scene key and at most how many frames, not \"" + rest +
                                "\"");
                }
                step.frames = static_cast<int>(frames);
            }
        } else if (command == "tap" || command == "longtap") {
            std::vector<std::string> words = Words(rest);
            bool isLong = command == "longtap";
            bool shapeOk = words.size() == 2 || (isLong && words.size() == 3);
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
            step.value = gap == std::string::npos ? std::string() : Trim(rest.substr(gap));
        } else if (command == "drag") {
            std::vector<std::string> words = Words(rest);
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
        } else if (command == "screenshot") {
            if (rest.empty()) return fail("screenshot wants a file name");
            step.kind = ScriptStep::Kind::Screenshot;
            step.text = rest;
        } else if (command == "webcall") {
            step.kind = ScriptStep::Kind::WebCall;
            step.text = rest;
        } else if (command == "java-set") {
            size_t gap = rest.find_first_of(" \t");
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
        steps.push_back(step);
    }
    return true;
}

}  // namespace host
