// The battle harness: the test app booted on gles2 (the scratch coating reads pixels back), stepped at a
// fixed 1/60 s with the scaled and the real delta of each frame kept, lrand48 seeded and every draw
// through CAppTool::Rand counted, touches in design coordinates (brivel-host's scripts, widget taps,
// drags that move one stretch a frame, a shot from the gun), "btl_menu" texts posted as the cockpit
// posts them, and a trace of every frame as one JSON line with its 64-bit FNV-1a hash.
// What only a battle knows (its state, slots, bullets, bombs, the gun) comes through IBattleProbe.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/jni/JavaRecorder.h"
#include "support/TestApp.h"

namespace testing_support::battle {

// One ship slot of the battle in the trace.
struct tSlotTrace {
    int32_t hp = 0;
    // Covered cells of its scratch coating (its scratch hit points).
    int32_t coveredCells = 0;
};

// One flying bullet or lying bomb: where it is in map space.
struct tPieceTrace {
    float x = 0.0f;
    float y = 0.0f;
};

// What a battle adds to a frame of the trace.
struct tBattleTrace {
    int32_t state = 0;
    int32_t side = 0;
    int32_t wave = 0;
    int32_t turn = 0;
    std::vector<tSlotTrace> slots;
    std::vector<tPieceTrace> bullets;
    std::vector<tPieceTrace> bombs;
};

// The seam to the live battle; the battle's tests implement it over the battle layer. Without one the
// trace has no battle section and Fire() has no gun to pull.
class IBattleProbe {
public:
    virtual ~IBattleProbe() = default;
    // Whether a battle runs now.
    virtual bool IsBattle() const = 0;
    virtual tBattleTrace Snapshot() const = 0;
    // The player may aim: the battle waits for a pull and the camera has settled at the gun.
    virtual bool IsReadyToFire() const = 0;
    // The gun's head in design coordinates.
    virtual eng::Point GunPoint() const = 0;
    // Names of the battle's effects playing now (the trace also counts every effect the effect manager
    // holds).
    virtual std::vector<std::string> Effects() const { return {}; }
};

class BattleHarness {
public:
    // Drag frames of a shot: enough move events for the gun to read a pull.
    static constexpr int kFireDragFrames = 10;
    // Frames a shot waits at most for the gun to be ready (10 s at 60 frames a second).
    static constexpr int kFireWaitFrames = 600;
    // Positions in the trace are rounded to this many parts of a unit; a non-finite one is written "nan",
    // "inf" or "-inf".
    static constexpr float kTraceResolution = 1000.0f;
    // The one finger of the harness's gestures.
    static constexpr int kFingerId = 0;

    struct Options {
        TestApp::Options app = DefaultAppOptions();
        static TestApp::Options DefaultAppOptions() {
            TestApp::Options app;
            app.renderer = eng::RendererKind::Gles2;
            return app;
        }
    };

    BattleHarness();
    explicit BattleHarness(const Options& options);
    ~BattleHarness();
    BattleHarness(const BattleHarness&) = delete;
    BattleHarness& operator=(const BattleHarness&) = delete;

    TestApp& App() { return mApp; }
    eng::jni::JavaRecorder& Java() { return mJava; }
    // The battle seam (not owned; null removes it).
    void SetProbe(IBattleProbe* probe) { mProbe = probe; }

    // Launches the library and runs frames until its core services are made (false when they are not
    // within `maxFrames`).
    bool Boot(int maxFrames = 10);
    // Pushes the scene of `key`; false when it did not open.
    bool PushScene(const char* key);

    // One frame of 1/60 s (recorded in the trace), and more of them.
    void StepFrame();
    void StepFrames(int count);
    bool StepUntil(const std::function<bool()>& done, int maxFrames);
    // The last frame's delta as updates and actions got it (game speed applied), and before the speed.
    float ScaledDelta() const;
    float RealDelta() const;
    // Draws through CAppTool::Rand since the harness began.
    uint64_t Draws() const;

    // Gestures, in design coordinates (y upward). A tap is down for one frame; a drag moves one
    // stretch of (to - from) / frames a frame, then lifts at `to`.
    void Tap(const eng::Point& point);
    // Taps the centre of the topmost shown widget of that name inside a GUI layer; false without one.
    bool TapWidget(const std::string& name);
    void Drag(const eng::Point& from, const eng::Point& to, int frames);
    void LongTap(const eng::Point& point, int frames);
    // Waits until the probe's gun is ready, then drags from the gun `length` units in the direction
    // `degrees` (counter-clockwise from +x) and lets go. False without a probe or when the gun never
    // became ready.
    bool Fire(float degrees, float length, int maxWaitFrames = kFireWaitFrames);
    // Plays a brivel-host input script (tap, tap-widget, type, long-tap, drag, wait, wait-scene, back,
    // push, background, foreground, screenshot, print). False with `error` at the first step that fails
    // or is not available here.
    bool RunScript(const std::string& script, std::string* error);

    // Posts the cockpit's menu notification "btl_menu" with the text as its object.
    static void PostMenu(const char* text);

    // The trace: one JSON line per frame stepped since the harness began (or ClearTrace).
    const std::vector<std::string>& Trace() const { return mTrace; }
    void ClearTrace() { mTrace.clear(); }
    // FNV-1a (64 bits) of the trace lines, each followed by a line feed.
    uint64_t TraceHash() const;
    static uint64_t Fnv1a64(const std::string& bytes, uint64_t hash = kFnvOffset);
    static constexpr uint64_t kFnvOffset = 14695981039346656037ull;
    static constexpr uint64_t kFnvPrime = 1099511628211ull;

private:
    void RecordFrame();
    std::string SceneStack() const;

    TestApp mApp;
    eng::jni::JavaRecorder mJava;
    IBattleProbe* mProbe = nullptr;
    std::vector<std::string> mTrace;
    int mFrame = 0;
    uint64_t mDrawsSeen = 0;
    size_t mAudioSeen = 0;
    uint64_t mAnalyticsSeen = 0;
    uint32_t mRequestsSeen = 0;
};

}  // namespace testing_support::battle
