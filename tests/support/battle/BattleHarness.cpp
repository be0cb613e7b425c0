/*
 * Drives the app frame by frame for battle tests and writes down what each frame did. Gestures and
 * waits come down to StepFrame, which advances the app once and then has RecordFrame append one
 * JSON line to the trace. RecordFrame keeps counters of what it has already seen of sounds,
 * analytics calls, requests and draws, so a line holds just what is new since the line before.
 * Battle data and the gun for Fire come from the probe when one is set, while the script's aiming
 * steps read the live battle layer themselves.
 */
#include "support/battle/BattleHarness.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "InputScript.h"
#include "ShownWidget.h"
#include "app/CAppObserver.h"
#include "app/CAppTool.h"
#include "app/CSceneManager.h"
#include "app/CStartup.h"
#include "battle/CBattleLayer2.h"
#include "battle/CBattleShip.h"
#include "bridge/FiveRocksBridge.h"
#include "effect/CEffectManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Value.h"
#include "engine/input/KeypadDispatcher.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/render/ScreenRenderHook.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UIText.h"
#include "engine/ui/Widget.h"
#include "network/CNetworkManager.h"

namespace testing_support::battle {

namespace {

constexpr float kPi = 3.14159265358979f;
// Turns script and Fire angles into what std::cos and std::sin take: 90 degrees become about
// 1.5708.
constexpr float kDegreesToRadians = kPi / 180.0f;
// The battle state in which the player's gun waits for a pull.
constexpr int kAimState = 5;

// True when the live battle's gun asks for a pull (`gun`, when given: its head).
bool AimingGun(eng::Point* gun) {
    CBattleLayer2* layer = CBattleLayer2::gInstance;
    // The state alone is not enough: it must also be side 0's turn and the layer must accept
    // touches, or a drag sent now would be lost.
    if (!layer || layer->nState != kAimState || layer->mTurnSide != 0 || !layer->isTouchEnabled())
        return false;
    CBattleShip* ship = layer->PlayerSlot().mShip;
    if (!ship) return false;
    // Written only on success, so a caller's point stays as it was when the answer is false.
    if (gun) *gun = ship->GunHeadW();
    return true;
}
// Frames a long tap stays down when the script gives none: the gesture layer's long-tap time and two.
constexpr int kLongTapFrames = 32;
constexpr int kLongTapFramesExtra = 2;

eng::Point WidgetCentre(const eng::ui::Widget* widget) {
    const eng::Size& size = widget->getSize();
    // Half the size is the centre in the widget's own space; the conversion then takes in where
    // its parents place it, which gives the point a touch needs.
    return widget->convertToWorldSpace(eng::Point(size.width * 0.5f, size.height * 0.5f));
}

// JSON text of a string: quotes, backslashes and control bytes escaped; other bytes as they are.
void AppendJsonText(std::string& out, const std::string& text) {
    out += '"';
    // The unsigned type matters: as a signed char, a UTF-8 byte such as 0xC3 would be negative,
    // pass the c < 0x20 test and be escaped as a control byte.
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof(escaped), "\\u%04x", c);
            out += escaped;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
}

// Writes a JSON array of strings; an empty list gives [] and not null, so the trace keys that use
// it keep one type.
void AppendTextList(std::string& out, const std::vector<std::string>& texts) {
    out += '[';
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i) out += ',';
        AppendJsonText(out, texts[i]);
    }
    out += ']';
}

// A position rounded to the trace's resolution, without a negative zero; a non-finite one as the JSON
// text "nan", "inf" or "-inf", so that a shot gone astray shows in the trace and its hash.
void AppendRounded(std::string& out, float value) {
    if (std::isnan(value)) {
        out += "\"nan\"";
        return;
    }
    if (std::isinf(value)) {
        out += value > 0.0f ? "\"inf\"" : "\"-inf\"";
        return;
    }
    // Worked in double so that the scaling adds no float error: 1.23456 becomes 1234.56, then
    // 1235, then 1.235.
    double rounded = std::round(static_cast<double>(value) * BattleHarness::kTraceResolution) /
                     BattleHarness::kTraceResolution;
    // Minus zero compares equal to zero, so this replaces it. Without it -0.0004 would print as
    // "-0.000" and change the hash against a run that gave "0.000".
    if (rounded == 0.0) rounded = 0.0;
    char text[48];
    std::snprintf(text, sizeof(text), "%.3f", rounded);
    out += text;
}

