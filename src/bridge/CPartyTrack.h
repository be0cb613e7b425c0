// Install and payment tracking through Party Track, whose kit lives on the Java side and is reached
// through static methods of the activity class. Static; nothing is awaited. Main thread only.
#pragma once

#include <cstdint>

// The Java side's front.
class CPartyTrackAndroid {
public:
    // The event numbers the tracking service knows.
    enum eAndroidEventId : int32_t {
        kEventGameStart = 16825,
        kEventTutorialFinish = 16847,
    };

    CPartyTrackAndroid() = delete;

    // "callEvent" with the event number.
    static void tracking(eAndroidEventId event);
    // "callPaymentEvent" with the item name and the price.
    static void payment(const char* itemName, int32_t price);
};

class CPartyTrack {
public:
    // What the game reports.
    enum eEventKindId : int32_t {
        kKindGameStart = 0,       // the first-run terms were accepted
        kKindTutorialFinish = 1,  // the tutorial was finished
    };

    CPartyTrack() = delete;

    // Sends the kind's event; any other kind sends nothing.
    static void tracking(eEventKindId kind);
    static void gamestart();
    static void tutorialfinish();
    // One bought product and its price.
    static void payment(const char* itemName, int32_t price);
};
