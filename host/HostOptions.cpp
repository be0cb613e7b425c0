#include "HostOptions.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace host {
namespace {

constexpr int kLargestSide = 16384;
constexpr double kLowestFps = 1.0;
constexpr double kHighestFps = 1000.0;
// Screens from an old low-density phone to a dense tablet.
constexpr double kLowestDpi = 60.0;
constexpr double kHighestDpi = 1000.0;
// The game keeps times in signed 32-bit words.
constexpr long long kLatestNow = 2147483647;

bool ParseLong(const std::string& text, long long lowest, long long highest, long long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long value = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lowest || value > highest) return false;
    out = value;
    return true;
}

bool ParseInt(const std::string& text, int lowest, int highest, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < lowest || value > highest) return false;
    out = static_cast<int>(value);
    return true;
}

bool ParseSize(const std::string& text, int& width, int& height) {
    size_t cross = text.find_first_of("xX");
    if (cross == std::string::npos) return false;
    return ParseInt(text.substr(0, cross), 1, kLargestSide, width) &&
           ParseInt(text.substr(cross + 1), 1, kLargestSide, height);
}

}  // namespace

ParseOutcome ParseHostOptions(int argc, const char* const* argv, HostOptions& options, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        std::string value;
        size_t equals = option.find('=');
        bool inlineValue = option.rfind("--", 0) == 0 && equals != std::string::npos;
        if (inlineValue) {
            value = option.substr(equals + 1);
            option = option.substr(0, equals);
        }
        auto takeValue = [&](std::string& out) {
            if (inlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= argc) {
                error = option + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        auto isFlag = [&] {
            if (!inlineValue) return true;
            error = option + " takes no value";
            return false;
        };

        if (option == "--help" || option == "-h") {
            if (!isFlag()) return ParseOutcome::Error;
            return ParseOutcome::Help;
        } else if (option == "--frames") {
            if (!takeValue(value)) return ParseOutcome::Error;
            if (!ParseInt(value, 0, 1 << 30, options.frames)) {
                error = "--frames wants a whole number of frames, 0 or more, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
        } else if (option == "--fps") {
            if (!takeValue(value)) return ParseOutcome::Error;
            char* end = nullptr;
            double fps = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(fps >= kLowestFps && fps <= kHighestFps)) {
                error = "--fps wants frames per second between 1 and 1000, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.fps = fps;
        } else if (option == "--size") {
            if (!takeValue(value)) return ParseOutcome::Error;
            if (!ParseSize(value, options.width, options.height)) {
                error = "--size wants WIDTHxHEIGHT in pixels (for example 1920x1080), not \"" + value + "\"";
                return ParseOutcome::Error;
            }
        } else if (option == "--jvm") {
            if (!isFlag()) return ParseOutcome::Error;
            options.jvm = true;
        } else if (option == "--classpath") {
            if (!takeValue(options.classPath)) return ParseOutcome::Error;
        } else if (option == "--java-set") {
            if (!takeValue(value)) return ParseOutcome::Error;
            size_t separator = value.find('=');
            if (separator == 0 || separator == std::string::npos) {
                error = "--java-set wants KEY=VALUE, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.javaSettings.push_back(value);
        } else if (option == "--jvm-option") {
            if (!takeValue(value)) return ParseOutcome::Error;
            if (value.empty() || value[0] != '-') {
                error = "--jvm-option wants a VM option starting with '-', not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.jvmOptions.push_back(value);
        } else if (option == "--renderer") {
            if (!takeValue(value)) return ParseOutcome::Error;
            if (value != "null" && value != "gles2") {
                error = "--renderer is null or gles2, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.renderer = value;
        } else if (option == "--script") {
            if (!takeValue(options.scriptPath)) return ParseOutcome::Error;
            if (options.scriptPath.empty()) {
                error = "--script wants a file";
                return ParseOutcome::Error;
            }
        } else if (option == "--screenshot-dir") {
            if (!takeValue(options.screenshotDir)) return ParseOutcome::Error;
            if (options.screenshotDir.empty()) options.screenshotDir = ".";
        } else if (option == "--scene") {
            if (!takeValue(value)) return ParseOutcome::Error;
            if (value != "game" && value != "empty" && value != "test" && value != "showcase") {
                error = "--scene is game, empty, test or showcase, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.scene = value;
        } else if (option == "--content") {
            if (!takeValue(options.contentDir)) return ParseOutcome::Error;
        } else if (option == "--data") {
            if (!takeValue(options.dataDir)) return ParseOutcome::Error;
        } else if (option == "--screenshot") {
            if (!takeValue(options.screenshotPath)) return ParseOutcome::Error;
            if (options.screenshotPath.empty()) {
                error = "--screenshot wants a file";
                return ParseOutcome::Error;
            }
        } else if (option == "--quiet") {
            if (!isFlag()) return ParseOutcome::Error;
            options.quiet = true;
        } else if (option == "--devserver") {
            if (!isFlag()) return ParseOutcome::Error;
            options.devServer = true;
        } else if (option == "--demo-scenes") {
            if (!isFlag()) return ParseOutcome::Error;
            options.demoScenes = true;
        } else if (option == "--dpi") {
            if (!takeValue(value)) return ParseOutcome::Error;
            char* end = nullptr;
            double dpi = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || !(dpi >= kLowestDpi && dpi <= kHighestDpi)) {
                error = "--dpi wants dots per inch between 60 and 1000, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.dpi = dpi;
        } else if (option == "--seed") {
            if (!takeValue(value)) return ParseOutcome::Error;
            long long seed = 0;
            if (!ParseLong(value, LONG_MIN, LONG_MAX, seed)) {
                error = "--seed wants a whole number, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.seed = static_cast<long>(seed);
        } else if (option == "--now") {
            if (!takeValue(value)) return ParseOutcome::Error;
            long long now = 0;
            if (!ParseLong(value, 0, kLatestNow, now)) {
                error = "--now wants seconds since 1970, from 0 to 2147483647, not \"" + value + "\"";
                return ParseOutcome::Error;
            }
            options.now = now;
        } else if (option == "--debug-menu") {
            if (!isFlag()) return ParseOutcome::Error;
            options.debugMenu = true;
        } else {
            error = "unknown option \"" + std::string(argv[i]) + "\"";
            return ParseOutcome::Error;
        }
    }
    if ((!options.classPath.empty() || !options.javaSettings.empty() || !options.jvmOptions.empty()) &&
        !options.jvm) {
        error = "--classpath, --java-set and --jvm-option need --jvm";
        return ParseOutcome::Error;
    }
    if (!options.screenshotPath.empty() && options.renderer != "gles2") {
        error = "--screenshot needs --renderer gles2";
        return ParseOutcome::Error;
    }
    if (options.debugMenu && options.scene != "game") {
        error = "--debug-menu needs the game (--scene game)";
        return ParseOutcome::Error;
    }
    return ParseOutcome::Run;
}

std::string HostUsage() {
    return R"(usage: brivel-host [options]

The desktop stand-in for the game's Android activity and renderer: loads the game (linked in), calls
its library-load entry and its renderer initialisation with the surface size, drives the engine's
frames with a fixed frame time, and prints what happens (scene changes by key, calls to the Java side,
script steps).

Options:
  --frames N           run N frames (default: until the script ends; 600 without a script)
  --fps F              frames per second; each frame advances 1/F s (default 60)
  --size WxH           surface size in pixels, as the device reports it (default 1136x640); gles2
                       refuses a size its driver cannot make
  --renderer KIND      gles2 (the default: EGL on Mesa's software renderer, always present; screenshots
                       and pixel read-backs) or null (nothing drawn; read-backs fail)
  --script FILE        run the input script FILE (commands below)
  --screenshot-dir D   where relative screenshot names are written (default: the working directory)
  --jvm                start a Java VM with the stand-in classes of the Java side; without it a
                       recorder answers the device's identity as the stand-ins do, every other Java
                       call with its default, and prints each call
  --classpath PATH     where the stand-in classes are (default: the jar the build made, or
                       $BRIVEL_JAVA_CLASSPATH)
  --java-set KEY=VAL   an answer of the stand-ins, by method name (for example
                       --java-set getDeviceID=abc or --java-set twitterGetResult=2); repeatable
  --jvm-option OPT     a further option for the Java VM (for example -Xcheck:jni); repeatable
  --screenshot FILE    write what the last frame drew as a PNG (needs --renderer gles2)
  --scene NAME         what runs: game (the default: the library's entry points launch the game), or
                       instead of the game empty, test (colour blocks in two corners; the bottom-left
                       one changes colour when tapped) or showcase (what the renderer draws)
  --content DIR        the game's content (default: the content the build made)
  --data DIR           the game's writable directory, kept (default: a fresh temporary folder for each
                       run, removed at its end, so that every run is a new device)
  --devserver          start the local game and resource server in-process on a free loopback port,
                       point the game's server addresses at it and print each request it answers with
                       what came back (HTTP status, the reply's dataStatus and error code)
  --demo-scenes        register the host's request demo: "host_home" (a screen that shows what the game
                       got: the player and the present list) and the request scenes "host_startup_t",
                       "host_login_t" and "host_present_t", which send their server action and go on
                       to "host_home"; a script enters them with push
  --dpi D              dots per inch the screen reports (default 160); the game measures some
                       distances in inches, such as how far a tap may slide
  --debug-menu         open the developer's debug menu over the game (its buttons show the debug
                       notice screen, a text menu and a child menu)
  --seed N             seed the game's random numbers (lrand48) with N, so that every run draws the
                       same; pins the time zone to Asia/Tokyo
  --now SECONDS        start the game's clock at SECONDS since 1970 (the in-process dev server reads
                       the same clock); it advances by each frame's fixed time; pins the time zone to
                       Asia/Tokyo
  --quiet              no progress line per second of game time
  --help, -h           this text

Input script: one command per line; '#' starts a comment; points are in design units (1136 x 640,
origin at the bottom-left, y upward); a touch goes down before a frame and up before a later one.
  wait N               run N frames
  wait-scene KEY [N]   run frames until the game's top scene is KEY; fails after N frames (default
                       1800)
  wait-aim [N]         run frames until the battle's gun asks for a pull (the player's turn, aiming);
                       fails after N frames (default 1800)
  wait-widget NAME [N] run frames until a widget NAME is shown; fails after N frames (default 1800)
  pull DEGREES LENGTH  a drag from the gun's head, LENGTH long at DEGREES (0 right, 90 up); fails
                       unless the gun asks for a pull
  tap X Y              a finger down at X,Y and up one frame later
  tap-widget NAME      a tap at the centre of the widget NAME (the topmost shown one of that name);
                       fails when none is shown
  type NAME TEXT       taps the text field or edit box NAME, then hands it TEXT as the keyboard would
                       (an edit box is emptied, gets TEXT typed and its return pressed)
  longtap X Y [N]      down for N frames (default: just over the engine's long-tap time)
  drag X1 Y1 X2 Y2 [N] down at X1,Y1, moved over N frames (default 10) to X2,Y2, up there
  push KEY             the game's scene manager pushes the scene KEY (as a screen changing scene would)
  back                 the Android back key
  background           the app goes to the background (the renderer's pause entry)
  foreground           the app comes back (the renderer's resume entry)
  context-lost         the GL context is lost and made again; the renderer initialisation runs again
  screenshot FILE      write what the last frame drew as a PNG (needs --renderer gles2)
  webcall TEXT         the page in the web view calls the game with TEXT (needs --jvm)
  java-set KEY VALUE   change an answer of the stand-ins while running (needs --jvm)
  print TEXT           print TEXT

Dialogs the game opens are printed with their title and text.

Exit status: 0 when the run ended, 1 when a script step failed, 2 for bad options, a bad script or a
set-up that cannot start (all checked before the first frame: a step's needs, the content, the
writable directory, the screenshot folders, the renderer, the Java VM); 130 or 143 when SIGINT or SIGTERM
ended the run, which still removes its temporary writable directory.
)";
}

}  // namespace host