// Each piece is an [x,y] pair in the order the probe gave, for example
// [[1.000,2.500],[3.000,4.000]]. The order counts for the hash.
void AppendPieces(std::string& out, const std::vector<tPieceTrace>& pieces) {
    out += '[';
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (i) out += ',';
        out += '[';
        AppendRounded(out, pieces[i].x);
        out += ',';
        AppendRounded(out, pieces[i].y);
        out += ']';
    }
    out += ']';
}

// Keys are written by hand in a fixed order because TraceHash works on the bytes of the line.
// Changing the order, a key or a number's format changes the hash of a trace that holds a battle.
void AppendBattle(std::string& out, const tBattleTrace& battle) {
    out += "{\"state\":" + std::to_string(battle.state) + ",\"side\":" + std::to_string(battle.side) +
           ",\"wave\":" + std::to_string(battle.wave) + ",\"turn\":" + std::to_string(battle.turn) +
           ",\"slots\":[";
    for (size_t i = 0; i < battle.slots.size(); ++i) {
        if (i) out += ',';
        out += "{\"hp\":" + std::to_string(battle.slots[i].hp) +
               ",\"cells\":" + std::to_string(battle.slots[i].coveredCells) + "}";
    }
    out += "],\"bullets\":";
    AppendPieces(out, battle.bullets);
    out += ",\"bombs\":";
    AppendPieces(out, battle.bombs);
    out += '}';
}

}  // namespace

BattleHarness::BattleHarness() : BattleHarness(Options()) {}

// The analytics count and the audio record are shared by the whole process. Starting from their
// present values, read after mApp is built, keeps what came before this harness out of its first
// trace line.
BattleHarness::BattleHarness(const Options& options) : mApp(options.app) {
    mAnalyticsSeen = fiverocks::FiveRocksBridge::CallCount();
    mAudioSeen = eng::AudioEngine::instance().getRecord().size();
}

// The touch dispatcher is shared too and outlives the harness, so its state is reset here and a
// finger left down by one test does not reach the next.
BattleHarness::~BattleHarness() {
    eng::TouchDispatcher::instance().reset();
}

// The frames run here are recorded like others, so the trace begins with the launch unless the
// test calls ClearTrace afterwards.
bool BattleHarness::Boot(int maxFrames) {
    mApp.Boot();
    return StepUntil([] { return CStartup::IsCoreMade(); }, maxFrames);
}

bool BattleHarness::PushScene(const char* key) {
    // Before the app has made its scene manager there is nothing to push onto, and the answer is
    // false.
    CSceneManager* manager = CSceneManager::mpInstance;
    return manager && manager->_State(key, nullptr, true) != nullptr;
}

// Recording comes after the step, so a trace line shows the state the frame left behind.
void BattleHarness::StepFrame() {
    mApp.StepFrames(1);
    RecordFrame();
}

void BattleHarness::StepFrames(int count) {
    for (int i = 0; i < count; ++i) StepFrame();
}

// The condition is asked before each frame and once more after the last, so one that already holds
// costs no frame. With maxFrames 10 there are at most 10 frames and 11 checks; with 0 there is one
// check and no frame.
bool BattleHarness::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        StepFrame();
    }
    return done();
}

float BattleHarness::ScaledDelta() const {
    return eng::Director::instance().getDeltaTime();
}

float BattleHarness::RealDelta() const {
    return eng::Director::instance().getRealDeltaTime();
}

uint64_t BattleHarness::Draws() const {
    return CAppTool::RandCount();
}

// Down and up go into separate frames, so the app gets to run once with the finger down. A tap
// therefore adds two lines to the trace.
void BattleHarness::Tap(const eng::Point& point) {
    eng::TouchDispatcher::instance().touchBegan(kFingerId, point);
    StepFrame();
    eng::TouchDispatcher::instance().touchEnded(kFingerId, point);
    StepFrame();
}

