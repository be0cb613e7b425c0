// The notice list.
// A stand-in until the screen is built: it shows its class name and records what the scenes and
// screens call on it (CStandInScreen). Real already, for the way home: made, it clears the player's
// notice-pending mark (so the list does not open by itself again), and a tap while its scene is on top
// closes it (pops its scene).
#pragma once

#include "ui/CStandInScreen.h"

class CMenuEtcNotice : public CStandInScreen {
public:
    CMenuEtcNotice() : CStandInScreen("CMenuEtcNotice") {}
    // The placeholder, the cleared mark and the full-screen touch area.
    bool init() override;
    // A touch began on the list while its scene is on top: the scene is popped.
    void TouchBegan();

private:
    class CTouchArea;
};
