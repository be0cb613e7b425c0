// brivel-host's input scripts: the command lines read into steps. Reading only; main.cpp runs them.
#pragma once

#include <string>
#include <vector>

namespace host {

struct ScriptStep {
    enum class Kind {
        Wait,
        WaitScene,
        Tap,
        TapWidget,
        Type,
        LongTap,
        Drag,
        Back,
        PushScene,
        Background,
        Foreground,
        ContextLost,
        Screenshot,
        WebCall,
        JavaSet,
        Print
    };
    Kind kind = Kind::Print;
    // Line in the script (from 1), for messages.
    int line = 0;
    // Wait: frames; WaitScene: the most frames to wait; LongTap, Drag: frames the finger stays down
    // (0: the default for the frame rate).
    int frames = 0;
    // Tap, LongTap: where; Drag: from (x, y) to (toX, toY). Design units, y upward.
    float x = 0.0f;
    float y = 0.0f;
    float toX = 0.0f;
    float toY = 0.0f;
    // Screenshot: file; WebCall, Print: text; JavaSet: key; WaitScene: the scene key; TapWidget, Type:
    // the widget's name; PushScene: the scene key.
    std::string text;
    // JavaSet: value; Type: the text typed.
    std::string value;
};

// Frames a wait-scene step waits at most when the script gives no number (30 s at 60 frames a second).
constexpr int kDefaultSceneWaitFrames = 1800;

// Reads a script's text; false with `error` naming the first bad line.
bool ParseInputScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);

}  // namespace host
