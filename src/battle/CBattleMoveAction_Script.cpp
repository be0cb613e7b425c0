// The monster title script: motion word, timing parameter and values found by plain substring search.
// Pure text handling, no nodes: the fuzz target calls it with any bytes.
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "battle/CBattleMoveAction.h"

namespace {

constexpr char kConstSpeed[] = "const_speed=";
constexpr char kConstTime[] = "const_time=";
constexpr char kVariableTime[] = "variable_time=";
// A motion word without a timing parameter: line and rotate take a second per leg.
constexpr float kDefaultTime = 1.0f;

enum class Word { kNone, kLine, kRotate, kPendulum, kTrip };

bool Has(const char* text, const char* word) {
    return std::strstr(text, word) != nullptr;
}

// The text just after `name` up to the next "," or the end; empty when the name does not occur.
std::string ValueOf(const char* text, const char* name) {
    const char* at = std::strstr(text, name);
    if (at == nullptr) return std::string();
    at += std::strlen(name);
    const char* end = std::strchr(at, ',');
    return end ? std::string(at, end) : std::string(at);
}

// The platform's text-to-number reading; what is no finite float (text, "inf", "nan", 1e999) is 0.
float ReadFloat(const std::string& value) {
    const double read = std::strtod(value.c_str(), nullptr);
    if (!std::isfinite(read) || std::fabs(read) > FLT_MAX) return 0.0f;
    return static_cast<float>(read);
}

// As the platform's integer reading, held to the 32-bit range.
int32_t ReadInt(const std::string& value) {
    const long long read = std::strtoll(value.c_str(), nullptr, 10);
    if (read > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (read < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(read);
}

}  // namespace

CBattleMoveAction::tScript CBattleMoveAction::ParseScript(const char* text) {
    tScript script;
    if (text == nullptr) text = "";

    Word word = Word::kNone;
    if (Has(text, "line") || Has(text, "horizontal") || Has(text, "vertical")) {
        word = Word::kLine;
    } else if (Has(text, "rotate")) {
        word = Word::kRotate;
        script.mTurnDirection = Has(text, "reverse") ? kTurnReverse : kTurnForward;
    } else if (Has(text, "pendulum")) {
        word = Word::kPendulum;
    } else if (Has(text, "trip")) {
        word = Word::kTrip;
    }
    script.mUsesEndPoint = word == Word::kLine || word == Word::kTrip;

    const bool speed = Has(text, kConstSpeed);
    const bool time = Has(text, kConstTime);
    const bool variable = Has(text, kVariableTime);
    switch (word) {
        case Word::kLine:
            if (speed) {
                script.mMoveKind = kMoveLineSpeed;
            } else if (time) {
                script.mMoveKind = kMoveLineTime;
            } else if (variable) {
                script.mMoveKind = kMoveLineEase;
            } else {
                script.mMoveKind = kMoveLineTime;
                script.mTime = kDefaultTime;
            }
            break;
        case Word::kRotate:
            if (speed) {
                script.mMoveKind = kMoveRotateSpeed;
            } else {
                script.mMoveKind = kMoveRotateTime;
                if (!time && !variable) script.mTime = kDefaultTime;
            }
            break;
        // These two never test "const_speed=".
        case Word::kPendulum:
            script.mMoveKind = time ? kMovePendulumTime : variable ? kMovePendulumSpeed : kMoveNone;
            break;
        case Word::kTrip:
            script.mMoveKind = time ? kMoveTripTime : variable ? kMoveTripSpeed : kMoveNone;
            break;
        case Word::kNone:
            break;
    }

    // One member, read in this order: the last read wins whatever the order in the text.
    if (speed) script.mTime = ReadFloat(ValueOf(text, kConstSpeed));
    if (time) script.mTime = ReadFloat(ValueOf(text, kConstTime));
    if (variable) script.mTime = ReadFloat(ValueOf(text, kVariableTime));
    if (Has(text, "angle=")) script.mAngle = ReadFloat(ValueOf(text, "angle="));
    if (Has(text, "turn=")) script.mAttackTurn = ReadInt(ValueOf(text, "turn="));
    if (Has(text, "level=")) script.mLevel = ReadInt(ValueOf(text, "level="));
    if (Has(text, "attack=S")) script.mAttackSize = kAttackSizeS;
    if (Has(text, "attack=M")) script.mAttackSize = kAttackSizeM;
    if (Has(text, "attack=L")) script.mAttackSize = kAttackSizeL;
    if (Has(text, "defence=S")) script.mDefenceSize = kDefenceSizeS;
    if (Has(text, "defence=M")) script.mDefenceSize = kDefenceSizeM;
    if (Has(text, "defence=L")) script.mDefenceSize = kDefenceSizeL;
    return script;
}

bool CBattleMoveAction::IsSpeedKind(nMoveKind kind) {
    return kind == kMoveLineSpeed || kind == kMoveRotateSpeed || kind == kMovePendulumSpeed ||
           kind == kMoveTripSpeed;
}

bool CBattleMoveAction::IsMotionUsable(const tScript& script) {
    if (script.mMoveKind == kMoveNone) return true;
    // A trip leg of no time just arrives at once; every other motion repeats its legs.
    if (script.mMoveKind == kMoveTripTime) return std::isfinite(script.mTime);
    return std::isfinite(script.mTime) && script.mTime > 0.0f;
}