bool BattleHarness::TapWidget(const std::string& name) {
    eng::ui::Widget* widget = host::FindShownWidget(name);
    if (!widget) return false;
    Tap(WidgetCentre(widget));
    return true;
}

// Takes frames + 2 frames: one for the touch down, one for each move and one for the lift. From x
// 0 to x 100 in 4 frames the moves go to 25, 50, 75 and 100, six frames in all.
void BattleHarness::Drag(const eng::Point& from, const eng::Point& to, int frames) {
    eng::TouchDispatcher& touches = eng::TouchDispatcher::instance();
    // At least one move is sent, so a count of 0 or less still makes a drag and not a tap at two
    // places.
    if (frames < 1) frames = 1;
    touches.touchBegan(kFingerId, from);
    StepFrame();
    for (int i = 1; i <= frames; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        // Reckoned from the start point each time, so rounding errors do not add up, and the last
        // move, with t = 1, comes to `to` before the lift.
        touches.touchMoved(kFingerId, from + (to - from) * t);
        StepFrame();
    }
    touches.touchEnded(kFingerId, to);
    StepFrame();
}

// The finger is down for `frames` frames, and one more frame follows the lift.
void BattleHarness::LongTap(const eng::Point& point, int frames) {
    eng::TouchDispatcher::instance().touchBegan(kFingerId, point);
    StepFrames(frames);
    eng::TouchDispatcher::instance().touchEnded(kFingerId, point);
    StepFrame();
}

// True means that the drag was made, not that a bullet left the gun. The drag itself takes
// kFireDragFrames + 2 = 12 frames on top of the wait.
bool BattleHarness::Fire(float degrees, float length, int maxWaitFrames) {
    if (!mProbe) return false;
    if (!StepUntil([this] { return mProbe->IsReadyToFire(); }, maxWaitFrames)) return false;
    // Read after the wait, because the gun's place on the screen may change while the camera
    // settles.
    const eng::Point gun = mProbe->GunPoint();
    const float radians = degrees * kDegreesToRadians;
    // With y upward, 90 degrees and length 100 give a point 100 units straight above the gun.
    const eng::Point to = gun + eng::Point(std::cos(radians), std::sin(radians)) * length;
    Drag(gun, to, kFireDragFrames);
    return true;
}

