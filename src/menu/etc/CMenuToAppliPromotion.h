// The hand-off to the maker's app-promotion page (scene "menutoapplipromotionscene"): for five frames the
// game is paused under an empty dimming dialog that takes every touch; the fourth opens the page on the
// Java side and the fifth leaves the scene. The game speed comes back on Terminate (also from the
// destructor).
#pragma once

#include "menu/etc/CMenuHandOff.h"

class CMenuToAppliPromotion : public CMenuHandOff {
public:
    // The activity's static method that opens the page.
    static constexpr const char* kJavaMethod = "openAppliPromotion";
    static constexpr const char* kJavaSignature = "()V";

    bool init() override;
    const char* GetClassName() const { return "CMenuToAppliPromotion"; }

private:
    void ToAppliPromotionState();
};
