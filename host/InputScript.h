// brivel-host's input scripts: the command lines read into steps. Reading only; main.cpp runs them.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ScriptStep {
    enum class Kind { Wait, Background, Foreground, Screenshot, WebCall, JavaSet, Print };
    Kind kind = Kind::Print;
    // Line in the script (from 1), for messages.
    int line = 0;
    // Wait: frames.
    int frames = 0;
    // Screenshot: file; WebCall, Print: text; JavaSet: key.
    std::string text;
    // JavaSet: value.
    std::string value;
};

// Reads a script's text; false with `error` naming the first bad line.
bool ParseInputScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
