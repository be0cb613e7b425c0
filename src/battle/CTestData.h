// Canned player data that lets a battle run before the server has sent any: the first-run tutorial
// battle's ship and quest, the default test player the start-up installs, and the developer battle.
// Static operations only; each call writes the player-data records again and keeps nothing.
#pragma once

#include <array>

class CTestData {
public:
    CTestData() = delete;

    static constexpr int kTutorialRows = 3;
    static constexpr int kTutorialParts = 4;
    // One part of a tutorial ship: id and position on the ship grid.
    struct tParam {
        const char* mPartsId;
        float mX;
        float mY;
    };
    // The tutorial ship of each starter choice (0 to 2).
    static const std::array<std::array<tParam, kTutorialParts>, kTutorialRows> gParamEx;

    // "tutorial": the tutorial preset; "none": nothing; "dralv_battle": the default player and the
    // developer battle; no name or any other: the default player. Needs the player data (logged when
    // absent).
    static void Set(const char* name);
    static void SetTest_tutorial();
    static void SetTest_default();
};
