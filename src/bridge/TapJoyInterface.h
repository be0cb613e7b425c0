// The TapJoy pay-per-action report, sent once when the player's first name is accepted, through a
// static method of the activity class. Main thread only.
#pragma once

// The Java side's front.
class TapJoyAndroid {
public:
    TapJoyAndroid() = delete;

    // "TapJoyActionComplete" with the pay-per-action id.
    static void TapJoyActionComplete(const char* actionId);
};

namespace nsTapJoyInterface {

// The game's one pay-per-action id.
inline constexpr const char* kPayPerActionId = "5e2d7a90-31c4-4b8f-a6d2-7c90e14b3f58";

// Reports the action kPayPerActionId as done.
void actionComplete();

}  // namespace nsTapJoyInterface