// The whole script is parsed before the first step is played, so a syntax error leaves the app
// untouched. A step that fails later leaves the effects of the steps before it in place, and
// `error` is written only on failure.
bool BattleHarness::RunScript(const std::string& script, std::string* error) {
    std::vector<host::ScriptStep> steps;
    std::string why;
    // Returns false so that a step can report and leave in one statement; the line number is the
    // one the parser kept with the step.
    auto fail = [&](const host::ScriptStep& step, const std::string& text) {
        if (error) *error = "line " + std::to_string(step.line) + ": " + text;
        return false;
    };
    if (!host::ParseInputScript(script, steps, why)) {
        if (error) *error = why;
        return false;
    }
    using Kind = host::ScriptStep::Kind;
    for (const host::ScriptStep& step : steps) {
        switch (step.kind) {
            case Kind::Wait:
                StepFrames(step.frames);
                break;
            case Kind::WaitWidget: {
                // A script that gives no frame count gets the scene wait's default, as WaitScene
                // does.
                const int frames = step.frames > 0 ? step.frames : host::kDefaultSceneWaitFrames;
                if (!StepUntil([&] { return host::FindShownWidget(step.text) != nullptr; }, frames)) {
                    return fail(step, "no widget \"" + step.text + "\" is shown");
                }
                break;
            }
            case Kind::WaitScene: {
                const int frames = step.frames > 0 ? step.frames : host::kDefaultSceneWaitFrames;
                if (!StepUntil([&] { return mApp.CurrentScene() == step.text; }, frames)) {
                    return fail(step, "scene \"" + step.text + "\" did not come");
                }
                break;
            }
            case Kind::Tap:
                Tap(eng::Point(step.x, step.y));
                break;
            case Kind::TapWidget:
                if (!TapWidget(step.text)) return fail(step, "no widget \"" + step.text + "\" is shown");
                break;
            case Kind::Type: {
                eng::ui::Widget* field = host::FindShownWidget(step.text);
                if (!host::IsTypeable(field))
                    return fail(step, "no text field or edit box \"" + step.text + "\" is shown");
                // The tap may open a screen's edit box (or take the field away): look again after it.
                Tap(WidgetCentre(field));
                if (!host::TypeInto(host::FindShownWidget(step.text), step.value))
                    return fail(step, "\"" + step.text + "\" went away when tapped");
                break;
            }
            case Kind::LongTap:
                // Without a count in the script the finger stays down for 32 + 2 = 34 frames, a
                // little past the long-tap time.
                LongTap(eng::Point(step.x, step.y),
                        step.frames > 0 ? step.frames : kLongTapFrames + kLongTapFramesExtra);
                break;
            case Kind::Drag:
                Drag(eng::Point(step.x, step.y), eng::Point(step.toX, step.toY),
                     step.frames > 0 ? step.frames : kFireDragFrames);
                break;
            case Kind::Back:
                eng::KeypadDispatcher::instance().backClicked();
                // The back key is handed over at once; the frame lets the app act on it and puts
                // the outcome in the trace.
                StepFrame();
                break;
            case Kind::PushScene:
                if (!PushScene(step.text.c_str()))
                    return fail(step, "scene \"" + step.text + "\" did not open");
                break;
            case Kind::Background:
                // Neither this step nor Foreground calls StepFrame, so they add no trace line of
                // their own. A script needs a wait after them to see their effect.
                mApp.Background();
                break;
            case Kind::Foreground:
                mApp.Foreground();
                break;
            case Kind::Screenshot:
                // The name is taken relative to the test app's writable folder.
                if (!eng::ScreenRenderHook::instance().saveScreenshot(mApp.GetWritable().File(step.text))) {
                    return fail(step, "screenshot \"" + step.text + "\" not written");
                }
                break;
            // Accepted so that scripts written for brivel-host also run here, but it has no
            // effect.
            case Kind::Print:
                break;
            case Kind::WaitAim:
                // The count is used as it stands, without the default the other waits have: 0
                // means a single check and no frame.
                if (!StepUntil([] { return AimingGun(nullptr); }, step.frames)) {
                    return fail(step, "the gun did not ask for a pull");
                }
                break;
            case Kind::Pull: {
                // The step carries the pull as an angle in x (degrees) and a length in y. There is
                // no waiting here, so a script puts the aim wait before it. The gun is read from
                // the battle layer, which lets scripts pull without a probe.
                eng::Point gun;
                if (!AimingGun(&gun)) return fail(step, "the gun does not ask for a pull");
                const float radians = step.x * kDegreesToRadians;
                Drag(gun, gun + eng::Point(std::cos(radians), std::sin(radians)) * step.y, kFireDragFrames);
                break;
            }
            // The parser knows these steps, but they are refused here and end the script with an
            // error instead of being passed over.
            case Kind::ContextLost:
            case Kind::WebCall:
            case Kind::JavaSet:
                return fail(step, "this step needs brivel-host");
        }
    }
    return true;
}

// A null text is posted as an empty string, so the observers still get a string object.
void BattleHarness::PostMenu(const char* text) {
    CAppObserver::Notification("btl_menu", eng::String::create(text ? text : ""));
}

// The hash of one line is the start value for the next, so the result equals the hash of the whole
// trace joined into one text. The line feed marks where lines end: without it "ab","c" and
// "a","bc" would hash the same. An empty trace gives kFnvOffset.
uint64_t BattleHarness::TraceHash() const {
    uint64_t hash = kFnvOffset;
    for (const std::string& line : mTrace) {
        hash = Fnv1a64(line, hash);
        hash = Fnv1a64("\n", hash);
    }
    return hash;
}

uint64_t BattleHarness::Fnv1a64(const std::string& bytes, uint64_t hash) {
    // Unsigned bytes keep the XOR to the low 8 bits; a negative char would be sign-extended and
    // flip the upper bits too. The multiplication wraps modulo 2^64, as FNV-1a expects.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= kFnvPrime;
    }
    return hash;
}

