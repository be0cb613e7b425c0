// brivel-host's input scripts: the command lines read into steps, and what the steps need of the
// options. Reading only; the runner runs them.
#pragma once

#include <string>
#include <vector>

#include "HostOptions.h"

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
        Print,
        // Waits until the battle's gun asks for a pull (its aiming state on the player's turn).
        WaitAim,
        // Waits until a widget of that name is shown in a GUI layer.
        WaitWidget,
        // Pulls the gun: a drag from its head, x degrees and y design units long.
        Pull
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
    // Screenshot: file; WebCall, Print: text; JavaSet: key; WaitScene: the scene key; TapWidget, Type,
    // WaitWidget: the widget's name; PushScene: the scene key.
    std::string text;
    // JavaSet: value; Type: the text typed.
    std::string value;
};

// Frames a wait-scene step waits at most when the script gives no number (30 s at 60 frames a second).
constexpr int kDefaultSceneWaitFrames = 1800;

// Reads a script's text; false with `error` naming the first bad line (its text quoted printable).
bool ParseInputScript(const std::string& source, std::vector<ScriptStep>& steps, std::string& error);

// Whether the options give every step what it needs (a screenshot the gles2 renderer, a web call or a
// stand-in answer the Java VM, a lost context the game), so that a run fails before its first frame,
// not halfway; false with `error` naming the first step that cannot run.
bool CheckScriptNeeds(const std::vector<ScriptStep>& steps, const HostOptions& options, std::string& error);

// `text` for a message: valid UTF-8 kept, control characters and stray bytes as \xNN, cut after
// `longest` bytes with "...".
std::string PrintableText(const std::string& text, size_t longest = 60);

}  // namespace host