// Names come in the order the manager keeps them. A scene without a name gives "", so the number
// of entries still shows the depth, and no manager gives [].
std::string BattleHarness::SceneStack() const {
    std::vector<std::string> names;
    if (CSceneManager* manager = CSceneManager::mpInstance) {
        for (const CSceneBase* scene : manager->GetStack()) names.push_back(scene->mName ? scene->mName : "");
    }
    std::string out;
    AppendTextList(out, names);
    return out;
}

void BattleHarness::RecordFrame() {
    // The number counts frames since the harness was made. ClearTrace does not set it back, so the
    // hash of a cleared trace still depends on how many frames ran before.
    std::string line = "{\"frame\":" + std::to_string(mFrame++);
    char delta[64];
    // Six decimals tell a frame of 1/60 s, written 0.016667, from one with the game speed applied.
    std::snprintf(delta, sizeof(delta), ",\"dt\":%.6f,\"realDt\":%.6f", ScaledDelta(), RealDelta());
    line += delta;
    line += ",\"scenes\":" + SceneStack();

    line += ",\"battle\":";
    // Snapshot is asked for only while a battle runs; without a probe or a battle the key stays,
    // with null as its value.
    if (mProbe && mProbe->IsBattle()) {
        AppendBattle(line, mProbe->Snapshot());
    } else {
        line += "null";
    }

    std::vector<std::string> sounds;
    const std::vector<eng::AudioEvent>& audio = eng::AudioEngine::instance().getRecord();
    // A record cleared by the test starts again from its beginning.
    if (mAudioSeen > audio.size()) mAudioSeen = 0;
    // With 5 events seen and 7 in the record, events 5 and 6 are looked at. Those that do not
    // start an effect or music are left out but still count as seen.
    for (size_t i = mAudioSeen; i < audio.size(); ++i) {
        const eng::AudioEvent& event = audio[i];
        if (event.kind == eng::AudioEvent::Kind::PlayEffect ||
            event.kind == eng::AudioEvent::Kind::PlayMusic) {
            sounds.push_back(event.file);
        }
    }
    mAudioSeen = audio.size();
    line += ",\"sounds\":";
    AppendTextList(line, sounds);

    const CEffectManager* effects = CEffectManager::mpInstance;
    // The number comes from the effect manager and the names from the probe, so the two need not
    // agree; without a probe the list is empty.
    line += ",\"effects\":" + std::to_string(effects ? effects->NumPlay() : 0) + ",\"effectNames\":";
    AppendTextList(line, mProbe ? mProbe->Effects() : std::vector<std::string>());

    const uint64_t analyticsCount = fiverocks::FiveRocksBridge::CallCount();
    std::vector<std::string> analytics;
    if (analyticsCount > mAnalyticsSeen) {
        const std::vector<std::string> calls = fiverocks::FiveRocksBridge::GetCalls();
        // The count can rise by more than the list holds, so the smaller number is taken: 3 new
        // calls out of 8 held give the last 3, while 12 new ones give the 8 held and not an
        // iterator before the beginning.
        const size_t fresh =
            static_cast<size_t>(std::min<uint64_t>(analyticsCount - mAnalyticsSeen, calls.size()));
        analytics.assign(calls.end() - static_cast<std::ptrdiff_t>(fresh), calls.end());
    }
    // Also follows a count that went down: that frame lists nothing, and later calls are measured
    // from the lower value.
    mAnalyticsSeen = analyticsCount;
    line += ",\"analytics\":";
    AppendTextList(line, analytics);

    line += ",\"actions\":[";
    if (const CNetworkManager* network = CNetworkManager::mpInstance) {
        // A changed count gives one entry, the action the network manager reports after the frame,
        // even when several requests began within it.
        if (network->GetConnectCount() != mRequestsSeen) line += std::to_string(network->GetAction());
        mRequestsSeen = network->GetConnectCount();
    }
    line += ']';

    const uint64_t draws = CAppTool::RandCount();
    // Both the frame's own draws and the running total are written, so when two runs use random
    // numbers differently the first differing line shows the frame where they parted.
    line +=
        ",\"draws\":" + std::to_string(draws - mDrawsSeen) + ",\"drawTotal\":" + std::to_string(draws) + "}";
    mDrawsSeen = draws;
    mTrace.push_back(std::move(line));
}

}  // namespace testing_support::battle
